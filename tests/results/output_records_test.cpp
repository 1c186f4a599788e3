// The layouts of result lines.
#include "results/output_records.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_file.h"
#include "tests/support/test_support.h"

namespace {

// Pins the exact text of result lines built from one filled case record and one set of run-wide
// versions. The tests cover the outlier text by itself, the fields appended to an echoed input
// line, and the three line layouts, called directly and through AppendLayoutLine. The append
// functions add to the caller's string, so a test clears it or collects several lines in it.
const TRunVersions kVersions{"6.0", "1.8", "2007"};

// The versions enter through ResetCase: the "1.1" near the end of the expected head is set nowhere
// else.
TCaseRecord ResultCase() {
  TCaseRecord c;
  ResetCase(c, {"6.0", "1.8", "", "1.1"});
  c.CaseId = "C1";
  c.GrouperDrg = "209";
  c.Mdc = "08";
  c.FshFlag = "0";
  c.FinalGroup = "901";
  c.CostWeight = "1.234";
  c.EffectiveCostWeight = "1.5";
  c.OutlierClass = "4";
  c.LosDays = "12";
  c.LosHours = "280";
  c.GroupMarker = "M";
  c.GroupKind = "P";
  c.MdcText = "Muskel";
  c.GroupText = "Huefte";
  c.MeanLos = "9.1";
  c.LowTrimDays = "2";
  c.HighTrimDays = "20";
  c.SecondHighTrimDays = "30";
  c.HighOutlierFactor = "0.5";
  c.SecondHighOutlierFactor = "0.7";
  const char* codes[] = {"r1", "r2", "r3", "r4"};
  const char* texts[] = {"t1", "t2", "t3", "t4"};
  for (int k = 1; k <= 4; ++k) {
    SetRelatedCode(c, k, codes[k - 1]);
    SetRelatedText(c, k, texts[k - 1]);
  }
  c.LosDays2 = "11";
  c.DiagnosisSeverities = "0123";
  c.MaxDiagnosisSeverity = "3";
  c.ProcedureFlags = "01";
  c.MaxProcedureFlag = "1";
  c.ProcedureFlagCount = "1";
  c.SpgTrace = "A>B";
  return c;
}

}  // namespace

TEST(OutputRecords, OutlierText) {
  // A class outside 1 to 4, the empty one included, gives an empty text.
  for (const auto& [cls, text] :
       {std::pair{"1", "I"}, {"2", "L"}, {"3", "H"}, {"4", "HH"}, {"", ""}, {"5", ""}, {"0", ""}}) {
    TCaseRecord c;
    c.OutlierClass = cls;
    EXPECT_EQ(OutlierText(c), text) << cls;
  }
}

TEST(OutputRecords, ResultFieldsWithAndWithoutLanguage) {
  const std::string head = "Kormilan|6.0/1.8/10|209|1.8|08|0|6.0|901|1.234|6.0|1.5|4|12|280|1.1|M|";
  const std::string groups =
      "P^08^Muskel^901^Huefte^1.234^9.1^2^20^30^0.5^0.7|r1^t1^r2^t2^r3^t3^r4^t4|";
  const std::string tail = "11|0123^3^01^1^1|A>B|";
  // Only capital D and F of these fill the two "^" groups. For the others both groups are empty
  // but keep their "|", so later fields hold their position.
  for (const auto& [language, grouped] :
       {std::pair{'D', true}, {'F', true}, {'\0', false}, {'d', false}, {'I', false}}) {
    std::string line = "echo|";
    AppendResultFields(ResultCase(), language, line);
    EXPECT_EQ(line, "echo|" + head + (grouped ? groups : "||") + tail) << int(language);
  }
  std::string empty;
  // An empty record keeps every separator: 12 group fields need 11 "^", and four code and text
  // pairs need 7.
  AppendResultFields(TCaseRecord(), 'D', empty);
  EXPECT_EQ(empty,
            std::string(16, '|') + std::string(11, '^') + "|" + std::string(7, '^') + "||^^^^||");
}

TEST(OutputRecords, LayoutsFullAndShort) {
  // Outlier class 4 appears here as "HH", while AppendResultFields writes the raw "4".
  const std::string a = "C1|6.0|1.8|2007|08|901|Huefte|12|280|HH|9.1|2|20|30|1.234|1.5|";
  const TCaseRecord c = ResultCase();
  struct Case {
    void (*append)(const TCaseRecord&, const TRunVersions&, std::int32_t, std::string&);
    std::string full, brief;
  } cases[] = {
      {AppendMedstatLine, a, "901|HH|1.5|"},
      {AppendMedstatDrgLine, a + "209|", "901|HH|1.5|209|"},
      {AppendDrgPrfLine, a + "209|0123|3|01|1|1|", "901|HH|1.5|209|"},
  };
  for (const Case& t : cases) {
    std::string line;
    t.append(c, kVersions, 0, line);
    EXPECT_EQ(line, t.full);
    // Only index 0 gets the full line; any other index tried, even -1, gets the short one.
    for (std::int32_t index : {1, 2, -1}) {
      line.clear();
      t.append(c, kVersions, index, line);
      EXPECT_EQ(line, t.brief) << index;
    }
  }
  // Empty texts still give their "|".
  std::string line;
  AppendMedstatLine(TCaseRecord(), {}, 0, line);
  EXPECT_EQ(line, std::string(16, '|'));
}

TEST(OutputRecords, LayoutLinesFollowTheirLayoutAndUseTheRunWideTexts) {
  // The long version differs from the record's own "6.0", which shows that the layout takes it
  // from the run-wide argument.
  const TRunVersions versions{"6.0-long-version", "1.8", "2007", "1.0"};
  const TCaseRecord c = ResultCase();
  std::string lines;
  const struct {
    TResultLayout Layout;
    std::int32_t RecordIndex;
  } calls[] = {{TResultLayout::MedstatDrg, 0},
               {TResultLayout::MedstatDrg, 1},
               {TResultLayout::Medstat, 2},
               {TResultLayout::DrgProfile, 3}};
  for (const auto& call : calls) {
    AppendLayoutLine(call.Layout, c, versions, call.RecordIndex, lines);
    lines += "\n";
  }
  EXPECT_EQ(lines,
            "C1|6.0-long-version|1.8|2007|08|901|Huefte|12|280|HH|9.1|2|20|30|1.234|1.5|209|\n"
            "901|HH|1.5|209|\n"
            "901|HH|1.5|\n"
            "901|HH|1.5|209|\n");
}
