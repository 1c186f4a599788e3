#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/interrupts.h"

namespace {

// An open-file-description lock: it belongs to this descriptor, so no other
// open and close of the file in this process releases it (as a process-wide
// lock would), and a second run finds it whatever process it is.
bool Lock(int fd) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The process id the holder wrote into the lock file; 0 when unknown.
long ReadHolder(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

}  // namespace

bool TRunLock::Acquire(const std::string& name) {
  // The file of a run that ended may be removed between our open and our
  // lock: then the lock is on a file without a name, and we start over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      Why = std::strerror(errno);
      return false;
    }
    if (!Lock(fd)) {
      const int error = errno;
      Holder = ReadHolder(fd);
      ::close(fd);
      if (error != EAGAIN && error != EACCES) {
        Why = std::strerror(error);
        return false;
      }
      // The holder has not written its id yet: ask again.
      if (Holder == 0 && attempt < 99) {
        ::usleep(10000);
        continue;
      }
      if (Holder == 0) Why = "another process holds it";
      return false;
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      const std::string id = std::to_string(static_cast<long>(::getpid())) + "\n";
      if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) < 0) {
        // The lock holds without the id; a second run then cannot name us.
      }
      Fd = fd;
      Name = name;
      Slot = RegisterFileToRemove(name);
      return true;
    }
    ::close(fd);
  }
  Why = "the lock file keeps changing";
  return false;
}

TRunLock::~TRunLock() {
  if (Fd == kNoFile) return;
  // Removed while still held, so no other run locks the old file.
  UnregisterFileToRemove(Slot);
  ::unlink(Name.c_str());
  ::close(static_cast<int>(Fd));
}
