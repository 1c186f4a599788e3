#include "common/interrupts.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "common/interrupt_table.h"

using namespace kormil::interrupts;

namespace {

void WriteAll(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

extern "C" void OnInterrupt(int signal) {
  // The child and what it started end before the files are removed, so
  // that nothing writes them after this run has ended.
  if (const long pid = Child.load(); pid > 0) EndProcessGroup(pid, nullptr);
  for (TSlot& slot : Slots)
    if (slot.Used.load() && (!slot.TakeAlone || slot.TakeAlone(slot.Lock))) ::unlink(slot.Name);
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
  WriteAll(Prefix, std::strlen(Prefix));
  WriteAll("interrupted by ", 15);
  WriteAll(name, std::strlen(name));
  const char rest[] = "; the files it was writing were removed\n";
  WriteAll(rest, sizeof rest - 1);
  ::_exit(1);
}

}  // namespace

void InstallInterruptHandlers(std::string_view program) {
  SetPrefix(program);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigfillset(&action.sa_mask);  // no second signal inside the handler
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  // A reader that closed its pipe (`kormil ... | head -1`) makes a write
  // fail with EPIPE, reported and cleaned up like any other write error,
  // instead of ending the program by SIGPIPE without a word.
  ::signal(SIGPIPE, SIG_IGN);
}

void EndProcessGroup(long group, int* status) {
  const pid_t leader = static_cast<pid_t>(group);
  ::kill(-leader, SIGTERM);
  int ignored = 0;
  for (int k = 0; k < 10 && ::waitpid(leader, status ? status : &ignored, WNOHANG) == 0; ++k) {
    const timespec tenth{0, 100000000};
    ::nanosleep(&tenth, nullptr);
  }
  ::kill(-leader, SIGKILL);
}
