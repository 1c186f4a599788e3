/*
 * Guards a run's output files before they are written: it looks for entries that are the same
 * file, tries whether each output can be created, and locks each against other runs. The functions
 * share one list of TRunFile and act for its Written entries. Clashes and unwritable names come
 * back as values or text for the caller to act on, while a lock held elsewhere throws
 * TProgramExit.
 */
#include "common/output_files.h"

#include <filesystem>
#include <system_error>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/raw_file.h"
#include "common/text_file.h"

namespace {

// A name that exists and is neither a regular file nor a folder (links
// followed): a device or a pipe, written as it stands.
bool IsDeviceOrPipe(const std::string& name) {
  // With `ec` a missing name does not throw; it counts as not existing, so a new output is treated
  // as an ordinary file.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(name, ec);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
         !std::filesystem::is_regular_file(status);
}

}  // namespace

TFileClash FindClash(const std::vector<TRunFile>& files) {
  for (auto w = files.rbegin(); w != files.rend(); ++w) {
    const TRunFile& written = *w;
    if (!written.Written) continue;
    for (const TRunFile& other : files)
      if (&other != &written && SameFile(written.Name, other.Name)) return {&written, &other};
  }
  return {};
}

std::string ClashText(const TFileClash& clash, TClashWording wording) {
  // Both pointers are dereferenced untested, so a caller checks the clash first, as ClashRefusal
  // does.
  const TRunFile& written = *clash.Written;
  const TRunFile& other = *clash.Other;
  std::string text = "the " + std::string(written.Role) + " \"" + written.Name + "\" is the " +
                     std::string(other.Role);
  // "out.txt" and "./out.txt" can be one file under two texts; only then does the second name tell
  // the user something.
  if (wording == TClashWording::RoleAndName && other.Name != written.Name)
    text += " \"" + other.Name + "\"";
  return text;
}

std::string ClashRefusal(const std::vector<TRunFile>& files, TClashWording wording) {
  const TFileClash clash = FindClash(files);
  if (!clash) return {};
  return ClashText(clash, wording) + "; nothing was changed";
}

std::string FindUnwritableFiles(const std::vector<TRunFile>& files) {
  std::string problems;
  for (const TRunFile& file : files) {
    if (!file.Written || file.Name == "-" || IsDeviceOrPipe(file.Name)) continue;
    std::error_code ec;
    const bool directory = std::filesystem::is_directory(file.Name, ec);
    const std::string probe = ProbeFileName(file.Name);
    // A folder of that name is refused without a probe, since creating a file beside it would
    // succeed and prove nothing.
    const TRawFile handle = directory ? kNoFile : CreateNewFile(probe);
    if (handle != kNoFile) {
      CloseFile(handle);
      DeleteFileIfExists(probe);
      continue;
    }
    if (!problems.empty()) problems += "; ";
    problems += CannotCreate(file.Role, file.Name);
  }
  return problems;
}

std::string OutputLockName(const std::string& name) { return name + ".kormil-lock"; }

void TOutputLocks::Lock(const std::vector<TRunFile>& files) {
  for (const TRunFile& file : files) {
    if (!file.Written || file.Name == "-" || IsDeviceOrPipe(file.Name)) continue;
    const std::string name = OutputLockName(file.Name);
    // The lock is built in its final place and then acquired there; adding to the end of a deque
    // leaves the earlier locks where they are.
    TRunLock& lock = Locks.emplace_back();
    if (lock.Acquire(name)) continue;
    // A lock file that cannot be created (a missing folder) leaves the
    // file to say itself why it cannot be written.
    if (lock.HolderPid() == 0 && !RegularFileExists(name)) continue;
    // A lock file that exists without a known holder also counts as in use; the message then
    // leaves out the process.
    throw TProgramExit{1,
                       "the " + std::string(file.Role) + " \"" + file.Name +
                           "\" is in use by another kormil run" +
                           (lock.HolderPid() ? " (process " + std::to_string(lock.HolderPid()) + ")"
                                             : std::string()) +
                           "; nothing was changed"};
  }
}
