// Stages still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"

void TKormilator::ApplySpgRules() { throw TKormilError("SPG rules not built yet"); }
