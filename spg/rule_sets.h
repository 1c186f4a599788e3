// The rule sets that settle a case's final group after the grouper's DRG has
// been set as the current DRG and its attributes loaded.
#ifndef KORMILAN_SPG_RULE_SETS_H
#define KORMILAN_SPG_RULE_SETS_H

#include "spg/spg_context.h"

// The three rule sets with built-in code lists.
enum class TFixedRuleSet {
  A,     // cost-weight versions before "5.1", grouper before "1.7"
  A17,   // the same with grouper "1.7" or later (its own group 903 rule)
  B,     // "5.1" with grouper "1.7"
  C,     // "5.1" with any grouper but "1.7" and "1.8"
};

// Applies a fixed-list set: the first rule that fires writes its group into
// FinalGroup and replaces the trace with it; no rule leaves both alone.
void ApplyFixedListRules(TSpgContext& ctx, TFixedRuleSet set);

// Applies the list-driven sequence ("5.1" with grouper "1.8" when `v60` is
// false; "6.0" with its further rules when true), ending with "FINAL-END"
// unless a final rule fired.
void ApplyListDrivenRules(TSpgContext& ctx, bool v60);

#endif
