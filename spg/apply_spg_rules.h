// The frame around the SPG rules: preparation, choice of rule set, run.
//
// Thread safety: a call works on its context alone (the case record, the
// working values, the recorder) and reads the index files through the
// calling thread's index memories (spg/index_memo.h). The worker threads of
// the result run call it at once, each with a context and case record of its
// own; no index may be opened or closed meanwhile. The version profiles it
// reads are constant.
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
