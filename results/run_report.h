// The run report: the figures of a run as one self-contained HTML page
// (results/html_page.h) with charts, for a controller to look at and hand
// on. It draws the same figures as the run summary (results/run_summary.h),
// so the two always agree.
#ifndef KORMILAN_RESULTS_RUN_REPORT_H
#define KORMILAN_RESULTS_RUN_REPORT_H

#include <functional>
#include <string>
#include <string_view>

#include "common/run_settings.h"
#include "results/case_quality.h"
#include "results/run_provenance.h"
#include "results/run_summary.h"

// When the run started (local time, "2026-12-17 09:41:07") and how long it
// took in seconds.
struct TRunTime {
  std::string StartedAt;
  double Seconds = 0;
};

// What the catalogue says of a group: its text in the report's language,
// its stay limits (low, high and second high trim days; empty when it has
// none), its MDC and the MDC's text in the report's language.
struct TGroupFacts {
  std::string Text;
  std::string LowTrimDays;
  std::string HighTrimDays;
  std::string SecondHighTrimDays;
  std::string Mdc;
  std::string MdcText;
};
using TGroupFactsLookup = std::function<TGroupFacts(std::string_view group)>;

// The name the run report gives outlier class `cls` ("1" to "4", "3 High-Outlier"
// in German, "3 outlier haut" in French for language 'F'); an empty class
// "(keine)" / "(aucune)", any other text as it stands.
std::string OutlierClassName(char language, std::string_view cls);

// The whole report page of the run `s` with the versions `v`: `summary` and
// `quality` are its figures, `fault` the reason it failed (empty: it
// completed), `groupFacts` answers for the groups the report names (the 20
// with the largest case mix, the three largest groups whose stays are drawn
// with their limits, and every group once for the names of the MDCs), `provenance` where the
// figures came from (a table of its own at the end). Labels in French for language 'F', else in
// German.
std::string FormatRunReport(const TRunSummary& summary, const TQualityCounts& quality,
                            const TRunSettings& s, const TRunVersions& v, std::string_view fault,
                            const TRunTime& time, const TGroupFactsLookup& groupFacts,
                            const TProvenance& provenance);

#endif
