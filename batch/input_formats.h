// The input formats kormil reads: one row per format, naming the stages that
// run for it and how its results are laid out. Adding a format is one stage
// function (batch/input_formats.cpp) and one row.
#ifndef KORMILAN_BATCH_INPUT_FORMATS_H
#define KORMILAN_BATCH_INPUT_FORMATS_H

#include <span>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/auto_list.h"
#include "common/progress_feed.h"
#include "common/run_lock.h"
#include "common/run_settings.h"
#include "lookup/index_reader.h"
#include "results/output_records.h"
#include "results/run_reports.h"

struct TInputFormat;

// What the stages of a run work on. The settings are fixed; the versions
// start as the settings' and a single-case run in auto mode replaces them
// with those of its case's year; the case record carries the single case
// from its conversion to its result run.
struct TRun {
  const TRunSettings& Settings;
  const TInputFormat& Format;
  TIndexHandles Indexes;
  const TAutoList& AutoList;
  TRunVersions& Versions;
  TCaseRecord& Case;
  TRunReports& Reports;
  TProgressFeed& Feed;  // "-progress": the stages' counts
  TRunLock& Lock;       // the lock of the intermediate files
};

// One row of the table (batch/input_formats.cpp), written with designated
// initializers: a flag left out is false.
struct TInputFormat {
  std::string_view Name;  // "-informat", compared exactly
  // Runs the stages from the input file to the result file. Throws
  // TProgramExit after a stage's messages, or TKormilError.
  void (*Stages)(TRun& run);
  // The layout of the result lines. It also fixes the result path: case
  // lines (the case files) pair each case line with its grouper result
  // record; the layouts of the single-case family write one line per record.
  TResultLayout Layout;
  // The files the stages write besides the result file: the SPG input file
  // (converted from the input), and the grouper input and result files (the
  // grouper run; "-no3m" skips it where SkipsGrouperOnNo3m).
  bool WritesSpgInput = false;
  bool RunsGrouper = false;
  bool SkipsGrouperOnNo3m = false;
  // The input holds a single case, which "-indata" may give instead.
  bool SingleCase = false;
  // Long runs: the progress line is shown when the run is visible.
  bool ShowsProgress = false;
  // The group texts' language the format always uses; 0: "-language".
  char Language = 0;
};

// Every format, in the order the usage names them.
std::span<const TInputFormat> InputFormats();

// The row of `name`, compared exactly; null for an unknown format.
const TInputFormat* FindInputFormat(std::string_view name);

// The row of `name`; for an unknown format a row without stages and without
// intermediate files, whose files are those every run has: they are told
// apart and the old result removed before the format is refused.
const TInputFormat& InputFormatOrNone(std::string_view name);

// Whether run `s` in `format` runs the grouper: the format has a grouper
// run, and "-no3m" does not skip it.
bool GrouperRuns(const TRunSettings& s, const TInputFormat& format);

// The names of all formats, separated by ", " ("MS, DRG, ...").
std::string InputFormatNames();

#endif
