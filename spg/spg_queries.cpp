#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/byte_scan.h"
#include "lookup/index_reader.h"
#include "lookup/key_bytes.h"
#include "spg/group_rows.h"
#include "spg/spg_context.h"

std::size_t ResultPiece(const char* record, int position, int length, char* out) {
  std::size_t n = 0;
  for (int i = 0; i < length; ++i) {  // without branches: pieces mix blanks and codes
    const char c = record[position - 1 + i];
    out[n] = c;
    n += static_cast<unsigned char>(c) > 32;
  }
  return n;
}

namespace {

// Whether every one of the N bytes at `from` has a code above 32 (`All`)
// or none has (`None`). Reads 8 bytes at `from`.
struct TPieceKind {
  bool None, All;
};

template <std::size_t N>
TPieceKind KindOfPiece(const char* from) {
  static_assert(N <= 8);
  if constexpr (kWordScan) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kFirstN = N == 8 ? ~0ULL : (1ULL << (8 * N)) - 1;
    std::uint64_t w;
    std::memcpy(&w, from, 8);
    // A byte's high bit ends up set when its code is above 32: either it was
    // set, or the low 7 bits plus 0x5F carry into it (no byte overflows).
    const std::uint64_t kept = (((w & kLow7) + 0x5F5F5F5F5F5F5F5FULL) | w) & kHigh & kFirstN;
    return {kept == 0, kept == (kHigh & kFirstN)};
  } else {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < N; ++i) kept += static_cast<unsigned char>(from[i]) > 32;
    return {kept == 0, kept == N};
  }
}

// Stores the bytes above 32 of the N bytes at `from` in `slot`. Reads 8
// bytes at `from`.
template <std::size_t N>
void LoadPiece(TCountedText<N>& slot, const char* from) {
  // Most slots are all blank or a whole code.
  const TPieceKind kind = KindOfPiece<N>(from);
  if (kind.None) {
    slot.Clear();
    return;
  }
  if (kind.All) {
    slot.Set(std::string_view(from, N));
    return;
  }
  char buf[N];
  std::size_t n = 0;
  for (std::size_t i = 0; i < N; ++i) {  // without branches: slots mix blanks and codes
    buf[n] = from[i];
    n += static_cast<unsigned char>(from[i]) > 32;
  }
  slot.Set(std::string_view(buf, n));
}

// The answers of the domain index read so far in this run, by handle,
// column and key: the rules ask the same list and table rows again and
// again (the same DRG in several rules, the common procedures in every
// case). A fixed table of slots chosen by a hash of the key; a new key
// takes the place of the one in its slot. Handles are never given out
// twice and an open index never changes, so an answer kept is the answer
// the index gives; the views point into the open index as the index's own
// do.
class TDomMemo {
 public:
  std::string_view Column(std::int32_t handle, std::string_view key, int column) {
    if (key.size() > kMaxKey || column < 0 || column > 255)
      return ReadIndexColumn(handle, key, column, 'D');
    const std::uint64_t h =
        kormil::lookup::HashKey(key.data(), key.size()) ^
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(handle)) << 8) ^
        static_cast<std::uint32_t>(column);
    if (Slots.empty()) Slots.resize(kSlots);
    TSlot& slot = Slots[(h ^ (h >> 32)) & (kSlots - 1)];
    if (slot.Handle != handle || slot.ColumnNumber != column || slot.KeyLength != key.size() ||
        !kormil::lookup::SameBytes(slot.Key, key.data(), key.size())) {
      const std::string_view v = ReadIndexColumn(handle, key, column, 'D');
      if (v.size() > UINT32_MAX) return v;
      slot.Handle = handle;
      slot.ColumnNumber = static_cast<std::uint8_t>(column);
      slot.KeyLength = static_cast<std::uint8_t>(key.size());
      CopyBytes(slot.Key, key.data(), key.size());
      slot.Value = v.data();
      slot.ValueLength = static_cast<std::uint32_t>(v.size());
    }
    return std::string_view(slot.Value, slot.ValueLength);
  }

 private:
  static constexpr std::size_t kSlots = 4096, kMaxKey = 46;
  // One cache line a slot: a question reads one line of memory, not two.
  struct alignas(64) TSlot {
    const char* Value = nullptr;
    std::uint32_t ValueLength = 0;
    std::int32_t Handle = 0;  // 0: empty (no open index has handle 0)
    std::uint8_t ColumnNumber = 0;
    std::uint8_t KeyLength = 0;
    char Key[kMaxKey];
  };
  static_assert(sizeof(TSlot) == 64);
  std::vector<TSlot> Slots;
};

// One memory per thread: the result run groups cases on several threads.
TDomMemo& DomMemo() {
  thread_local TDomMemo memo;
  return memo;
}

}  // namespace

void LoadSlots(TSpgContext& ctx) {
  // The last slot ends at position 384 of a record of 550 bytes: a read of
  // 8 bytes from any slot stays inside it.
  for (int k = 0; k < kDiagnosisCount; ++k) LoadPiece(ctx.DiagnosisSlot[k], ctx.Record + 118 + 5 * k);
  for (int k = 0; k < kProcedureCount; ++k) LoadPiece(ctx.ProcedureSlot[k], ctx.Record + 268 + 4 * k);
}

void TTextBuilder::AddLong(std::string_view part) {
  if (Long.empty()) Long.assign(Short, Len);
  Long.append(part);
}

std::string_view DrgColumn(const TSpgContext& ctx, std::string_view drg, int column) {
  TTextBuilder key;
  key.Add(ctx.CwVersion).Add("#").Add(drg);
  return GroupRowColumn(ctx.DrgIndex, key.View(), column);
}

std::string_view DrgWeightText(const TSpgContext& ctx, std::string_view drg) {
  TTextBuilder key;
  key.Add("5.1#").Add(drg);
  return GroupRowColumn(ctx.DrgIndex, key.View(), 8);
}

std::string_view DomColumn(const TSpgContext& ctx, std::string_view name, std::string_view value,
                           int column) {
  TTextBuilder key;
  key.Add("cw").Add(ctx.CwVersion).Add("_").Add(name).Add("_").Add(value);
  return DomMemo().Column(ctx.DomIndex, key.View(), column);
}

bool HasProcedure(const TSpgContext& ctx, std::string_view code) {
  for (const auto& p : ctx.ProcedureSlot)
    if (p == code) return true;
  return false;
}

bool HasDiagnosis(const TSpgContext& ctx, std::string_view code) {
  for (const auto& d : ctx.DiagnosisSlot)
    if (d == code) return true;
  return false;
}

bool IsInList(const TSpgContext& ctx, std::string_view list, std::string_view value) {
  return DomColumn(ctx, list, value, 1) == "KEY";
}

bool AnyProcedureInList(const TSpgContext& ctx, std::string_view list) {
  for (const auto& p : ctx.ProcedureSlot)
    if (!p.empty() && IsInList(ctx, list, p)) return true;
  return false;
}

bool AnyDiagnosisInList(const TSpgContext& ctx, std::string_view list) {
  for (const auto& d : ctx.DiagnosisSlot)
    if (!d.empty() && IsInList(ctx, list, d)) return true;
  return false;
}

bool AnyProcedurePairInTable(const TSpgContext& ctx, std::string_view table) {
  for (int i = 0; i < kProcedureCount - 1; ++i) {
    const std::string_view a = ctx.ProcedureSlot[i];
    if (a.empty()) continue;
    for (int j = i + 1; j < kProcedureCount; ++j) {
      const std::string_view b = ctx.ProcedureSlot[j];
      if (b.empty()) continue;
      TTextBuilder ab, ba;
      ab.Add(a).Add("-").Add(b);
      if (DomColumn(ctx, table, ab.View(), 1) == "KEY2") return true;
      ba.Add(b).Add("-").Add(a);
      if (DomColumn(ctx, table, ba.View(), 1) == "KEY2") return true;
    }
  }
  return false;
}

std::string_view DrgProcedureTableValue(const TSpgContext& ctx, std::string_view table,
                                        std::string_view drg, int column) {
  for (const auto& p : ctx.ProcedureSlot) {
    if (p.empty()) continue;
    TTextBuilder value;
    value.Add(drg).Add("-").Add(p);
    const std::string_view v = DomColumn(ctx, table, value.View(), column);
    if (!v.empty()) return v;
  }
  return {};
}

std::string_view TableValue(const TSpgContext& ctx, std::string_view table,
                            std::string_view value, int column) {
  return DomColumn(ctx, table, value, column);
}

void AppendTrace(TCaseRecord& c, std::string_view text) {
  constexpr std::size_t kMax = decltype(c.SpgTrace)::MaxLength;
  const std::size_t old = c.SpgTrace.size();
  if (old >= kMax) return;
  char t[kMax];
  std::memcpy(t, c.SpgTrace.View().data(), old);
  const std::size_t add = std::min(text.size(), kMax - old);
  if (add) std::memcpy(t + old, text.data(), add);
  c.SpgTrace = std::string_view(t, old + add);
}

void SetCurrentDrg(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.CurrentDrg = code;
  ctx.Case.GroupKind = DrgColumn(ctx, ctx.CurrentDrg, 1);
  ctx.Case.Mdc = DrgColumn(ctx, ctx.CurrentDrg, 3);
  TTextBuilder step;
  step.Add(label).Add(":").Add(code).Add("^");
  AppendTrace(ctx.Case, step.View());
}

void AppendExit(TSpgContext& ctx, std::string_view code, std::string_view label) {
  TTextBuilder step;
  step.Add(label).Add(":").Add(code).Add("^Exit");
  AppendTrace(ctx.Case, step.View());
}

void FinishWith(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.Case.FinalGroup = code;
  AppendExit(ctx, code, label);
}

void UseGrossStayTexts(TCaseRecord& c) {
  c.LosDays = c.GrossLosDays;
  c.LosHours = c.GrossLosHours;
}
