// The SPG case line: 105 "|"-separated fields, one per input field of the
// case record. ForEachCaseLineField is the one place that fixes their order;
// the reader and the echo writer both walk it.
#ifndef KORMILAN_CASEDATA_CASE_LINE_H
#define KORMILAN_CASEDATA_CASE_LINE_H

#include <cstdint>
#include <string>
#include <string_view>

#include "casedata/case_record.h"

constexpr int kCaseLineFieldCount = 105;

// Calls `f` with each case record field of the case line (a TCountedText<N>,
// const when `Record` is), from field 1 to field 105. The calls inline, so
// walking a case costs no more than naming its fields; it is constexpr, so
// that the numbers of the fields can be worked out from it when compiling
// (results/result_line_fields.h).
template <typename Record, typename F>
constexpr void ForEachCaseLineField(Record& c, F&& f) {
  f(c.RecordTag);
  f(c.CaseId);
  f(c.CodingVariant);
  f(c.ExtraItem4);
  f(c.Producer);
  f(c.MbItem2);
  f(c.MbItem3);
  f(c.MbItem4);
  f(c.CaseId2);
  f(c.RecordStatus);
  f(c.Sex);
  f(c.BirthDate);
  f(c.AgeYears);
  f(c.MbItem14);
  f(c.MbItem15);
  f(c.AdmissionDateTime);
  f(c.AdmissionItem1);
  f(c.AdmissionType);
  f(c.AdmissionItem3);
  f(c.AdmissionItem4);
  f(c.AdmissionItem5);
  f(c.StayItem1);
  f(c.LeaveHours);
  f(c.StayItem3);
  f(c.PayerItem);
  f(c.DischargeDateTime);
  f(c.DischargeItem1);
  f(c.DischargeItem2);
  f(c.DischargeItem3);
  for (int k = 1; k <= kDiagnosisCount; ++k) f(c.Diagnosis[k]);  // 30 to 59
  f(c.DiagnosisCodeSystem);
  f(c.Procedure[1]);
  f(c.Procedure1Start);
  for (int k = 2; k <= kProcedureCount; ++k) f(c.Procedure[k]);  // 63 to 91
  f(c.ProcedureCodeSystem);
  f(c.AdmissionWeight);
  f(c.MfItem2);
  for (int k = 1; k <= 6; ++k) f(c.ExtraChar[k]);  // 95 to 100
  for (int k = 1; k <= 5; ++k) f(c.ExtraText[k]);  // 101 to 105
}

namespace case_line_internal {
consteval int FieldsWalked() {
  const TCaseRecord c{};
  int count = 0;
  ForEachCaseLineField(c, [&count](const auto&) { ++count; });
  return count;
}
}  // namespace case_line_internal
static_assert(case_line_internal::FieldsWalked() == kCaseLineFieldCount,
              "ForEachCaseLineField walks the kCaseLineFieldCount fields of the case line");

// What reading a case line found out about its echo. When Verbatim, the
// echo of the fields just read is the line itself followed by
// MissingSeparators "|": no field was cut, nothing followed the 105th field
// and no code was mapped.
struct TCaseLineShape {
  bool Verbatim = false;
  int MissingSeparators = 0;
};

// Resets `c` with `v`, then stores the 105 fields of `line` in order, each
// cut to its field's length; missing fields stay empty, fields after the
// 105th are ignored. A case whose CodingVariant is exactly "P" then has its
// codes mapped (MapCodes).
TCaseLineShape ParseCaseLine(TCaseRecord& c, const TRunVersions& v, std::string_view line);

// Throws TKormilError when `line`, line `lineNumber` of the case line file
// `file`, is a BFS record ("MB|", "MN|" or "MF|" at its start): a BFS file
// read as case lines would give each of its records as a case of its own.
// Any other line is a case line, however short.
void CheckIsCaseLine(std::string_view line, const std::string& file, std::int64_t lineNumber);

// Appends the 105 fields of the case line, from RecordTag to ExtraText[5],
// each followed by "|" (no line end), to `line`.
void AppendCaseEcho(const TCaseRecord& c, std::string& line);
// The same 105 fields for a case line that read verbatim (`shape`) and
// whose fields are unchanged since: the line's own bytes and the missing
// separators.
void AppendVerbatimEcho(std::string_view caseLine, const TCaseLineShape& shape, std::string& line);

#endif
