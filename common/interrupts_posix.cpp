#include "common/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kSlots = 32;
constexpr std::size_t kNameBytes = 4096;

// A slot's name is written before it is marked used and read only while it
// is, so the handler never sees half a name.
struct TSlot {
  std::atomic<bool> Used{false};
  char Name[kNameBytes];
};
TSlot Slots[kSlots];
std::atomic<long> Child{0};
char Prefix[64] = "";

void WriteAll(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

extern "C" void OnInterrupt(int signal) {
  if (const long pid = Child.load(); pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
  for (TSlot& slot : Slots)
    if (slot.Used.load()) ::unlink(slot.Name);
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
  const std::size_t n = program.size() < sizeof Prefix - 3 ? program.size() : sizeof Prefix - 3;
  std::memcpy(Prefix, program.data(), n);
  std::memcpy(Prefix + n, ": ", 3);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigfillset(&action.sa_mask);  // no second signal inside the handler
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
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
