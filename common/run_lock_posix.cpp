#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/file_tool.h"
#include "common/interrupts.h"

namespace {

// An open-file-description lock: it belongs to this descriptor, so no other
// open and close of the file in this process releases it (as a process-wide
// lock would), and a second run finds it whatever process it is.
bool Lock(int fd, short type) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Turns this run's lock of `fd` into one it holds alone; false while
// another run holds it (the lock stays as it was). Async-signal-safe: the
// interrupt handler asks it too.
bool TakeAlone(TRawFile fd) { return Lock(static_cast<int>(fd), F_WRLCK); }

// Opens the lock file `name`, creating it when missing. A reader in a folder
// it may not write opens an existing file for reading; -1 with errno.
int OpenLockFile(const std::string& name, bool shared) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0 || !shared || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// The process id the holder wrote into the lock file; 0 when unknown.
long ReadHolder(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

}  // namespace

bool TRunLock::Acquire(const std::string& name) { return Take(name, false); }

bool TRunLock::AcquireShared(const std::string& name) { return Take(name, true); }

bool TRunLock::Take(const std::string& name, bool shared) {
  // The file of a run that ended may be removed between our open and our
  // lock: then the lock is on a file without a name, and we start over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = OpenLockFile(name, shared);
    if (fd < 0) {
      // No lock file and no right to make one: no writer can run here
      // either, unless it has rights this reader lacks.
      if (shared && errno == ENOENT) return true;
      Why = std::strerror(errno);
      return false;
    }
    if (!Lock(fd, shared ? F_RDLCK : F_WRLCK)) {
      const int error = errno;
      Holder = ReadHolder(fd);
      ::close(fd);
      if (error != EAGAIN && error != EACCES) {
        Why = std::strerror(error);
        return false;
      }
      // An id left by a writer killed outright names nobody: readers, which
      // write none, hold the lock (or a writer about to write its own).
      if (Holder != 0 && ProcessIsGone(Holder)) Holder = 0;
      // The holder has not written its id yet: ask again.
      if (Holder == 0 && attempt < 99) {
        ::usleep(10000);
        continue;
      }
      if (Holder == 0) Why = "another kormil run holds it";
      HeldByOther = true;
      return false;
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      // The note of a writer killed outright, before the file is emptied.
      char text[128];
      const ssize_t n = ::pread(fd, text, sizeof text, 0);
      Left = run_lock_internal::NoteIn(std::string_view(text, n > 0 ? std::size_t(n) : 0));
      if (shared) {
        // Readers write no id: there may be many of them. An id in the file
        // while a reader holds the lock was left by a writer killed
        // outright: it goes, so that a writer refused meanwhile names no
        // process. (A reader that may not write the file leaves it, and the
        // writer finds that process gone.)
        if (::ftruncate(fd, 0) != 0) {
        }
      } else {
        const std::string id = run_lock_internal::LockFileText(::getpid(), {});
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) < 0) {
          // The lock holds without the id; a second run then cannot name us.
        }
      }
      Fd = fd;
      Shared = shared;
      Name = name;
      // An interrupted reader removes the file only when it was the last.
      Slot = shared ? RegisterSharedFileToRemove(name, TakeAlone, Fd) : RegisterFileToRemove(name);
      return true;
    }
    ::close(fd);
  }
  Why = "the lock file keeps changing";
  HeldByOther = true;
  return false;
}

TRunLock::~TRunLock() {
  if (Fd == kNoFile) return;
  const int fd = static_cast<int>(Fd);
  // Forgotten first, so that an interrupt from here on leaves alone a name
  // that another run may take anew.
  UnregisterFileToRemove(Slot);
  // Removed while still held alone, so no other run locks the old file. A
  // reader removes it only when no other reader holds it (the lock can then
  // be taken alone); a reader that opens it meanwhile finds the name gone
  // and starts over.
  if (Shared && !TakeAlone(Fd)) {
    ::close(fd);
    return;
  }
  ::unlink(Name.c_str());
  ::close(fd);
}

void TRunLock::Note(const std::string& note) {
  if (Fd == kNoFile || Shared) return;
  const int fd = static_cast<int>(Fd);
  const std::string text = run_lock_internal::LockFileText(::getpid(), note);
  // A note that cannot be written leaves the id: a dead run's half file is
  // then found by the grouper's own checks alone.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) < 0) {
  }
}
