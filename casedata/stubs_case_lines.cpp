// Stages still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"

// The argument is unnamed because the body ignores it; the exception leaves before any member
// changes.
void TKormilator::ParseCaseLine(std::string_view) { throw TKormilError("case lines not built yet"); }
void TKormilator::MapCodes() { throw TKormilError("code mapping not built yet"); }
void TKormilator::ClearRecordBuffer() { throw TKormilError("record buffer not built yet"); }
// Same text as ClearRecordBuffer, so the message alone does not tell which of the two was reached.
void TKormilator::PutField(std::string_view, int, int) {
  throw TKormilError("record buffer not built yet");
}
void TKormilator::BuildGrouperRecord() { throw TKormilError("grouper records not built yet"); }
void TKormilator::WriteGrouperInput() { throw TKormilError("grouper input not built yet"); }
// Shares its text with ConvertBfsToSpg in the same way.
void TKormilator::DetectBfsLayout() { throw TKormilError("BFS conversion not built yet"); }
void TKormilator::ConvertBfsToSpg() { throw TKormilError("BFS conversion not built yet"); }
