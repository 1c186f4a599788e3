// The table behind common/interrupts.h: the files an interrupt removes, the
// child it ends and the program's name for the message. Registration
// (interrupts.cpp) fills it; each platform's handler (interrupts_posix.cpp,
// interrupts_windows.cpp) reads it. For those files only.
//
// Thread safety: a slot's fields are written before it is marked used and
// read only while it is, so a handler never sees half a name.
#ifndef KORMILAN_COMMON_INTERRUPT_TABLE_H
#define KORMILAN_COMMON_INTERRUPT_TABLE_H

#include <atomic>
#include <cstddef>
#include <string_view>

#include "common/raw_file.h"

namespace kormil::interrupts {

inline constexpr int kSlots = 32;
inline constexpr std::size_t kNameBytes = 4096;

struct TSlot {
  std::atomic<bool> Used{false};
  char Name[kNameBytes];
  // A lock file shared with other runs: removed only when TakeAlone(Lock)
  // succeeds. nullptr: a file of this run's own, removed as it is.
  bool (*TakeAlone)(TRawFile) = nullptr;
  TRawFile Lock = kNoFile;
};
extern TSlot Slots[kSlots];
extern std::atomic<long> Child;      // the process id to end; 0: none
extern std::atomic<void*> ChildJob;  // Windows: the job it runs in; nullptr: none
extern char Prefix[64];              // "kormil: "

// Sets Prefix to `program` + ": " (cut to fit).
void SetPrefix(std::string_view program);

}  // namespace kormil::interrupts

#endif
