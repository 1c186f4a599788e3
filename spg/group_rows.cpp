#include "spg/group_rows.h"

#include <cstring>
#include <vector>

#include "lookup/index_reader.h"
#include "lookup/key_bytes.h"

namespace {

// A fixed table of slots chosen by a hash of handle and key. Handles are
// never given out twice, so a slot of a closed index is never hit again.
class TGroupRowMemo {
 public:
  const TGroupRow& Row(std::int32_t handle, std::string_view key) {
    if (key.size() > kMaxKey) {  // too long to keep: read it every time
      Read(handle, key, Spare);
      return Spare;
    }
    // The same row is often asked for several times in a row (the current
    // DRG's kind and MDC, then its attributes).
    if (Last && Holds(*Last, handle, key)) return Last->Columns;
    if (Slots.empty()) Slots.resize(kSlots);
    const std::uint64_t h =
        kormil::lookup::HashKey(key.data(), key.size()) ^ static_cast<std::uint32_t>(handle);
    // Two slots a bucket: two keys whose hash meets do not keep pushing
    // each other out. A new key goes in front, the one there moves behind.
    TSlot* bucket = &Slots[(h ^ (h >> 32)) & (kSlots - 2)];
    TSlot* slot = bucket;
    if (!Holds(bucket[0], handle, key)) {
      slot = &bucket[1];
      if (!Holds(bucket[1], handle, key)) {
        bucket[1] = bucket[0];
        slot = &bucket[0];
        slot->Handle = handle;
        slot->KeyLength = static_cast<std::uint8_t>(key.size());
        std::memcpy(slot->Key, key.data(), key.size());
        Read(handle, key, slot->Columns);
      }
    }
    Last = slot;
    return slot->Columns;
  }

 private:
  static constexpr std::size_t kSlots = 4096, kMaxKey = 40;
  struct TSlot {
    std::int32_t Handle = 0;  // 0: empty (no open index has handle 0)
    std::uint8_t KeyLength = 0;
    char Key[kMaxKey];
    TGroupRow Columns;
  };
  static bool Holds(const TSlot& slot, std::int32_t handle, std::string_view key) {
    return slot.Handle == handle && slot.KeyLength == key.size() &&
           kormil::lookup::SameBytes(slot.Key, key.data(), key.size());
  }
  static void Read(std::int32_t handle, std::string_view key, TGroupRow& row) {
    for (int column = 1; column <= kGroupRowColumns; ++column)
      row[column] = ReadIndexColumn(handle, key, column, 'D');
  }
  std::vector<TSlot> Slots;
  TSlot* Last = nullptr;
  TGroupRow Spare;
};

// One memory per thread: the result run groups cases on several threads.
TGroupRowMemo& Memo() {
  thread_local TGroupRowMemo memo;
  return memo;
}

}  // namespace

const TGroupRow& GroupRow(std::int32_t handle, std::string_view key) {
  return Memo().Row(handle, key);
}

std::string_view GroupRowColumn(std::int32_t handle, std::string_view key, int column) {
  if (column < 1) return {};
  if (column > kGroupRowColumns) return ReadIndexColumn(handle, key, column, 'D');
  return GroupRow(handle, key)[column];
}
