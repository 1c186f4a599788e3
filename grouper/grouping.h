// Grouping one case: a 390-byte grouper input record in, a 550-byte result
// record out.
//
// Result record (positions from 1):
//   119-388  the diagnosis and procedure slots of the input record, unchanged
//   394-396  the DRG, three digits with leading zeros
//   419-447  per secondary diagnosis (slots 2 to 30) its severity level
//            ("0" for a code without one; blank for an empty slot)
//   448-477  per procedure (slots 1 to 30) its flag ("0" for a code without
//            one; blank for an empty slot)
//   every other position, 389 and 390 included, a blank; the result record
//   has no line end.
//
// Codes are read from their slots without blanks or control bytes. The case
// gets the error DRG of the first check it fails, in this order: PDX (the
// principal diagnosis is not a DX record), SEX (position 102 is not an
// accepted sex, or the principal diagnosis is restricted to another sex),
// DATE (admission 62-71 or discharge 72-81 not a valid DD/MM/YYYY date, a
// discharge before the admission, a non-blank birth date 86-95 that is not a
// valid date or lies after the admission, or a blank birth date with an age
// 96-98 that is not 1 to 3 digits). Otherwise the DRG is the principal
// diagnosis's medical DRG, replaced by the DRG of the procedure row of the
// case's MDC (or "*") with the lowest precedence (then the lowest DRG), and
// then by the split of that DRG with the highest level not above the highest
// secondary-diagnosis severity. Severities and flags are written for error
// DRGs too.
#ifndef KORMILAN_GROUPER_GROUPING_H
#define KORMILAN_GROUPER_GROUPING_H

#include "grouper/grouper_tables.h"

constexpr int kInputRecordSize = 390;
constexpr int kResultRecordSize = 550;

// Writes the result record of `input` (390 bytes) into `result` (550 bytes).
void GroupRecord(const TGrouperTables& tables, const char* input, char* result);

#endif
