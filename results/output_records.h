// The layouts of the lines of the result file and of the SPG input file.
// Each function appends one line's fields to `line`, every field followed by
// its separator; none appends the line end.
#ifndef KORMILAN_RESULTS_OUTPUT_RECORDS_H
#define KORMILAN_RESULTS_OUTPUT_RECORDS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "casedata/case_line.h"
#include "casedata/case_record.h"

// The run-wide texts that the full forms of layouts A, B and C show.
struct TRunVersions {
  std::string_view CwVersion;
  std::string_view GrouperVersion;
  std::string_view AutoListLabel;
};

// The 105 fields of the SPG case line, from RecordTag to ExtraText[5].
void AppendCaseEcho(const TCaseRecord& c, std::string& line);
// The same 105 fields for a case line that read verbatim (`shape`) and
// whose fields are unchanged since: the line's own bytes and the missing
// separators.
void AppendVerbatimEcho(std::string_view caseLine, const TCaseLineShape& shape, std::string& line);
// Result fields 106 to 126; fields 122 and 123 only for language 'D' or 'F'.
void AppendResultFields(const TCaseRecord& c, char language, std::string& line);
// "I", "L", "H", "HH" for outlier classes "1" to "4"; empty otherwise.
std::string_view OutlierText(const TCaseRecord& c);
// Layout A (MEDSTAT, MEDSTAT2007, MEDSTATFAC), B (MEDSTATDRG, MEDSTATDRG17)
// and C (DRGPRF): full form for record index 0, short form otherwise.
void AppendMedstatLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                       std::string& line);
void AppendMedstatDrgLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                          std::string& line);
void AppendDrgPrfLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                      std::string& line);

#endif
