/*
 * Runs the fixed-list rule sets A, A17, B and C on small made-up cases and checks the group they
 * decide on. A case specification becomes a prepared case, whose record and context are passed to
 * the rules, and the final group, trace, age or stay texts are read back from the case record.
 * Tables of rows cover two sets at a time, and further tests look at the age step, the stay texts,
 * the code lists and the reading of slots. The slots must be loaded after the record is filled and
 * before the rules run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "spg/rule_sets.h"
#include "spg/spg_context.h"

namespace {

constexpr std::string_view kNone = "";  // no rule fires: the grouper's DRG stays

using TEdit = void (*)(TCaseRecord&);

// A case as the rules receive it: the grouper's DRG, the procedure and
// diagnosis slots of the result record, and changes to the case record.
struct TCaseSpec {
  std::string_view Drg;
  // Codes fill the slots from the first one on, at most four characters for a procedure and five
  // for a diagnosis. A longer one would run into the next slot.
  std::vector<std::string_view> Procs = {};
  std::vector<std::string_view> Diags = {};
  // A plain function pointer takes lambdas without captures. Null means that the defaults of the
  // prepared case stand.
  TEdit Edit = nullptr;
};

// The state the grouping frame leaves before the rule set runs: a blank
// 550-byte result record with the slots in place, the DRG as final group and
// in the trace, a long stay, MDC 05, kind "M", no procedure flag, a patient
// of 27 years by admission and birth year.
class TPreparedCase {
 public:
  // The context refers to Case and Record of this same object, so a prepared case must stay where
  // it was built: the context of a copy would still point at the old one. Record is handed over
  // before it is filled, which works because its contents are read later, by LoadSlots.
  explicit TPreparedCase(const TCaseSpec& spec)
      : Ctx{Case,  grouper_records::TResultRecord(Record, grouper_records::kResultSize),
            0,     0,
            "5.1", "1.7",
            {},    {},
            {},    {},
            {}} {
    // Blanking comes first, so a code shorter than its slot is followed by blanks and unused slots
    // read as empty.
    std::memset(Record, ' ', sizeof Record);
    // Procedure slots are four bytes wide from offset 268, so the second one starts at 272.
    // Diagnosis slots are five bytes wide from offset 118, so the second one starts at 123.
    for (std::size_t k = 0; k < spec.Procs.size(); ++k)
      std::memcpy(Record + 268 + 4 * k, spec.Procs[k].data(), spec.Procs[k].size());
    for (std::size_t k = 0; k < spec.Diags.size(); ++k)
      std::memcpy(Record + 118 + 5 * k, spec.Diags[k].data(), spec.Diags[k].size());
    Case.GrouperDrg = spec.Drg;
    Case.FinalGroup = spec.Drg;
    Case.SpgTrace = "3M:" + std::string(spec.Drg) + "^";
    Case.Mdc = "05";
    Case.GroupKind = "M";
    Case.MaxProcedureFlag = "0";
    Case.AdmissionDateTime = "200703151000";
    Case.DischargeDateTime = "200703201000";
    Case.BirthDate = "19800101";
    // Six days and 120 hours keep the short-stay rules from firing unless a row asks for them
    // through ShortStay.
    Case.LosDaysValue = Case.GrossLosDaysValue = 6;
    Case.LosHoursValue = Case.GrossLosHoursValue = 120;
    Case.LosDays = Case.GrossLosDays = "6";
    Case.LosHours = Case.GrossLosHours = "120";
    // The edit comes after the defaults so that it can override any of them, and the slots are
    // loaded last, from the finished record.
    if (spec.Edit) spec.Edit(Case);
    LoadSlots(Ctx);
  }

  // Members are initialised in the order of their declaration, so Case and Record have to stand
  // before Ctx, which takes both.
  TCaseRecord Case;
  char Record[550];
  TSpgContext Ctx;
};

// Runs `set` on the case and checks how the decision is recorded; returns
// the final group, or kNone when no rule fired.
std::string RunSet(TRuleSetChoice set, const TCaseSpec& spec) {
  TPreparedCase p(spec);
  ApplyFixedListRules(p.Ctx, set);
  // An unchanged group is taken to mean that no rule fired. A rule that decided on the grouper's
  // own DRG would end up here too, but its changed trace would fail the check: "100" in place of
  // "3M:100^".
  if (p.Case.FinalGroup == spec.Drg) {
    EXPECT_EQ(p.Case.SpgTrace, "3M:" + std::string(spec.Drg) + "^") << "no rule, trace kept";
    return std::string(kNone);
  }
  EXPECT_EQ(p.Case.SpgTrace, p.Case.FinalGroup.View()) << "the group replaces the trace";
  return p.Case.FinalGroup.Str();
}

// Short stay: under a day and at most two days, before and after leave.
void ShortStay(TCaseRecord& c) {
  // The Gross values are the stay before leave, the others the stay after it. Rows raise one of
  // the two afterwards to show which of them a rule reads.
  c.LosDaysValue = c.GrossLosDaysValue = 1;
  c.LosHoursValue = c.GrossLosHoursValue = 10;
}

// A row of a table over a pair of sets: the groups expected in the first and
// in the second set of the pair.
struct TRow {
  const char* Name;
  TCaseSpec Spec;
  // An empty text, kNone, stands for a case in which no rule fires and the grouper's DRG stays.
  std::string_view First;
  std::string_view Second;
};

void RunTable(const std::vector<TRow>& rows, TRuleSetChoice first, TRuleSetChoice second) {
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // RunSet prepares a new case for each call, so what the first set decides cannot influence the
    // second.
    EXPECT_EQ(RunSet(first, row.Spec), row.First) << "first set";
    EXPECT_EQ(RunSet(second, row.Spec), row.Second) << "second set";
  }
}

}  // namespace

// Set A is the first column and A17 the second. Most rules come with a near miss that changes one
// condition. For group 900, raising the hours before leave to 30 changes nothing, while 24 hours
// after leave prevents it, so the limit is strict and applies to the stay after leave.
TEST(FixedListRules, SetAWithGrouperBefore17And17) {
  // clang-format off
  const std::vector<TRow> rows = {
      // A1, A2: short stay after leave outside MDC 15.
      {"900", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; }}, "900", "900"},
      {"900 reads the stay after leave",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.GrossLosHoursValue = 30; c.DischargeItem1 = "5"; }},
       "900", "900"},
      {"900 not in MDC 15",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; c.Mdc = "15"; }},
       kNone, kNone},
      {"900 not from 24 hours",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.LosHoursValue = 24; c.DischargeItem1 = "5"; }},
       kNone, kNone},
      {"901", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "6"; }}, "901", "901"},
      {"901 wants discharge 6 exactly",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "5"; }}, kNone, kNone},
      // A3: (not 545 and X) or Y.
      {"0051 with any DRG", {"545", {"0051"}}, "902", "902"},
      {"0051 before 906", {"804", {"0051"}}, "902", "902"},
      {"X outside 545", {"100", {"3797", "3798"}}, "902", "902"},
      {"Y 3795 with 0054", {"100", {"3795", "0054"}}, "902", "902"},
      {"3795 alone", {"100", {"3795"}}, kNone, kNone},
      // A4: 545 with X before grouper 1.7; flag above 3 and a code of L6 from 1.7.
      {"545 with 3795 3796", {"545", {"3795", "3796"}}, "903", kNone},
      {"545 with 3795 3796 flag 4",
       {"545", {"3795", "3796"}, {}, [](TCaseRecord& c) { c.MaxProcedureFlag = "4"; }}, "903", "903"},
      {"545 with 3795 3796 flag 3",
       {"545", {"3795", "3796"}, {}, [](TCaseRecord& c) { c.MaxProcedureFlag = "3"; }}, "903", kNone},
      {"L6 code with flag 4, any DRG",
       {"100", {"0054"}, {}, [](TCaseRecord& c) { c.MaxProcedureFlag = "4"; }}, kNone, "903"},
      // A5 to A7.
      {"803 with extra char 0", {"803", {}, {}, [](TCaseRecord& c) { c.ExtraChar[1] = "0"; }}, "904", "904"},
      {"803 with 0092", {"803", {"0092"}}, "904", "904"},
      {"803 alone", {"803", {}, {}, [](TCaseRecord& c) { c.ExtraChar[1] = "1"; }}, kNone, kNone},
      {"9972 outside 804", {"100", {"9972"}}, "905", "905"},
      {"804 alone", {"804"}, "906", "906"},
      {"804 with 4191", {"804", {"4191"}}, kNone, kNone},
      {"groups of sets B and C do not apply", {"221"}, kNone, kNone},
  };
  // clang-format on
  RunTable(rows, TRuleSetChoice::FixedA, TRuleSetChoice::FixedA17);
}

// Set B is the first column and C the second. The numbers in the row comments give the order of
// the rules, and several rows depend on it: 8608 alone leads to 915, but in DRG 156 with 4240 the
// earlier 935 wins. A rule that declines lets later ones try, as when 4191 prevents 906 and 8608
// still brings 915.
TEST(FixedListRules, SetsBAndC) {
  // clang-format off
  const std::vector<TRow> rows = {
      // 1: 907
      {"907", {"637", {}, {}, ShortStay}, "907", "907"},
      {"907 with stay item 0", {"637", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.StayItem1 = "0"; }}, "907", "907"},
      {"907 not with stay item 1", {"637", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.StayItem1 = "1"; }}, kNone, kNone},
      {"907 reads the stay after leave",
       {"637", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.GrossLosDaysValue = 3; c.GrossLosHoursValue = 30; }},
       "907", "907"},
      {"907 not for 3 days", {"637", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.LosDaysValue = 3; }}, kNone, kNone},
      // 2: 908
      {"908", {"100", {}, {}, [](TCaseRecord& c) { c.AdmissionDateTime = "200701011000"; c.AdmissionType = "4"; }}, "908", "908"},
      {"908 not on 2 January", {"100", {}, {}, [](TCaseRecord& c) { c.AdmissionDateTime = "200701021000"; c.AdmissionType = "4"; }}, kNone, kNone},
      {"908 not for type 3", {"100", {}, {}, [](TCaseRecord& c) { c.AdmissionDateTime = "200701011000"; c.AdmissionType = "3"; }}, kNone, kNone},
      // 3, 4: 920 and 921 by kind, stay before leave.
      {"920", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; c.GroupKind = "P"; }}, "920", "920"},
      {"920 not in MDC 15",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; c.GroupKind = "P"; c.Mdc = "15"; }},
       kNone, kNone},
      {"920 reads the stay before leave",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.GrossLosHoursValue = 24; c.DischargeItem1 = "5"; c.GroupKind = "P"; }},
       kNone, kNone},
      {"921 kind M", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; }}, "921", "921"},
      {"921 kind neither P nor M",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; c.GroupKind = "A"; }}, "921", kNone},
      {"kind neither P nor M, then 901",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem1 = "5"; c.DischargeItem2 = "4"; c.GroupKind.Clear(); }},
       "921", "901"},
      // 5: 901
      {"901", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "5"; }}, "901", "901"},
      {"901 by the first character", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "60"; }}, "901", "901"},
      {"901 not for discharge 7", {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "7"; }}, kNone, kNone},
      {"901 admission 6",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "4"; c.AdmissionItem1 = "6"; }}, kNone, "901"},
      {"901 admission 5",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "4"; c.AdmissionItem1 = "5"; }}, kNone, "901"},
      {"901 not in MDC 15",
       {"100", {}, {}, [](TCaseRecord& c) { ShortStay(c); c.DischargeItem2 = "4"; c.Mdc = "15"; }}, kNone, kNone},
      // 6 to 8: 904, 906, 905
      {"904", {"803", {"0092"}}, "904", "904"},
      {"extra char 0 counts only in set A", {"803", {}, {}, [](TCaseRecord& c) { c.ExtraChar[1] = "0"; }}, kNone, kNone},
      {"906", {"804"}, "906", "906"},
      {"804 with 9972", {"804", {"9972"}}, kNone, kNone},
      {"804 with 4191", {"804", {"4191"}}, kNone, kNone},
      {"804 with 4191 goes on to 915", {"804", {"4191", "8608"}}, "915", "915"},
      {"905", {"100", {"4191"}}, "905", "905"},
      // 9: 903
      {"903 by X", {"545", {"3794"}}, "903", "903"},
      {"903 by Y", {"545", {"3797", "0054"}}, "903", "903"},
      {"545 with 3795 alone", {"545", {"3795"}}, kNone, kNone},
      // 10: 914
      {"914", {"458", {}, {"S000", "T313"}}, "914", "914"},
      {"914 not for T315", {"458", {}, {"T315"}}, kNone, kNone},
      {"914 only for 458", {"459", {}, {"T311"}}, kNone, kNone},
      // 11: 902 by flag and L6 in B, by combinations in C
      {"L6 code, flag 3", {"100", {"0054"}, {}, [](TCaseRecord& c) { c.MaxProcedureFlag = "3"; }}, "902", kNone},
      {"X, flag 4", {"100", {"3795", "3796"}, {}, [](TCaseRecord& c) { c.MaxProcedureFlag = "4"; }}, kNone, "902"},
      {"Y", {"100", {"0051"}}, "902", "902"},
      // 12, 14, 17, 21: L1
      {"935", {"156", {"435"}}, "935", "935"},
      {"935 not for 4350", {"156", {"4350"}}, kNone, kNone},
      {"935 only for 156", {"157", {"435"}}, kNone, kNone},
      {"936", {"585", {"4672"}}, "936", "936"},
      {"933", {"154", {"3173"}}, "933", "933"},
      {"934", {"155", {"5183"}}, "934", "934"},
      {"935 before 915", {"156", {"8608", "4240"}}, "935", "935"},
      // 13, 22: 911 and 912
      {"911 by L4", {"100", {"8694"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "I10"; }}, "911", kNone},
      {"912 by L4 and Z458",
       {"100", {"8698"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "Z4580"; }}, "912", kNone},
      {"912 by L4 and T851", {"100", {"8695"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "T851"; }}, "912", kNone},
      {"911 by 0293 and G250", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "G250"; }}, kNone, "911"},
      {"911 by 0293 and G20", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "G20"; }}, kNone, "911"},
      {"911 by 0293 and G269", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "G269"; }}, kNone, "911"},
      {"0293 and G270", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "G270"; }}, kNone, kNone},
      {"0293 and G2", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "G2"; }}, kNone, kNone},
      {"912 by 0293 and T851", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "T851"; }}, kNone, "912"},
      {"0293 and Z4580", {"100", {"0293"}, {}, [](TCaseRecord& c) { c.Diagnosis[1] = "Z4580"; }}, kNone, kNone},
      // 15, 16, 18, 19, 23: 913 and L2
      {"913 by 3848", {"550", {"3848"}}, "913", "913"},
      {"913 by 3929", {"550", {"3929"}}, "913", "913"},
      {"550 with 3849", {"550", {"3849"}}, kNone, kNone},
      {"940", {"567", {"5779"}}, "940", "940"},
      {"567 with 5780", {"567", {"5780"}}, kNone, kNone},
      {"937", {"303", {"4052"}}, "937", "937"},
      {"938", {"304", {"5695"}}, "938", "938"},
      {"939", {"305", {"4059"}}, "939", "939"},
      // 20: 915
      {"915 by 8608", {"100", {"8608"}}, "915", "915"},
      {"915 by R521 0390 8606", {"100", {"0390", "8606"}, {"A000", "R521"}}, "915", "915"},
      {"R521 0390 without 8606", {"100", {"0390"}, {"R521"}}, kNone, kNone},
      // 24: 932
      {"932", {"63", {"294"}}, "932", "932"},
      {"63 with 2940", {"63", {"2940"}}, kNone, kNone},
      // 26, 27: 917 and 918 unless a code of L5B / L5C
      {"917", {"221"}, "917", "917"},
      {"221 with 8140", {"221", {"8140"}}, "917", kNone},
      {"221 with 8149", {"221", {"8149"}}, "917", kNone},
      {"221 with 8142", {"221", {"8142"}}, kNone, kNone},
      {"918", {"222", {"5000"}}, "918", "918"},
      {"222 with 8076", {"222", {"8076"}}, kNone, kNone},
  };
  // clang-format on
  RunTable(rows, TRuleSetChoice::FixedB, TRuleSetChoice::FixedC);
}

// Group 930 needs DRG 243 and an age above 75. An age that is missing is worked out from the
// admission and birth years alone: 2007 less 1930 gives 77, although the birthday on 31 December
// is still to come. An age already present is used as it stands.
TEST(FixedListRules, AgeStepOfGroup930) {
  struct {
    const char* Name;
    std::string_view Drg;
    TEdit Edit;
    std::string_view Group;
    // The age text expected afterwards, checked even where no group is assigned. It stays empty
    // when a year cannot be read, and DRG 100 gets its age too: 2007 less 1920 is 87.
    std::string_view AgeAfter;
  } rows[] = {
      // clang-format off
      {"77 by the years", "243", [](TCaseRecord& c) { c.AdmissionDateTime = "200701011000"; c.BirthDate = "19301231"; }, "930", "77"},
      {"75 is not above 75", "243", [](TCaseRecord& c) { c.BirthDate = "19320101"; }, kNone, "75"},
      {"76 is", "243", [](TCaseRecord& c) { c.BirthDate = "1931"; }, "930", "76"},
      {"age given is kept", "243", [](TCaseRecord& c) { c.AgeYears = "80"; }, "930", "80"},
      {"birth year not a number", "243", [](TCaseRecord& c) { c.BirthDate = "19x01231"; }, kNone, ""},
      {"no birth date", "243", [](TCaseRecord& c) { c.BirthDate.Clear(); }, kNone, ""},
      {"admission year not a number", "243", [](TCaseRecord& c) { c.AdmissionDateTime = "X0070101"; c.BirthDate = "19000101"; }, kNone, ""},
      {"age given not a number", "243", [](TCaseRecord& c) { c.AgeYears = "8a"; }, kNone, "8a"},
      {"other DRGs get the age too", "100", [](TCaseRecord& c) { c.BirthDate = "19200101"; }, kNone, "87"},
      {"a failed step goes on to 917", "221", [](TCaseRecord& c) { c.AgeYears = "x"; }, "917", "x"},
      // clang-format on
  };
  for (const auto& row : rows) {
    // Both sets share the age step, so one expectation serves for the two.
    for (TRuleSetChoice set : {TRuleSetChoice::FixedB, TRuleSetChoice::FixedC}) {
      SCOPED_TRACE(row.Name);
      TPreparedCase p({row.Drg, {}, {}, row.Edit});
      ApplyFixedListRules(p.Ctx, set);
      // An empty Group stands for no rule, in which case the grouper's DRG must still be the final
      // group.
      EXPECT_EQ(p.Case.FinalGroup, row.Group.empty() ? row.Drg : row.Group);
      EXPECT_EQ(p.Case.AgeYears, row.AgeAfter);
    }
  }
}

// Group 932 is decided before the age step. The prepared birth date would give an age of 27, so
// the empty text shows that the step was not reached.
TEST(FixedListRules, AgeIsNotComputedWhenAnEarlierRuleFires) {
  TPreparedCase p({"63", {"294"}});
  ApplyFixedListRules(p.Ctx, TRuleSetChoice::FixedC);
  EXPECT_EQ(p.Case.FinalGroup, "932");
  EXPECT_EQ(p.Case.AgeYears, "");
}

// Only the rules of groups 920, 921 and 901 of sets B and C take the stay
// texts before leave.
TEST(FixedListRules, ShortStayRulesTakeTheTextsBeforeLeave) {
  // The four texts are all different, so the checks can tell which of them ended up in LosDays and
  // LosHours.
  const TEdit shortWithLeave = [](TCaseRecord& c) {
    ShortStay(c);
    c.LosDays = "1";
    c.LosHours = "2";
    c.GrossLosDays = "3";
    c.GrossLosHours = "4";
  };
  struct {
    TRuleSetChoice Set;
    std::string_view Drg;
    TEdit Edit;
    std::string_view Group;
    // True where the rule must replace the stay texts after leave with those before leave: LosDays
    // goes from "1" to "3" and LosHours from "2" to "4".
    bool Gross;
  } rows[] = {
      // clang-format off
      {TRuleSetChoice::FixedB, "100", [](TCaseRecord& c) { c.DischargeItem1 = "5"; c.GroupKind = "P"; }, "920", true},
      {TRuleSetChoice::FixedC, "100", [](TCaseRecord& c) { c.DischargeItem1 = "5"; }, "921", true},
      {TRuleSetChoice::FixedB, "100", [](TCaseRecord& c) { c.DischargeItem2 = "4"; }, "901", true},
      {TRuleSetChoice::FixedC, "637", [](TCaseRecord&) {}, "907", false},
      {TRuleSetChoice::FixedA, "100", [](TCaseRecord& c) { c.DischargeItem2 = "6"; }, "901", false},
      {TRuleSetChoice::FixedA17, "100", [](TCaseRecord& c) { c.DischargeItem1 = "5"; }, "900", false},
      {TRuleSetChoice::FixedB, "100", [](TCaseRecord&) {}, kNone, false},
      // clang-format on
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Group) + " from " + std::string(row.Drg));
    TPreparedCase p({row.Drg});
    // The short stay is set before the row's own edit, so a row needs to add no more than the
    // discharge item or kind that picks its rule.
    shortWithLeave(p.Case);
    row.Edit(p.Case);
    ApplyFixedListRules(p.Ctx, row.Set);
    EXPECT_EQ(p.Case.FinalGroup, row.Group.empty() ? row.Drg : row.Group);
    EXPECT_EQ(p.Case.LosDays, row.Gross ? "3" : "1");
    EXPECT_EQ(p.Case.LosHours, row.Gross ? "4" : "2");
    // The texts before leave are the source and must stay as they were. The numeric stay must not
    // follow the texts either, so LosDaysValue is still 1.
    EXPECT_EQ(p.Case.GrossLosDays, "3");
    EXPECT_EQ(p.Case.LosDaysValue, 1);
  }
}

// Every code of every list, and a code next to them that is in none.
TEST(FixedListRules, EveryCodeOfTheListsCounts) {
  // Some codes have three characters, such as "435". They count as whole codes and not as the
  // beginning of longer ones, which the near misses further down check.
  const std::vector<std::string_view> l1 = {
      "3173", "4240", "4241", "4242", "4251", "4252", "4253", "4254", "4255", "4258", "4259",
      "4261", "4262", "4263", "4264", "4265", "4266", "4268", "4269", "4287", "435",  "436",
      "437",  "4389", "4391", "4399", "4439", "445",  "4672", "5182", "5183"};
  const std::vector<std::string_view> l2 = {
      "4052", "4053", "4054", "4059", "5561", "5587", "5634", "5640", "5641", "5642",
      "5651", "5652", "5661", "5662", "5671", "5672", "5673", "5674", "5675", "5679",
      "5681", "5682", "5684", "5685", "5686", "5689", "5695", "5771", "5779"};
  const std::vector<std::string_view> l3 = {"2933", "294",  "3171", "3172", "3175", "3179", "7662",
                                            "7663", "7666", "7667", "7674", "7676", "7677", "7679",
                                            "7691", "7692", "8669", "8670", "8674", "8675"};
  const std::vector<std::string_view> l4 = {"8694", "8695", "8696", "8697", "8698"};
  // These codes prevent a group instead of leading to one. Set B uses this list and set C the
  // next, which also has 8140 and 8149, so DRG 221 with 8140 becomes 917 in set B but stays 221 in
  // set C.
  const std::vector<std::string_view> l5b = {"8076", "8142", "8143", "8144",
                                             "8145", "8146", "8147"};
  const std::vector<std::string_view> l5c = {"8076", "8140", "8142", "8143", "8144",
                                             "8145", "8146", "8147", "8149"};
  const std::vector<std::string_view> l6 = {"0051", "0054", "3794", "3796", "3798"};
  // In set B a code of L6 gives group 902 with flag 3. The table for sets B and C expects no group
  // there for 3796 with flag 4, so the value cannot simply be raised.
  const TEdit flag3 = [](TCaseRecord& c) { c.MaxProcedureFlag = "3"; };
  struct {
    const char* List;
    // A reference to one of the vectors above, which live until the end of the test.
    const std::vector<std::string_view>& Codes;
    TRuleSetChoice Set;
    std::string_view Drg;
    TEdit Edit;
    // Hit is the final group with a code of the list, Miss the one without. For L5B and L5C the
    // hit is the unchanged DRG, because there a listed code holds the rule back. Both are written
    // out in full, so kNone is not used here.
    std::string_view Hit;
    std::string_view Miss;
  } rows[] = {
      {"L1", l1, TRuleSetChoice::FixedC, "156", nullptr, "935", "156"},
      {"L2", l2, TRuleSetChoice::FixedB, "567", nullptr, "940", "567"},
      {"L3", l3, TRuleSetChoice::FixedC, "63", nullptr, "932", "63"},
      {"L4", l4, TRuleSetChoice::FixedB, "100", nullptr, "911", "100"},
      {"L5B", l5b, TRuleSetChoice::FixedB, "222", nullptr, "222", "918"},
      {"L5C", l5c, TRuleSetChoice::FixedC, "221", nullptr, "221", "917"},
      {"L6", l6, TRuleSetChoice::FixedB, "100", flag3, "902", "100"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.List);
    for (std::string_view code : row.Codes) {
      SCOPED_TRACE(code);
      // The code under test goes into the second slot, behind 9999, which is in none of the lists.
      // A rule that looked at the first slot alone would fail.
      TPreparedCase p({row.Drg, {"9999", code}, {}, row.Edit});
      ApplyFixedListRules(p.Ctx, row.Set);
      EXPECT_EQ(p.Case.FinalGroup, row.Hit);
    }
    // These lie close to listed codes: 0052 falls between 0051 and 0054, 8141 between 8140 and
    // 8142, "43" is the beginning of 435, and 4356 is 435 with one more digit. A comparison by
    // range or by prefix would wrongly accept some of them.
    for (std::string_view code : {"0052", "4243", "43", "4356", "8141"}) {
      SCOPED_TRACE(code);
      TPreparedCase p({row.Drg, {code}, {}, row.Edit});
      ApplyFixedListRules(p.Ctx, row.Set);
      EXPECT_EQ(p.Case.FinalGroup, row.Miss);
    }
  }
}

// A slot reads blank-free and takes part wherever it stands.
TEST(FixedListRules, SlotsAreReadWhereverTheyStand) {
  TPreparedCase p({"156"});
  // Slot 30 starts at 268 + 116 = 384. The blank inside "43 5" has to be dropped for the code to
  // read 435, which is in L1 and turns DRG 156 into 935.
  std::memcpy(p.Record + 268 + 4 * 29, "43 5", 4);  // slot 30
  // The constructor loaded the slots while they were still blank, so they have to be loaded again
  // after the record has changed.
  LoadSlots(p.Ctx);
  ApplyFixedListRules(p.Ctx, TRuleSetChoice::FixedB);
  EXPECT_EQ(p.Case.FinalGroup, "935");

  TPreparedCase d({"458"});
  // The last diagnosis slot takes bytes 263 to 267, right before the first procedure slot at 268.
  // Its trailing blank must be dropped as well for the code to count as T311.
  std::memcpy(d.Record + 118 + 5 * 29, "T311 ", 5);  // diagnosis slot 30
  LoadSlots(d.Ctx);
  ApplyFixedListRules(d.Ctx, TRuleSetChoice::FixedC);
  EXPECT_EQ(d.Case.FinalGroup, "914");
}
