/*
 * Carries out the raw file calls on POSIX, where a handle is simply the descriptor number. A
 * failure leaves its reason in errno, so LastFileError() has to be called before another system
 * call changes it. Reads and writes are repeated only after EINTR; a short count goes back to the
 * caller, who continues with the rest.
 */
#include "common/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TRawFile OpenRegularFile(const std::string& name) {
  // O_NONBLOCK makes the open of a FIFO return at once, so that fstat can look at the descriptor
  // and refuse it.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return kNoFile;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close(), which could change errno itself.
    errno = EINVAL;
    return kNoFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

TRawFile OpenInPlace(const std::string& name) {
  // Opening a pipe that nobody reads would wait for ever: it is opened
  // without waiting, again every 50 ms for up to 10 seconds for a reader
  // to come (ENXIO then).
  for (int tries = 0;; ++tries) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    // With the flag cleared, a write to a full pipe waits for the reader instead of failing with
    // EAGAIN.
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    // Tries 0 to 199 are each followed by a pause, 200 × 50 ms = 10 s; an error other than ENXIO
    // ends the loop at once.
    if (errno != ENXIO || tries >= 200) return kNoFile;
    ::usleep(50000);
  }
}

TRawFile CreateNewFile(const std::string& name) {
  // The umask takes bits from 0666: with 022 the file gets 0644.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd < 0 ? kNoFile : fd;
}

std::int64_t ReadFromFile(TRawFile file, char* dst, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(file), dst, n);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

std::int64_t WriteToFile(TRawFile file, const char* src, std::size_t n) {
  for (;;) {
    const ssize_t done = ::write(static_cast<int>(file), src, n);
    if (done < 0 && errno == EINTR) continue;
    return done <= 0 ? -1 : done;
  }
}

bool CutFile(TRawFile file, std::int64_t size) {
  const int fd = static_cast<int>(file);
  // ftruncate leaves the position alone; without the lseek, a write after a cut would start beyond
  // the end and leave a gap of zero bytes.
  return ::ftruncate(fd, size) == 0 && ::lseek(fd, size, SEEK_SET) == size;
}

bool CloseFile(TRawFile file) { return ::close(static_cast<int>(file)) == 0; }

std::string LastFileError() { return std::strerror(errno); }

TNameKind KindOfName(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return TNameKind::Missing;
  if (S_ISREG(st.st_mode)) return TNameKind::Regular;
  if (S_ISDIR(st.st_mode)) return TNameKind::Directory;
  if (S_ISLNK(st.st_mode)) return TNameKind::Link;
  return TNameKind::Other;
}

bool RemoveFileName(const std::string& name) { return ::unlink(name.c_str()) == 0; }

std::FILE* CreateNewStream(const std::string& name) {
  // "x": fails when the name exists, so no other file is ever taken over.
  return std::fopen(name.c_str(), "wbx");
}

void RememberFileError() {}  // errno keeps it

bool LastFileErrorIsFileInUse() { return false; }
