// BFS statistics records ("MB", "MN", "MF" lines) and their conversion into
// SPG case lines.
#ifndef KORMILAN_CASEDATA_BFS_INPUT_H
#define KORMILAN_CASEDATA_BFS_INPUT_H

#include <string_view>

#include "casedata/case_record.h"
#include "common/progress_feed.h"
#include "common/run_settings.h"

// True when `line` starts with a record type: two capital letters or digits
// followed by "|" or the end of the line ("MB|...", a header line "KH|...").
bool IsBfsRecordType(std::string_view line);

// True when the second line of a BFS file marks the extended layout (30
// diagnoses and 30 procedures per MB line): exactly 90 "|".
bool IsExtendedBfsLayout(std::string_view secondLine);

// Starts a new case from an MB line (the whole line, record type included):
// resets `c` with `v`, sets the fixed values of a converted case and reads
// the MB fields of the layout. Missing fields stay empty; fields after the
// last one of the layout are ignored.
void ReadMbLine(TCaseRecord& c, const TRunVersions& v, std::string_view line, bool extended);

// An MN line: field 7 becomes AdmissionWeight, padded with "0" to 4
// characters. Fields 1 to 6 are not read: they carry nothing a case keeps.
void ReadMnLine(TCaseRecord& c, std::string_view line);

// An MF line: field 2 becomes MfItem2.
void ReadMfLine(TCaseRecord& c, std::string_view line);

// True when the run's input file is in the extended layout. A file that
// cannot be opened ends the run (TProgramExit{1}) after its message.
bool IsExtendedBfsFile(const TRunSettings& s);

// Converts the run's BFS input file into its SPG input file: one case line
// per MB line with the MN and MF lines after it; empty lines and records of
// other types are passed over. An MN or MF line before the first MB line
// belongs to no case: it is passed over with a warning on standard error
// naming the file and line. A file that cannot be opened or created ends the
// run (TProgramExit{1}) after its message. A line that is no record, an MB
// line without the "|" after its record type, and a file without an MB line
// throw TKormilError naming the file (and line); so does a failure while
// converting. No SPG input file is left then.
// `feed`, when given, hears the cases converted (stage "conversion").
void ConvertBfsToSpg(const TRunSettings& s, bool extended, TProgressFeed* feed = nullptr);

#endif
