#include "batch/run_files.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "batch/grouper_run.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/path_names.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

namespace {

constexpr std::string_view kNothingChanged = "; nothing was changed";

// "A", "A and B", "A, B and C" followed by `one` or, for more than one,
// `more`; empty for no texts.
std::string Listed(const std::vector<std::string>& texts, std::string_view one,
                   std::string_view more) {
  std::string list;
  for (std::size_t k = 0; k < texts.size(); ++k)
    list += (k == 0 ? "" : k + 1 == texts.size() ? " and " : ", ") + texts[k];
  if (texts.empty()) return list;
  return list + " " + std::string(texts.size() == 1 ? one : more);
}

}  // namespace

std::string LockFileName(const TRunSettings& s, const TInputFormat& format) {
  if (!format.WritesSpgInput && !format.RunsGrouper) return {};
  return ReplaceExtension(IntermediateStem(s.Files.In, s.Files.WorkDir), ".kormil-lock");
}

std::vector<TRunFile> OutputsOfRun(const TRunSettings& s) {
  const TRunFiles& f = s.Files;
  std::vector<TRunFile> files;
  files.push_back({"result file", f.Out, true});
  if (!f.Summary.empty()) files.push_back({"summary file", f.Summary, true});
  if (!f.Quality.empty()) files.push_back({"quality file", f.Quality, true});
  if (!f.Report.empty()) files.push_back({"report file", f.Report, true});
  if (!f.Progress.empty() && f.Progress != "-")
    files.push_back({"progress file", f.Progress, true});
  return files;
}

std::vector<TRunFile> FilesOfRun(const TRunSettings& s, const TInputFormat& format) {
  const TRunFiles& f = s.Files;
  std::vector<TRunFile> files;
  if (!(format.SingleCase && s.HasInData)) files.push_back({"input file", f.In, false});
  if (format.WritesSpgInput) files.push_back({"SPG input file", f.SpgIn, true});
  if (format.RunsGrouper) {
    const bool grouperRuns = GrouperRuns(s, format);
    if (grouperRuns) files.push_back({"grouper input file", f.GrouperIn, true});
    files.push_back({"grouper result file", f.GrouperOut, grouperRuns});
  }
  if (std::string lock = LockFileName(s, format); !lock.empty())
    files.push_back({"lock file", std::move(lock), true});
  for (TRunFile& output : OutputsOfRun(s)) files.push_back(std::move(output));
  // The program directory's files are read by every run: an output given
  // their name would destroy the catalogue or the settings.
  files.push_back({"index file", s.ProgramDir + "drg.inx", false});
  files.push_back({"index file", s.ProgramDir + "dom.inx", false});
  files.push_back({"settings file", s.ProgramDir + "kormil.ini", false});
  if (s.AutoMode) files.push_back({"auto list", s.ProgramDir + "auto.txt", false});
  return files;
}

std::string FindFileClash(const std::vector<TRunFile>& files) {
  const TFileClash clash = FindClash(files);
  if (!clash) return {};
  std::string text = ClashText(clash);
  // A BFS file whose name ends in ".txt" has the name of its own SPG input
  // file.
  if (clash.Written->Role == "SPG input file" && clash.Other->Role == "input file")
    text += "; give the input file another extension than \".txt\"";
  return text + std::string(kNothingChanged);
}

std::string FindUnwritableOutputs(const TRunSettings& s) {
  const TRunFiles& f = s.Files;
  // The folder of the intermediate files is the user's: a missing one is a
  // typing error more likely than a wish for a new folder.
  if (!f.WorkDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(f.WorkDir, ec))
      return "the work folder \"" + f.WorkDir + "\" (-workdir) " +
             (std::filesystem::exists(f.WorkDir, ec) ? "is not a folder" : "does not exist");
  }
  return FindUnwritableFiles(OutputsOfRun(s));
}

TPreparedFiles PrepareRunFiles(const TRunSettings& s, const TInputFormat& format, TRunLock& lock) {
  TPreparedFiles prepared;
  const std::vector<TRunFile> files = FilesOfRun(s, format);
  // A run that writes no intermediate file ("DRG" with "-no3m") only reads
  // them: such runs share the lock, and a writer excludes them all.
  const bool onlyReads = !format.WritesSpgInput && !GrouperRuns(s, format);
  const std::string name = LockFileName(s, format);
  if (!name.empty() && !(onlyReads ? lock.AcquireShared(name) : lock.Acquire(name))) {
    const std::string problem =
        "cannot lock the files of the run with \"" + name + "\": " + lock.Problem();
    if (!lock.HeldElsewhere()) {
      // A lock file that cannot be made refuses the run like an output that
      // cannot be created, once the old result is gone.
      prepared.LockProblem = problem;
    } else if (lock.HolderPid() == 0) {
      throw TProgramExit{1, problem + std::string(kNothingChanged)};
    } else {
      // Name the first intermediate file the two runs share.
      const TRunFile* shared = nullptr;
      for (const TRunFile& file : files)
        if (file.Role != "input file" && file.Role != "lock file" && !shared) shared = &file;
      throw TProgramExit{1, "the " + std::string(shared->Role) + " \"" + shared->Name +
                                "\" is in use by another kormil run (process " +
                                std::to_string(lock.HolderPid()) + ")" +
                                std::string(kNothingChanged)};
    }
  }
  for (const TRunFile& file : files)
    if (file.Written && file.Role != "lock file") RemoveStaleTempFiles(file.Name);
  // A run killed while its grouper wrote left the grouper result file
  // partial: a later run must not read it as whole.
  if (lock.LeftNote() == kGrouperStageNote && RegularFileExists(s.Files.GrouperOut)) {
    DeleteFileIfExists(s.Files.GrouperOut);
    std::fflush(stdout);
    std::fprintf(stderr,
                 "kormil: warning: removed the grouper result file \"%s\": the run that wrote it "
                 "ended while the grouper ran, so it is incomplete\n",
                 ShownBytes(s.Files.GrouperOut).c_str());
  }
  // The old result goes, and with it the summary, quality file and report
  // of the run before: none of them may stand beside this run's result, or
  // its missing one, as if they were this run's.
  std::vector<std::string> removed, kept;
  for (const TRunFile& output : OutputsOfRun(s)) {
    if (output.Role == "progress file") continue;
    const bool there = RegularFileExists(output.Name);
    DeleteFileIfExists(output.Name);
    if (there)
      (RegularFileExists(output.Name) ? kept : removed)
          .push_back("the old " + std::string(output.Role) + " \"" + output.Name + "\"");
  }
  prepared.Removed = Listed(removed, "was removed", "were removed");
  if (!kept.empty())
    prepared.Removed += (prepared.Removed.empty() ? "" : "; ") +
                        Listed(kept, "could not be removed", "could not be removed");
  return prepared;
}

std::string WithRemovedOutputs(std::string reason, const std::string& removed) {
  if (removed.empty()) return reason;
  if (reason.ends_with(kNothingChanged)) reason.resize(reason.size() - kNothingChanged.size());
  return reason + "; " + removed;
}

void LockReportFiles(const TRunSettings& s, TReportLocks& locks) {
  std::vector<TRunFile> files = OutputsOfRun(s);
  // The result file is locked with the intermediate files (PrepareRunFiles).
  files.erase(files.begin());
  locks.Lock(files);
}

void RemoveIntermediateFiles(const TRunSettings& s, const TInputFormat& format) {
  if (s.KeepIntermediate) return;
  for (const TRunFile& file : FilesOfRun(s, format)) {
    const bool intermediate = file.Role == "SPG input file" || file.Role == "grouper input file" ||
                              file.Role == "grouper result file";
    // Only what this run wrote: a grouper result file that "-no3m" read is
    // the user's.
    if (intermediate && file.Written) DeleteFileIfExists(file.Name);
  }
}
