// Stages still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"

void TKormilator::ConvertMedstat(std::string_view) {
  throw TKormilError("MEDSTAT conversion not built yet");
}
void TKormilator::ConvertMedstatFac() { throw TKormilError("MEDSTATFAC not built yet"); }
