#include "casedata/medstat_input.h"

#include <exception>
#include <string>

#include "batch/kormilator.h"
#include "casedata/code_mapping.h"
#include "casedata/grouper_record.h"
#include "casedata/stage_files.h"
#include "common/file_tool.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

namespace {

constexpr int kFirstDiagnosisPos = 119;

// The first line of `name` into `line`; false when the file cannot be opened.
bool ReadFirstLine(const std::string& name, std::string& line) {
  TLineReader in;
  if (!in.Open(name)) return false;
  line = in.ReadLine();
  in.Close();
  return true;
}

}  // namespace

void ReadMedstatLine(TCaseRecord& c, std::string_view line, std::string_view variant) {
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
  for (int k = 1; k <= kDiagnosisCount; ++k)
    if (c.Diagnosis[k].View() > std::string_view("A")) n = k;
  return n;
}

void PutRotatedDiagnoses(char* buffer, const TCaseRecord& c, int n, int k) {
  for (int i = 0; i < n; ++i)
    PutField(buffer, c.Diagnosis[(k + i) % n + 1], kFirstDiagnosisPos + kMedstatDiagnosisWidth * i,
             kMedstatDiagnosisWidth);
}

TFacilityLine ReadFacilityLine(std::string_view line) {
  TFacilityLine f;
  f.Group = SplitField(line);
  f.LosDays = ParseInteger(SplitField(line)).value_or(0);
  f.Date = SplitField(line);
  return f;
}

void TKormilator::ConvertMedstat(std::string_view variant) {
  Report(Visible, "Createing GrouperInputFile...");
  if (!HasInData && !ReadFirstLine(InFileName, InData))
    AbortStage(Visible, "Can not open inputfile: ", InFileName);
  // Creating the grouper input file over the input file would destroy it.
  TLineWriter out;
  if ((!HasInData && SameFile(GrouperInFileName, InFileName)) || !out.Create(GrouperInFileName))
    AbortStage(Visible, "Can not write GrouperInputFile: ", GrouperInFileName);

  // An empty line leaves the case as it is; its one record is still written.
  int n = 0;
  if (!InData.empty()) {
    ResetCase();
    ReadMedstatLine(Case, InData, variant);
    SelectVersionsByYear(Case.DischargeDateTime);
    n = CountRotatedDiagnoses(Case);
  }
  BuildGrouperRecord();
  const std::string_view record(RecordBuffer, kGrouperInRecordSize);
  if (n == 0) out.WriteBytes(record);
  // Record k + 1 has diagnosis k + 1 as principal diagnosis, the others
  // following in their order, wrapping around.
  for (int k = 0; k < n; ++k) {
    PutRotatedDiagnoses(RecordBuffer, Case, n, k);
    out.WriteBytes(record);
  }
  out.Close();
}

void TKormilator::ConvertMedstatFac() {
  if (!HasInData && !ReadFirstLine(InFileName, InData))
    throw TKormilError("cannot open the input file " + InFileName);
  // The case record is not reset: what the line does not set stays empty.
  const TFacilityLine line = ReadFacilityLine(InData);
  Case.FinalGroup = line.Group;
  Case.GrouperDrg = line.Group;
  Case.LosDaysValue = line.LosDays;
  SelectVersionsByYear(line.Date);
  // Without a cost-weight version the line would carry no weight at all.
  if (CwVersion.empty())
    throw TKormilError("no cost-weight version in the auto list for the date \"" +
                       std::string(line.Date) + "\"");
  try {
    ComputeCostWeight();
  } catch (const std::exception& e) {
    throw TKormilError("cannot compute the cost weight of group \"" + Case.FinalGroup.Str() +
                       "\": " + e.what());
  }

  // The result file is created only for a line that could be computed, so a
  // failed run leaves none.
  if (!OutFile.Create(OutFileName))
    throw TKormilError("cannot create the result file " + OutFileName);
  try {
    WriteMedstatLine(0);
    OutFile.WriteLine({});
    OutFile.Close();
    NoteResultRecord(0);
  } catch (const std::exception&) {
    try {
      OutFile.Close();
    } catch (const std::exception&) {
    }
    throw;
  }
}
