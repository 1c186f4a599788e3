// The one rule for the files a program writes for the user (kormil's result,
// summary, quality, report and progress files, kormil-compare's changes,
// summary and report files, kormil-explain's report, kormil-index's index
// file). Before any of them is touched, a program checks, in this order:
//
//   1. no file it writes is another file of the run (FindClash): writing it
//      would destroy an input, or two outputs would write over each other;
//   2. each can be created where it is named (FindUnwritableFiles);
//   3. no other run writes it meanwhile (TOutputLocks: a lock file
//      "NAME.kormil-lock" beside it, held while the run lives).
//
// A run refused by one of them ends with its reason, "; nothing was
// changed" and exit code 1. (kormil tries 2 after 3, once it has deleted its
// old result, which the refusal then names: batch/run_files.h.) The file
// itself is then written by TLineWriter (common/text_file.h): under a
// temporary name, renamed to its own when it is complete, so a link in its
// place is replaced and never followed; a write error ends the run with exit
// code 1; an interrupt (InstallInterruptHandlers in the program's main,
// common/interrupts.h) removes the temporary file, so nothing half-written
// is left behind.
//
// Where an output must differ from that writer:
//   - The progress file ("-progress=FILE", common/progress_feed.h) is read
//     by another program while the run goes on: it is started under its
//     temporary name and given its own at once (TLineWriter::ShowUnderName),
//     not at the end, so a link in its place is replaced all the same.
//     Checks 1 to 3 hold for it ("-" is standard error: nothing to check).
//   - A name that is a device or a pipe ("/dev/null") is written in place:
//     it is not tried (2) and not locked (3), and nothing is renamed over it.
//   - The index file of kormil-index is written by SQLite, not line by line:
//     the tool creates the temporary file itself (CreateNewFile,
//     TempFileName), registers it for interrupts and renames it when SQLite
//     has closed it (ReplaceFile).
//
// Thread safety: plain functions; a TOutputLocks is used by one thread.
#ifndef KORMILAN_COMMON_OUTPUT_FILES_H
#define KORMILAN_COMMON_OUTPUT_FILES_H

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_lock.h"

// One file of a run.
struct TRunFile {
  std::string_view Role;  // "input file", "result file", ...
  std::string Name;
  bool Written;  // the run deletes, creates or writes it
};

// A written file of a run that is another file of the same run; false when
// there is none. The pointers point into the list FindClash was given.
struct TFileClash {
  const TRunFile* Written = nullptr;
  const TRunFile* Other = nullptr;
  explicit operator bool() const { return Written != nullptr; }
};

// The first written file of `files` that is another file of the list
// (SameFile: the same name, the same absolute name, or the same file through
// a link). The written files are taken from the last to the first, and each
// is held against the others in list order: a program that lists the files
// the user names last gets a clash named by the option that was given.
TFileClash FindClash(const std::vector<TRunFile>& files);

// How ClashText names the other file of a clash.
enum class TClashWording {
  RoleAndName,  // its role and, when it is another text, its name
  RoleOnly,     // its role alone ("the old result file")
};

// "the ROLE "NAME" is the OTHER ROLE "OTHER NAME"", for a clash that is
// one. With RoleAndName the other's name is left out when it is the same
// text as NAME.
std::string ClashText(const TFileClash& clash, TClashWording wording = TClashWording::RoleAndName);

// The reason that refuses a run of `files`: ClashText of FindClash followed
// by "; nothing was changed"; empty when no written file is another file.
std::string ClashRefusal(const std::vector<TRunFile>& files,
                         TClashWording wording = TClashWording::RoleAndName);

// Empty when every written file of `files` can be created where it is named;
// else one reason for each that cannot, "cannot create the ROLE "NAME": WHY"
// (CannotCreate, common/file_messages.h), joined by "; ". Each is tried by
// creating and removing a file beside it (ProbeFileName); a device or a pipe
// is written as it stands and is not tried, nor is "-" (a standard stream).
// Changes nothing else.
std::string FindUnwritableFiles(const std::vector<TRunFile>& files);

// The lock file of the output `name`: "NAME.kormil-lock", beside it. Every
// program locks an output under this one name, so a kormil run and a
// kormil-explain run given the same report file exclude each other too.
std::string OutputLockName(const std::string& name);

// The locks of the files a run writes for the user, held while the object
// lives (the lock files are removed then, and on an interrupt).
class TOutputLocks {
 public:
  // Takes the lock (OutputLockName) of each written file of `files`, in list
  // order, before any of them is started. Throws TProgramExit{1, "the ROLE
  // "NAME" is in use by another kormil run (process P); nothing was
  // changed"} when another run holds one ("(process P)" left out when the
  // holder is not known); nothing is changed then, and the locks taken
  // before are released with the object. A lock file that cannot be created
  // (a missing folder) is passed over: the file itself then cannot be
  // written either, and its writer says why. "-", a device and a pipe are
  // not locked.
  void Lock(const std::vector<TRunFile>& files);

 private:
  std::deque<TRunLock> Locks;  // a TRunLock does not move
};

#endif
