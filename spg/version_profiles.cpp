#include "spg/version_profiles.h"

namespace {

constexpr TListVariant kList51{false, false, "R521", false, {}};
constexpr TListVariant kList60{true, true, "Exit-915", true, "5.1"};

// Groupers from 1.7 on bring their own group 903 rule into fixed set A.
constexpr TGrouperRuleSet kGroupers17[2] = {{"1.7", TRuleSetChoice::FixedA17},
                                            {"1.8", TRuleSetChoice::FixedA17}};

using enum TRuleSetChoice;
constexpr TWeightFormula Unadjusted = TWeightFormula::Unadjusted;
constexpr TWeightFormula LowHigh = TWeightFormula::LowHigh;
constexpr TWeightFormula ThreeStage = TWeightFormula::ThreeStage;

// clang-format off
constexpr TVersionProfile kProfiles[] = {
  // version  rules with other  rules by grouper   list      formula      low  high  beyond  row    cap   round  decimals
  {"3.1",     FixedA,     {kGroupers17[0], kGroupers17[1]},
                                                  nullptr,  LowHigh,     0.7, 0.7,  0,      false, 0,    false, 4},
  // The run's version when "-cw" names none: the rules of "3.1", no
  // catalogue rows and no formula of its own.
  {"3_1",     FixedA,     {kGroupers17[0], kGroupers17[1]},
                                                  nullptr,  Unadjusted,  0,   0,    0,      false, 0,    false, 0},
  {"4.1",     FixedA,     {kGroupers17[0], kGroupers17[1]},
                                                  nullptr,  ThreeStage,  0,   2.43, 0.7,    false, 0,    false, 4},
  {"5.1",     FixedC,     {{"1.8", ListDriven}, {"1.7", FixedB}},  
                                                  &kList51, ThreeStage,  0,   2.43, 0.7,    false, 0,    true,  3},
  {"6.0",     ListDriven, {},                     &kList60, ThreeStage,  0,   0,    0,      true,  0.75, true,  3},
};
constexpr TVersionProfile kUnknownVersion{
   {},        None,       {},                     nullptr,  Unadjusted,  0,   0,    0,      false, 0,    false, 0};
// clang-format on

}  // namespace

std::span<const TVersionProfile> VersionProfiles() { return kProfiles; }

const TVersionProfile& FindVersionProfile(std::string_view cwVersion) {
  for (const TVersionProfile& p : kProfiles)
    if (p.CwVersion == cwVersion) return p;
  return kUnknownVersion;
}

TRuleSetChoice ChooseRuleSet(std::string_view cwVersion, std::string_view grouperVersion) {
  const TVersionProfile& profile = FindVersionProfile(cwVersion);
  if (&profile == &kUnknownVersion) {
    // "10.0" and "" sort below "5.1" too; "5.1" and "6.0" always have rows.
    if (cwVersion >= std::string_view("5.1")) return None;
    return grouperVersion >= std::string_view("1.7") ? FixedA17 : FixedA;
  }
  for (const TGrouperRuleSet& g : profile.ByGrouper)
    if (!g.GrouperVersion.empty() && g.GrouperVersion == grouperVersion) return g.RuleSet;
  return profile.RuleSet;
}
