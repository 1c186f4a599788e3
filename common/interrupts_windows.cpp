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

#include "common/interrupt_table.h"

using namespace kormil::interrupts;

namespace {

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
    if (slot.Used.load() && (!slot.TakeAlone || slot.TakeAlone(slot.Lock))) DeleteFileA(slot.Name);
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
  SetPrefix(program);
  SetConsoleCtrlHandler(OnInterrupt, TRUE);
}
