// The layouts of the lines of the result file. Each function appends one
// line's fields to `line`, every field followed by its separator; none
// appends the line end. The case line echo that starts the lines of the
// case files is in casedata/case_line.h.
//
// Thread safety: plain functions that read the case record and append to
// `line` only. The worker threads of the result run call them at once, each
// with a case record and a line of its own.
#ifndef KORMILAN_RESULTS_OUTPUT_RECORDS_H
#define KORMILAN_RESULTS_OUTPUT_RECORDS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/run_settings.h"

// The layouts of a result line.
enum class TResultLayout {
  CaseLine,    // the 105 fields of the case line and result fields 106 to 126
  Medstat,     // layout A
  MedstatDrg,  // layout B
  DrgProfile,  // layout C
};
// Result fields 106 to kResultFieldCount, as ForEachResultLineField
// (results/result_line_fields.h) walks them; the members of fields 122 and
// 123 only for language 'D' or 'F'.
void AppendResultFields(const TCaseRecord& c, char language, std::string& line);
// "I", "L", "H", "HH" for outlier classes "1" to "4"; empty otherwise.
std::string_view OutlierText(const TCaseRecord& c);
// Layout A (MEDSTAT, MEDSTAT2007, MEDSTATFAC), B (MEDSTATDRG, MEDSTATDRG17)
// and C (DRGPRF): full form for record index 0, short form otherwise; the
// full form shows the versions `v`.
void AppendMedstatLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                       std::string& line);
void AppendMedstatDrgLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                          std::string& line);
void AppendDrgPrfLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                      std::string& line);

// Layout A, B or C as `layout` says (CaseLine is not one of them).
void AppendLayoutLine(TResultLayout layout, const TCaseRecord& c, const TRunVersions& v,
                      std::int32_t recordIndex, std::string& line);

#endif
