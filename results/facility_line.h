// The single-facility run ("MEDSTATFAC"): a line that names its group is
// weighed without the grouper.
#ifndef KORMILAN_RESULTS_FACILITY_LINE_H
#define KORMILAN_RESULTS_FACILITY_LINE_H

#include <functional>

#include "casedata/case_record.h"
#include "common/auto_list.h"
#include "common/run_settings.h"
#include "lookup/index_reader.h"
#include "results/run_reports.h"

// Reads the run's facility line into `c` (not reset: what the line does not
// set stays as it is), selects `versions` by its date from `autoList`,
// weighs its group and writes its result line (layout A, full form) into
// the run's result file, counted in `reports`. Throws TKormilError when the
// line cannot be read, weighed or written; the result file is created only
// for a line that could be weighed. `checkVersions`, when set, is called
// with the selected versions before the line is weighed and may throw to
// refuse them.
void WeighFacilityLine(const TRunSettings& s, const TAutoList& autoList, TIndexHandles indexes,
                       TCaseRecord& c, TRunVersions& versions, TRunReports& reports,
                       const std::function<void(const TRunVersions&)>& checkVersions = {});

#endif
