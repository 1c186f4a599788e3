#include "spg/index_memo.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lookup/index_reader.h"
#include "lookup/key_bytes.h"
#include "spg/spg_context.h"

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

// One memory of each kind per thread: the result run groups cases on
// several threads. They are held through plain pointers, not as
// thread_local objects: the MinGW runtime may free a thread's thread_local
// storage before it runs the destructors of the objects in it, which then
// free memory a second time. ReleaseIndexMemos frees them.
thread_local TGroupRowMemo* GroupRowMemoOfThread = nullptr;

TGroupRowMemo& GroupRowMemo() {
  if (!GroupRowMemoOfThread) GroupRowMemoOfThread = new TGroupRowMemo;
  return *GroupRowMemoOfThread;
}

// Column `column` of the domain index row "cw" + cwVersion + "_" + name +
// "_" + value, read from the index.
std::string_view ReadDomColumn(std::int32_t handle, std::string_view cwVersion,
                               std::string_view name, std::string_view value, int column) {
  TTextBuilder key;
  key.Add("cw").Add(cwVersion).Add("_").Add(name).Add("_").Add(value);
  return ReadIndexColumn(handle, key.View(), column, 'D');
}

// A text of up to 16 bytes as two words which, with its length, tell it
// apart from every other such text: the first and last 8 (or 4) bytes,
// overlapping for the shorter ones, or the first, middle and last byte.
struct TShortText {
  std::uint64_t A = 0, B = 0;
};

// In line: a call would hand the two words back through memory, and the
// wide load of them that follows stalls.
[[gnu::always_inline]] inline TShortText ShortText(std::string_view t) {
  using kormil::lookup::Load32;
  using kormil::lookup::Load64;
  const char* p = t.data();
  const std::size_t n = t.size();
  if (n >= 8) return {Load64(p), Load64(p + n - 8)};
  if (n >= 4) return {Load32(p), Load32(p + n - 4)};
  if (n == 0) return {};
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return {u[0] | (std::uint64_t{u[n / 2]} << 8) | (std::uint64_t{u[n - 1]} << 16), 0};
}

// The answers of the domain index read so far, by list or table name,
// value and column, for one index and cost-weight version at a time (a
// question about another starts the memory afresh): the rules ask the same
// list and table rows again and again (the same DRG in several rules, the
// common procedures in every case). A fixed table of slots chosen by a
// hash of the question; a new question takes the place of the one in its
// slot. Handles are never given out twice and an open index never changes,
// so an answer kept is the answer the index gives; the views point into
// the open index as the index's own do.
class TDomMemo {
 public:
  std::string_view Column(std::int32_t handle, std::string_view cwVersion, std::string_view name,
                          std::string_view value, int column) {
    if (name.size() > kMaxText || value.size() > kMaxText || column < 0 || column > 255)
      return ReadDomColumn(handle, cwVersion, name, value, column);
    if (Slots.empty() || handle != ScopeHandle || cwVersion.size() != ScopeCwVersion.size() ||
        !kormil::lookup::SameBytes(cwVersion.data(), ScopeCwVersion.data(), cwVersion.size())) {
      Slots.assign(kSlots, TSlot{});
      ScopeHandle = handle;
      ScopeCwVersion.assign(cwVersion);
    }
    const TShortText n = ShortText(name), v = ShortText(value);
    const std::uint32_t shape = static_cast<std::uint32_t>(name.size()) |
                                static_cast<std::uint32_t>(value.size()) << 8 |
                                static_cast<std::uint32_t>(column) << 16 | 1u << 24;
    const std::uint64_t h = n.A * 0x9E3779B97F4A7C15ull ^ n.B * 0xC2B2AE3D27D4EB4Full ^
                            v.A * 0x165667B19E3779F9ull ^ v.B * 0xFF51AFD7ED558CCDull ^
                            shape * 0xC4CEB9FE1A85EC53ull;
    // Two slots a bucket, the one used last in front: two questions whose
    // hash meets do not keep pushing each other out.
    TSlot* bucket = &Slots[(((h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)) & ~1ull];
    const auto holds = [&](const TSlot& s) {
      return s.Shape == shape && s.NameA == n.A && s.NameB == n.B && s.ValueA == v.A &&
             s.ValueB == v.B;
    };
    if (!holds(bucket[0])) {
      if (holds(bucket[1])) {
        std::swap(bucket[0], bucket[1]);
      } else {
        const std::string_view answer = ReadDomColumn(handle, cwVersion, name, value, column);
        if (answer.size() > UINT32_MAX) return answer;
        bucket[1] = bucket[0];
        bucket[0] = TSlot{
            n.A, n.B, v.A, v.B, answer.data(), static_cast<std::uint32_t>(answer.size()), shape};
      }
    }
    const TSlot& slot = bucket[0];
    return std::string_view(slot.Answer, slot.AnswerLength);
  }

 private:
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits, kMaxText = 16;
  // One cache line a slot.
  struct alignas(64) TSlot {
    std::uint64_t NameA = 0, NameB = 0, ValueA = 0, ValueB = 0;
    const char* Answer = nullptr;
    std::uint32_t AnswerLength = 0;
    // Name length, value length << 8, column << 16, 1 << 24; 0: empty.
    std::uint32_t Shape = 0;
  };
  static_assert(sizeof(TSlot) == 64);
  std::vector<TSlot> Slots;
  std::int32_t ScopeHandle = 0;
  std::string ScopeCwVersion;
};

thread_local TDomMemo* DomMemoOfThread = nullptr;

TDomMemo& DomMemo() {
  if (!DomMemoOfThread) DomMemoOfThread = new TDomMemo;
  return *DomMemoOfThread;
}

}  // namespace

void ReleaseIndexMemos() {
  delete GroupRowMemoOfThread;
  GroupRowMemoOfThread = nullptr;
  delete DomMemoOfThread;
  DomMemoOfThread = nullptr;
}

const TGroupRow& GroupRow(std::int32_t handle, std::string_view key) {
  return GroupRowMemo().Row(handle, key);
}

std::string_view GroupRowColumn(std::int32_t handle, std::string_view key, int column) {
  if (column < 1) return {};
  if (column > kGroupRowColumns) return ReadIndexColumn(handle, key, column, 'D');
  return GroupRow(handle, key)[column];
}

std::string_view DomainColumn(std::int32_t handle, std::string_view cwVersion,
                              std::string_view name, std::string_view value, int column) {
  return DomMemo().Column(handle, cwVersion, name, value, column);
}
