#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_scan.h"
#include "lookup/index_reader.h"
#include "lookup/key_bytes.h"
#include "spg/group_rows.h"
#include "spg/spg_context.h"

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

}  // namespace

std::size_t ResultPiece(const char* record, int position, int length, char* out) {
  const char* from = record + position - 1;
  std::size_t n = 0;
  // Without branches: pieces mix blanks and codes.
  const auto keep = [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      out[n] = from[i];
      n += static_cast<unsigned char>(from[i]) > 32;
    }
  };
  // Eight bytes at a time: severities and flags are mostly all blank or all
  // digits.
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    const TPieceKind kind = KindOfPiece<8>(from + i);
    if (kind.All) {
      std::memcpy(out + n, from + i, 8);
      n += 8;
    } else if (!kind.None) {
      keep(i, i + 8);
    }
  }
  keep(i, length);
  return n;
}

namespace {

// How many of the `count` slots of `width` bytes from `from` there are up to
// the last one that holds a byte above 32; 0 when all are blank.
int SlotsUsed(const char* from, int count, int width) {
  int end = count * width;
  while (end >= 8 && KindOfPiece<8>(from + end - 8).None) end -= 8;
  while (end > 0 && static_cast<unsigned char>(from[end - 1]) <= 32) --end;
  return (end + width - 1) / width;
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
  char buf[8];
  std::size_t n = 0;
  if constexpr (kWordScan) {
    // The kept bytes gathered in a word, without branches (slots mix blanks
    // and codes), and stored at once: a text stored byte by byte and then
    // read in words stalls the read.
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const auto byte = static_cast<unsigned char>(from[i]);
      const std::uint64_t keep = 0 - static_cast<std::uint64_t>(byte > 32);
      packed |= (std::uint64_t{byte} << (8 * n)) & keep;
      n += keep & 1;
    }
    std::memcpy(buf, &packed, 8);
  } else {
    for (std::size_t i = 0; i < N; ++i) {
      buf[n] = from[i];
      n += static_cast<unsigned char>(from[i]) > 32;
    }
  }
  slot.Set(std::string_view(buf, n));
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

// One memory per thread: the result run groups cases on several threads.
TDomMemo& DomMemo() {
  thread_local TDomMemo memo;
  return memo;
}

}  // namespace

void LoadSlots(TSpgContext& ctx) {
  // The last slot ends at offset 388 of a record of 550 bytes: a read of
  // 8 bytes from any slot stays inside it.
  const char* const diagnoses = ctx.Record + 118;
  const char* const procedures = ctx.Record + 268;
  const int diagnosesUsed = SlotsUsed(diagnoses, kDiagnosisCount, 5);
  const int proceduresUsed = SlotsUsed(procedures, kProcedureCount, 4);
  ctx.DiagnosisSlotsUsed = diagnosesUsed;
  ctx.ProcedureSlotsUsed = proceduresUsed;
  for (int k = 0; k < diagnosesUsed; ++k) LoadPiece(ctx.DiagnosisSlot[k], diagnoses + 5 * k);
  for (int k = diagnosesUsed; k < kDiagnosisCount; ++k) ctx.DiagnosisSlot[k].Clear();
  for (int k = 0; k < proceduresUsed; ++k) LoadPiece(ctx.ProcedureSlot[k], procedures + 4 * k);
  for (int k = proceduresUsed; k < kProcedureCount; ++k) ctx.ProcedureSlot[k].Clear();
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
  return DomMemo().Column(ctx.DomIndex, ctx.CwVersion, name, value, column);
}

bool HasProcedure(const TSpgContext& ctx, std::string_view code) {
  for (const auto& p : ctx.Procedures())
    if (p == code) return true;
  return false;
}

bool HasDiagnosis(const TSpgContext& ctx, std::string_view code) {
  for (const auto& d : ctx.Diagnoses())
    if (d == code) return true;
  return false;
}

bool IsInList(const TSpgContext& ctx, std::string_view list, std::string_view value) {
  return DomColumn(ctx, list, value, 1) == "KEY";
}

bool AnyProcedureInList(const TSpgContext& ctx, std::string_view list) {
  for (const auto& p : ctx.Procedures())
    if (!p.empty() && IsInList(ctx, list, p)) return true;
  return false;
}

bool AnyDiagnosisInList(const TSpgContext& ctx, std::string_view list) {
  for (const auto& d : ctx.Diagnoses())
    if (!d.empty() && IsInList(ctx, list, d)) return true;
  return false;
}

bool AnyProcedurePairInTable(const TSpgContext& ctx, std::string_view table) {
  for (int i = 0; i < ctx.ProcedureSlotsUsed - 1; ++i) {
    const std::string_view a = ctx.ProcedureSlot[i];
    if (a.empty()) continue;
    for (int j = i + 1; j < ctx.ProcedureSlotsUsed; ++j) {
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
  for (const auto& p : ctx.Procedures()) {
    if (p.empty()) continue;
    TTextBuilder value;
    value.Add(drg).Add("-").Add(p);
    const std::string_view v = DomColumn(ctx, table, value.View(), column);
    if (!v.empty()) return v;
  }
  return {};
}

std::string_view TableValue(const TSpgContext& ctx, std::string_view table, std::string_view value,
                            int column) {
  return DomColumn(ctx, table, value, column);
}

void AppendTrace(TCaseRecord& c, std::string_view text) { c.SpgTrace.Append(text); }

void SetCurrentDrg(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.CurrentDrg = code;
  ctx.Case.GroupKind = DrgColumn(ctx, ctx.CurrentDrg, 1);
  ctx.Case.Mdc = DrgColumn(ctx, ctx.CurrentDrg, 3);
  // The step "label:code^", cut where the trace is full.
  for (const std::string_view piece : {label, std::string_view(":"), code, std::string_view("^")})
    ctx.Case.SpgTrace.Append(piece);
}

void AppendExit(TSpgContext& ctx, std::string_view code, std::string_view label) {
  for (const std::string_view piece :
       {label, std::string_view(":"), code, std::string_view("^Exit")})
    ctx.Case.SpgTrace.Append(piece);
}

void FinishWith(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.Case.FinalGroup = code;
  AppendExit(ctx, code, label);
}

void UseGrossStayTexts(TCaseRecord& c) {
  c.LosDays = c.GrossLosDays;
  c.LosHours = c.GrossLosHours;
}
