#include "common/run_lock.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/raw_file.h"

namespace {

// The byte locked: far past the holder's id, which a lock would make
// unreadable for others (Windows locks are mandatory). A lock may lie past
// the end of the file.
constexpr DWORD kLockOffsetHigh = 1;  // 4 GiB

HANDLE AsHandle(TRawFile file) { return reinterpret_cast<HANDLE>(file); }

bool Lock(HANDLE h, bool shared) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (shared ? 0 : LOCKFILE_EXCLUSIVE_LOCK);
  return LockFileEx(h, flags, 0, 1, 0, &at) != 0;
}

void Unlock(HANDLE h) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  UnlockFileEx(h, 0, 1, 0, &at);
}

// Turns this run's lock of `file` into one it holds alone; false while
// another run holds it. Windows takes no lock over its own, so the shared
// one is given up first. The interrupt handler asks it too.
bool TakeAlone(TRawFile file) {
  const HANDLE h = AsHandle(file);
  Unlock(h);
  return Lock(h, false);
}

// The process id the holder wrote into the lock file; 0 when unknown.
long ReadHolder(HANDLE h) {
  char text[24] = {};
  OVERLAPPED at{};
  DWORD n = 0;
  if (!ReadFile(h, text, sizeof text - 1, &n, &at) || n == 0) return 0;
  return std::strtol(text, nullptr, 10);
}

bool SameOpenFile(HANDLE h, const std::string& name) {
  const HANDLE named = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  const bool same = GetFileInformationByHandle(h, &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

}  // namespace

bool TRunLock::Acquire(const std::string& name) { return Take(name, false); }

bool TRunLock::AcquireShared(const std::string& name) { return Take(name, true); }

bool TRunLock::Take(const std::string& name, bool shared) {
  // The file of a run that ended may be removed between our open and our
  // lock (or be on its way out, which Windows refuses to open): then we
  // start over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE h =
        CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A reader in a folder it may not write opens an existing file for
    // reading, and without one runs unlocked.
    if (h == INVALID_HANDLE_VALUE && shared && GetLastError() == ERROR_ACCESS_DENIED) {
      h = CreateFileA(name.c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    }
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_ACCESS_DENIED && attempt < 99) {
        Sleep(10);
        continue;
      }
      RememberFileError();
      Why = LastFileError();
      return false;
    }
    if (!Lock(h, shared)) {
      const DWORD error = GetLastError();
      Holder = ReadHolder(h);
      CloseHandle(h);
      if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
        SetLastError(error);
        RememberFileError();
        Why = LastFileError();
        return false;
      }
      // An id left by a writer killed outright names nobody: readers, which
      // write none, hold the lock (or a writer about to write its own).
      if (Holder != 0 && ProcessIsGone(Holder)) Holder = 0;
      // The holder has not written its id yet: ask again.
      if (Holder == 0 && attempt < 99) {
        Sleep(10);
        continue;
      }
      if (Holder == 0) Why = "another kormil run holds it";
      HeldByOther = true;
      return false;
    }
    if (SameOpenFile(h, name)) {
      // Readers write no id: there may be many of them. An id in the file
      // while a reader holds the lock was left by a writer killed outright:
      // it goes, so that a writer refused meanwhile names no process. (A
      // reader that may not write the file leaves it, and the writer finds
      // that process gone.)
      // The note of a writer killed outright, before the file is emptied.
      char text[128];
      OVERLAPPED at{};
      DWORD n = 0;
      if (!ReadFile(h, text, sizeof text, &n, &at)) n = 0;
      Left = run_lock_internal::NoteIn(std::string_view(text, n));
      const std::string id = run_lock_internal::LockFileText(CurrentProcessId(), {});
      DWORD written = 0;
      const bool emptied = SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(h);
      if (!shared && (!emptied ||
                      !WriteFile(h, id.data(), static_cast<DWORD>(id.size()), &written, nullptr))) {
        // The lock holds without the id; a second run then cannot name us.
      }
      Fd = reinterpret_cast<TRawFile>(h);
      Shared = shared;
      Name = name;
      // An interrupted reader removes the file only when it was the last.
      Slot = shared ? RegisterSharedFileToRemove(name, TakeAlone, Fd) : RegisterFileToRemove(name);
      return true;
    }
    CloseHandle(h);
  }
  Why = "the lock file keeps changing";
  HeldByOther = true;
  return false;
}

TRunLock::~TRunLock() {
  if (Fd == kNoFile) return;
  const HANDLE h = AsHandle(Fd);
  // Forgotten first, so that an interrupt from here on leaves alone a name
  // that another run may take anew.
  UnregisterFileToRemove(Slot);
  // Removed while still held alone, so no other run locks the old file. A
  // reader removes it only when no other reader holds it (the lock can then
  // be taken alone).
  if (Shared && !TakeAlone(Fd)) {
    CloseHandle(h);
    return;
  }
  DeleteFileA(Name.c_str());
  CloseHandle(h);
}

void TRunLock::Note(const std::string& note) {
  if (Fd == kNoFile || Shared) return;
  const HANDLE h = AsHandle(Fd);
  const std::string text = run_lock_internal::LockFileText(CurrentProcessId(), note);
  DWORD written = 0;
  // A note that cannot be written leaves the id: a dead run's half file is
  // then found by the grouper's own checks alone.
  if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(h))
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
