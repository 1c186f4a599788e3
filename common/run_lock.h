// An advisory lock that keeps two runs from sharing their intermediate
// files: a lock file beside them, locked while the run lives. A run that
// writes them holds it alone and writes its process id into it; runs that
// only read them share it and write none. The system releases the lock
// when the process ends, however it ends; the file goes with its last
// holder, an interrupted one too (common/interrupts.h). On Linux an
// open-file-description lock (fcntl); on Windows a LockFileEx of a byte far
// past the holder's id, which then stays readable for a second run.
#ifndef KORMILAN_COMMON_RUN_LOCK_H
#define KORMILAN_COMMON_RUN_LOCK_H

#include <string>
#include <string_view>

#include "common/raw_file.h"

class TRunLock {
 public:
  TRunLock() = default;
  // Releases the lock; a writer, or the last reader, removes the lock file.
  ~TRunLock();
  TRunLock(const TRunLock&) = delete;
  TRunLock& operator=(const TRunLock&) = delete;

  // Takes the lock of `name` alone, creating the file when it is missing.
  // False when another process holds it (HolderPid() names a writer that
  // runs, 0 when the system does not say or readers hold it) or the file
  // cannot be created (Problem() says why).
  bool Acquire(const std::string& name);
  // Takes the lock of `name` shared with other readers: false only while a
  // writer holds it. In a folder where the file can neither be created nor
  // opened (a read-only folder without one) nothing is locked and the
  // answer is true.
  bool AcquireShared(const std::string& name);
  long HolderPid() const { return Holder; }
  const std::string& Problem() const { return Why; }
  // After a lock that was not taken: true when other runs hold it (or keep
  // taking its file), false when its file could not be made or opened (a
  // missing folder, one that may not be written).
  bool HeldElsewhere() const { return HeldByOther; }

  // A writer's note of what it is doing ("grouper": its grouper result file
  // is incomplete), written into the lock file beside its id; empty clears
  // it. A run killed outright leaves it there, and the next run that takes
  // the lock reads it as LeftNote() and can remove what the dead run left
  // half-written. Nothing for a reader or a run without a lock.
  void Note(const std::string& note);
  // The note a dead writer left in the lock file this run took; empty when
  // there was none.
  const std::string& LeftNote() const { return Left; }

 private:
  bool Take(const std::string& name, bool shared);

  TRawFile Fd = kNoFile;
  bool Shared = false;
  int Slot = -1;  // the lock file's slot in the interrupt table
  std::string Name;
  long Holder = 0;
  std::string Why;
  bool HeldByOther = false;
  std::string Left;
};

namespace run_lock_internal {
// The note in the bytes `text` of a lock file: its second line, when the
// first names a process (a writer's id); empty otherwise.
std::string NoteIn(std::string_view text);
// The bytes of a writer's lock file: its id, then the note when there is
// one, each on a line of its own.
std::string LockFileText(long pid, const std::string& note);
}  // namespace run_lock_internal

#endif
