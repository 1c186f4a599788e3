// The SPG case line: 105 "|"-separated fields, one per input field of the
// case record. The field table below is the one place that fixes their
// order; the reader and the echo writer both walk it.
#ifndef KORMILAN_CASEDATA_CASE_LINE_H
#define KORMILAN_CASEDATA_CASE_LINE_H

#include <array>
#include <cstddef>
#include <string_view>

#include "casedata/case_record.h"

constexpr int kCaseLineFieldCount = 105;

// One field of the case line: the case record field it comes from and goes to.
struct TCaseLineField {
  // Name of the case record field, and its index (1-based) for the indexed
  // runs Diagnosis, Procedure, ExtraChar and ExtraText; 0 for the others.
  std::string_view Name;
  int Index;
  // Most characters the field keeps.
  std::size_t MaxLength;
  std::string_view (*Get)(const TCaseRecord&);
  // Stores a value, cut to MaxLength.
  void (*Set)(TCaseRecord&, std::string_view);
};

// Fields 1 to 105 of the case line, in order (entry 0 is field 1).
extern const std::array<TCaseLineField, kCaseLineFieldCount> kCaseLineFields;

// Resets `c` with `v`, then stores the 105 fields of `line` in order, each
// cut to its field's length; missing fields stay empty, fields after the
// 105th are ignored. A case whose CodingVariant is exactly "P" then has its
// codes mapped (MapCodes).
void ParseCaseLine(TCaseRecord& c, const TResetValues& v, std::string_view line);

#endif
