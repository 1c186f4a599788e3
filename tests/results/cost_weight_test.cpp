// Cost weights: special-group stays, rounding, the formulas of each version
// and their guard.
#include "results/cost_weight.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "tests/support/test_index.h"

namespace {

// The near misses 9010, 90 and 1901 and the empty text show that the group code is compared whole,
// not by prefix or substring. For a special group the stay and the gross stay both become 1, each
// as text and as number, so the two forms stay in step.
TEST(SpecialGroupStay, OnlyTheFourShortStayGroupsCountOneDay) {
  const struct {
    const char* Group;
    bool Special;
  } cases[] = {{"901", true},   {"907", true}, {"920", true},   {"921", true},
               {"9010", false}, {"90", false}, {"1901", false}, {"", false}};
  for (const auto& [g, special] : cases) {
    SCOPED_TRACE(g);
    TCaseRecord c;
    c.FinalGroup = g;
    c.LosDays = c.GrossLosDays = "12";
    c.LosDaysValue = c.GrossLosDaysValue = 12;
    SetSpecialGroupStay(c);
    EXPECT_EQ(c.LosDays, special ? "1" : "12");
    EXPECT_EQ(c.GrossLosDays, special ? "1" : "12");
    EXPECT_EQ(c.LosDaysValue, special ? 1 : 12);
    EXPECT_EQ(c.GrossLosDaysValue, special ? 1 : 12);
  }
}

TEST(RoundToThousandths, RoundsHalfUpAtTheThirdDecimal) {
  EXPECT_DOUBLE_EQ(RoundToThousandths(1.0625), 1.063);
  EXPECT_DOUBLE_EQ(RoundToThousandths(0.8125), 0.813);
  EXPECT_DOUBLE_EQ(RoundToThousandths(1.0624), 1.062);
  EXPECT_DOUBLE_EQ(RoundToThousandths(3.13), 3.13);  // 3129.999... in binary
  EXPECT_DOUBLE_EQ(RoundToThousandths(2.0), 2.0);
  EXPECT_DOUBLE_EQ(RoundToThousandths(-1.0625), -1.062);  // the rule is for positive values
  EXPECT_THROW(RoundToThousandths(1e16), TKormilError);
}

// One stay against one group row. Cw is the version text handed to ComputeEffectiveCostWeight, F13
// and F14 fill the two outlier factors, and Class and Effective are the expected results. In the
// 3.1 rows a day outside the trim points is worth 0.7 * 1.2 / 6 = 0.14: 12 days against a high
// trim of 10 give 1.2 + 2 * 0.14 = 1.48, and 1 day against a low trim of 3 gives 1.2 - 2 * 0.14 =
// 0.92. Effective is compared as text, so its number of decimals matters too.
struct TWeightCase {
  const char* Name;
  const char* Cw;
  const char *CostWeight, *MeanLos, *Low, *High, *High2, *F13, *F14;
  int Los;
  const char *Class, *Effective;
};

// Group of the worked figures: CW 1.2, ALOS 6, LT 3, HT 10, HT2 20.
const TWeightCase kWeights[] = {
    {"V31High", "3.1", "1.2", "6", "2", "10", "", "", "", 12, "3", "1.4800"},
    {"V31Low", "3.1", "1.2", "6", "3", "10", "", "", "", 1, "2", "0.9200"},
    {"V31NoSecondStage", "3.1", "1.2", "6", "3", "10", "20", "", "", 25, "3", "3.3000"},
    {"V31Inlier", "3.1", "1.2", "6", "3", "10", "20", "", "", 10, "1", "1.2000"},
    {"V41Low", "4.1", "1.2", "6", "3", "10", "20", "", "", 1, "2", "0.4000"},
    {"V41High", "4.1", "1.2", "6", "3", "10", "20", "", "", 15, "3", "3.1300"},
    {"V41SecondStageBelowHigh", "4.1", "1.2", "6", "1", "10", "5", "", "", 7, "4", "-1.4500"},
    {"V51High", "5.1", "1.2", "6", "3", "10", "20", "", "", 15, "3", "3.130"},
    {"V51SecondStage", "5.1", "1.2", "6", "3", "10", "20", "", "", 25, "4", "4.760"},
    {"V51InlierRounded", "5.1", "1.0625", "6", "3", "10", "20", "", "", 5, "1", "1.063"},
    {"V60LowCapped", "6.0", "1.2", "2", "3", "10", "20", "", "", 2, "2", "0.900"},
    {"V60LowUnderCap", "6.0", "1.2", "6", "3", "10", "20", "", "", 2, "2", "0.800"},
    {"V60High", "6.0", "1.2", "6", "3", "10", "20", "2.0", "0.5", 15, "3", "2.700"},
    {"V60SecondStage", "6.0", "1.2", "6", "3", "10", "20", "2.0", "0.5", 25, "4", "3.700"},
    {"V60InlierWithoutFactors", "6.0", "1.2", "6", "3", "10", "20", "", "", 5, "1", "1.200"},
    // A factor that the formula needs but the group row leaves empty: the
    // formula is skipped and the class stays.
    {"V60HighWithoutFactor", "6.0", "1.2", "6", "3", "10", "20", "", "0.5", 15, "3", "1.2"},
    {"V60SecondStageWithoutSecondFactor", "6.0", "1.2", "6", "3", "10", "20", "2.0", "", 25, "4",
     "1.2"},
    {"V60SecondStageWithoutFirstFactor", "6.0", "1.2", "6", "3", "10", "20", "", "0.5", 25, "4",
     "1.2"},
    // Other versions keep the text of the group row.
    {"Default3_1", "3_1", "1.20", "6", "3", "10", "20", "", "", 1, "1", "1.20"},
    {"Version52", "5.2", "1.20", "6", "3", "10", "20", "", "", 25, "1", "1.20"},
    // The guard: a division by zero keeps the text and the class set before.
    {"MeanLosZeroLow", "3.1", "1.2", "0", "3", "10", "", "", "", 1, "2", "1.2"},
    {"MeanLosEmptyHigh", "5.1", "1.2", "", "3", "10", "20", "", "", 15, "3", "1.2"},
    {"MeanLosZeroV60Low", "6.0", "1.2", "0", "3", "10", "20", "", "", 2, "2", "1.2"},
    {"HighTrimZeroDegressive", "4.1", "1.2", "6", "1", "0", "20", "", "", 5, "3", "1.2"},
    {"NotFiniteResult", "3.1", "999999", "1e-300", "1", "2", "", "", "", 1000000, "3", "999999"},
    {"EmptyTrimsCountAsZero", "5.1", "", "6", "1", "", "", "", "", 3, "4", "0"},  // 0 / 0
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TWeightCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TWeightCase& w, std::ostream* os) { *os << w.Name; }

class TCostWeights : public ::testing::TestWithParam<TWeightCase> {};

// Fills only the fields that the weighing needs. A stay equal to the high trim point is still an
// inlier (V31Inlier, 10 against 10). The second stage does not depend on the first: 7 days against
// trims of 10 and 5 give class 4. In NotFiniteResult 0.7 * 999998 * 999999 / 1e-300 is about
// 7e311, beyond the range of a double, so the text of the group row stays.
TEST_P(TCostWeights, ClassAndEffectiveWeight) {
  const TWeightCase& w = GetParam();
  TCaseRecord c;
  c.CostWeight = w.CostWeight;
  c.MeanLos = w.MeanLos;
  c.LowTrimDays = w.Low;
  c.HighTrimDays = w.High;
  c.SecondHighTrimDays = w.High2;
  c.HighOutlierFactor = w.F13;
  c.SecondHighOutlierFactor = w.F14;
  c.LosDaysValue = w.Los;
  ComputeEffectiveCostWeight(c, w.Cw);
  EXPECT_EQ(c.OutlierClass, w.Class);
  EXPECT_EQ(c.EffectiveCostWeight, w.Effective);
}

// The row's Name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Versions, TCostWeights, ::testing::ValuesIn(kWeights),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CostWeightFields, EmptyFieldsBecomeZeroAndWithoutLowTrimNothingIsWeighed) {
  TCaseRecord c;
  c.EffectiveCostWeight = "old";
  c.OutlierClass = "4";
  ComputeEffectiveCostWeight(c, "5.1");
  EXPECT_EQ(c.CostWeight, "0");
  EXPECT_EQ(c.MeanLos, "0");
  EXPECT_EQ(c.HighTrimDays, "");  // set only once a low trim point is there
  EXPECT_EQ(c.OutlierClass, "1");
  EXPECT_EQ(c.EffectiveCostWeight, "old");

  // The same record goes in again, now with a low trim point, so the high trim points are filled
  // in as well.
  c.LowTrimDays = "1";
  c.LosDaysValue = 1;
  ComputeEffectiveCostWeight(c, "5.1");
  EXPECT_EQ(c.HighTrimDays, "0");
  EXPECT_EQ(c.SecondHighTrimDays, "0");
}

// ClassAfter shows how far the call got. Cost weight, mean stay and outlier factor are converted
// before the class is touched, so the 9 survives; the trim points are converted after the class
// was reset to 1. The factor is converted even though the 3.1 figures don't depend on it. "2.5"
// fails because trim points are whole days, and "1O" ends in a letter.
TEST(CostWeightFields, TextsThatAreNoNumbersFailOutsideTheGuard) {
  struct {
    const char* Field;
    const char *CostWeight, *MeanLos, *F13, *Low, *High;
    const char* ClassAfter;  // OutlierClass when the failure comes
  } cases[] = {
      {"CostWeight", "1,2", "6", "", "3", "10", "9"},
      {"MeanLos", "1.2", "six", "", "3", "10", "9"},
      {"HighOutlierFactor", "1.2", "6", "x", "3", "10", "9"},
      {"LowTrimDays", "1.2", "6", "", "2.5", "10", "1"},
      {"HighTrimDays", "1.2", "6", "", "3", "1O", "1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Field);
    TCaseRecord c;
    c.CostWeight = k.CostWeight;
    c.MeanLos = k.MeanLos;
    c.HighOutlierFactor = k.F13;
    c.LowTrimDays = k.Low;
    c.HighTrimDays = k.High;
    c.OutlierClass = "9";
    c.EffectiveCostWeight = "old";
    EXPECT_THROW(ComputeEffectiveCostWeight(c, "3.1"), TConversionError);
    EXPECT_EQ(c.OutlierClass, k.ClassAfter);
    EXPECT_EQ(c.EffectiveCostWeight, "old");
  }
}

// The row of 637 is the decoy: loading it would give the text G637 and a weight of 1.2. The stay
// must be cut to one day before the weighing, since 12 days would lie above the second high trim
// point of 8 and give class 4 instead of 2.
TEST(ComputeCostWeight, ReloadsTheFinalGroupRowAndWeighsItsSpecialStay) {
  TTestIndex index(
      "5.1#637|M||15|||G637||1.2|6|3|10|20|\n"
      "5.1#907|P||15|||Kurz||0.5|2|2|4|8|\n");
  TCaseRecord c;
  c.GrouperDrg = "637";
  c.FinalGroup = "907";
  c.GroupText = "from the grouper's DRG";
  c.LosDays = "12";
  c.LosDaysValue = 12;
  ComputeCostWeight(c, "5.1", index.Handle, 'D');
  EXPECT_EQ(c.LosDays, "1");
  EXPECT_EQ(c.GroupText, "Kurz");
  EXPECT_EQ(c.CostWeight, "0.5");
  EXPECT_EQ(c.OutlierClass, "2");             // one day against a low trim point of 2
  EXPECT_EQ(c.EffectiveCostWeight, "0.500");  // (0.5 / 2) * 1 * 2
}

}  // namespace
