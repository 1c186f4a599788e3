#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "common/raw_file.h"

namespace {

// The failure LastFileError() tells of, kept at once: a later call that
// succeeds may change GetLastError().
thread_local DWORD LastError = 0;

TRawFile Failed() {
  LastError = GetLastError();
  return kNoFile;
}

TRawFile AsRaw(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? Failed() : reinterpret_cast<TRawFile>(h);
}
HANDLE AsHandle(TRawFile file) { return reinterpret_cast<HANDLE>(file); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// Every handle is opened without inheritance (no security attributes), so
// the programs a run starts get none of them.

TRawFile OpenRegularFile(const std::string& name) {
  const HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failed();
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(h);
    LastError = ERROR_INVALID_PARAMETER;
    return kNoFile;
  }
  return reinterpret_cast<TRawFile>(h);
}

TRawFile OpenInPlace(const std::string& name) {
  return AsRaw(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TRawFile CreateNewFile(const std::string& name) {
  // CREATE_NEW fails on any existing name; FILE_FLAG_OPEN_REPARSE_POINT
  // keeps a dangling link from being followed to create its target. Shared
  // for deletion, so that an interrupt can remove the file while it is open.
  return AsRaw(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::FILE* CreateNewStream(const std::string& name) {
  const TRawFile file = CreateNewFile(name);
  if (file == kNoFile) {
    errno = LastError == ERROR_FILE_EXISTS || LastError == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
    return nullptr;
  }
  const int fd = _open_osfhandle(file, _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(AsHandle(file));
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "wb");
  if (!stream) _close(fd);
  return stream;
}

std::int64_t ReadFromFile(TRawFile file, char* dst, std::size_t n) {
  DWORD got = 0;
  const DWORD ask = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!ReadFile(AsHandle(file), dst, ask, &got, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // the writer has gone: the end
    Failed();
    return -1;
  }
  return got;
}

std::int64_t WriteToFile(TRawFile file, const char* src, std::size_t n) {
  DWORD done = 0;
  const DWORD ask = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!WriteFile(AsHandle(file), src, ask, &done, nullptr) || done == 0) {
    Failed();
    return -1;
  }
  return done;
}

bool CutFile(TRawFile file, std::int64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = size;
  if (SetFilePointerEx(AsHandle(file), at, nullptr, FILE_BEGIN) && SetEndOfFile(AsHandle(file)))
    return true;
  Failed();
  return false;
}

bool CloseFile(TRawFile file) {
  if (CloseHandle(AsHandle(file))) return true;
  Failed();
  return false;
}

std::string LastFileError() {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, LastError, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n > 0 && text ? std::string(text, n) : "error " + std::to_string(LastError);
  if (text) LocalFree(text);
  // The system's texts end in ".\r\n".
  while (!out.empty() &&
         (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

void RememberFileError() { LastError = GetLastError(); }

bool LastFileErrorIsFileInUse() {
  // Replacing a file that another program holds open fails with one of
  // these, depending on how that program shares it.
  return LastError == ERROR_SHARING_VIOLATION || LastError == ERROR_LOCK_VIOLATION ||
         LastError == ERROR_ACCESS_DENIED;
}

TNameKind KindOfName(const std::string& name) {
  const HANDLE h =
      CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return TNameKind::Missing;
  TNameKind kind = TNameKind::Other;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info)) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
      kind = TNameKind::Link;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      kind = TNameKind::Directory;
    else
      kind = TNameKind::Regular;
  }
  CloseHandle(h);
  return kind;
}

bool RemoveFileName(const std::string& name) {
  if (DeleteFileA(name.c_str())) return true;
  Failed();
  return false;
}
