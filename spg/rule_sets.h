// The rule sets that settle a case's final group after the grouper's DRG has
// been set as the current DRG and its attributes loaded.
#ifndef KORMILAN_SPG_RULE_SETS_H
#define KORMILAN_SPG_RULE_SETS_H

#include "spg/spg_context.h"
#include "spg/version_profiles.h"

// The rule sets with built-in code lists (which version and grouper select
// which: spg/version_profiles.cpp).
enum class TFixedRuleSet {
  A,    // "3.1", "3_1", "4.1" with groupers before "1.7"
  A17,  // the same with groupers "1.7" and "1.8" (their own group 903 rule)
  B,    // "5.1" with grouper "1.7"
  C,    // "5.1" with any grouper but "1.7" and "1.8"
};

// Applies a fixed-list set: the first rule that fires writes its group into
// FinalGroup and replaces the trace with it; no rule leaves both alone.
void ApplyFixedListRules(TSpgContext& ctx, TFixedRuleSet set);

// Applies the list-driven sequence in `variant`, ending with the closing step
// (kClosingLabel) unless a final rule fired.
void ApplyListDrivenRules(TSpgContext& ctx, const TListVariant& variant);

#endif
