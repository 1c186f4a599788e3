#include "casedata/grouper_record.h"

#include <algorithm>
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
