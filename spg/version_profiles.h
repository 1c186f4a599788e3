// The cost-weight versions kormil knows, one row each: which rules settle a
// case's final group, and how the group's cost weight is adjusted for the
// length of stay. Versions are told apart as whole texts ("10.0" is not
// "1.0"); a version without a row gets the weight of an unknown version and
// its rule set by character-code order (ChooseRuleSet). spg/README.md says
// how to add a version.
//
// Thread safety: the table is constant; every function may be called from
// any thread.
#ifndef KORMILAN_SPG_VERSION_PROFILES_H
#define KORMILAN_SPG_VERSION_PROFILES_H

#include <span>
#include <string_view>
#include <vector>

// The rule sets that settle a case's final group.
enum class TRuleSetChoice {
  FixedA,      // fixed code lists A
  FixedA17,    // fixed code lists A with the group 903 rule of groupers 1.7 on
  FixedB,      // fixed code lists B
  FixedC,      // fixed code lists C
  ListDriven,  // the list-driven sequence in the profile's variant
  None,        // no rules: the grouper's DRG stays
};

// How the list-driven sequence of a version differs from the others'.
struct TListVariant {
  // A procedural DRG that no pre-MDC list names goes to "1901" (else "901").
  bool ProceduralGroup1901 = false;
  // DRG 482 with a severity above "1" or a procedure of "Licc" is a rule.
  bool Drg482Rule = false;
  // The label of the step that assigns group 915.
  std::string_view Label915 = {};
  // The further rules after the sequence (spg/cw60_rules.h).
  bool FurtherRules = false;
  // The catalogue whose weights the further rules' searches compare.
  std::string_view CandidateWeightVersion = {};
};

// How the cost weight is adjusted for the length of stay.
enum class TWeightFormula {
  Unadjusted,  // the catalogue weight as it stands
  LowHigh,     // below the low trim point or above the high one, linear
  ThreeStage,  // low, high and second-stage high outliers
};

// One grouper version whose rule set differs from the version's usual one.
struct TGrouperRuleSet {
  std::string_view GrouperVersion;  // compared as a whole text
  TRuleSetChoice RuleSet;
};

// One row of the table; rows are written with designated initializers, so
// each value stands by its name and a member left out is zero, false or
// empty.
struct TVersionProfile {
  // The cost-weight version as the run names it (a leading "CH" dropped);
  // also the prefix of its keys in both index files ("6.0#637",
  // "cw6.0_Lpremdc_637"). Empty: the profile of an unknown version.
  std::string_view CwVersion;
  // A version to ask for: kormil's usage names it and the windows offer it
  // in their list (in the order of the table).
  bool Offered = false;

  // ---- rules ----
  TRuleSetChoice RuleSet = TRuleSetChoice::None;  // with any grouper not listed below
  TGrouperRuleSet ByGrouper[2] = {};              // empty version: unused
  const TListVariant* ListVariant = nullptr;      // for ListDriven; else null

  // ---- weight ----
  TWeightFormula Formula = TWeightFormula::Unadjusted;
  double LowFactor = 0;     // LowHigh: share of a day's weight lost per day below
  double HighFactor = 0;    // LowHigh: share gained per day above; ThreeStage:
                            // the high factor unless FactorsFromGroupRow
  double BeyondFactor = 0;  // ThreeStage: the second-stage factor, the same way
  // ThreeStage: the factors are columns 13 and 14 of the group row
  // (spg/group_row.h); a case whose formula needs a missing one keeps the
  // catalogue weight.
  bool FactorsFromGroupRow = false;
  double LowCap = 0;              // ThreeStage: a low outlier weighs at most this share (0: no cap)
  bool RoundThousandths = false;  // half up at the third decimal before formatting
  int Decimals = 0;               // decimals of the effective cost weight
};

// Every known version's profile, in the order of the table.
std::span<const TVersionProfile> VersionProfiles();

// The versions to ask for (Offered), in the order of the table. The table is a
// library of its own (kormil_versions, no index files), so the windows can
// link it.
std::vector<std::string_view> OfferedVersions();

// The profile of `cwVersion`, compared as a whole text; the profile of an
// unknown version (no rules, no formula) when no row has it.
const TVersionProfile& FindVersionProfile(std::string_view cwVersion);

// The rule set that cost-weight version `cwVersion` selects with
// `grouperVersion`. A version with a row takes the row's choice (grouper
// versions compared as whole texts). A version without one, a site's own
// catalogue of "4.0" say, is placed by character-code order as it always
// was: below "5.1" it gets fixed set A, with its group 903 rule of groupers
// 1.7 on when `grouperVersion` is "1.7" or greater; above, no rules.
TRuleSetChoice ChooseRuleSet(std::string_view cwVersion, std::string_view grouperVersion);

#endif
