#include "casedata/bfs_input.h"

#include <algorithm>
#include <string>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "casedata/stage_files.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/message_output.h"
#include "common/program_version.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

namespace {

constexpr int kExtendedLayoutBars = 90;
// Diagnoses and procedures of an MB line in the basic layout; the extended
// layout has all 30 of each.
constexpr int kBasicCodeCount = 10;

// The start of `line` as a message shows it: at most 40 bytes, quoted.
std::string LineStart(std::string_view line) {
  constexpr std::size_t kShown = 40;
  std::string shown(1, '"');
  shown.append(line.substr(0, kShown)).push_back('"');
  if (line.size() > kShown) shown += "...";
  return shown;
}

// A line of an SPG case file: such a file given as a BFS file is told so.
bool IsSpgCaseLine(std::string_view line) { return line.starts_with("DRG|"); }

// Why the conversion stops at a damaged MB line of the kind `kind`.
std::string DamagedMbReason(TBfsLine kind, std::string_view line, bool extended) {
  switch (kind) {
    case TBfsLine::MbWithoutSeparator:
      return "is a damaged MB line: no \"|\" follows its record type, so its fields would be "
             "read one place off";
    case TBfsLine::MbBehindBlanks:
      return "is a damaged MB line: blanks or tabs come before its record type, so its case "
             "would be lost";
    default: {
      const std::string fields = "holds the fields of a whole MB line (at least " +
                                 std::to_string(MbFieldCount(extended)) +
                                 ") under another record type";
      if (IsSpgCaseLine(line))
        return fields + "; it looks like an SPG case line: give such a file as -informat=DRG";
      return "is a damaged MB line: it " + fields + ", so its case would be lost";
    }
  }
}

}  // namespace

int MbFieldCount(bool extended) {
  // Fields 1 to 29, the diagnoses, the start of the first procedure and the
  // procedures.
  const int codes = extended ? kDiagnosisCount : kBasicCodeCount;
  return 29 + codes + 1 + codes;
}

TBfsLine BfsLineKind(std::string_view line, bool extended) {
  const std::string_view type = line.substr(0, 2);
  if (type == "MB")
    return line.size() == 2 || line[2] == '|' ? TBfsLine::Mb : TBfsLine::MbWithoutSeparator;
  if (type == "MN") return TBfsLine::Mn;
  if (type == "MF") return TBfsLine::Mf;
  if (const std::size_t start = line.find_first_not_of(" \t");
      start != 0 && start != std::string_view::npos && line.substr(start, 2) == "MB")
    return TBfsLine::MbBehindBlanks;
  const auto bars = std::count(line.begin(), line.end(), '|');
  return bars >= MbFieldCount(extended) - 1 ? TBfsLine::MbFieldsUnderAnotherType
                                            : TBfsLine::PassedOver;
}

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
    AbortStage(s.Visible, "Can not open inputfile: ", s.Files.In,
               CannotOpen("input file", s.Files.In));
  in.ReadLine();
  // A file of fewer than two lines reads as an empty second line.
  const bool extended = IsExtendedBfsLayout(in.ReadLine());
  in.Close();
  return extended;
}

void ConvertBfsToSpg(const TRunSettings& s, bool extended, TProgressFeed* feed) {
  Report(s.Visible, "Createing SPGInputFile...");
  TLineReader in;
  if (!in.Open(s.Files.In))
    AbortStage(s.Visible, "Can not open inputfile: ", s.Files.In,
               CannotOpen("input file", s.Files.In));
  TLineWriter out;
  if (!out.Create(s.Files.SpgIn))
    AbortStage(s.Visible, "Can not write SpgInputFile: ", s.Files.SpgIn,
               CannotCreate("SPG input file", s.Files.SpgIn));
  TCaseRecord c;
  ResetCase(c, s.Versions);
  std::string echo;
  std::int64_t cases = 0;
  if (feed) feed->Stage(kConversionStage, 0);
  auto writeCase = [&] {
    echo.clear();
    AppendCaseEcho(c, echo);
    out.WriteLine(echo);
    if (feed && ++cases % 1024 == 0) feed->Done(cases);
  };
  // An MB line writes the case before it; MN and MF lines add to the case in
  // hand. A damaged MB line would lose its case or misread it: the
  // conversion stops there.
  bool pending = false;
  bool spgLines = false;  // a line passed over was an SPG case line
  try {
    auto where = [&] { return s.Files.In + " line " + std::to_string(in.LineNumber()) + ": "; };
    while (!in.AtEnd()) {
      const std::string_view line = in.ReadLine();
      switch (const TBfsLine kind = BfsLineKind(line, extended)) {
        case TBfsLine::Mb:
          if (pending) writeCase();
          pending = true;
          ReadMbLine(c, s.Versions, line, extended);
          break;
        case TBfsLine::Mn:
        case TBfsLine::Mf:
          if (!pending) {
            // The first MB line starts its case afresh: nothing of this
            // line would reach a case.
            std::fflush(stdout);
            WriteMessageLine(stderr, "kormil: warning: " + where() + LineStart(line) +
                                         " comes before the first MB line: it belongs to no "
                                         "case and is passed over");
          } else if (kind == TBfsLine::Mn) {
            ReadMnLine(c, line);
          } else {
            ReadMfLine(c, line);
          }
          break;
        case TBfsLine::PassedOver:
          spgLines = spgLines || IsSpgCaseLine(line);
          break;
        default:
          throw TKormilError(where() + LineStart(line) + " " +
                             DamagedMbReason(kind, line, extended));
      }
    }
    if (!pending)
      throw TKormilError(s.Files.In + " holds no MB line, so no case: nothing was grouped; " +
                         (spgLines ? "it looks like a file of SPG case lines: give such a file "
                                     "as -informat=DRG"
                                   : "is this a BFS file (-informat=MS)?"));
    writeCase();
    out.Close();
    if (feed) {
      feed->Done(cases);
      feed->EndStage();
    }
  } catch (...) {
    // A damaged input or a full disk: no SPG input file with only some of
    // the cases is left behind.
    out.Discard();
    throw;
  }
  in.Close();
}
