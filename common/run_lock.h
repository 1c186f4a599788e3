// An advisory lock that keeps two runs from sharing their intermediate
// files: a lock file beside them, locked while the run lives, holding the
// process id of its holder. The system releases the lock when the process
// ends, however it ends. On Linux an open-file-description lock (fcntl); on
// Windows an exclusive LockFileEx of a byte far past the holder's id, which
// then stays readable for a second run.
#ifndef KORMILAN_COMMON_RUN_LOCK_H
#define KORMILAN_COMMON_RUN_LOCK_H

#include <string>

#include "common/raw_file.h"

class TRunLock {
 public:
  TRunLock() = default;
  // Removes the lock file and releases the lock.
  ~TRunLock();
  TRunLock(const TRunLock&) = delete;
  TRunLock& operator=(const TRunLock&) = delete;

  // Takes the lock of `name`, creating the file when it is missing. False
  // when another process holds it (HolderPid() names it, 0 when the system
  // does not say) or the file cannot be created (Problem() says why).
  bool Acquire(const std::string& name);
  long HolderPid() const { return Holder; }
  const std::string& Problem() const { return Why; }

 private:
  TRawFile Fd = kNoFile;
  int Slot = -1;  // the lock file's slot in the interrupt table
  std::string Name;
  long Holder = 0;
  std::string Why;
};

#endif
