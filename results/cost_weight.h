// The cost weight of the final group, adjusted for the length of stay.
//
// Thread safety: each function works on the case record it is given and on
// nothing else that changes; ComputeCostWeight reads the DRG index through
// the calling thread's index memory (spg/index_memo.h). The worker threads
// of the result run call them at once, each with a case record of its own;
// no index may be opened or closed meanwhile.
#ifndef KORMILAN_RESULTS_COST_WEIGHT_H
#define KORMILAN_RESULTS_COST_WEIGHT_H

#include <cstdint>
#include <string_view>

#include "casedata/case_record.h"

// For FinalGroup "901", "907", "920" and "921": LosDays and GrossLosDays
// become "1" and their integers 1. Other groups: nothing changes.
void SetSpecialGroupStay(TCaseRecord& c);

// R * 1000 truncated toward zero, plus 1 when the cut-off part is 0.5 or
// more, divided by 1000: half up at the third decimal for positive values.
// Throws TKormilError when R * 1000 is beyond what a 64-bit integer holds.
double RoundToThousandths(double r);

// Steps after the group row is loaded: CostWeight, MeanLos, HighTrimDays and
// SecondHighTrimDays become "0" when empty; OutlierClass becomes "1"; when
// LowTrimDays is not empty, EffectiveCostWeight becomes the CostWeight text
// and the formula of the profile of `cwVersion` (spg/version_profiles.h; a
// profile without one keeps the text) adjusts it for LosDaysValue, setting
// the outlier class ("2" low, "3" high, "4" second-stage high) first.
// A formula that fails (division by zero, a result that is not finite) keeps
// the CostWeight text and the class set before it. A formula that takes its
// factors from the group row is treated the same way when the class-3
// formula lacks HighOutlierFactor or the class-4 formula either factor.
// CostWeight, MeanLos and the factors must be decimal numbers and the trim
// days integers; otherwise TConversionError, with OutlierClass and
// EffectiveCostWeight as they were at that point. Returns true when a
// formula failed and the CostWeight text was kept.
bool ComputeEffectiveCostWeight(TCaseRecord& c, std::string_view cwVersion);

// What weighing found besides the fields it set.
struct TWeighing {
  bool GroupRowFound = false;  // the catalogue holds the final group's row
  bool FormulaFailed = false;  // the formula failed: the weight is the catalogue's
};

// SetSpecialGroupStay, then the group row of FinalGroup (LoadDrgAttributes
// with the final group), then ComputeEffectiveCostWeight.
TWeighing ComputeCostWeight(TCaseRecord& c, std::string_view cwVersion, std::int32_t drgIndex,
                            char language);

#endif
