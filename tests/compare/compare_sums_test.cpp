// The pieces of a comparison: the fields it reads from a result line as
// kormil writes it, the weight texts of the changes file and the order of
// the group flows.
#include "compare/compare_sums.h"

#include <gtest/gtest.h>

#include <string>

#include "casedata/case_line.h"
#include "compare/changes_file.h"
#include "compare/result_line.h"
#include "results/output_records.h"
#include "results/run_summary.h"

namespace {

// A case whose fields are all distinct, so that a field read from the
// wrong place shows.
TCaseRecord DistinctCase() {
  TCaseRecord c;
  ResetCase(c, {"6.0", "1.8", "", "1.1"});
  c.RecordTag = "DRG";
  c.CaseId = "K7";
  c.CaseId2 = "K7b";
  c.GrouperDrg = "209";
  c.Mdc = "08";
  c.FshFlag = "0";
  c.FinalGroup = "901";
  c.CostWeight = "1.234";
  c.EffectiveCostWeight = "1.5";
  c.OutlierClass = "4";
  c.LosDays = "12";
  c.GroupText = "Huefte";
  c.SpgTrace = "3M:209^spg:901^Exit";
  return c;
}

// The first `n` fields of `line`, each with its "|".
std::string FirstFields(const std::string& line, int n) {
  std::size_t end = 0;
  for (int k = 0; k < n; ++k) end = line.find('|', end) + 1;
  return line.substr(0, end);
}

}  // namespace

// The field numbers of the comparison against the writer of the result
// line: the case line echo and result fields 106 to 126, with and without
// the group texts of fields 122 and 123; a line with fields after those (as
// a later version writes it) gives the same fields.
TEST(CompareResultLine, ReadsTheFieldsKormilWrites) {
  const TCaseRecord c = DistinctCase();
  std::string many;  // fields past the blocks of 32 bytes that hold those read
  for (int k = 0; k < 50; ++k) many += "later|";
  const std::pair<std::string, int> afterLast[] = {{"", 0}, {"x|", 1}, {"|x^y|z|", 3}, {many, 50}};
  for (char language : {'D', '\0'})
    for (const auto& [after, more] : afterLast) {
      SCOPED_TRACE(std::to_string(language) + ", " + std::to_string(more) + " more");
      std::string line;
      AppendCaseEcho(c, line);
      AppendResultFields(c, language, line);
      line += after;
      TResultLineFields f;
      int separators = 0;
      ASSERT_TRUE(ReadResultLine(line, f, separators));
      EXPECT_EQ(separators, kResultFieldCount + more);
      EXPECT_EQ(f.CaseId, "K7");
      EXPECT_EQ(f.Mdc, "08");
      EXPECT_EQ(f.FinalGroup, "901");
      EXPECT_EQ(f.EffectiveCostWeight, "1.5");
      EXPECT_EQ(f.OutlierClass, "4");
      EXPECT_EQ(f.SpgTrace, "3M:209^spg:901^Exit");
    }
}

TEST(CompareResultLine, RefusesOtherLines) {
  std::string line;
  AppendCaseEcho(DistinctCase(), line);
  AppendResultFields(DistinctCase(), 'D', line);
  const struct {
    const char* What;
    std::string Line;
    int Separators;
  } cases[] = {
      {"empty", "", 0},
      {"no separator", "abc", 0},
      {"the last field without its \"|\"", line.substr(0, line.size() - 1), kResultFieldCount - 1},
      {"one field short", FirstFields(line, kResultFieldCount - 1), kResultFieldCount - 1},
      {"bytes after the last field", line + "x", kResultFieldCount},
      {"one field more, without its \"|\"", line + "x|y", kResultFieldCount + 1},
      {"a case line of 105 fields", FirstFields(line, 105), 105},
  };
  for (const auto& t : cases) {
    TResultLineFields f;
    int separators = -1;
    EXPECT_FALSE(ReadResultLine(t.Line, f, separators)) << t.What;
    EXPECT_EQ(separators, t.Separators) << t.What;
  }
}

TEST(CompareChanges, WeightTextHasTheDecimalsItNeeds) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {1500000, "1.5"},
      {-12000, "-0.012"},
      {2000000, "2"},
      {1, "0.000001"},
      {-1, "-0.000001"},
      {-1204000, "-1.204"},
      {15221000, "15.221"},
      {INT64_MIN, "-9223372036854.775808"},
  };
  for (const auto& [millionths, text] : cases) EXPECT_EQ(WeightText(millionths), text);
}

// The weights kormil writes are read as integers, any other text as a
// number first; both give the millionths of the run summary's case mix.
TEST(CompareSums, WeightMillionths) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"15.221", 15221000},
      {"0.000", 0},
      {"9.301126", 9301126},
      {"007", 7000000},
      {"999999999.999999", 999999999999999},
      {"1.1234567", 1123457},  // seven decimals: rounded
      {" 1.5", 1500000},
      {"-0.5", -500000},
      {"1e3", 1000000000},
      {"1000000000", std::nullopt},  // not below 10^9
      {"", std::nullopt},
      {"1,5", std::nullopt},
      {"5.", 5000000},  // not a weight kormil writes, but a number
      {"abc", std::nullopt},
  };
  for (const auto& [text, millionths] : cases)
    EXPECT_EQ(WeightMillionths(text), millionths) << text;
}

// Flows: more cases first, then the larger change of the case mix in size,
// then the rise before the fall of the same size, then by the group codes
// (shorter codes first).
TEST(CompareSums, FlowsLargestFirst) {
  TCompareSums sums;
  auto flow = [&sums](const char* from, const char* to, std::int64_t cases, std::int64_t oldMix,
                      std::int64_t newMix) {
    sums.Flows[{from, to}] = TCompareFigures{cases, cases, oldMix, newMix};
  };
  flow("10", "2", 1, 5, 5);
  flow("2", "10", 1, 5, 5);
  flow("2", "3", 1, 5, 5);
  flow("7", "8", 1, 10, 7);  // falls by 3
  flow("8", "7", 1, 7, 10);  // rises by 3
  flow("9", "9a", 1, 0, 1);
  flow("5", "6", 2, 0, 0);
  std::string order;
  for (const auto& [key, figures] : FlowsInOrder(sums))
    order += key->first + ">" + key->second + " ";
  EXPECT_EQ(order, "5>6 8>7 7>8 9>9a 2>3 2>10 10>2 ");
}
