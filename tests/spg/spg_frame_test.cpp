// The preparation around the SPG rules: the grouper's DRG, the group row and
// the severity summaries, and the choice of rule set.
#include <gtest/gtest.h>

#include "spg/apply_spg_rules.h"
#include "spg/drg_attributes.h"
#include "tests/support/test_index.h"

namespace {

// A group row whose column n holds "cn", n = 1 to 26.
std::string NumberedRow(const std::string& key) {
  std::string row = key + "|";
  for (int n = 1; n <= 26; ++n) row.append("c").append(std::to_string(n)).append("|");
  return row + "\n";
}

TEST(DrgAttributes, ReadsEveryColumnAndShiftsOnlyTheTexts) {
  TTestIndex index(NumberedRow("6.0#63"));
  struct {
    char Language;
    const char *MdcText, *GroupText, *Related1, *Related2, *Related3, *Related4;
  } cases[] = {
      {'D', "c4", "c6", "c14", "c19", "c22", "c25"},
      {'F', "c5", "c7", "c15", "c20", "c23", "c26"},
      {0, "c5", "c7", "c15", "c20", "c23", "c26"},  // no language given
  };
  for (const auto& l : cases) {
    SCOPED_TRACE(l.Language);
    TCaseRecord c;
    c.GrouperDrg = "63";
    c.FinalGroup = "999";
    LoadDrgAttributes(c, index.Handle, "6.0", l.Language, false);
    EXPECT_EQ(c.GroupKind, "c");  // one character kept of "c1"
    EXPECT_EQ(c.RelatedCode[1], "c2");
    EXPECT_EQ(c.Mdc, "c3");
    EXPECT_EQ(c.CostWeight, "c8");
    EXPECT_EQ(c.MeanLos, "c9");
    EXPECT_EQ(c.LowTrimDays, "c10");
    EXPECT_EQ(c.HighTrimDays, "c11");
    EXPECT_EQ(c.SecondHighTrimDays, "c12");
    EXPECT_EQ(c.HighOutlierFactor, "c13");
    EXPECT_EQ(c.SecondHighOutlierFactor, "c14");
    EXPECT_EQ(c.GroupMarker, "c");
    EXPECT_EQ(c.RelatedCode[2], "c18");
    EXPECT_EQ(c.RelatedCode[3], "c21");
    EXPECT_EQ(c.RelatedCode[4], "c24");
    EXPECT_EQ(c.MdcText, l.MdcText);
    EXPECT_EQ(c.GroupText, l.GroupText);
    EXPECT_EQ(c.RelatedText[1], l.Related1);
    EXPECT_EQ(c.RelatedText[2], l.Related2);
    EXPECT_EQ(c.RelatedText[3], l.Related3);
    EXPECT_EQ(c.RelatedText[4], l.Related4);
  }
}

TEST(DrgAttributes, FinalGroupRowReplacesEveryFieldAndAnAbsentRowEmptiesThem) {
  const std::string longCode(20, 'k'), longText(100, 't');
  // Column 14 is both the second outlier factor and the German related text.
  TTestIndex index("5.1#901|P|" + longCode + "|05|||G||1.2345678|3.5|1|9|18||" + longText +
                   "|M|\n");
  TCaseRecord c;
  c.GrouperDrg = "63";
  c.FinalGroup = "901";
  c.GroupText = "old";
  c.SecondHighOutlierFactor = "old";
  LoadDrgAttributes(c, index.Handle, "5.1", 'D', true);
  EXPECT_EQ(c.GroupKind, "P");
  EXPECT_EQ(c.RelatedCode[1], longCode.substr(0, 10));
  EXPECT_EQ(c.GroupText, "G");
  EXPECT_EQ(c.CostWeight, "1.2345");  // six characters kept
  EXPECT_EQ(c.SecondHighOutlierFactor, "tttttttt");
  EXPECT_EQ(c.GroupMarker, "M");
  EXPECT_EQ(c.RelatedText[1], longText.substr(0, 64));

  c.FinalGroup = "902";  // no row
  LoadDrgAttributes(c, index.Handle, "5.1", 'D', true);
  EXPECT_EQ(c.GroupKind, "");
  EXPECT_EQ(c.Mdc, "");
  EXPECT_EQ(c.GroupText, "");
  EXPECT_EQ(c.CostWeight, "");
  EXPECT_EQ(c.HighTrimDays, "");
  EXPECT_EQ(c.RelatedCode[1], "");
  EXPECT_EQ(c.RelatedText[1], "");
}

// Rows are kept once read: the same key in two open indexes, and a key read
// again after another one, still give each index its own row.
TEST(DrgAttributes, SameKeyInTwoIndexesGivesEachItsOwnRow) {
  TTestIndex first("5.1#901|P||01|\n5.1#902|M||02|\n");
  TTestIndex second("5.1#901|M||15|\n");
  const struct {
    std::int32_t Handle;
    const char *Group, *Mdc;
  } reads[] = {{first.Handle, "901", "01"}, {second.Handle, "901", "15"},
               {first.Handle, "902", "02"}, {first.Handle, "901", "01"},
               {second.Handle, "902", ""},  {second.Handle, "901", "15"}};
  for (const auto& r : reads) {
    TCaseRecord c;
    c.FinalGroup = r.Group;
    LoadDrgAttributes(c, r.Handle, "5.1", 'D', true);
    EXPECT_EQ(c.Mdc, r.Mdc) << r.Handle << " " << r.Group;
  }
}

TEST(RuleSetChoice, ProfileRowsFirstThenCharacterCodeOrder) {
  struct {
    const char *Cw, *Grouper;
    TRuleSetChoice Choice;
  } cases[] = {
      {"3_1", "1.6", TRuleSetChoice::FixedA},
      {"3.1", "1.2b", TRuleSetChoice::FixedA},
      {"4.1", "1.7", TRuleSetChoice::FixedA17},
      {"3_1", "1.8", TRuleSetChoice::FixedA17},
      {"5.1", "1.8", TRuleSetChoice::ListDriven},
      {"5.1", "1.7", TRuleSetChoice::FixedB},
      {"5.1", "1.6", TRuleSetChoice::FixedC},
      {"5.1", "", TRuleSetChoice::FixedC},
      {"6.0", "1.2", TRuleSetChoice::ListDriven},
      {"6.0", "1.8", TRuleSetChoice::ListDriven},
      // A version without a row is placed by character code: below "5.1"
      // set A, with its 903 rule from grouper "1.7" on; above, no rules.
      {"4.0", "1.6", TRuleSetChoice::FixedA},
      {"4.0", "1.7", TRuleSetChoice::FixedA17},
      {"3.0", "1.8", TRuleSetChoice::FixedA17},
      {"3.0", "1.70", TRuleSetChoice::FixedA17},
      {"2.0", "1.2b", TRuleSetChoice::FixedA},
      {"10.0", "1.8", TRuleSetChoice::FixedA17},
      {"5.0", "", TRuleSetChoice::FixedA},
      {"5.2", "1.8", TRuleSetChoice::None},
      {"6.1", "1.8", TRuleSetChoice::None},
      {"CH6.0", "1.8", TRuleSetChoice::None},
      // A row's grouper versions are whole texts.
      {"3.1", "1.70", TRuleSetChoice::FixedA},
      {"5.1", "1.8 ", TRuleSetChoice::FixedC},
  };
  for (const auto& k : cases)
    EXPECT_EQ(ChooseRuleSet(k.Cw, k.Grouper), k.Choice) << k.Cw << " " << k.Grouper;
  EXPECT_NE(FindVersionProfile("5.1").ListVariant, FindVersionProfile("6.0").ListVariant);
  // The windows offer every version with a catalogue, not the "3_1" of a
  // run without "-cw".
  EXPECT_EQ(OfferedVersions(), (std::vector<std::string_view>{"3.1", "4.1", "5.1", "6.0"}));
}

// The preparation alone: version "5.2" selects no rule set.
struct TSpgFrame : ::testing::Test {
  TTestIndex Drg{"5.2#63|M|r63|05|Mdc 5|Mdc 5 F|Group 63|Group 63 F|1.5|4.2|2|9|18|||\n"};
  TTestIndex Dom{""};
  TCaseRecord Case;
  std::string Record = BlankRecord();

  void Apply(std::string_view cw = "5.2") {
    TSpgContext ctx{
        Case,       grouper_records::TResultRecord(Record.data(), grouper_records::kResultSize),
        Drg.Handle, Dom.Handle,
        cw,         "1.8",
        {},         {},
        {},         {},
        {}};
    ApplySpgRules(ctx);
  }
};

TEST_F(TSpgFrame, GrouperDrgLosesItsLeadingZerosAndBlanks) {
  for (const char* written : {"063", " 63", "6 3", "63 "}) {
    SCOPED_TRACE(written);
    Record = BlankRecord();
    Put(Record, 394, written);
    Put(Record, 397, "9");  // the DRG has three positions
    Apply();
    EXPECT_EQ(Case.GrouperDrg, "63");
    EXPECT_EQ(Case.FinalGroup, "63");
    EXPECT_EQ(Case.SpgTrace, "3M:63^");
    EXPECT_EQ(Case.GroupKind, "M");
    EXPECT_EQ(Case.Mdc, "05");
  }
}

TEST_F(TSpgFrame, AllZeroDrgIsEmptyWithEmptyAttributes) {
  Put(Record, 394, "000");
  Case.GroupKind = "Z";
  Case.Mdc = "01";
  Apply();
  EXPECT_EQ(Case.GrouperDrg, "");
  EXPECT_EQ(Case.FinalGroup, "");
  EXPECT_EQ(Case.SpgTrace, "3M:^");
  EXPECT_EQ(Case.GroupKind, "");
  EXPECT_EQ(Case.Mdc, "");
}

TEST_F(TSpgFrame, SeverityAndFlagSummaries) {
  struct {
    const char *Severities, *Flags;
    const char *SevText, *MaxSev, *FlagText, *MaxFlag, *Count;
  } cases[] = {
      {" 2 1 3", "0102", "213", "3", "0102", "2", "2"},
      {"", "", "", "0", "", "0", "0"},
      {"00", "000", "00", "0", "000", "0", "0"},
      {"9\xE9"
       "1",
       "A\xE9",
       "9\xE9"
       "1",
       "\xE9", "A\xE9", "\xE9", "2"},  // bytes above 127 sort highest
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Severities);
    Record = BlankRecord();
    Put(Record, 394, "063");
    Put(Record, 419, k.Severities);
    Put(Record, 448, k.Flags);
    Put(Record, 418, "7");  // the byte before the severities is none
    Put(Record, 478, "9");  // the byte after the flags is no flag
    Apply();
    EXPECT_EQ(Case.DiagnosisSeverities, k.SevText);
    EXPECT_EQ(Case.MaxDiagnosisSeverity, k.MaxSev);
    EXPECT_EQ(Case.ProcedureFlags, k.FlagText);
    EXPECT_EQ(Case.MaxProcedureFlag, k.MaxFlag);
    EXPECT_EQ(Case.ProcedureFlagCount, k.Count);
  }
}

TEST_F(TSpgFrame, StartsEveryRecordAfreshAndComputesTheStay) {
  Put(Record, 394, "063");
  Case.SpgTrace = "old trace";
  Case.FshFlag = "1";
  Case.SeverityLevel = "3";
  Case.FinalGroup = "901";
  Case.AdmissionDateTime = "200701011030";
  Case.DischargeDateTime = "200701020915";
  Apply();
  EXPECT_EQ(Case.SpgTrace, "3M:63^");
  EXPECT_EQ(Case.FshFlag, "0");
  EXPECT_EQ(Case.SeverityLevel, "1");
  EXPECT_EQ(Case.FinalGroup, "63");
  EXPECT_EQ(Case.LosDays, "2");
  EXPECT_EQ(Case.LosHours, "22");
}

}  // namespace

namespace {

// The shared recording and slot helpers that the frame relies on.
TEST(SpgHelpers, TraceKeepsItsFirst128Characters) {
  TCaseRecord c;
  const std::string a(100, 'a'), b(50, 'b');
  AppendTrace(c, a);
  AppendTrace(c, b);
  EXPECT_EQ(c.SpgTrace, a + b.substr(0, 28));
  AppendTrace(c, "X");
  EXPECT_EQ(c.SpgTrace, a + b.substr(0, 28));
}

TEST(SpgHelpers, SlotsDropBlanksWhereverTheyStand) {
  std::string record = BlankRecord();
  Put(record, 269, "43 5");            // procedure slot 1
  Put(record, 269 + 4 * 29, "\t123");  // procedure slot 30
  Put(record, 119 + 5, " T31 1");      // diagnosis slot 2 and the first byte of slot 3
  TCaseRecord c;
  TSpgContext ctx{
      c,     grouper_records::TResultRecord(record.data(), grouper_records::kResultSize),
      0,     0,
      "6.0", "1.8",
      {},    {},
      {},    {},
      {}};
  LoadSlots(ctx);
  EXPECT_TRUE(HasProcedure(ctx, "435"));
  EXPECT_TRUE(HasProcedure(ctx, "123"));
  EXPECT_FALSE(HasProcedure(ctx, "43"));
  EXPECT_EQ(ctx.DiagnosisSlot[1], "T31");
  EXPECT_EQ(ctx.DiagnosisSlot[2], "1");
  EXPECT_EQ(ctx.ProcedureSlot[1], "");
}

}  // namespace
