// The SPG operations of TKormilator: the run state wired to the free
// functions of the rule frame.
#include "batch/kormilator.h"
#include "spg/apply_spg_rules.h"

void TKormilator::ApplySpgRules() {
  // The working values (current DRG, grouper kind and MDC, slots) start
  // empty for every record.
  TSpgContext ctx{Case,     RecordBuffer, DrgIndex, DomIndex, CwVersion, GrouperVersion,
                  Language, {},           {},       {},       {},        {}};
  ::ApplySpgRules(ctx);
}
