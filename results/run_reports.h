// What a run reports besides its result file: the run summary, the run
// report, the quality file with the notice of the findings, and the progress
// line.
#ifndef KORMILAN_RESULTS_RUN_REPORTS_H
#define KORMILAN_RESULTS_RUN_REPORTS_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "casedata/case_record.h"
#include "common/progress_feed.h"
#include "common/run_settings.h"
#include "common/text_file.h"
#include "lookup/index_reader.h"
#include "results/case_quality.h"
#include "results/run_provenance.h"
#include "results/run_summary.h"

// Set up before the stages, fed by the result run, finished however the run
// ends. Used by one thread (the result run's main thread).
class TRunReports {
 public:
  // Keeps the figures of a summary when the settings name a summary or a
  // report file. The report reads the group texts and stay
  // limits of the DRG index `indexes.Drg`.
  TRunReports(const TRunSettings& s, TIndexHandles indexes = {});

  // Starts the quality file when the settings name one (under its
  // temporary name). Throws TKormilError when it cannot be created. Call
  // before the stages.
  void Start();

  // True when the summary figures are kept: then the result run collects
  // them.
  bool WithSummary() const { return Summary != nullptr; }
  // True when the quality file is written: then the result run keeps the
  // lines of its findings.
  bool WithQualityFile() const { return QualityFile.IsOpen(); }

  // Counts one written result line of `c` (record index `recordIndex`) and
  // the findings `quality` of its checks.
  void NoteResultRecord(const TCaseRecord& c, std::int32_t recordIndex,
                        const TQualityPart& quality);
  // From here on the result lines counted are reported to `feed` too.
  void SetFeed(TProgressFeed* feed) { Feed = feed; }
  // Counts `lines` written result lines at once; `part` holds their figures
  // (may be null when no summary is kept) and `quality` their findings.
  void NoteResultLines(std::int64_t lines, const TRunSummary* part, const TQualityPart& quality);

  // The grouper ended with exit code `code`; one other than 0 goes into the
  // summary.
  void NoteGrouperExit(int code) {
    if (Summary) Summary->NoteGrouperExit(code);
  }
  // The run calls the grouper `grouper`: the summary and the report name it.
  void NoteGrouper(TGrouperFacts grouper) { Grouper = std::move(grouper); }
  // The grouper noted; null when none was.
  const TGrouperFacts* GrouperOfRun() const { return Grouper ? &*Grouper : nullptr; }

  // Ends the progress line, closes the quality file, writes the summary and
  // the report of the run with its versions `v` and `fault` (empty: the run
  // completed) and, when cases had findings, their notice on standard error
  // (a visible run, or one that failed: a hidden run that succeeds says
  // nothing).
  // A file that cannot be written fails the run: the report, then the
  // summary, written last, name that failure when `fault` is empty.
  // Returns the text of the first failure to write a file; empty on success.
  std::string Finish(const TRunVersions& v, std::string_view fault);

 private:
  const TRunSettings& Settings;
  TIndexHandles Indexes;
  std::string StartedAt;  // local time of the start
  std::chrono::steady_clock::time_point Started;
  std::unique_ptr<TRunSummary> Summary;
  TProgressFeed* Feed = nullptr;
  std::int64_t LinesNoted = 0;
  TQualityCounts Quality;  // the findings of the result lines so far
  TLineWriter QualityFile;
  std::optional<TGrouperFacts> Grouper;
};

#endif
