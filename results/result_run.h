// The result run: one result line per grouper result record, grouped and
// weighed, into the result file.
#ifndef KORMILAN_RESULTS_RESULT_RUN_H
#define KORMILAN_RESULTS_RESULT_RUN_H

#include <string>

#include "casedata/case_record.h"
#include "common/run_settings.h"
#include "common/text_file.h"
#include "lookup/index_reader.h"
#include "results/group_case.h"
#include "results/output_records.h"
#include "results/run_reports.h"

// Runs the result run of `s` with the versions `v` over its grouper result
// file into its result file, in `layout`:
// - TResultLayout::CaseLine pairs each line of the SPG input file with its
//   record and groups the cases on worker threads (one per processor the
//   process may use, at most eight); the result lines are written in input
//   order;
// - the other layouts write one line per record of the single case `c`, the
//   first in the full form, the others in the short form.
// Each written line is counted in `reports`. A case that cannot be grouped
// stops the run: the lines before it stay, and TKormilError names its record
// and case id; so does a case line without a record. Once every case has
// its record, further records and a trailing piece shorter than a record are
// not grouped: one warning line on standard error says what was left. A file
// that cannot be opened or created throws TKormilError naming it.
void CalculateResults(const TRunSettings& s, const TRunVersions& v, TIndexHandles indexes,
                      TResultLayout layout, TCaseRecord& c, TRunReports& reports);

// The two paths of CalculateResults. Both return what the grouper result
// file held beyond the records of the cases (empty when nothing) and throw
// TKormilError naming the record where they stopped.
std::string RunPairedCases(const TGroupingRun& run, TLineReader& caseLines,
                           TBlockReader& groupedRecords, TLineWriter& out, TRunReports& reports);
std::string RunRecords(const TGroupingRun& run, TResultLayout layout, TCaseRecord& c,
                       TBlockReader& groupedRecords, TLineWriter& out, TRunReports& reports);

#endif
