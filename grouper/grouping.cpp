/*
 * Groups one fixed-width input record into one result record, using the tables of one version
 * code. GroupRecord writes the severities and flags slot by slot, then settles the DRG: a case
 * that fails a check gets the DRG set aside for that fault, and any other goes to ChooseDrg. There
 * the diagnosis gives a first DRG, a matching procedure may replace it, and the highest severity
 * may then move it on through a split. The tables are only read and nothing is kept between calls.
 */
#include "grouper/grouping.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using namespace grouper_records;
constexpr int kDiagnosisSlots = kDiagnoses.Count;
constexpr int kProcedureSlots = kProcedures.Count;
constexpr int kDiagnosisPos = kDiagnoses.First.Position;
constexpr int kDiagnosisWidth = kDiagnoses.First.Width;
constexpr int kProcedurePos = kProcedures.First.Position;
constexpr int kProcedureWidth = kProcedures.First.Width;

// The bytes of a slot above code 32, in order; at most 8 fit any slot.
struct TSlotCode {
  char Bytes[8];
  int Length = 0;
  std::string_view View() const { return {Bytes, static_cast<std::size_t>(Length)}; }
};

// Positions count from 1, hence the "- 1". Blanks are dropped wherever they stand, so "42 8 " is
// read as "428", in line with dictionary codes, which hold no blanks.
TSlotCode ReadSlot(const char* record, int pos, int width) {
  TSlotCode code;
  for (const char* p = record + pos - 1; p < record + pos - 1 + width; ++p) {
    if (static_cast<unsigned char>(*p) > 32) code.Bytes[code.Length++] = *p;
  }
  return code;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A DD/MM/YYYY date at `pos` as YYYYMMDD, or -1 when it is not a valid date.
int ReadDate(const char* record, int pos) {
  const char* d = record + pos - 1;
  for (int i = 0; i < 10; ++i) {
    if (i == 2 || i == 5 ? d[i] != '/' : !IsDigit(d[i])) return -1;
  }
  auto num = [&](int from, int n) {
    int v = 0;
    for (int i = from; i < from + n; ++i) v = v * 10 + (d[i] - '0');
    return v;
  };
  const int day = num(0, 2), month = num(3, 2), year = num(6, 4);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year == 0 || month < 1 || month > 12 || day < 1) return -1;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
  // Year first makes plain integer comparison follow the calendar. "29/02/2000" gives 20000229,
  // while "29/02/1900" has already failed, 1900 not being a leap year.
  return year * 10000 + month * 100 + day;
}

bool IsBlank(const char* record, int pos, int width) {
  return std::all_of(record + pos - 1, record + pos - 1 + width, [](char c) { return c == ' '; });
}

bool DatesValid(const char* record) {
  const int admission = ReadDate(record, kAdmissionDate.Position);
  const int discharge = ReadDate(record, kDischargeDate.Position);
  if (admission < 0 || discharge < 0 || discharge < admission) return false;
  // The age counts only when the birth date is all spaces; a birth date that is present but
  // invalid fails the case even if an age is given.
  if (IsBlank(record, kBirthDate.Position, kBirthDate.Width)) {
    const TSlotCode age = ReadSlot(record, kAge.Position, kAge.Width);
    return age.Length > 0 && std::all_of(age.Bytes, age.Bytes + age.Length, IsDigit);
  }
  const int birth = ReadDate(record, kBirthDate.Position);
  return birth >= 0 && birth <= admission;
}

// The DRG of a case with a valid principal diagnosis row.
int ChooseDrg(const TGrouperTables& t, const TDiagnosisRow& dx, const char* record,
              char maxSeverity) {
  int drg = dx.Drg;
  const TProcedureRow* best = nullptr;
  for (int k = 0; k < kProcedureSlots; ++k) {
    const TSlotCode code = ReadSlot(record, kProcedurePos + kProcedureWidth * k, kProcedureWidth);
    if (code.Length == 0) continue;
    const auto it = t.Procedures.find(CodeKey(code.View()));
    if (it == t.Procedures.end()) continue;
    for (const TProcedureRow& row : it->second) {
      if (row.Mdc != dx.Mdc && row.Mdc != "*") continue;
      // Equal precedence is settled by the lower DRG, so the outcome does not depend on the order
      // of the slots or rows: with DRGs 105 and 104 both at precedence 10, 104 wins.
      if (!best || row.Precedence < best->Precedence ||
          (row.Precedence == best->Precedence && row.Drg < best->Drg)) {
        best = &row;
      }
    }
  }
  if (best) drg = best->Drg;
  const auto split = t.Splits.find(drg);
  if (split != t.Splits.end()) {
    int target = drg;
    // With splits at '2' to 128 and at '4' to 129, a highest severity of '3' gives 128. Only the
    // splits of the DRG found above are used; those of the target are not followed.
    for (const TSplitRow& row : split->second) {
      if (static_cast<unsigned char>(row.Level) <= static_cast<unsigned char>(maxSeverity)) {
        target = row.Drg;
      }
    }
    drg = target;
  }
  return drg;
}

}  // namespace

void GroupRecord(const TGrouperTables& t, const char* input, char* result) {
  // Slots without a code keep these blanks, which sets them apart from codes missing from the
  // tables, which get '0'.
  std::memset(result, ' ', kResultRecordSize);
  std::memcpy(result + kEchoedSlots.Offset(), input + kEchoedSlots.Offset(), kEchoedSlots.Width);

  // Severities of the secondary diagnoses; '0' is the floor of the maximum.
  char maxSeverity = '0';
  // Slot 0 is the principal diagnosis and has no severity, so slot k is written at index k - 1.
  for (int k = 1; k < kDiagnosisSlots; ++k) {
    const TSlotCode code = ReadSlot(input, kDiagnosisPos + kDiagnosisWidth * k, kDiagnosisWidth);
    if (code.Length == 0) continue;
    const auto it = t.Severities.find(CodeKey(code.View()));
    const char level = it == t.Severities.end() ? '0' : it->second;
    result[kSeverities.Offset() + (k - 1)] = level;
    if (static_cast<unsigned char>(level) > static_cast<unsigned char>(maxSeverity)) {
      maxSeverity = level;
    }
  }
  for (int k = 0; k < kProcedureSlots; ++k) {
    const TSlotCode code = ReadSlot(input, kProcedurePos + kProcedureWidth * k, kProcedureWidth);
    if (code.Length == 0) continue;
    const auto it = t.ProcedureFlags.find(CodeKey(code.View()));
    result[kProcedureFlags.Offset() + k] = it == t.ProcedureFlags.end() ? '0' : it->second;
  }

  int drg;
  const TSlotCode pdx = ReadSlot(input, kDiagnosisPos, kDiagnosisWidth);
  const auto dx = pdx.Length == 0 ? t.Diagnoses.end() : t.Diagnoses.find(CodeKey(pdx.View()));
  const char sex = input[kSex.Offset()];
  // The order decides which fault is shown: a case with both a bad sex and bad dates gets the DRG
  // for the sex. Severities and flags are already written and stay in the result either way.
  if (dx == t.Diagnoses.end()) {
    drg = t.InvalidDiagnosisDrg;
  } else if (t.Sexes.find(sex) == std::string::npos || (dx->second.Sex && dx->second.Sex != sex)) {
    drg = t.InvalidSexDrg;
  } else if (!DatesValid(input)) {
    drg = t.InvalidDateDrg;
  } else {
    drg = ChooseDrg(t, dx->second, input, maxSeverity);
  }
  char* d = result + kDrg.Offset();
  // Always three digits with leading zeros, so DRG 7 becomes "007"; the dictionary's limit of
  // three digits makes every DRG fit.
  d[0] = static_cast<char>('0' + drg / 100 % 10);
  d[1] = static_cast<char>('0' + drg / 10 % 10);
  d[2] = static_cast<char>('0' + drg % 10);
}
