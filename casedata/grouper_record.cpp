#include "casedata/grouper_record.h"

#include <algorithm>
#include <cstring>

#include "batch/kormilator.h"

static_assert(kRecordBufferPositions == kRecordBufferSize);
static_assert(kGrouperInputRecordSize == kGrouperInRecordSize);

namespace {

// Slots of the grouper input record (1-based position, width).
constexpr int kAdmissionDatePos = 62;
constexpr int kDischargeDatePos = 72;
constexpr int kDateWidth = 10;
constexpr int kBirthDatePos = 86;
constexpr int kAgePos = 96;
constexpr int kAgeWidth = 3;
constexpr int kSexPos = 102;
constexpr int kWeightPos = 105;
constexpr int kWeightWidth = 4;
constexpr int kAdmissionTypePos = 109;
constexpr int kDischargeItem1Pos = 110;
constexpr int kDischargeItem2Pos = 111;
constexpr int kDischargeItem3Pos = 112;
constexpr int kRecordStatusPos = 113;
constexpr int kFirstDiagnosisPos = 119;
constexpr int kDiagnosisWidth = 5;
constexpr int kFirstProcedurePos = 269;
constexpr int kProcedureWidth = 4;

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
  buffer[kGrouperInputRecordSize - 2] = '\r';
  buffer[kGrouperInputRecordSize - 1] = '\n';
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
  ClearRecordBuffer(buffer);
  for (int k = 1; k <= kDiagnosisCount; ++k)
    PutField(buffer, c.Diagnosis[k], kFirstDiagnosisPos + kDiagnosisWidth * (k - 1),
             kDiagnosisWidth);
  for (int k = 1; k <= kProcedureCount; ++k)
    PutField(buffer, c.Procedure[k], kFirstProcedurePos + kProcedureWidth * (k - 1),
             kProcedureWidth);
  PutField(buffer, DateToDisplay(c.DischargeDateTime), kDischargeDatePos, kDateWidth);
  // A birth date with only its year known ("YYYY0000") gives the age instead.
  if (Chars(c.BirthDate, 5, 4) == "0000")
    PutField(buffer, c.AgeYears, kAgePos, kAgeWidth);
  else
    PutField(buffer, DateToDisplay(c.BirthDate), kBirthDatePos, kDateWidth);
  PutField(buffer, DateToDisplay(c.AdmissionDateTime), kAdmissionDatePos, kDateWidth);
  PutField(buffer, c.Sex, kSexPos, 1);
  PadAdmissionWeight(c);
  PutField(buffer, c.AdmissionWeight, kWeightPos, kWeightWidth);
  PutField(buffer, c.AdmissionType, kAdmissionTypePos, 1);
  PutField(buffer, c.DischargeItem1, kDischargeItem1Pos, 1);
  PutField(buffer, c.DischargeItem2, kDischargeItem2Pos, 1);
  PutField(buffer, c.DischargeItem3, kDischargeItem3Pos, 1);
  PutField(buffer, c.RecordStatus, kRecordStatusPos, 1);
}

void TKormilator::ClearRecordBuffer() { ::ClearRecordBuffer(RecordBuffer); }

void TKormilator::PutField(std::string_view text, int position, int width) {
  ::PutField(RecordBuffer, text, position, width);
}

void TKormilator::BuildGrouperRecord() { ::BuildGrouperRecord(Case, RecordBuffer); }
