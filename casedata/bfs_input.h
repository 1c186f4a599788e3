// BFS statistics records ("MB", "MN", "MF" lines) and their conversion into
// SPG case lines.
#ifndef KORMILAN_CASEDATA_BFS_INPUT_H
#define KORMILAN_CASEDATA_BFS_INPUT_H

#include <string_view>

#include "casedata/case_record.h"
#include "common/progress_feed.h"
#include "common/run_settings.h"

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

// The fields of a whole MB line, record type included: 50 in the basic
// layout, 90 in the extended one.
int MbFieldCount(bool extended);

// What the conversion makes of a line of a BFS file. The record type is the
// first two characters of a line.
enum class TBfsLine {
  Mb,  // "MB|..." (or "MB" alone): opens a case
  Mn,  // "MN...": adds its field 7 to the case in hand
  Mf,  // "MF...": adds its field 2 to the case in hand
  // Any other line that does not look like a case: a header line
  // ("00|KORMIL|2007|", "Medizinische Statistik 2008|Spital X|",
  // "HEADER;2008;X"), a record of another type, a line of blanks and tabs,
  // an empty line, a short line of binary bytes. It is passed over.
  PassedOver,
  // An MB line that lost the "|" after its record type ("MB71234567|..."):
  // every field would be read one place off.
  MbWithoutSeparator,
  // Blanks or tabs, then "MB" (" MB|71234567|..."): an MB line out of place.
  MbBehindBlanks,
  // Another record type on a line that holds at least the fields of a whole
  // MB line of the file's layout (MbFieldCount: 49 "|" or more in the basic
  // layout, 89 or more in the extended one): "mB|71234567|..." with all its
  // fields, an SPG case line ("DRG|...", 105 fields), a long line of binary
  // bytes with as many "|". At least, not exactly: an MB line may run past
  // the last field of its layout (ReadMbLine ignores the rest), and a
  // damaged one as well. Header lines and records of other types hold a
  // handful of fields, so the count tells a case under a damaged type from
  // them; a line shorter than a whole MB line cannot be told from them and
  // is passed over, even one that was an MB line ("mb|lower|case|").
  MbFieldsUnderAnotherType,
};

// What `line` (without its line end) is in a file of the layout `extended`.
TBfsLine BfsLineKind(std::string_view line, bool extended);

// True when the run's input file is in the extended layout. A file that
// cannot be opened ends the run (TProgramExit{1}) after its message.
bool IsExtendedBfsFile(const TRunSettings& s);

// Converts the run's BFS input file into its SPG input file: one case line
// per MB line with the MN and MF lines after it (BfsLineKind). Lines passed
// over are not read. An MN or MF line before the first MB line belongs to
// no case: it is passed over with a warning on standard error naming the
// file and line. A file that cannot be opened or created ends the run
// (TProgramExit{1}) after its message. A damaged MB line (the last three
// kinds of TBfsLine) and a file without an MB line throw TKormilError naming
// the file (and line); so does a failure while converting. No SPG input
// file is left then.
// `feed`, when given, hears the cases converted (stage "conversion").
void ConvertBfsToSpg(const TRunSettings& s, bool extended, TProgressFeed* feed = nullptr);

#endif
