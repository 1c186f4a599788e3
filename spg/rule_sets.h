// The rule sets that settle a case's final group after the grouper's DRG has
// been set as the current DRG and its attributes loaded.
#ifndef KORMILAN_SPG_RULE_SETS_H
#define KORMILAN_SPG_RULE_SETS_H

#include "spg/spg_context.h"
#include "spg/version_profiles.h"

// Applies a fixed-list set (`set` is FixedA, FixedA17, FixedB or FixedC;
// which version and grouper select which: spg/version_profiles.cpp): the
// first rule that fires writes its group into FinalGroup and replaces the
// trace with it; no rule leaves both alone.
void ApplyFixedListRules(TSpgContext& ctx, TRuleSetChoice set);

// Applies the list-driven sequence in `variant`, ending with the closing step
// (kClosingLabel) unless a final rule fired.
void ApplyListDrivenRules(TSpgContext& ctx, const TListVariant& variant);

#endif
