#include "spg/group_rows.h"

#include <cstring>
#include <vector>

#include "lookup/index_reader.h"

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
    if (Slots.empty()) Slots.resize(kSlots);
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint32_t>(handle);
    for (const char ch : key) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    TSlot& slot = Slots[(h ^ (h >> 29)) & (kSlots - 1)];
    if (slot.Handle != handle || slot.KeyLength != key.size() ||
        std::memcmp(slot.Key, key.data(), key.size()) != 0) {
      slot.Handle = handle;
      slot.KeyLength = static_cast<std::uint8_t>(key.size());
      std::memcpy(slot.Key, key.data(), key.size());
      Read(handle, key, slot.Columns);
    }
    return slot.Columns;
  }

 private:
  static constexpr std::size_t kSlots = 4096, kMaxKey = 40;
  struct TSlot {
    std::int32_t Handle = 0;  // 0: empty (no open index has handle 0)
    std::uint8_t KeyLength = 0;
    char Key[kMaxKey];
    TGroupRow Columns;
  };
  static void Read(std::int32_t handle, std::string_view key, TGroupRow& row) {
    for (int column = 1; column <= kGroupRowColumns; ++column)
      row[column] = ReadIndexColumn(handle, key, column, 'D');
  }
  std::vector<TSlot> Slots;
  TGroupRow Spare;
};

TGroupRowMemo& Memo() {
  static TGroupRowMemo memo;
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
