// The further rules of cost-weight version "6.0" that follow the list-driven
// sequence: the weight searches over the procedure tables, the DRG-specific
// corrections, the severity step and the closing checks.
#ifndef KORMILAN_SPG_CW60_RULES_H
#define KORMILAN_SPG_CW60_RULES_H

#include <string_view>

#include "spg/spg_context.h"

// A DRG found by a weight search and its weight in the catalogue the list
// variant compares (TListVariant::CandidateWeightVersion); an
// empty DRG with weight 0 when the search found none.
struct TWeightedDrg {
  std::string_view Drg;
  double Weight = 0;
};

// The heaviest DRG named by the "Tdelic" rows of the procedures, in the
// column that MaxDiagnosisSeverity picks; the first one wins a tie; empty
// when none weighs more than 0. Throws TConversionError for a weight text
// that is not a number.
std::string_view BestDelicDrg(const TSpgContext& ctx);

// The heaviest DRG named by the "Tcbproc" rows of the procedure pairs (lower
// code first), in the column that MaxDiagnosisSeverity and the age pick.
// Throws TConversionError for a weight text or, where the column depends on
// it, an AgeYears that is not a number.
TWeightedDrg BestProcedurePairDrg(const TSpgContext& ctx);

// The same over the "Tsingproc" rows of the single procedures.
TWeightedDrg BestSingleProcedureDrg(const TSpgContext& ctx);

// Applies the "6.0" rules to the DRG the list-driven sequence left. Returns
// true when a final rule ended the run (FinalGroup and trace set); false
// when "FINAL-END" is still to come. Unguarded conversions throw
// TConversionError.
bool ApplyCw60Rules(TSpgContext& ctx);

#endif
