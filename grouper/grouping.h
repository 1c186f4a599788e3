// Grouping one case: a grouper input record in, a result record out (both
// laid out in common/grouper_records.h).
//
// The result record holds the echoed slots of the input record, the DRG
// (three digits with leading zeros), per secondary diagnosis its severity
// level and per procedure its flag ("0" for a code without one; blank for an
// empty slot); every other position is a blank, and the record has no line
// end.
//
// Codes are read from their slots without blanks or control bytes. The case
// gets the error DRG of the first check it fails, in this order: PDX (the
// principal diagnosis is not a DX record), SEX (the sex is not an accepted
// one, or the principal diagnosis is restricted to another sex), DATE
// (admission or discharge not a valid DD/MM/YYYY date, a discharge before
// the admission, a non-blank birth date that is not a valid date or lies
// after the admission, or a blank birth date with an age that is not 1 to 3
// digits). Otherwise the DRG is the principal
// diagnosis's medical DRG, replaced by the DRG of the procedure row of the
// case's MDC (or "*") with the lowest precedence (then the lowest DRG), and
// then by the split of that DRG with the highest level not above the highest
// secondary-diagnosis severity. Severities and flags are written for error
// DRGs too.
#ifndef KORMILAN_GROUPER_GROUPING_H
#define KORMILAN_GROUPER_GROUPING_H

#include "common/grouper_records.h"
#include "grouper/grouper_tables.h"

constexpr int kInputRecordSize = grouper_records::kInputSize;
constexpr int kResultRecordSize = grouper_records::kResultSize;

// Writes the result record of `input` (kInputRecordSize bytes) into `result`
// (kResultRecordSize bytes).
void GroupRecord(const TGrouperTables& tables, const char* input, char* result);

#endif
