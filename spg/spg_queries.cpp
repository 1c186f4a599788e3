#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/byte_scan.h"
#include "common/grouper_records.h"
#include "spg/group_row.h"
#include "spg/index_memo.h"
#include "spg/spg_context.h"
#include "spg/version_profiles.h"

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

std::size_t ResultPiece(grouper_records::TResultRecord record, int position, int length,
                        char* out) {
  const char* from = record.data() + position - 1;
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

}  // namespace

void LoadSlots(TSpgContext& ctx) {
  using namespace grouper_records;
  constexpr int kDiagnosisWidth = kDiagnoses.First.Width, kProcedureWidth = kProcedures.First.Width;
  static_assert(kDiagnoses.Count == kDiagnosisCount && kProcedures.Count == kProcedureCount);
  static_assert(std::remove_cvref_t<decltype(ctx.DiagnosisSlot[0])>::MaxLength == kDiagnosisWidth &&
                std::remove_cvref_t<decltype(ctx.ProcedureSlot[0])>::MaxLength == kProcedureWidth);
  // A read of 8 bytes from any slot stays inside the record.
  static_assert(kProcedures.End() + 8 <= kResultSize);
  const char* const diagnoses = ctx.Record.data() + kDiagnoses.Offset(1);
  const char* const procedures = ctx.Record.data() + kProcedures.Offset(1);
  const int diagnosesUsed = SlotsUsed(diagnoses, kDiagnosisCount, kDiagnosisWidth);
  const int proceduresUsed = SlotsUsed(procedures, kProcedureCount, kProcedureWidth);
  ctx.DiagnosisSlotsUsed = diagnosesUsed;
  ctx.ProcedureSlotsUsed = proceduresUsed;
  for (int k = 0; k < diagnosesUsed; ++k)
    LoadPiece(ctx.DiagnosisSlot[k], diagnoses + kDiagnosisWidth * k);
  for (int k = diagnosesUsed; k < kDiagnosisCount; ++k) ctx.DiagnosisSlot[k].Clear();
  for (int k = 0; k < proceduresUsed; ++k)
    LoadPiece(ctx.ProcedureSlot[k], procedures + kProcedureWidth * k);
  for (int k = proceduresUsed; k < kProcedureCount; ++k) ctx.ProcedureSlot[k].Clear();
}

std::string_view DrgColumn(const TSpgContext& ctx, std::string_view drg, int column) {
  return GroupRowColumn(ctx.DrgIndex, GroupRowKey(ctx.CwVersion, drg).View(), column);
}

std::string_view DrgWeightText(const TSpgContext& ctx, std::string_view drg) {
  const TListVariant* variant = FindVersionProfile(ctx.CwVersion).ListVariant;
  const std::string_view version = variant && !variant->CandidateWeightVersion.empty()
                                       ? variant->CandidateWeightVersion
                                       : ctx.CwVersion;
  return GroupRowColumn(ctx.DrgIndex, GroupRowKey(version, drg).View(), group_row::kCostWeight);
}

std::string_view DomColumn(const TSpgContext& ctx, std::string_view name, std::string_view value,
                           int column) {
  return DomainColumn(ctx.DomIndex, ctx.CwVersion, name, value, column);
}

namespace {

// Some slot of `slots` equals `code`.
template <class Slots>
bool HoldsCode(const Slots& slots, std::string_view code) {
  for (const auto& slot : slots)
    if (slot == code) return true;
  return false;
}

bool ListHolds(const TSpgContext& ctx, std::string_view list, std::string_view value) {
  return DomColumn(ctx, list, value, 1) == "KEY";
}

// The first non-empty slot of `slots` in `list`; empty when none.
template <class Slots>
std::string_view FirstInList(const TSpgContext& ctx, const Slots& slots, std::string_view list) {
  for (const auto& slot : slots)
    if (!slot.empty() && ListHolds(ctx, list, slot)) return slot;
  return {};
}

}  // namespace

bool HasProcedure(const TSpgContext& ctx, std::string_view code) {
  const bool found = HoldsCode(ctx.Procedures(), code);
  TellFact(ctx, {TSpgFactKind::Procedure, code, {}, {}, 0, found});
  return found;
}

bool HasDiagnosis(const TSpgContext& ctx, std::string_view code) {
  const bool found = HoldsCode(ctx.Diagnoses(), code);
  TellFact(ctx, {TSpgFactKind::Diagnosis, code, {}, {}, 0, found});
  return found;
}

bool IsInList(const TSpgContext& ctx, std::string_view list, std::string_view value) {
  const bool found = ListHolds(ctx, list, value);
  TellFact(ctx, {TSpgFactKind::ValueInList, list, value, {}, 1, found});
  return found;
}

bool AnyProcedureInList(const TSpgContext& ctx, std::string_view list) {
  const std::string_view hit = FirstInList(ctx, ctx.Procedures(), list);
  TellFact(ctx, {TSpgFactKind::ProcedureInList, list, hit, {}, 1, !hit.empty()});
  return !hit.empty();
}

bool AnyDiagnosisInList(const TSpgContext& ctx, std::string_view list) {
  const std::string_view hit = FirstInList(ctx, ctx.Diagnoses(), list);
  TellFact(ctx, {TSpgFactKind::DiagnosisInList, list, hit, {}, 1, !hit.empty()});
  return !hit.empty();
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
      if (DomColumn(ctx, table, ab.View(), 1) == "KEY2") {
        TellFact(ctx, {TSpgFactKind::ProcedurePair, table, ab.View(), {}, 1, true});
        return true;
      }
      ba.Add(b).Add("-").Add(a);
      if (DomColumn(ctx, table, ba.View(), 1) == "KEY2") {
        TellFact(ctx, {TSpgFactKind::ProcedurePair, table, ba.View(), {}, 1, true});
        return true;
      }
    }
  }
  TellFact(ctx, {TSpgFactKind::ProcedurePair, table, {}, {}, 1, false});
  return false;
}

std::string_view DrgProcedureTableValue(const TSpgContext& ctx, std::string_view table,
                                        std::string_view drg, int column) {
  for (const auto& p : ctx.Procedures()) {
    if (p.empty()) continue;
    TTextBuilder value;
    value.Add(drg).Add("-").Add(p);
    const std::string_view v = DomColumn(ctx, table, value.View(), column);
    if (!v.empty()) {
      TellFact(ctx, {TSpgFactKind::TableValue, table, value.View(), v, column, true});
      return v;
    }
  }
  TellFact(ctx, {TSpgFactKind::TableValue, table, drg, {}, column, false});
  return {};
}

std::string_view TableValue(const TSpgContext& ctx, std::string_view table, std::string_view value,
                            int column) {
  const std::string_view v = DomColumn(ctx, table, value, column);
  TellFact(ctx, {TSpgFactKind::TableValue, table, value, v, column, !v.empty()});
  return v;
}

void AppendTrace(TCaseRecord& c, std::string_view text) { c.SpgTrace.Append(text); }

void SetCurrentDrg(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.CurrentDrg = code;
  ctx.Case.GroupKind = DrgColumn(ctx, ctx.CurrentDrg, group_row::kKind);
  ctx.Case.Mdc = DrgColumn(ctx, ctx.CurrentDrg, group_row::kMdc);
  // The step "label:code^", cut where the trace is full.
  for (const std::string_view piece : {label, std::string_view(":"), code, std::string_view("^")})
    ctx.Case.SpgTrace.Append(piece);
  TellStep(ctx, TSpgStepKind::SetDrg, label, ctx.CurrentDrg);
}

void AppendExit(TSpgContext& ctx, std::string_view code, std::string_view label) {
  for (const std::string_view piece :
       {label, std::string_view(":"), code, std::string_view("^Exit")})
    ctx.Case.SpgTrace.Append(piece);
  TellStep(ctx, TSpgStepKind::Exit, label, code);
}

void FinishWith(TSpgContext& ctx, std::string_view code, std::string_view label) {
  ctx.Case.FinalGroup = code;
  AppendExit(ctx, code, label);
}

void UseGrossStayTexts(TCaseRecord& c) {
  c.LosDays = c.GrossLosDays;
  c.LosHours = c.GrossLosHours;
}
