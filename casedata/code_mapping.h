// The mapping of two-digit codes ("P" cases) into the one-character codes of
// the grouper input record.
#ifndef KORMILAN_CASEDATA_CODE_MAPPING_H
#define KORMILAN_CASEDATA_CODE_MAPPING_H

#include <span>
#include <string_view>

#include "casedata/case_record.h"

// One row of a code table: a whole field equal to From becomes To.
struct TCodeRow {
  std::string_view From;
  std::string_view To;
};

// The tables, in the order MapCodes applies them. A Sex that matches no row
// becomes "9"; the other fields keep their value.
extern const std::span<const TCodeRow> kSexCodes;
extern const std::span<const TCodeRow> kAdmissionTypeCodes;
extern const std::span<const TCodeRow> kDischargeItem1Codes;
extern const std::span<const TCodeRow> kDischargeItem2Codes;
extern const std::span<const TCodeRow> kDischargeItem3Codes;

// The code under which an admission type is looked up: the whole field
// without "^"; with "^" the text before the first "^", or "03" when the text
// after it is exactly "03".
std::string_view AdmissionTypeKey(std::string_view field);

// Rewrites Sex, AdmissionType, DischargeItem1, DischargeItem2 and
// DischargeItem3 by their tables, in this order. A discharge item 1 of "05"
// or "06" becomes "5" and sets items 2 and 3 to "0" without their tables.
void MapCodes(TCaseRecord& c);

#endif
