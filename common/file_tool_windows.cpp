#include "common/file_tool.h"

#include <windows.h>
// windows.h names a function ReplaceFile too (a macro).
#undef ReplaceFile

#include <algorithm>
#include <bit>
#include <cstdio>
#include <thread>

#include "common/interrupts.h"
#include "common/path_names.h"
#include "common/raw_file.h"
#include "common/windows_command_line.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle for looking at the file `name` (links followed); it closes
// itself.
class TQueryHandle {
 public:
  explicit TQueryHandle(const std::string& name)
      : H(CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
    if (H == INVALID_HANDLE_VALUE) Error = GetLastError();
  }
  ~TQueryHandle() {
    if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
  }
  TQueryHandle(const TQueryHandle&) = delete;
  TQueryHandle& operator=(const TQueryHandle&) = delete;
  bool Open() const { return H != INVALID_HANDLE_VALUE; }
  bool IsDisk() const { return Open() && GetFileType(H) == FILE_TYPE_DISK; }
  bool IsPipe() const { return Open() && GetFileType(H) == FILE_TYPE_PIPE; }
  bool Info(BY_HANDLE_FILE_INFORMATION& info) const {
    return IsDisk() && GetFileInformationByHandle(H, &info);
  }
  bool IsDirectory() const {
    BY_HANDLE_FILE_INFORMATION info;
    return Info(info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool IsRegular() const {
    BY_HANDLE_FILE_INFORMATION info;
    return Info(info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  DWORD Error = 0;

 private:
  HANDLE H;
};

bool Missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// The system's text of `error`.
std::string SystemText(DWORD error) {
  SetLastError(error);
  RememberFileError();
  return LastFileError();
}

// The folder part of `name` without its last separator ("C:\" stays as it
// is); empty when `name` has none.
std::string FolderOf(const std::string& name) {
  std::string folder = name.substr(0, LastComponentStart(name));
  if (folder.size() > 1 && EndsInSeparator(folder) && folder[folder.size() - 2] != ':' &&
      !EndsInSeparator(folder.substr(0, folder.size() - 1)))
    folder.pop_back();
  return folder;
}

// `text` in the system's 8-bit code page as UTF-16.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// A copy of a standard handle that the started program inherits.
HANDLE Inheritable(HANDLE h) {
  HANDLE copy = nullptr;
  if (h == nullptr || h == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

}  // namespace

void DeleteFileIfExists(const std::string& name) {
  // A link is removed itself, never what it points at.
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (KindOfName(name) == TNameKind::Other) return;  // a device
  DeleteFileA(name.c_str());
}

std::string AbsoluteFileName(const std::string& name) {
  // The system's own, on the bytes of the code page: std::filesystem would
  // read them as UTF-8.
  std::string full(MAX_PATH, '\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameA(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return name;
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);
  }
}

bool RegularFileExists(const std::string& name) { return TQueryHandle(name).IsRegular(); }

std::string StartedProgramFile(const std::string& name) {
  if (RegularFileExists(name)) return name;
  // The system adds ".exe" to a program named without an extension.
  const std::size_t last = name.find_last_of("\\/:");
  const std::size_t dot = name.rfind('.');
  const bool extension = dot != std::string::npos && (last == std::string::npos || dot > last);
  return extension ? name : name + ".exe";
}

bool ProgramFileExists(const std::string& name) {
  return RegularFileExists(StartedProgramFile(name));
}

std::int64_t FileSizeOf(const std::string& name) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!TQueryHandle(name).Info(info)) return -1;
  return (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b || AbsoluteFileName(a) == AbsoluteFileName(b)) return true;
  // st_ino of the C runtime is 0 for every file: the file index tells.
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!TQueryHandle(a).Info(ia) || !TQueryHandle(b).Info(ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::string ProgramDirectory() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return ".\\";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".\\";
  return path.substr(0, slash + 1);
}

std::string FileProblem(const std::string& name) {
  const TQueryHandle q(name);
  if (q.Open()) {
    if (q.IsDirectory()) return "it is a directory";
    if (q.IsPipe()) return "it is a FIFO, not a regular file";
    if (!q.IsDisk()) return "it is a device or socket, not a regular file";
    const TRawFile f = OpenRegularFile(name);
    if (f == kNoFile) return LastFileError();
    CloseFile(f);
    return "it cannot be read";
  }
  if (!Missing(q.Error)) return SystemText(q.Error);
  const std::string folder = FolderOf(name);
  if (!folder.empty() && !TQueryHandle(folder).IsDirectory())
    return "the folder " + folder + " does not exist";
  return "no such file";
}

std::string CreateProblem(const std::string& name) {
  if (TQueryHandle(name).IsDirectory()) return "it is a directory";
  std::string folder = FolderOf(name);
  if (folder.empty()) folder.assign(1, '.');
  const TQueryHandle q(folder);
  if (!q.Open()) return "the folder " + folder + " does not exist";
  if (!q.IsDirectory()) return folder + " is not a folder";
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return "the file is read-only";
  return "the file cannot be written";
}

bool RunAndWait(const std::vector<std::string>& argv, bool show, std::string* failure,
                int timeoutSeconds, bool* timedOut, TProcessEnd* end,
                const std::function<void()>& whileWaiting,
                const std::function<void(std::string_view)>& onErrorText,
                std::string_view windowsCommandLine) {
  if (timedOut) *timedOut = false;
  if (end) *end = {};
  if (argv.empty()) {
    if (failure) *failure = "no program given";
    return false;
  }
  std::wstring line =
      Wide(windowsCommandLine.empty() ? WindowsCommandLine(argv) : std::string(windowsCommandLine));
  std::fflush(stdout);
  std::fflush(stderr);

  // The started program gets the caller's standard input and error, and
  // its standard output or, hidden, NUL; no other handle of ours is
  // inheritable.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = show ? nullptr
                    : CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);
  if (nul == INVALID_HANDLE_VALUE) nul = nullptr;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  start.wShowWindow = show ? SW_SHOW : SW_HIDE;
  start.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
  start.hStdOutput = show ? Inheritable(GetStdHandle(STD_OUTPUT_HANDLE)) : nul;
  // The program's standard error, when the caller takes it: a pipe whose
  // reading end stays ours, looked at without waiting.
  HANDLE errorRead = nullptr, errorWrite = nullptr;
  if (onErrorText && CreatePipe(&errorRead, &errorWrite, &inherit, 65536))
    SetHandleInformation(errorRead, HANDLE_FLAG_INHERIT, 0);
  start.hStdError = errorWrite ? errorWrite : Inheritable(GetStdHandle(STD_ERROR_HANDLE));
  const auto takeErrorText = [&errorRead, &onErrorText] {
    if (!errorRead) return;
    DWORD waiting = 0;
    char piece[4096];
    constexpr DWORD kPiece = sizeof piece;
    while (PeekNamedPipe(errorRead, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
      DWORD n = 0;
      if (!ReadFile(errorRead, piece, waiting < kPiece ? waiting : kPiece, &n, nullptr) || n == 0)
        return;
      onErrorText(std::string_view(piece, n));
    }
  };
  struct TErrorPipe {
    HANDLE& Read;
    const std::function<void()> Take;
    ~TErrorPipe() {
      if (!Read) return;
      Take();
      CloseHandle(Read);
    }
  } errorPipe{errorRead, takeErrorText};
  PROCESS_INFORMATION process{};
  // The program and whatever it starts run in a job that ends with it: past
  // the time limit the whole job is ended, and when this process dies its
  // handle closes and the system ends the job.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  // No application name: the system takes the program from the first
  // argument and adds ".exe" when its name has no extension. It starts
  // suspended until it is in the job, in a process group of its own.
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                      CREATE_DEFAULT_ERROR_MODE | NORMAL_PRIORITY_CLASS |
                                          CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP,
                                      nullptr, nullptr, &start, &process);
  const DWORD error = GetLastError();
  for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
    if (h) CloseHandle(h);
  if (!started) {
    if (job) CloseHandle(job);
    if (failure) *failure = SystemText(error);
    return false;
  }
  if (job && !AssignProcessToJobObject(job, process.hProcess)) {
    CloseHandle(job);
    job = nullptr;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  SetChildToEnd(static_cast<long>(process.dwProcessId), job);
  // A limit beyond what a wait can take (49 days) is no limit.
  const DWORD wait = timeoutSeconds > 0 && timeoutSeconds < 4000000
                         ? static_cast<DWORD>(timeoutSeconds) * 1000
                         : INFINITE;
  // With something to do while waiting, the wait goes in tenths of a
  // second up to the limit.
  DWORD waited = WAIT_TIMEOUT;
  if (whileWaiting || onErrorText) {
    const ULONGLONG deadline = wait == INFINITE ? ~0ULL : GetTickCount64() + wait;
    const DWORD step = whileWaiting ? 100 : 5;
    while ((waited = WaitForSingleObject(process.hProcess, step)) == WAIT_TIMEOUT &&
           GetTickCount64() < deadline) {
      if (whileWaiting) whileWaiting();
      takeErrorText();
    }
  } else {
    waited = WaitForSingleObject(process.hProcess, wait);
  }
  if (waited == WAIT_TIMEOUT) {
    if (timedOut) *timedOut = true;
    if (!job || !TerminateJobObject(job, 1)) TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  SetChildToEnd(0);
  DWORD code = 0;
  if (end && GetExitCodeProcess(process.hProcess, &code)) end->Code = static_cast<int>(code);
  CloseHandle(process.hProcess);
  // What the program started and left running ends with the job.
  if (job) CloseHandle(job);
  return true;
}

bool ProgramsSplitTheirCommandLine() { return true; }

std::string SignalName(int number) { return "signal " + std::to_string(number); }

bool ReplaceFile(const std::string& from, const std::string& to) {
  // rename() of the C runtime fails when `to` exists.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  RememberFileError();
  return false;
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessIsGone(long pid) {
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
  CloseHandle(h);
  return ended;
}

unsigned UsableProcessors() {
  DWORD_PTR mine = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) && mine != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(mine)));
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}
