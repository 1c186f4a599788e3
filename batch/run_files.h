// The files of a kormil run: which it reads and writes, its intermediate
// files and their lock. The checks every program makes before it touches an
// output (no clash with another file of the run, each can be created, each
// locked against a second run) are those of common/output_files.h; this
// file gives them kormil's lists.
#ifndef KORMILAN_BATCH_RUN_FILES_H
#define KORMILAN_BATCH_RUN_FILES_H

#include <string>
#include <vector>

#include "batch/input_formats.h"
#include "common/output_files.h"
#include "common/run_lock.h"
#include "common/run_settings.h"

// The lock file of a run with intermediate files: beside them (beside the
// input file, or in the folder of "-workdir"), named after the input file
// ("x.kormil-lock" for "x.dat"); empty for a run without intermediate files.
std::string LockFileName(const TRunSettings& s, const TInputFormat& format);

// The files run `s` writes for the user, in this order: result file,
// summary, quality, report and progress files (when given; a progress file
// "-" is standard error and not listed).
std::vector<TRunFile> OutputsOfRun(const TRunSettings& s);

// The files that run `s` in `format` reads or writes, in this order: input
// file (unless "-indata" gives the single case), SPG input file (when the
// run converts into one; for "DRG" it is the input file), grouper input and
// result files (when the grouper runs; with "-no3m" the result file is only
// read), lock file, OutputsOfRun, and the files of the program directory
// the run reads: the index files "drg.inx" and "dom.inx", the settings file
// "kormil.ini" and, with "-auto", the auto list "auto.txt".
std::vector<TRunFile> FilesOfRun(const TRunSettings& s, const TInputFormat& format);

// Empty when no written file is another file of the list (FindClash of
// common/output_files.h); else the first clash as "the ROLE "NAME" is the
// OTHER ROLE[ "OTHER NAME"]; nothing was changed", with advice where there
// is one. A clash of a file the user named (progress, report, quality,
// summary, result) is named as such.
std::string FindFileClash(const std::vector<TRunFile>& files);

// Empty when the folder of "-workdir" is one and every file of OutputsOfRun
// can be created where it is named (FindUnwritableFiles); else the reason:
// "the work folder "DIR" (-workdir) does not exist" (or "is not a folder"),
// or "cannot create the summary file "NAME": WHY" for each file that cannot
// be created, joined by "; ". Changes nothing.
std::string FindUnwritableOutputs(const TRunSettings& s);

// What PrepareRunFiles did.
struct TPreparedFiles {
  // What it deleted, for a refusal of the run to name: "the old result file
  // "X" was removed" ("the old result file "X" and the old summary file "S"
  // were removed"; "... could not be removed" for one that stays); empty
  // when none was there.
  std::string Removed;
  // Why the intermediate files are not locked although no other run holds
  // them (the lock file cannot be made: a missing work folder, a folder
  // that may not be written): "cannot lock the files of the run with
  // "NAME": WHY". It refuses the run once the old result is gone. Empty when
  // they are locked, or the run has none.
  std::string LockProblem;
};

// Makes the files of a checked run ready: takes `lock` on its intermediate
// files, so that a second run on them stops at once (shared when the run
// only reads them, "DRG" with "-no3m": such runs go side by side, while a
// run that writes them excludes every other), removes the temporary
// files that runs killed outright left under the run's file names, and
// deletes an old result file with the last run's summary, quality file and
// report. Throws TProgramExit{1} naming the file and the other process
// when another run holds the lock; nothing is changed then.
TPreparedFiles PrepareRunFiles(const TRunSettings& s, const TInputFormat& format, TRunLock& lock);

// The reason `reason` of a run refused after PrepareRunFiles, with what it
// deleted (`removed`: TPreparedFiles::Removed) in place of "; nothing was
// changed".
std::string WithRemovedOutputs(std::string reason, const std::string& removed);

// The locks of the files a run writes beside its result: its summary,
// quality, report and progress files. Two runs on different inputs have
// different lock files for their intermediate files, so these files have
// lock files of their own ("s.csv.kormil-lock" for "s.csv"), held while the
// run lives.
using TReportLocks = TOutputLocks;

// Takes the locks of the summary, quality, report and progress files the
// settings name, before any of them is started (TOutputLocks::Lock). Throws
// TProgramExit{1} naming the file and the other process when another run
// holds one ("the progress file "NAME" is in use by another kormil run
// (process P); nothing was changed"); nothing is changed then.
void LockReportFiles(const TRunSettings& s, TReportLocks& locks);

// With "-keep=0": removes the intermediate files the run wrote (SPG input,
// grouper input, grouper result), after a run that succeeded.
void RemoveIntermediateFiles(const TRunSettings& s, const TInputFormat& format);

#endif
