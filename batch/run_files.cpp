#include "batch/run_files.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/path_names.h"
#include "common/raw_file.h"
#include "common/text_file.h"

std::string LockFileName(const TRunSettings& s, const TInputFormat& format) {
  if (!format.WritesSpgInput && !format.RunsGrouper) return {};
  return ReplaceExtension(IntermediateStem(s.Files.In, s.Files.WorkDir), ".kormil-lock");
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
  files.push_back({"result file", f.Out, true});
  if (!f.Summary.empty()) files.push_back({"summary file", f.Summary, true});
  if (!f.Quality.empty()) files.push_back({"quality file", f.Quality, true});
  if (!f.Report.empty()) files.push_back({"report file", f.Report, true});
  if (!f.Progress.empty() && f.Progress != "-")
    files.push_back({"progress file", f.Progress, true});
  return files;
}

std::string FindFileClash(const std::vector<TRunFile>& files) {
  // The files the user names (report, quality, summary, result) are looked at first, so the
  // message speaks of the option that was given.
  for (auto w = files.rbegin(); w != files.rend(); ++w) {
    const TRunFile& written = *w;
    if (!written.Written) continue;
    for (const TRunFile& other : files) {
      if (&other == &written || !SameFile(written.Name, other.Name)) continue;
      std::string text = "the " + std::string(written.Role) + " \"" + written.Name + "\" is the " +
                         std::string(other.Role);
      if (other.Name != written.Name) text += " \"" + other.Name + "\"";
      // A BFS file whose name ends in ".txt" has the name of its own SPG
      // input file.
      if (written.Role == "SPG input file" && other.Role == "input file")
        text += "; give the input file another extension than \".txt\"";
      return text + "; nothing was changed";
    }
  }
  return {};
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
  const std::pair<std::string_view, const std::string*> outputs[] = {
      {"result file", &f.Out},
      {"summary file", &f.Summary},
      {"quality file", &f.Quality},
      {"report file", &f.Report},
      {"progress file", &f.Progress}};
  std::string problems;
  for (const auto& [role, name] : outputs) {
    if (name->empty() || *name == "-") continue;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(*name, ec);
    const bool directory = std::filesystem::is_directory(status);
    if (std::filesystem::exists(status) && !directory && !std::filesystem::is_regular_file(status))
      continue;
    const std::string probe = ProbeFileName(*name);
    const TRawFile file = directory ? kNoFile : CreateNewFile(probe);
    if (file != kNoFile) {
      CloseFile(file);
      DeleteFileIfExists(probe);
      continue;
    }
    if (!problems.empty()) problems += "; ";
    problems += CannotCreate(role, *name);
  }
  return problems;
}

void PrepareRunFiles(const TRunSettings& s, const TInputFormat& format, TRunLock& lock) {
  const std::vector<TRunFile> files = FilesOfRun(s, format);
  // A run that writes no intermediate file ("DRG" with "-no3m") only reads
  // them: such runs share the lock, and a writer excludes them all.
  const bool onlyReads = !format.WritesSpgInput && !GrouperRuns(s, format);
  const std::string name = LockFileName(s, format);
  if (!name.empty() && !(onlyReads ? lock.AcquireShared(name) : lock.Acquire(name))) {
    // Name the first intermediate file the two runs share.
    const TRunFile* shared = nullptr;
    for (const TRunFile& file : files)
      if (file.Role != "input file" && file.Role != "lock file" && !shared) shared = &file;
    if (lock.HolderPid() == 0)
      throw TProgramExit{1, "cannot lock the files of the run with \"" + name +
                                "\": " + lock.Problem() + "; nothing was changed"};
    throw TProgramExit{1, "the " + std::string(shared->Role) + " \"" + shared->Name +
                              "\" is in use by another kormil run (process " +
                              std::to_string(lock.HolderPid()) + "); nothing was changed"};
  }
  for (const TRunFile& file : files)
    if (file.Written && file.Role != "lock file") RemoveStaleTempFiles(file.Name);
  DeleteFileIfExists(s.Files.Out);
}

void LockReportFiles(const TRunSettings& s, TReportLocks& locks) {
  const struct {
    std::string_view Role;
    const std::string& Name;
    TRunLock& Lock;
  } files[] = {{"summary file", s.Files.Summary, locks.Summary},
               {"quality file", s.Files.Quality, locks.Quality},
               {"report file", s.Files.Report, locks.Report}};
  for (const auto& f : files) {
    if (f.Name.empty()) continue;
    const std::string name = f.Name + ".kormil-lock";
    if (f.Lock.Acquire(name)) continue;
    // A lock file that cannot be created (a missing folder) leaves the
    // file to say itself why it cannot be written.
    if (f.Lock.HolderPid() == 0 && !RegularFileExists(name)) continue;
    throw TProgramExit{
        1, "the " + std::string(f.Role) + " \"" + f.Name + "\" is in use by another kormil run" +
               (f.Lock.HolderPid() ? " (process " + std::to_string(f.Lock.HolderPid()) + ")"
                                   : std::string()) +
               "; nothing was changed"};
  }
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
