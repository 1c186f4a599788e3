// What a run reports besides its result file: the run summary and the
// progress line.
#ifndef KORMILAN_RESULTS_RUN_REPORTS_H
#define KORMILAN_RESULTS_RUN_REPORTS_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/progress_line.h"
#include "common/run_settings.h"
#include "results/run_summary.h"

// Set up before the stages, fed by the result run, finished however the run
// ends. Used by one thread (the result run's main thread).
class TRunReports {
 public:
  // Keeps a summary when the settings name a summary file, and shows the
  // progress line when `showProgress` and standard error is a terminal.
  TRunReports(const TRunSettings& s, bool showProgress);

  // True when the summary is kept: then the result run collects figures.
  bool WithSummary() const { return Summary != nullptr; }

  // Counts one written result line of `c` (record index `recordIndex`).
  void NoteResultRecord(const TCaseRecord& c, std::int32_t recordIndex);
  // Counts `lines` written result lines at once; `part` holds their figures
  // (may be null when no summary is kept).
  void NoteResultLines(std::int64_t lines, const TRunSummary* part);

  // Ends the progress line and writes the summary of the run with its
  // versions `v` and `fault` (empty: the run completed). Returns the text of
  // a failure to write it; empty on success or when no summary is kept.
  std::string Finish(const TRunVersions& v, std::string_view fault);

 private:
  const TRunSettings& Settings;
  std::unique_ptr<TRunSummary> Summary;
  std::unique_ptr<TProgressLine> Progress;
};

#endif
