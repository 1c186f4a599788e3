// The mapping of two-digit codes ("P" cases) into the one-character codes of
// the grouper input record.
#ifndef KORMILAN_CASEDATA_CODE_MAPPING_H
#define KORMILAN_CASEDATA_CODE_MAPPING_H

#include "casedata/case_record.h"

// Rewrites Sex, AdmissionType, DischargeItem1, DischargeItem2 and
// DischargeItem3 by their code tables, in this order; each table compares
// the whole field with two-character codes. A Sex that matches no row
// becomes "9", other fields keep their value. An admission type is looked
// up by the text before its first "^", or as "03" when the text after that
// "^" is exactly "03". A discharge item 1 of "05" or "06" becomes "5" and
// sets items 2 and 3 to "0" without their tables.
void MapCodes(TCaseRecord& c);

#endif
