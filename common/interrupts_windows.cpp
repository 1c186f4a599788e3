#include "common/interrupts.h"

#include <windows.h>

#include <atomic>
#include <cstring>

// Windows has no signals: Ctrl+C, Ctrl+Break and closing the console window
// reach a console handler, which the system runs on a thread of its own
// while the program goes on. The child runs in a process group of its own
// (common/file_tool.h), which ignores Ctrl+C, and the window's Ctrl+Break
// goes to this process's group: either way the handler here hears it, and
// ends the child's whole job before it removes the registered files (they
// are open with deletion shared, so they go when their handles close, at the
// latest as the process ends) and ends the process at once, as _exit does
// on Linux.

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
    // The whole job: the child and whatever it started, which may hold the
    // files to be removed open. A child without a job is ended alone.
    const HANDLE job = static_cast<HANDLE>(ChildJob.load());
    const HANDLE child =
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!(job && TerminateJobObject(job, 1)) && child) TerminateProcess(child, 1);
    if (child) {
      WaitForSingleObject(child, 1000);
      CloseHandle(child);
    }
    // The rest of the job ends alike; a second at most is waited for.
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    for (int step = 0; job && step < 100; ++step) {
      if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                     nullptr) ||
          info.ActiveProcesses == 0)
        break;
      Sleep(10);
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
