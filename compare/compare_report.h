// The comparison as one self-contained HTML page in the style of kormil's
// run report (results/html_page.h): the sums, the case-mix difference per
// MDC as a chart, and the largest group flows. It draws the figures of the
// summary file (compare/summary_file.h), so the two agree.
#ifndef KORMILAN_COMPARE_COMPARE_REPORT_H
#define KORMILAN_COMPARE_COMPARE_REPORT_H

#include <string>

#include "compare/compare_sums.h"
#include "compare/summary_file.h"

// The whole page; labels in French for language 'F', else in German. The
// 30 largest flows, in the order of the summary file.
std::string FormatCompareReport(const TCompareSums& sums, const TCompareRun& run);

#endif
