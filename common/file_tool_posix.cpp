#include "common/file_tool.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "common/interrupts.h"

extern char** environ;

void DeleteFileIfExists(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlink(name.c_str());
}

bool RegularFileExists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ProgramFileExists(const std::string& name) {
  return RegularFileExists(name) && ::access(name.c_str(), X_OK) == 0;
}

std::string StartedProgramFile(const std::string& name) { return name; }

std::int64_t FileSizeOf(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string AbsoluteFileName(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(name, ec);
  return (ec ? std::filesystem::path(name) : p).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b || AbsoluteFileName(a) == AbsoluteFileName(b)) return true;
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return "./";
  path.resize(static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

std::string FileProblem(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a regular file";
    if (!S_ISREG(st.st_mode)) return "it is a device or socket, not a regular file";
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it cannot be read";
  }
  if (errno != ENOENT) return std::strerror(errno);
  // The file is missing: tell a missing folder from a missing file.
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  if (!folder.empty() && ::stat(folder.c_str(), &st) != 0)
    return "the folder " + folder.string() + " does not exist";
  return "no such file";
}

std::string CreateProblem(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "it is a directory";
  if (::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    return "it is a pipe (FIFO) that nobody reads";
  std::filesystem::path folder = std::filesystem::path(name).parent_path();
  if (folder.empty()) folder = ".";
  if (::stat(folder.c_str(), &st) != 0) return "the folder " + folder.string() + " does not exist";
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK) != 0)
    return "the folder " + folder.string() + " is not writable";
  return "the file cannot be written";
}

bool RunAndWait(const std::vector<std::string>& argv, bool show, std::string* failure,
                int timeoutSeconds, bool* timedOut, TProcessEnd* end,
                const std::function<void()>& whileWaiting,
                const std::function<void(std::string_view)>& onErrorText, std::string_view) {
  if (timedOut) *timedOut = false;
  if (end) *end = TProcessEnd{};
  if (argv.empty()) {
    if (failure) *failure = "no program given";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Opened before the fork: the child makes only async-signal-safe calls.
  const int devNull = show ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The child reports a failed exec through this pipe; a successful exec
  // closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    if (failure) *failure = std::strerror(errno);
    if (devNull >= 0) ::close(devNull);
    return false;
  }
  // The program's standard error, when the caller takes it: read without
  // waiting, so that a helper the program left holding it stops nothing.
  int errors[2] = {-1, -1};
  if (onErrorText && ::pipe2(errors, O_CLOEXEC) != 0) {
    if (failure) *failure = std::strerror(errno);
    if (devNull >= 0) ::close(devNull);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (errors[0] >= 0) ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
  const auto takeErrorText = [&errors, &onErrorText] {
    if (errors[0] < 0) return;
    char piece[4096];
    ssize_t n;
    while ((n = ::read(errors[0], piece, sizeof piece)) > 0)
      onErrorText(std::string_view(piece, static_cast<std::size_t>(n)));
  };
  std::fflush(stdout);
  std::fflush(stderr);
  // The interrupt signals wait until the child is known to the interrupt
  // handler, which ends it; the child starts with them unblocked and at
  // their defaults.
  sigset_t interrupts, before, none;
  sigemptyset(&interrupts);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal);
  sigemptyset(&none);
  pthread_sigmask(SIG_BLOCK, &interrupts, &before);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The program leads a process group of its own, so that a timeout or an
    // interrupt ends whatever it started too; and it dies with this process
    // even when this one is killed outright (its helpers then live on).
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // An ignored signal stays ignored across exec: the program gets the
    // default SIGPIPE that this one set aside.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Hidden, the program's standard output is dropped; its standard error
    // stays the caller's, so that its own reasons reach the user.
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    if (errors[1] >= 0) ::dup2(errors[1], STDERR_FILENO);
    ::execve(args[0], args.data(), environ);
    const int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  const int forkError = errno;
  if (pid > 0) {
    ::setpgid(pid, pid);  // also here, so the group exists before any kill
    SetChildToEnd(pid);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(report[1]);
  if (devNull >= 0) ::close(devNull);
  if (errors[1] >= 0) ::close(errors[1]);
  // Whatever way this ends, the rest of the program's standard error is
  // handed over and its pipe closed.
  struct TErrorPipe {
    int& Fd;
    const std::function<void()> Take;
    ~TErrorPipe() {
      if (Fd < 0) return;
      Take();
      ::close(Fd);
    }
  } errorPipe{errors[0], takeErrorText};
  if (pid < 0) {
    ::close(report[0]);
    if (failure) *failure = std::strerror(forkError);
    return false;
  }
  int execError = 0;
  ssize_t got;
  while ((got = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  int status = 0;
  if (got == sizeof execError) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    SetChildToEnd(0);
    if (failure) *failure = std::strerror(execError);
    return false;
  }
  if (timeoutSeconds > 0 || whileWaiting || onErrorText) {
    // Looked at every 5 ms, so that its end is seen at once (and what it
    // wrote on standard error is passed on), until the time is up; then the program and what it
    // started are asked to end, and after a second made to. The watcher is called ten times a
    // second.
    const auto deadline =
        timeoutSeconds > 0 ? std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds)
                           : std::chrono::steady_clock::time_point::max();
    auto nextLook = std::chrono::steady_clock::now();
    pid_t done;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) break;
      if (whileWaiting && now >= nextLook) {
        whileWaiting();
        nextLook = now + std::chrono::milliseconds(100);
      }
      takeErrorText();
      ::usleep(5000);
    }
    if (done == 0) {
      if (timedOut) *timedOut = true;
      EndProcessGroup(pid, &status);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  } else {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  SetChildToEnd(0);
  if (end) {
    end->Signaled = WIFSIGNALED(status);
    end->Code = end->Signaled ? WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  }
  return true;
}

bool ProgramsSplitTheirCommandLine() { return false; }

std::string SignalName(int number) {
  const char* name = ::strsignal(number);
  return name ? name : "unknown signal";
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessIsGone(long pid) {
  // ESRCH: no such process; EPERM: one that runs under another user.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

unsigned UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}
