// Stages still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"

void TKormilator::SetSpecialGroupStay() { throw TKormilError("cost weights not built yet"); }
void TKormilator::ComputeCostWeight() { throw TKormilError("cost weights not built yet"); }
void TKormilator::CalculateResults() { throw TKormilError("result run not built yet"); }
