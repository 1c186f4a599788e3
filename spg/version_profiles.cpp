/*
 * Looks up a cost-weight version in a constant table and derives the rule set from the row found.
 * FindVersionProfile scans the rows and falls back to one shared empty profile. ChooseRuleSet
 * recognises that fallback by its address and then goes by text order; otherwise a matching
 * grouper entry of the row wins over the row's usual rule set.
 */
#include "spg/version_profiles.h"

namespace {

constexpr TListVariant kList51{.Label915 = "R521"};
constexpr TListVariant kList60{.ProceduralGroup1901 = true,
                               .Drg482Rule = true,
                               .Label915 = "Exit-915",
                               .FurtherRules = true,
                               .CandidateWeightVersion = "5.1"};

using enum TRuleSetChoice;
using enum TWeightFormula;

// Groupers from 1.7 on bring their own group 903 rule into fixed set A.
constexpr TGrouperRuleSet kGroupers17 = {"1.7", FixedA17};
constexpr TGrouperRuleSet kGroupers18 = {"1.8", FixedA17};

// The first row with an equal CwVersion is taken, so a second row of the same version would have
// no effect.
constexpr TVersionProfile kProfiles[] = {
    {.CwVersion = "3.1",
     .Offered = true,
     .RuleSet = FixedA,
     .ByGrouper = {kGroupers17, kGroupers18},
     .Formula = LowHigh,
     .LowFactor = 0.7,
     .HighFactor = 0.7,
     .Decimals = 4},
    // The run's version when "-cw" names none: the rules of "3.1", no
    // catalogue rows and no formula of its own.
    {.CwVersion = "3_1", .RuleSet = FixedA, .ByGrouper = {kGroupers17, kGroupers18}},
    {.CwVersion = "4.1",
     .Offered = true,
     .RuleSet = FixedA,
     .ByGrouper = {kGroupers17, kGroupers18},
     .Formula = ThreeStage,
     .HighFactor = 2.43,
     .BeyondFactor = 0.7,
     .Decimals = 4},
    {.CwVersion = "5.1",
     .Offered = true,
     .RuleSet = FixedC,
     .ByGrouper = {{"1.8", ListDriven}, {"1.7", FixedB}},
     .ListVariant = &kList51,
     .Formula = ThreeStage,
     .HighFactor = 2.43,
     .BeyondFactor = 0.7,
     .RoundThousandths = true,
     .Decimals = 3},
    {.CwVersion = "6.0",
     .Offered = true,
     .RuleSet = ListDriven,
     .ListVariant = &kList60,
     .Formula = ThreeStage,
     .FactorsFromGroupRow = true,
     .LowCap = 0.75,
     .RoundThousandths = true,
     .Decimals = 3},
};
// No rules, the catalogue weight as it stands.
constexpr TVersionProfile kUnknownVersion{};

}  // namespace

std::span<const TVersionProfile> VersionProfiles() { return kProfiles; }

// The views point at string literals, so they outlive the returned vector.
std::vector<std::string_view> OfferedVersions() {
  std::vector<std::string_view> versions;
  for (const TVersionProfile& p : kProfiles)
    if (p.Offered) versions.push_back(p.CwVersion);
  return versions;
}

const TVersionProfile& FindVersionProfile(std::string_view cwVersion) {
  for (const TVersionProfile& p : kProfiles)
    if (p.CwVersion == cwVersion) return p;
  return kUnknownVersion;
}

TRuleSetChoice ChooseRuleSet(std::string_view cwVersion, std::string_view grouperVersion) {
  const TVersionProfile& profile = FindVersionProfile(cwVersion);
  // Comparing addresses works because the lookup returns a reference to this one object, not a
  // copy.
  if (&profile == &kUnknownVersion) {
    // "10.0" and "" sort below "5.1" too; "5.1" and "6.0" always have rows.
    if (cwVersion >= std::string_view("5.1")) return None;
    // With version "4.0", grouper "1.6" gives FixedA and "1.8" gives FixedA17.
    return grouperVersion >= std::string_view("1.7") ? FixedA17 : FixedA;
  }
  // Unused slots are zeroed, which reads as FixedA; without the empty check, an empty grouper
  // version under "6.0" would match one and get FixedA instead of ListDriven.
  for (const TGrouperRuleSet& g : profile.ByGrouper)
    if (!g.GrouperVersion.empty() && g.GrouperVersion == grouperVersion) return g.RuleSet;
  // "5.1" with grouper "1.6" matches neither entry and ends here with FixedC.
  return profile.RuleSet;
}
