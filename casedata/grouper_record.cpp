#include "casedata/grouper_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/grouper_records.h"

using namespace grouper_records;

static_assert(kInputSize <= kRecordBufferPositions && kResultSize <= kRecordBufferPositions);
static_assert(kDiagnoses.Count == kDiagnosisCount && kProcedures.Count == kProcedureCount);

namespace {

// Characters `from` (1-based) to from + n - 1 of `s`, as far as it has them.
std::string_view Chars(std::string_view s, std::size_t from, std::size_t n) {
  return from - 1 < s.size() ? s.substr(from - 1, n) : std::string_view();
}

}  // namespace

void PadAdmissionWeight(TCaseRecord& c) {
  const std::string_view w = c.AdmissionWeight;
  if (w.size() >= 4) return;
  char padded[4] = {'0', '0', '0', '0'};
  if (!w.empty()) std::memcpy(padded + (4 - w.size()), w.data(), w.size());
  c.AdmissionWeight = std::string_view(padded, 4);
}

void ClearRecordBuffer(char* buffer) {
  std::memset(buffer, ' ', kRecordBufferPositions);
  buffer[kInputLineEnd.Offset()] = '\r';
  buffer[kInputLineEnd.Offset() + 1] = '\n';
}

void PutField(char* buffer, std::string_view text, int position, int width) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(width));
  char* at = buffer + (position - 1);
  if (n > 0) std::memcpy(at, text.data(), n);
  std::memset(at + n, ' ', static_cast<std::size_t>(width) - n);
}

TCountedText<10> DateToDisplay(std::string_view date) {
  char out[10];
  std::size_t n = 0;
  auto append = [&](std::string_view part) {
    if (part.empty()) return;
    std::memcpy(out + n, part.data(), part.size());
    n += part.size();
  };
  append(Chars(date, 7, 2));
  append("/");
  append(Chars(date, 5, 2));
  append("/");
  append(Chars(date, 1, 4));
  return TCountedText<10>(std::string_view(out, n));
}

void BuildGrouperRecord(TCaseRecord& c, char* buffer) {
  const auto put = [buffer](std::string_view text, TPiece piece) {
    PutField(buffer, text, piece.Position, piece.Width);
  };
  ClearRecordBuffer(buffer);
  for (int k = 1; k <= kDiagnosisCount; ++k)
    PutField(buffer, c.Diagnosis[k], kDiagnoses.Offset(k) + 1, kDiagnoses.First.Width);
  for (int k = 1; k <= kProcedureCount; ++k)
    PutField(buffer, c.Procedure[k], kProcedures.Offset(k) + 1, kProcedures.First.Width);
  put(DateToDisplay(c.DischargeDateTime), kDischargeDate);
  // A birth date with only its year known ("YYYY0000") gives the age instead.
  if (Chars(c.BirthDate, 5, 4) == "0000")
    put(c.AgeYears, kAge);
  else
    put(DateToDisplay(c.BirthDate), kBirthDate);
  put(DateToDisplay(c.AdmissionDateTime), kAdmissionDate);
  put(c.Sex, kSex);
  PadAdmissionWeight(c);
  put(c.AdmissionWeight, kAdmissionWeight);
  put(c.AdmissionType, kAdmissionType);
  put(c.DischargeItem1, kDischargeItem1);
  put(c.DischargeItem2, kDischargeItem2);
  put(c.DischargeItem3, kDischargeItem3);
  put(c.RecordStatus, kRecordStatus);
}

namespace {

// Whether the `Width` bytes at `at` are `code` cut to `Width` and padded
// with blanks.
template <int Width>
bool SlotHolds(const char* at, std::string_view code) {
  char expected[8];
  std::memset(expected, ' ', sizeof expected);
  CopyBytes(expected, code.data(), std::min(code.size(), static_cast<std::size_t>(Width)));
  return std::memcmp(at, expected, Width) == 0;
}

// Whether the `n` bytes at `at` are all blanks; eight at a time.
bool AllBlank(const char* at, std::size_t n) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, at + i, 8);
    if (w != kBlanks) return false;
  }
  for (; i < n; ++i)
    if (at[i] != ' ') return false;
  return true;
}

// The bytes above 32 of `bytes`: a code as the rules read it from a result
// record, whatever blanks, NULs or control bytes a grouper pads it with.
std::string WithoutBlanks(std::string_view bytes) {
  std::string kept;
  for (const char ch : bytes)
    if (static_cast<unsigned char>(ch) > 32) kept += ch;
  return kept;
}

// Whether the `Width` bytes at `at` hold `code` as the rules read both: cut
// to the slot, bytes up to 32 dropped ("P0 70" and "P070" followed by NULs
// are the code "P070"). The exact layout is tried first; it is the rule.
template <int Width>
bool SlotEchoes(const char* at, std::string_view code) {
  if (SlotHolds<Width>(at, code)) return true;
  const std::string_view cut =
      code.substr(0, std::min(code.size(), static_cast<std::size_t>(Width)));
  return WithoutBlanks(std::string_view(at, Width)) == WithoutBlanks(cut);
}

// The number of the last slot of `codes` that holds a code, 0 when none.
template <typename Codes>
int LastUsed(const Codes& codes) {
  int last = 0;
  for (int k = 1; k <= Codes::Count; ++k)
    if (!codes[k].empty()) last = k;
  return last;
}

}  // namespace

TSlotMismatch CompareEchoedSlots(const TCaseRecord& c, grouper_records::TResultRecord result,
                                 int rotations, int k) {
  const char* const bytes = result.data();
  TSlotMismatch m;
  const auto mismatch = [&](const TSlots& slots, bool diagnosis, int slot, std::string_view code) {
    const char* at = bytes + slots.Offset(slot);
    const auto width = static_cast<std::size_t>(slots.First.Width);  // a layout's width, above 0
    m = {true, diagnosis, slot, WithoutBlanks(std::string_view(at, width)),
         std::string(code.substr(0, width))};
    return m;
  };
  // Most slots are empty: the ones after the last code are looked at in one
  // sweep, and one by one only when the sweep finds a byte that is no blank.
  // (An eleventh of the result run's work per case when done slot by slot.)
  const int diagnoses = std::max(LastUsed(c.Diagnosis), rotations);
  const int procedures = LastUsed(c.Procedure);
  const bool diagnosisTailBlank =
      AllBlank(bytes + kDiagnoses.Offset(diagnoses + 1),
               static_cast<std::size_t>((kDiagnosisCount - diagnoses) * kDiagnoses.First.Width));
  const bool procedureTailBlank =
      AllBlank(bytes + kProcedures.Offset(procedures + 1),
               static_cast<std::size_t>((kProcedureCount - procedures) * kProcedures.First.Width));
  const int lastDiagnosis = diagnosisTailBlank ? diagnoses : kDiagnosisCount;
  const int lastProcedure = procedureTailBlank ? procedures : kProcedureCount;
  constexpr int kDiagnosisWidth = kDiagnoses.First.Width, kProcedureWidth = kProcedures.First.Width;
  for (int slot = 1; slot <= lastDiagnosis; ++slot) {
    // Rotation k puts diagnosis (k + i) mod n + 1 into slot i + 1.
    const int from = slot <= rotations ? (k + slot - 1) % rotations + 1 : slot;
    if (!SlotEchoes<kDiagnosisWidth>(bytes + kDiagnoses.Offset(slot), c.Diagnosis[from]))
      return mismatch(kDiagnoses, true, slot, c.Diagnosis[from]);
  }
  for (int slot = 1; slot <= lastProcedure; ++slot)
    if (!SlotEchoes<kProcedureWidth>(bytes + kProcedures.Offset(slot), c.Procedure[slot]))
      return mismatch(kProcedures, false, slot, c.Procedure[slot]);
  return m;
}
