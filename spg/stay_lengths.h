// The lengths of stay of the case in hand.
#ifndef KORMILAN_SPG_STAY_LENGTHS_H
#define KORMILAN_SPG_STAY_LENGTHS_H

#include "casedata/case_record.h"

// Computes the stay in days and hours before and after leave from
// AdmissionDateTime, DischargeDateTime and LeaveHours:
// - days = discharge day - admission day + 1 when both dates are valid;
// - hours = (days - 1) * 24 + the hour difference when, in addition, both
//   hours are valid; then, when both minutes are valid, LosMinutes = hours *
//   60 + the minute difference and hours = LosMinutes / 60 (truncated);
// - the gross values are these; the net values lose LeaveHours / 24 days and
//   LeaveHours hours when LeaveHours is an integer (otherwise nothing);
// - LosDays, LosDays2, LosHours, GrossLosDays and GrossLosHours hold the
//   decimal texts; a negative value becomes 0 with an empty text.
// Values that cannot be computed stay 0.
void ComputeStayLengths(TCaseRecord& c);

#endif
