#include "spg/drg_attributes.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/index_reader.h"
#include "spg/spg_context.h"

namespace {

// Columns 1 to 26 of one group row as the index holds them ([0] unused).
// The index is never changed while it is open and its values stay valid
// until it is closed, so a row read once serves every later case with the
// same key.
using TGroupRow = std::array<std::string_view, 27>;

// Group rows read so far, kept in a fixed table of slots chosen by a hash of
// handle and key; a slot holds the last row read for its hash. Handles are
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
    std::int32_t Handle = 0;  // 0: empty (no index has handle 0)
    std::uint8_t KeyLength = 0;
    char Key[kMaxKey];
    TGroupRow Columns;
  };
  static void Read(std::int32_t handle, std::string_view key, TGroupRow& row) {
    for (int column = 1; column < static_cast<int>(row.size()); ++column)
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

void LoadDrgAttributes(TCaseRecord& c, std::int32_t drgIndex, std::string_view cwVersion,
                       char language, bool useFinalGroup) {
  TTextBuilder key;
  key.Add(cwVersion).Add("#").Add(useFinalGroup ? c.FinalGroup.View() : c.GrouperDrg.View());
  const TGroupRow& row = Memo().Row(drgIndex, key.View());
  // German texts lie in column n, the others in n + 1 (as ReadIndexColumn).
  const int shift = language == 'D' || language == 'd' ? 0 : 1;
  const auto col = [&](int column) { return row[column]; };
  const auto text = [&](int column) { return row[column + shift]; };

  c.GroupKind = col(1);
  SetRelatedCode(c, 1, col(2));
  c.Mdc = col(3);
  c.MdcText = text(4);
  c.GroupText = text(6);
  c.CostWeight = col(8);
  c.MeanLos = col(9);
  c.LowTrimDays = col(10);
  c.HighTrimDays = col(11);
  c.SecondHighTrimDays = col(12);
  c.HighOutlierFactor = col(13);
  c.SecondHighOutlierFactor = col(14);
  c.GroupMarker = col(15);
  SetRelatedText(c, 1, text(14));
  SetRelatedCode(c, 2, col(18));
  SetRelatedText(c, 2, text(19));
  SetRelatedCode(c, 3, col(21));
  SetRelatedText(c, 3, text(22));
  SetRelatedCode(c, 4, col(24));
  SetRelatedText(c, 4, text(25));
}
