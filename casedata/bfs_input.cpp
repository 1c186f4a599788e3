#include "casedata/bfs_input.h"

#include <algorithm>
#include <string>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "casedata/stage_files.h"
#include "common/file_tool.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

namespace {

constexpr int kExtendedLayoutBars = 90;
// Diagnoses and procedures of an MB line in the basic layout; the extended
// layout has all 30 of each.
constexpr int kBasicCodeCount = 10;

}  // namespace

bool IsExtendedBfsLayout(std::string_view secondLine) {
  return std::count(secondLine.begin(), secondLine.end(), '|') == kExtendedLayoutBars;
}

void ReadMbLine(TCaseRecord& c, const TRunVersions& v, std::string_view line, bool extended) {
  auto next = [&line] { return SplitField(line); };
  next();  // the record type
  ResetCase(c, v);
  c.RecordTag = "DRG";
  c.Producer = kBfsProducer;
  c.MbItem2 = next();
  c.MbItem3 = next();
  c.MbItem4 = next();
  c.CaseId = next();
  c.CaseId2 = c.CaseId;
  c.CodingVariant = "B";
  c.RecordStatus = next();
  for (int i = 7; i <= 10; ++i) next();
  c.Sex = next();
  c.BirthDate = next();
  c.AgeYears = next();
  c.MbItem14 = next();
  c.MbItem15 = next();
  c.AdmissionDateTime = next();
  c.AdmissionItem1 = next();
  c.AdmissionType = next();
  c.AdmissionItem3 = next();
  c.AdmissionItem4 = next();
  c.AdmissionItem5 = next();
  c.StayItem1 = next();
  c.LeaveHours = next();
  c.StayItem3 = next();
  c.PayerItem = next();
  c.DischargeDateTime = next();
  c.DischargeItem1 = next();
  c.DischargeItem2 = next();
  c.DischargeItem3 = next();
  const int codes = extended ? kDiagnosisCount : kBasicCodeCount;
  for (int k = 1; k <= codes; ++k) c.Diagnosis[k] = next();
  c.DiagnosisCodeSystem = "ICD";
  c.Procedure[1] = next();
  c.Procedure1Start = next();
  for (int k = 2; k <= codes; ++k) c.Procedure[k] = next();
  c.ProcedureCodeSystem = "CHOP";
}

void ReadMnLine(TCaseRecord& c, std::string_view line) {
  for (int i = 1; i <= 6; ++i) SplitField(line);
  c.AdmissionWeight = SplitField(line);
  PadAdmissionWeight(c);
}

void ReadMfLine(TCaseRecord& c, std::string_view line) {
  SplitField(line);
  c.MfItem2 = SplitField(line);
}

bool IsExtendedBfsFile(const TRunSettings& s) {
  TLineReader in;
  if (!in.Open(s.Files.In))
    AbortStage(s.Visible, "Can not open inputfile: ", s.Files.In, CannotOpen("input file", s.Files.In));
  in.ReadLine();
  // A file of fewer than two lines reads as an empty second line.
  const bool extended = IsExtendedBfsLayout(in.ReadLine());
  in.Close();
  return extended;
}

void ConvertBfsToSpg(const TRunSettings& s, bool extended) {
  Report(s.Visible, "Createing SPGInputFile...");
  TLineReader in;
  if (!in.Open(s.Files.In))
    AbortStage(s.Visible, "Can not open inputfile: ", s.Files.In, CannotOpen("input file", s.Files.In));
  TLineWriter out;
  if (!out.Create(s.Files.SpgIn))
    AbortStage(s.Visible, "Can not write SpgInputFile: ", s.Files.SpgIn,
               CannotCreate("SPG input file", s.Files.SpgIn));
  TCaseRecord c;
  ResetCase(c, s.Versions);
  std::string echo;
  auto writeCase = [&] {
    echo.clear();
    AppendCaseEcho(c, echo);
    out.WriteLine(echo);
  };
  // An MB line writes the case before it; MN and MF lines add to the case in
  // hand (before the first MB line they are lost with its reset).
  bool pending = false;
  try {
    while (!in.AtEnd()) {
      const std::string_view line = in.ReadLine();
      const std::string_view type = line.substr(0, 2);
      if (type == "MB") {
        if (pending) writeCase();
        pending = true;
        ReadMbLine(c, s.Versions, line, extended);
      } else if (type == "MN") {
        ReadMnLine(c, line);
      } else if (type == "MF") {
        ReadMfLine(c, line);
      }
    }
    // The case in hand, even when no MB line was read.
    writeCase();
    out.Close();
  } catch (...) {
    // A damaged input or a full disk: no SPG input file with only some of
    // the cases is left behind.
    out.Discard();
    throw;
  }
  in.Close();
}
