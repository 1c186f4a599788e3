// The rule sets that carry their code lists in the program: set A (with its
// grouper-1.7 variant of group 903) and sets B and C. The lists and the rules
// are constant tables; the first rule whose condition holds decides the case.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "common/number_format.h"
#include "spg/rule_sets.h"
#include "spg/rule_terms.h"

namespace {

// A built-in code list and the name an explanation gives it.
struct TCodes {
  std::string_view Name;
  std::span<const std::string_view> Codes;
};

// ---- code lists ----
// CHOP procedure codes as they stand in the result record; a three-character
// code matches only a slot that reads those three characters.

// Groups 933 to 936.
constexpr std::string_view kL1Codes[] = {
    "3173", "4240", "4241", "4242", "4251", "4252", "4253", "4254", "4255", "4258", "4259",
    "4261", "4262", "4263", "4264", "4265", "4266", "4268", "4269", "4287", "435",  "436",
    "437",  "4389", "4391", "4399", "4439", "445",  "4672", "5182", "5183"};
// Groups 937 to 940.
constexpr std::string_view kL2Codes[] = {
    "4052", "4053", "4054", "4059", "5561", "5587", "5634", "5640", "5641", "5642",
    "5651", "5652", "5661", "5662", "5671", "5672", "5673", "5674", "5675", "5679",
    "5681", "5682", "5684", "5685", "5686", "5689", "5695", "5771", "5779"};
// Group 932.
constexpr std::string_view kL3Codes[] = {"2933", "294",  "3171", "3172", "3175", "3179", "7662",
                                         "7663", "7666", "7667", "7674", "7676", "7677", "7679",
                                         "7691", "7692", "8669", "8670", "8674", "8675"};
// Groups 911 and 912 of set B.
constexpr std::string_view kL4Codes[] = {"8694", "8695", "8696", "8697", "8698"};
// Groups 917 and 918: set B leaves out 8140 and 8149, set C has them.
constexpr std::string_view kL5BCodes[] = {"8076", "8142", "8143", "8144", "8145", "8146", "8147"};
constexpr std::string_view kL5CCodes[] = {"8076", "8140", "8142", "8143", "8144",
                                          "8145", "8146", "8147", "8149"};
// Group 902 of set B, group 903 of set A with grouper "1.7" and later.
constexpr std::string_view kL6Codes[] = {"0051", "0054", "3794", "3796", "3798"};

static_assert(std::size(kL1Codes) == 31 && std::size(kL2Codes) == 29 && std::size(kL3Codes) == 20 &&
              std::size(kL4Codes) == 5 && std::size(kL5BCodes) == 7 && std::size(kL5CCodes) == 9 &&
              std::size(kL6Codes) == 5);

constexpr TCodes kL1{"L1", kL1Codes}, kL2{"L2", kL2Codes}, kL3{"L3", kL3Codes}, kL4{"L4", kL4Codes},
    kL5B{"L5B", kL5BCodes}, kL5C{"L5C", kL5CCodes}, kL6{"L6", kL6Codes};

// ---- the terms the rules are written in ----

bool Drg(const TSpgContext& c, std::string_view code) { return c.Case.GrouperDrg == code; }
bool Proc(const TSpgContext& c, std::string_view code) { return HasProcedure(c, code); }
bool Diag(const TSpgContext& c, std::string_view code) { return HasDiagnosis(c, code); }

// Some procedure slot holds a code of `list`; the recorder, if any, hears
// the list as one fact with the first code found.
bool AnyProc(const TSpgContext& c, TCodes list) {
  for (std::string_view code : list.Codes)
    for (const auto& p : c.Procedures())
      if (p == code) {
        TellFact(c, {TSpgFactKind::ProcedureCodes, list.Name, code, {}, 0, true});
        return true;
      }
  TellFact(c, {TSpgFactKind::ProcedureCodes, list.Name, {}, {}, 0, false});
  return false;
}
bool NoProc(const TSpgContext& c, TCodes list) { return !AnyProc(c, list); }

// Combination X: 3794, or 3795 with 3796, or 3797 with 3798.
bool ComboX(const TSpgContext& c) {
  return Proc(c, "3794") || (Proc(c, "3795") && Proc(c, "3796")) ||
         (Proc(c, "3797") && Proc(c, "3798"));
}
// Combination Y: 0051, or 3795 with 0054, or 3797 with 0054.
bool ComboY(const TSpgContext& c) {
  return Proc(c, "0051") || (Proc(c, "3795") && Proc(c, "0054")) ||
         (Proc(c, "3797") && Proc(c, "0054"));
}

// Less than 24 hours and at most 2 days, after leave.
bool ShortAfterLeave(const TSpgContext& c) {
  return c.Case.LosHoursValue < 24 && c.Case.LosDaysValue <= 2;
}
// Less than 24 hours and at most 2 days, before leave.
bool ShortBeforeLeave(const TSpgContext& c) { return ShortGrossStay(c.Case); }

// Discharge kind "5" after a short stay before leave, outside MDC 15: what
// groups 920 and 921 have in common.
bool Short920Base(const TSpgContext& c) {
  return c.Case.DischargeItem1 == "5" && c.Case.Mdc != "15" && ShortBeforeLeave(c);
}

// The age rule on the grouper's DRG.
bool Aged243(TSpgContext& c) { return Drg243AboveAge75(c.Case, c.Case.GrouperDrg.View()); }

// ---- rule tables ----

using TCondition = bool (*)(TSpgContext&);

// One rule of a pair of sets: the group it assigns, whether it first takes
// the length-of-stay texts before leave, and its condition in the first and
// the second set of the pair; kSame in the second column means the condition
// of the first column holds for both.
struct TRule {
  std::string_view Group;
  bool ShortStay;
  TCondition First;
  TCondition Second;
};

constexpr TCondition kSame = nullptr;
constexpr bool kShortStay = true;
constexpr bool kPlain = false;

// Set A (first column: grouper before "1.7"; second column: "1.7" and later).
// clang-format off
constexpr TRule kSetA[] = {
  {"900", kPlain,
   [](TSpgContext& c) { return c.Case.DischargeItem1 == "5" && c.Case.Mdc != "15" && ShortAfterLeave(c); },
   kSame},
  {"901", kPlain,
   [](TSpgContext& c) { return c.Case.DischargeItem2 == "6" && c.Case.Mdc != "15" && ShortAfterLeave(c); },
   kSame},
  {"902", kPlain,
   [](TSpgContext& c) { return (!Drg(c, "545") && ComboX(c)) || ComboY(c); },
   kSame},
  {"903", kPlain,
   [](TSpgContext& c) { return Drg(c, "545") && ComboX(c); },
   [](TSpgContext& c) { return c.Case.MaxProcedureFlag > "3" && AnyProc(c, kL6); }},
  {"904", kPlain,
   [](TSpgContext& c) { return Drg(c, "803") && (c.Case.ExtraChar[1] == "0" || Proc(c, "0092")); },
   kSame},
  {"905", kPlain,
   [](TSpgContext& c) { return !Drg(c, "804") && (Proc(c, "4191") || Proc(c, "9972")); },
   kSame},
  {"906", kPlain,
   [](TSpgContext& c) { return Drg(c, "804") && !Proc(c, "4191") && !Proc(c, "9972"); },
   kSame},
};

// Sets B (first column: grouper "1.7") and C (second column: other groupers).
constexpr TRule kSetsBC[] = {
  /* 1 */ {"907", kPlain,
   [](TSpgContext& c) { return Drg(c, "637") && ShortAfterLeave(c) && (c.Case.StayItem1.empty() || c.Case.StayItem1 == "0"); },
   kSame},
  /* 2 */ {"908", kPlain,
   [](TSpgContext& c) { return Chars(c.Case.AdmissionDateTime, 5, 4) == "0101" && c.Case.AdmissionType == "4"; },
   kSame},
  /* 3 */ {"920", kShortStay,
   [](TSpgContext& c) { return Short920Base(c) && c.Case.GroupKind == "P"; },
   kSame},
  /* 4 */ {"921", kShortStay,
   [](TSpgContext& c) { return Short920Base(c) && c.Case.GroupKind != "P"; },
   [](TSpgContext& c) { return Short920Base(c) && c.Case.GroupKind == "M"; }},
  /* 5 */ {"901", kShortStay,
   [](TSpgContext& c) { return c.Case.AdmissionItem1 != "6" && c.Case.AdmissionItem1 != "5" && FirstCharIn(c.Case.DischargeItem2, "456") && c.Case.Mdc != "15" && ShortBeforeLeave(c); },
   [](TSpgContext& c) { return FirstCharIn(c.Case.DischargeItem2, "456") && c.Case.Mdc != "15" && ShortBeforeLeave(c); }},
  /* 6 */ {"904", kPlain,
   [](TSpgContext& c) { return Drg(c, "803") && Proc(c, "0092"); },
   kSame},
  /* 7 */ {"906", kPlain,
   [](TSpgContext& c) { return Drg(c, "804") && !Proc(c, "4191") && !Proc(c, "9972"); },
   kSame},
  /* 8 */ {"905", kPlain,
   [](TSpgContext& c) { return !Drg(c, "804") && (Proc(c, "4191") || Proc(c, "9972")); },
   kSame},
  /* 9 */ {"903", kPlain,
   [](TSpgContext& c) { return Drg(c, "545") && (ComboX(c) || ComboY(c)); },
   kSame},
  /* 10 */ {"914", kPlain,
   [](TSpgContext& c) { return Drg(c, "458") && (Diag(c, "T311") || Diag(c, "T312") || Diag(c, "T313") || Diag(c, "T314")); },
   kSame},
  /* 11 */ {"902", kPlain,
   [](TSpgContext& c) { return c.Case.MaxProcedureFlag <= "3" && AnyProc(c, kL6); },
   [](TSpgContext& c) { return (!Drg(c, "545") && ComboX(c)) || ComboY(c); }},
  /* 12 */ {"935", kPlain,
   [](TSpgContext& c) { return Drg(c, "156") && AnyProc(c, kL1); },
   kSame},
  /* 13 */ {"911", kPlain,
   [](TSpgContext& c) { return !PrincipalStartsZ458OrT851(c.Case) && AnyProc(c, kL4); },
   [](TSpgContext& c) { const auto head = Chars(c.Case.Diagnosis[1], 1, 3); return Proc(c, "0293") && head >= "G20" && head <= "G26"; }},
  /* 14 */ {"936", kPlain,
   [](TSpgContext& c) { return Drg(c, "585") && AnyProc(c, kL1); },
   kSame},
  /* 15 */ {"913", kPlain,
   [](TSpgContext& c) { return Drg(c, "550") && (Proc(c, "3848") || Proc(c, "3929")); },
   kSame},
  /* 16 */ {"940", kPlain,
   [](TSpgContext& c) { return Drg(c, "567") && AnyProc(c, kL2); },
   kSame},
  /* 17 */ {"933", kPlain,
   [](TSpgContext& c) { return Drg(c, "154") && AnyProc(c, kL1); },
   kSame},
  /* 18 */ {"937", kPlain,
   [](TSpgContext& c) { return Drg(c, "303") && AnyProc(c, kL2); },
   kSame},
  /* 19 */ {"938", kPlain,
   [](TSpgContext& c) { return Drg(c, "304") && AnyProc(c, kL2); },
   kSame},
  /* 20 */ {"915", kPlain,
   [](TSpgContext& c) { return Proc(c, "8608") || (Diag(c, "R521") && Proc(c, "0390") && Proc(c, "8606")); },
   kSame},
  /* 21 */ {"934", kPlain,
   [](TSpgContext& c) { return Drg(c, "155") && AnyProc(c, kL1); },
   kSame},
  /* 22 */ {"912", kPlain,
   [](TSpgContext& c) { return PrincipalStartsZ458OrT851(c.Case) && AnyProc(c, kL4); },
   [](TSpgContext& c) { return Proc(c, "0293") && (c.Case.Diagnosis[1] == "Z458" || c.Case.Diagnosis[1] == "T851"); }},
  /* 23 */ {"939", kPlain,
   [](TSpgContext& c) { return Drg(c, "305") && AnyProc(c, kL2); },
   kSame},
  /* 24 */ {"932", kPlain,
   [](TSpgContext& c) { return Drg(c, "63") && AnyProc(c, kL3); },
   kSame},
  /* 25 */ {"930", kPlain,
   Aged243,
   kSame},
  /* 26 */ {"917", kPlain,
   [](TSpgContext& c) { return Drg(c, "221") && NoProc(c, kL5B); },
   [](TSpgContext& c) { return Drg(c, "221") && NoProc(c, kL5C); }},
  /* 27 */ {"918", kPlain,
   [](TSpgContext& c) { return Drg(c, "222") && NoProc(c, kL5B); },
   [](TSpgContext& c) { return Drg(c, "222") && NoProc(c, kL5C); }},
};
// clang-format on

}  // namespace

void ApplyFixedListRules(TSpgContext& ctx, TRuleSetChoice set) {
  const bool setA = set == TRuleSetChoice::FixedA || set == TRuleSetChoice::FixedA17;
  const bool secondColumn = set == TRuleSetChoice::FixedA17 || set == TRuleSetChoice::FixedC;
  const std::span<const TRule> rules = setA ? std::span<const TRule>(kSetA) : kSetsBC;
  int number = 0;
  for (const TRule& rule : rules) {
    const TCondition holds = secondColumn && rule.Second ? rule.Second : rule.First;
    if (!Tested(ctx, ++number, holds(ctx))) continue;
    if (rule.ShortStay) UseGrossStayTexts(ctx.Case);
    ctx.Case.SpgTrace = rule.Group;
    ctx.Case.FinalGroup = rule.Group;
    TellStep(ctx, TSpgStepKind::Replace, {}, rule.Group);
    return;
  }
}
