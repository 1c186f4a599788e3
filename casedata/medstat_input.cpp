/*
 * Turns the run's one case line into grouper input records that differ in which diagnosis stands
 * first. ConvertMedstat drives the work: ReadSingleCaseLine supplies the text, ReadMedstatLine
 * fills the case, the discharge date selects the versions, and CountRotatedDiagnoses fixes the
 * number of records. The record is built once in a buffer, and PutRotatedDiagnoses rewrites its
 * diagnosis slots before each write. ReadFacilityLine stands apart and splits a different kind of
 * line.
 */
#include "casedata/medstat_input.h"

#include <exception>
#include <string>

#include "casedata/code_mapping.h"
#include "casedata/grouper_record.h"
#include "casedata/stage_files.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

namespace {

using grouper_records::kDiagnoses;
static_assert(kMedstatDiagnosisWidth == kDiagnoses.First.Width);

}  // namespace

void ReadMedstatLine(TCaseRecord& c, std::string_view line, std::string_view variant) {
  // Each call takes the next field off the front of `line`, so the order of the statements below
  // is the file layout.
  auto next = [&line] { return SplitField(line); };
  c.RecordStatus = "A";
  c.CaseId = next();
  c.CodingVariant = next();
  c.Sex = next();
  c.BirthDate = next();
  c.AdmissionDateTime = next();
  if (variant == kMedstatVariant17) c.AdmissionItem1 = next();
  c.AdmissionType = next();
  const std::string_view addition = next();
  if (!addition.empty()) {
    // Type "E" with addition "12" becomes "E^12". Cutting the addition here just bounds the
    // temporary; the assignment cuts the whole to the field.
    std::string type(c.AdmissionType.View());
    type += '^';
    type.append(addition.substr(0, c.AdmissionType.MaxLength));
    c.AdmissionType = type;
  }
  c.StayItem1 = next();
  c.LeaveHours = next();
  c.DischargeDateTime = next();
  c.DischargeItem1 = next();
  c.DischargeItem2 = next();
  c.DischargeItem3 = next();
  if (c.CodingVariant == "P") MapCodes(c);
  for (int k = 1; k <= kDiagnosisCount; ++k)
    c.Diagnosis[k] = next().substr(0, kMedstatDiagnosisWidth);
  for (int k = 1; k <= kProcedureCount; ++k) c.Procedure[k] = next();
  c.AdmissionWeight = next();
}

int CountRotatedDiagnoses(const TCaseRecord& c) {
  int n = 0;
  // Keeps the last match, so gaps count: "I10", "", "E11" gives 3, and the empty second diagnosis
  // gets its turn in front too.
  for (int k = 1; k <= kDiagnosisCount; ++k)
    if (c.Diagnosis[k].View() > std::string_view("A")) n = k;
  return n;
}

void PutRotatedDiagnoses(char* buffer, const TCaseRecord& c, int n, int k) {
  // With n = 3 and k = 1, slots 1 to 3 receive diagnoses 2, 3 and 1.
  for (int i = 0; i < n; ++i)
    PutField(buffer, c.Diagnosis[(k + i) % n + 1], kDiagnoses.Offset(i + 1) + 1,
             kDiagnoses.First.Width);
}

TFacilityLine ReadFacilityLine(std::string_view line) {
  TFacilityLine f;
  f.Group = SplitField(line);
  f.LosDays = ParseInteger(SplitField(line)).value_or(0);
  f.Date = SplitField(line);
  return f;
}

std::optional<std::string_view> NextSingleCaseLine(TLineReader& in) {
  while (!in.AtEnd()) {
    // The mark is dropped before the blank test, so a last line of Ctrl-Z alone is not taken for a
    // case.
    std::string_view line = in.ReadLine();
    // Editors of the workstations end a file with Ctrl-Z.
    if (in.AtEnd() && line.ends_with('\x1A')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
  }
  return std::nullopt;
}

bool ReadSingleCaseLine(const TRunSettings& s, std::string& line) {
  if (s.HasInData) {
    // Taken as it stands, without the blank-line and Ctrl-Z handling a file gets.
    line = s.InData;
    return true;
  }
  TLineReader in;
  if (!in.Open(s.Files.In)) return false;
  line = NextSingleCaseLine(in).value_or(std::string_view());
  in.Close();
  return true;
}

void ConvertMedstat(const TRunSettings& s, const TAutoList& autoList, std::string_view variant,
                    TCaseRecord& c, TRunVersions& versions,
                    const std::function<void(const TRunVersions&)>& checkVersions) {
  Report(s.Visible, "Createing GrouperInputFile...");
  std::string caseLine;
  if (!ReadSingleCaseLine(s, caseLine))
    AbortStage(s.Visible, "Can not open inputfile: ", s.Files.In,
               CannotOpen("input file", s.Files.In));

  // An empty line leaves the case as it is; its one record is still written.
  int n = 0;
  if (!caseLine.empty()) {
    ResetCase(c, versions);
    ReadMedstatLine(c, caseLine, variant);
    // Must follow ReadMedstatLine, which supplies the discharge date.
    versions = VersionsForYear(autoList, c.DischargeDateTime);
    n = CountRotatedDiagnoses(c);
  }
  // Versions refused before the file is created leave none behind.
  if (checkVersions) checkVersions(versions);
  TLineWriter out;
  if (!out.Create(s.Files.GrouperIn))
    AbortStage(s.Visible, "Can not write GrouperInputFile: ", s.Files.GrouperIn,
               CannotCreate("grouper input file", s.Files.GrouperIn));
  char buffer[kRecordBufferPositions];
  BuildGrouperRecord(c, buffer);
  // A view of the buffer, not a copy: slots rewritten in the loop below show up in the next write.
  const std::string_view record(buffer, grouper_records::kInputSize);
  if (n == 0) out.WriteBytes(record);
  // Record k + 1 has diagnosis k + 1 as principal diagnosis, the others
  // following in their order, wrapping around.
  for (int k = 0; k < n; ++k) {
    PutRotatedDiagnoses(buffer, c, n, k);
    out.WriteBytes(record);
  }
  out.Close();
}
