// The files of a run and the one check, before anything is deleted, created
// or written, that no file the run writes is another file of the run.
#ifndef KORMILAN_BATCH_RUN_FILES_H
#define KORMILAN_BATCH_RUN_FILES_H

#include <string>
#include <string_view>
#include <vector>

#include "batch/input_formats.h"
#include "common/run_lock.h"
#include "common/run_settings.h"

// One file of a run.
struct TRunFile {
  std::string_view Role;  // "input file", "result file", ...
  std::string Name;
  bool Written;  // the run deletes, creates or writes it
};

// The lock file of a run with intermediate files: beside them (beside the
// input file, or in the folder of "-workdir"), named after the input file
// ("x.kormil-lock" for "x.dat"); empty for a run without intermediate files.
std::string LockFileName(const TRunSettings& s, const TInputFormat& format);

// The files that run `s` in `format` reads or writes, in this order: input
// file (unless "-indata" gives the single case), SPG input file (when the
// run converts into one; for "DRG" it is the input file), grouper input and
// result files (when the grouper runs; with "-no3m" the result file is only
// read), lock file, result file, summary, quality and report files (when
// given).
std::vector<TRunFile> FilesOfRun(const TRunSettings& s, const TInputFormat& format);

// Empty when no written file is another file of the list (SameFile: the same
// name, the same absolute name, or the same file through a link); else the
// first clash as "the ROLE "NAME" is the OTHER ROLE[ "OTHER NAME"]; nothing
// was changed", with advice where there is one. The written files are taken
// from the last to the first, so a clash of a file the user named (report,
// quality, summary, result) is named as such.
std::string FindFileClash(const std::vector<TRunFile>& files);

// Empty when every file the run writes for the user (result file, summary,
// quality file, report, progress file) can be created where it is named; else one reason
// for each that cannot, "cannot create the summary file "NAME": WHY",
// joined by "; ". Each is tried by creating and removing a file beside it
// (ProbeFileName); a device (/dev/null) is written as it stands and is not
// tried. Changes nothing else.
std::string FindUnwritableOutputs(const TRunSettings& s);

// Makes the files of a checked run ready: takes `lock` on its intermediate
// files, so that a second run on them stops at once (shared when the run
// only reads them, "DRG" with "-no3m": such runs go side by side, while a
// run that writes them excludes every other), removes the temporary
// files that runs killed outright left under the run's file names, and
// deletes an old result file. Throws TProgramExit{1} naming the file and
// the other process when another run holds the lock; nothing is changed
// then.
void PrepareRunFiles(const TRunSettings& s, const TInputFormat& format, TRunLock& lock);

// The locks of the files a run writes beside its result: its summary,
// quality and report files. Two runs on different inputs have different
// lock files for their intermediate files, so these files have lock files
// of their own ("s.csv.kormil-lock" for "s.csv"), held while the run lives.
struct TReportLocks {
  TRunLock Summary, Quality, Report;
};

// Takes the locks of the summary, quality and report files the settings
// name, before any of them is started. Throws TProgramExit{1} naming the
// file and the other process when another run holds one; nothing is changed
// then. A lock file that cannot be created is passed over: the file itself
// then cannot be written either, and its writer says why.
void LockReportFiles(const TRunSettings& s, TReportLocks& locks);

// With "-keep=0": removes the intermediate files the run wrote (SPG input,
// grouper input, grouper result), after a run that succeeded.
void RemoveIntermediateFiles(const TRunSettings& s, const TInputFormat& format);

#endif
