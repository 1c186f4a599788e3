// The cost-weight operations of TKormilator: the run state wired to the free
// functions.
#include "batch/kormilator.h"
#include "results/cost_weight.h"

void TKormilator::SetSpecialGroupStay() { ::SetSpecialGroupStay(Case); }

void TKormilator::ComputeCostWeight() { ::ComputeCostWeight(Case, CwVersion, DrgIndex, Language); }
