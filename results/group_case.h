// Grouping one case: the SPG rules settle its final group from its grouper
// result record, and the cost weight of that group is attached. Every result
// path groups its cases with GroupCase.
#ifndef KORMILAN_RESULTS_GROUP_CASE_H
#define KORMILAN_RESULTS_GROUP_CASE_H

#include "casedata/case_record.h"
#include "common/grouper_records.h"
#include "common/run_settings.h"
#include "lookup/index_reader.h"
#include "results/cost_weight.h"
#include "spg/spg_recorder.h"

// What grouping reads besides the case and its record; the same for every
// case of a run. The referenced versions outlive the grouping.
struct TGroupingRun {
  const TRunVersions& Versions;
  TIndexHandles Indexes;
  char Language = 0;
  // Hears the rules of every case grouped (spg/spg_recorder.h); null in a
  // batch run, which then pays one pointer test per rule.
  TSpgRecorder* Recorder = nullptr;
};

// Groups the case `c` with its grouper result record `record` (common/
// grouper_records.h): empties the effective cost weight, applies the SPG
// rules (spg/apply_spg_rules.h) and computes the cost weight of the final
// group (results/cost_weight.h). The case's other fields are used as they
// stand. Returns what weighing found (for the quality checks). Throws what
// the rules or the weighing throw (TKormilError); the fields set up to then
// keep their values. Safe on several threads at once, each with its own
// case, while no index is opened or closed.
TWeighing GroupCase(TCaseRecord& c, grouper_records::TResultRecord record, const TGroupingRun& run);

#endif
