// Stages still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"

void TKormilator::RunGrouper() { throw TKormilError("grouper run not built yet"); }
