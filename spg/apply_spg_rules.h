// The frame around the SPG rules: preparation, choice of rule set, run.
#ifndef KORMILAN_SPG_APPLY_SPG_RULES_H
#define KORMILAN_SPG_APPLY_SPG_RULES_H

#include <string_view>

#include "spg/spg_context.h"
#include "spg/version_profiles.h"

// Settles the final group of the grouper result record ctx.Record for the
// case ctx.Case: computes the stay lengths, resets FshFlag ("0"),
// SeverityLevel ("1") and SpgTrace, reads GrouperDrg (leading "0" removed)
// and sets it as current DRG with the step "3M", keeps its kind and MDC,
// reads the severities and procedure flags with their summaries, sets
// FinalGroup to GrouperDrg, and then applies the rule set that
// ChooseRuleSet(ctx.CwVersion, ctx.GrouperVersion) selects. Of the group attributes the rules read
// only the kind and MDC of the current DRG; the others are left to ComputeCostWeight, which loads
// every one of them from the row of the final group. A record with a "|" in the DRG, the severities
// or the flags is refused (TKormilError); a conversion failure inside a rule set propagates
// (TConversionError). The fields set up to then keep their values.
void ApplySpgRules(TSpgContext& ctx);

#endif
