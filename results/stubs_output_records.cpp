// Still to be built; each throws so a run that reaches it fails loudly.
#include "batch/kormilator.h"
#include "common/errors.h"
#include "results/output_records.h"

// The throw comes before anything is appended, so the caller's string keeps what it held; the same
// goes for the other appenders here. The parameters have no names because no body reads them.
void AppendCaseEcho(const TCaseRecord&, std::string&) { throw TKormilError("not built yet"); }
void AppendResultFields(const TCaseRecord&, char, std::string&) {
  throw TKormilError("not built yet");
}
// The throw also takes the place of a return value, so no caller gets a view from here.
std::string_view OutlierText(const TCaseRecord&) { throw TKormilError("not built yet"); }
void AppendMedstatLine(const TCaseRecord&, const TRunVersions&, std::int32_t, std::string&) {
  throw TKormilError("not built yet");
}
void AppendMedstatDrgLine(const TCaseRecord&, const TRunVersions&, std::int32_t, std::string&) {
  throw TKormilError("not built yet");
}
void AppendDrgPrfLine(const TCaseRecord&, const TRunVersions&, std::int32_t, std::string&) {
  throw TKormilError("not built yet");
}
// The members throw the same text as the free functions, so the message alone does not tell which
// one was reached.
void TKormilator::WriteCaseEcho(std::string&) const { throw TKormilError("not built yet"); }
void TKormilator::WriteResultFields(std::string&) const { throw TKormilError("not built yet"); }
void TKormilator::WriteMedstatLine(std::int32_t) { throw TKormilError("not built yet"); }
void TKormilator::WriteMedstatDrgLine(std::int32_t) { throw TKormilError("not built yet"); }
void TKormilator::WriteDrgPrfLine(std::int32_t) { throw TKormilError("not built yet"); }
