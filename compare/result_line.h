// Reading the result line of an "MS" or "DRG" run for a comparison: the 105
// fields of the case line and result fields 106 to 126 (written by
// AppendCaseEcho and AppendResultFields, in the order of
// results/result_line_fields.h), each followed by "|", and any fields a
// later version adds after them. Only the fields a comparison looks at are
// picked out; the bytes stay as they are.
#ifndef KORMILAN_COMPARE_RESULT_LINE_H
#define KORMILAN_COMPARE_RESULT_LINE_H

#include <string_view>

#include "results/result_line_fields.h"

// The fields of one result line that a comparison reads; each views the
// bytes of the line it was read from and stays valid as long as they do.
struct TResultLineFields {
  std::string_view CaseId;               // field 2
  std::string_view GrouperVersion;       // field 109: the grouper version the case was grouped with
  std::string_view Mdc;                  // field 110
  std::string_view CwVersion;            // field 112: the cost-weight version
  std::string_view FinalGroup;           // field 113
  std::string_view EffectiveCostWeight;  // field 116, empty when the group has none
  std::string_view OutlierClass;         // field 117: "1" to "4" or empty
  std::string_view GroupDescription;     // field 122: with the group's text, or empty
  std::string_view SpgTrace;             // field 126
};

// Picks the fields of `line` (without its line end) into `fields` when it
// is a result line: at least kResultFieldCount "|" and nothing after the
// last one; only then is `fields` set and true returned. A line of more
// fields is read for its first kResultFieldCount. `separators` gets the
// number of "|" in the line in either case (more than kResultFieldCount:
// the line holds fields this version does not read).
bool ReadResultLine(std::string_view line, TResultLineFields& fields, int& separators);

#endif
