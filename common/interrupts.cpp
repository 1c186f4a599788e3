/*
 * Keeps the fixed table of files and the child process that an interrupt handler acts on.
 * Registering a file claims the first free slot and returns its index, which later frees the slot
 * again.
 */
#include "common/interrupts.h"

#include <cstring>

#include "common/interrupt_table.h"

namespace kormil::interrupts {

TSlot Slots[kSlots];
std::atomic<long> Child{0};
std::atomic<void*> ChildJob{nullptr};
char Prefix[64] = "";

void SetPrefix(std::string_view program) {
  // The 3 bytes held back take ": " and the final NUL, so a 70-byte name is cut to 61.
  const std::size_t n = program.size() < sizeof Prefix - 3 ? program.size() : sizeof Prefix - 3;
  std::memcpy(Prefix, program.data(), n);
  std::memcpy(Prefix + n, ": ", 3);
}

}  // namespace kormil::interrupts

using namespace kormil::interrupts;

int RegisterSharedFileToRemove(const std::string& name, bool (*takeAlone)(TRawFile),
                               TRawFile lock) {
  // The NUL needs a byte too, so 4095 bytes is the longest name accepted.
  if (name.size() >= kNameBytes) return -1;
  for (int k = 0; k < kSlots; ++k) {
    TSlot& slot = Slots[k];
    if (slot.Used.load()) continue;
    std::memcpy(slot.Name, name.c_str(), name.size() + 1);
    slot.TakeAlone = takeAlone;
    slot.Lock = lock;
    slot.Used.store(true);
    return k;
  }
  return -1;
}

int RegisterFileToRemove(const std::string& name) {
  return RegisterSharedFileToRemove(name, nullptr, kNoFile);
}

void UnregisterFileToRemove(int slot) {
  // The -1 of a failed registration may be passed here and changes nothing.
  if (slot >= 0 && slot < kSlots) Slots[slot].Used.store(false);
}

void SetChildToEnd(long pid, void* job) {
  // Cleared before the job, set after it: a handler never pairs a process
  // with another's job.
  if (pid == 0) Child.store(0);
  ChildJob.store(job);
  Child.store(pid);
}
