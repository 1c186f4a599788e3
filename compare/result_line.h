// Reading the result line of an "MS" or "DRG" run for a comparison: the 105
// fields of the case line and result fields 106 to 126 (written by
// AppendCaseEcho and AppendResultFields), each followed by "|". Only the
// fields a comparison looks at are picked out; the bytes stay as they are.
#ifndef KORMILAN_COMPARE_RESULT_LINE_H
#define KORMILAN_COMPARE_RESULT_LINE_H

#include <string_view>

// The number of fields of a result line, and the numbers (from 1) of the
// fields a comparison reads.
inline constexpr int kResultFieldCount = 126;
inline constexpr int kCaseIdField = 2;
inline constexpr int kGrouperVersionField = 109;
inline constexpr int kMdcField = 110;
inline constexpr int kCwVersionField = 112;
inline constexpr int kFinalGroupField = 113;
inline constexpr int kEffectiveCostWeightField = 116;
inline constexpr int kOutlierClassField = 117;
inline constexpr int kSpgTraceField = 126;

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
  std::string_view SpgTrace;             // field 126
};

// Picks the fields of `line` (without its line end) into `fields` when it
// is a result line: exactly 126 "|" and nothing after the last one; only
// then is `fields` set and true returned. `separators` gets the number of
// "|" in the line in either case.
bool ReadResultLine(std::string_view line, TResultLineFields& fields, int& separators);

#endif
