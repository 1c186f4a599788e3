#include "common/interrupts.h"

#include <windows.h>

#include <atomic>
#include <cstring>

// Windows has no signals: Ctrl+C, Ctrl+Break and closing the console window
// reach a console handler, which the system runs on a thread of its own
// while the program goes on. The handler ends the child, removes the
// registered files (they are open with deletion shared, so they go when
// their handles close, at the latest as the process ends) and ends the
// process at once, as _exit does on Linux.

namespace {

constexpr int kSlots = 32;
constexpr std::size_t kNameBytes = 4096;

struct TSlot {
  std::atomic<bool> Used{false};
  char Name[kNameBytes];
};
TSlot Slots[kSlots];
std::atomic<long> Child{0};
char Prefix[64] = "";

void WriteAll(const char* text, std::size_t n) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  while (n > 0) {
    DWORD w = 0;
    if (!WriteFile(err, text, static_cast<DWORD>(n), &w, nullptr) || w == 0) return;
    text += w;
    n -= w;
  }
}

BOOL WINAPI OnInterrupt(DWORD event) {
  const char* name = event == CTRL_C_EVENT       ? "Ctrl+C"
                     : event == CTRL_BREAK_EVENT ? "Ctrl+Break"
                     : event == CTRL_CLOSE_EVENT ? "closing the console"
                                                 : "the end of the session";
  if (const long pid = Child.load(); pid > 0) {
    if (const HANDLE child = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
      TerminateProcess(child, 1);
      CloseHandle(child);
    }
  }
  for (TSlot& slot : Slots)
    if (slot.Used.load()) DeleteFileA(slot.Name);
  WriteAll(Prefix, std::strlen(Prefix));
  WriteAll("interrupted by ", 15);
  WriteAll(name, std::strlen(name));
  const char rest[] = "; the files it was writing were removed\n";
  WriteAll(rest, sizeof rest - 1);
  TerminateProcess(GetCurrentProcess(), 1);
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers(std::string_view program) {
  const std::size_t n = program.size() < sizeof Prefix - 3 ? program.size() : sizeof Prefix - 3;
  std::memcpy(Prefix, program.data(), n);
  std::memcpy(Prefix + n, ": ", 3);
  SetConsoleCtrlHandler(OnInterrupt, TRUE);
}

int RegisterFileToRemove(const std::string& name) {
  if (name.size() >= kNameBytes) return -1;
  for (int k = 0; k < kSlots; ++k) {
    TSlot& slot = Slots[k];
    if (slot.Used.load()) continue;
    std::memcpy(slot.Name, name.c_str(), name.size() + 1);
    slot.Used.store(true);
    return k;
  }
  return -1;
}

void UnregisterFileToRemove(int slot) {
  if (slot >= 0 && slot < kSlots) Slots[slot].Used.store(false);
}

void SetChildToEnd(long pid) { Child.store(pid); }
