/*
 * Checks grouped cases for missing, invalid or contradictory data and turns the findings into
 * counts, CSV lines and a short notice. CheckCaseQuality passes each finding to a TFindings
 * object, which takes its severity and wording from kKinds by the number of the kind. Results
 * gather in a TQualityPart that the caller keeps from case to case; its CaseFlagged remembers
 * whether the current case has been counted, so the call with firstOfCase set must come first for
 * each case. Merge adds up the counts of several parts, and FindingsNotice words a total.
 */
#include "results/case_quality.h"

#include <charconv>

#include "common/csv_line.h"
#include "common/number_format.h"
#include "common/text_helpers.h"
#include "spg/drg_attributes.h"

namespace {

// Values for the severity flag of a row, which Add reads as Error to choose the counter and the
// word in the line.
constexpr bool kError = true;
constexpr bool kWarning = false;

// clang-format off
constexpr TFindingKind kKinds[] = {
  {TFinding::GroupNotInCatalogue, "GROUP_NOT_IN_CATALOGUE", kError, "final group",
   "the catalogue holds no row for this group under the run's cost-weight version: the case has no cost weight",
   "Gruppe nicht im Katalog", "Groupe absent du catalogue"},
  {TFinding::GroupWithoutStayLimits, "GROUP_WITHOUT_STAY_LIMITS", kError, "final group",
   "the group's row has no stay limits: no outlier class was set and the effective cost weight is empty",
   "Gruppe ohne Grenzverweildauern", "Groupe sans bornes de s\xE9jour"},
  {TFinding::WeightFormulaFailed, "WEIGHT_FORMULA_FAILED", kWarning, "effective cost weight",
   "the cost-weight formula failed (a division by zero or an overflow): the effective cost weight is the catalogue weight, not adjusted for the stay",
   "Kostengewichtsformel fehlgeschlagen", "Formule du co\xFBt relatif en \xE9" "chec"},
  {TFinding::AdmissionDateInvalid, "ADMISSION_DATE_INVALID", kError, "admission date",
   "not a valid date (YYYYMMDD): the stay could not be computed and is 0 days and 0 hours",
   "Eintrittsdatum ung\xFCltig", "Date d'entr\xE9" "e invalide"},
  {TFinding::DischargeDateInvalid, "DISCHARGE_DATE_INVALID", kError, "discharge date",
   "not a valid date (YYYYMMDD): the stay could not be computed and is 0 days and 0 hours",
   "Austrittsdatum ung\xFCltig", "Date de sortie invalide"},
  {TFinding::AdmissionTimeInvalid, "ADMISSION_TIME_INVALID", kWarning, "admission time",
   "not a valid time (hhmm after the date): the stay in hours is 0, or counted in whole hours when only the minutes are wrong",
   "Eintrittszeit ung\xFCltig", "Heure d'entr\xE9" "e invalide"},
  {TFinding::DischargeTimeInvalid, "DISCHARGE_TIME_INVALID", kWarning, "discharge time",
   "not a valid time (hhmm after the date): the stay in hours is 0, or counted in whole hours when only the minutes are wrong",
   "Austrittszeit ung\xFCltig", "Heure de sortie invalide"},
  {TFinding::DischargeBeforeAdmission, "DISCHARGE_BEFORE_ADMISSION", kError, "discharge date",
   "the discharge lies before the admission: the stay is negative and was left empty",
   "Austritt vor Eintritt", "Sortie avant l'entr\xE9" "e"},
  {TFinding::LeaveLongerThanStay, "LEAVE_LONGER_THAN_STAY", kWarning, "leave hours",
   "the leave is longer than the stay: the stay after leave is negative and was left empty",
   "Urlaub l\xE4nger als Aufenthalt", "Cong\xE9 plus long que le s\xE9jour"},
  {TFinding::AgeMissing, "AGE_MISSING", kWarning, "birth date",
   "neither an age nor a valid birth date (YYYYMMDD): the case was grouped without an age",
   "Alter fehlt", "\xC2ge manquant"},
  {TFinding::AgeOutOfRange, "AGE_OUT_OF_RANGE", kWarning, "age",
   "the age lies outside 0 to 124 years",
   "Alter ausserhalb 0 bis 124", "\xC2ge hors de 0 \xE0 124"},
  {TFinding::SexNotCoded, "SEX_NOT_CODED", kWarning, "sex",
   "not one of the codes 1 (male), 2 (female) or 9 (unknown)",
   "Geschlecht nicht codiert", "Sexe non cod\xE9"},
  {TFinding::PrincipalDiagnosisMissing, "PRINCIPAL_DIAGNOSIS_MISSING", kError,
   "principal diagnosis",
   "no principal diagnosis: the case could not be grouped by its diagnoses",
   "Hauptdiagnose fehlt", "Diagnostic principal manquant"},
  {TFinding::GrouperDrgInvalid, "GROUPER_DRG_INVALID", kError, "grouper DRG",
   "the grouper gave no DRG or one that is not digits",
   "Grouper-DRG ung\xFCltig", "DRG du grouper invalide"},
  {TFinding::GrouperDrgNotInCatalogue, "GROUPER_DRG_NOT_IN_CATALOGUE", kWarning, "grouper DRG",
   "the catalogue holds no row for the grouper's DRG under the run's cost-weight version",
   "Grouper-DRG nicht im Katalog", "DRG du grouper absent du catalogue"},
  {TFinding::CostWeightZero, "COST_WEIGHT_ZERO", kError, "cost weight",
   "the catalogue weighs the group with zero (an error group of the grouper, a case carried over from the previous year): the case adds nothing to the case mix",
   "Kostengewicht null", "Co\xFBt relatif nul"},
};
// clang-format on
// Row k holds kind k: a row out of its place would give its code, severity
// and message to the findings of another kind. On failure the compiler shows
// the first row out of place.
constexpr std::size_t FirstRowOutOfPlace() {
  for (std::size_t k = 0; k < std::size(kKinds); ++k)
    if (kKinds[k].Kind != static_cast<TFinding>(k)) return k;
  // With every row in place the result is the row count, so the assertion below also fails when a
  // kind at the end has no row.
  return std::size(kKinds);
}
static_assert(FirstRowOutOfPlace() == kFindingKinds,
              "row k of kKinds holds kind k, one row a kind");

// Empty text counts as blank too, because the search then finds nothing.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A cost weight written as zero ("0", "0.000").
bool ZeroWeight(std::string_view text) {
  // Only zeros and points may occur, and at least one zero: "0.000" passes, "0.010" fails on its
  // 1, and a lone "." fails the last test. Empty text is a missing weight, not a zero one.
  return !text.empty() && text.find_first_not_of("0.") == std::string_view::npos &&
         text.find('0') != std::string_view::npos;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A time after the date (hh, or hhmm) that is given but cannot be read.
bool TimeInvalid(std::string_view dateTime) {
  // The date takes 8 characters, the hour ends at 10 and the minutes follow. A bare date such as
  // "20240131" therefore has no time to complain about, and minutes are looked at only when
  // something follows the hour.
  return (dateTime.size() > 8 && HourOf(dateTime) == -1) ||
         (dateTime.size() > 10 && MinuteOf(dateTime) == -1);
}

// Adds the findings of one case to a part.
class TFindings {
 public:
  TFindings(const TCaseRecord& c, std::int64_t record, TQualityPart& part)
      : Case(c), Record(record), Part(part) {}

  // Counts the finding in every case, but writes a line only when the part keeps lines, so the
  // totals do not depend on whether a quality file is wanted.
  void Add(TFinding kind, std::string_view value) {
    // The kind serves directly as the row number, which the static_assert on kKinds makes valid.
    const std::size_t at = static_cast<std::size_t>(kind);
    const TFindingKind& k = kKinds[at];
    ++Part.Counts.PerKind[at];
    ++(k.Error ? Part.Counts.Errors : Part.Counts.Warnings);
    ++Found;
    if (!Part.KeepLines) return;
    // Holds the record number until the line is appended; the first field is a view into it.
    char number[24];
    AppendCsvLine(Part.Lines,
                  {FormatIntegerTo(number, Record), CsvInput(Case.CaseId.View()),
                   k.Error ? "error" : "warning", k.Code, k.Field, CsvInput(value), k.Message});
  }
  int Count() const { return Found; }

 private:
  // The decimal text of `value` in `buffer`.
  static std::string_view FormatIntegerTo(char (&buffer)[24], std::int64_t value) {
    // A 64-bit integer needs at most 20 characters with its sign, so the conversion cannot run out
    // of room and its error code can be ignored.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  }

  const TCaseRecord& Case;
  std::int64_t Record;
  TQualityPart& Part;
  int Found = 0;
};

// The case's own fields: dates and times, stay and leave, age, sex and
// principal diagnosis.
void CheckCaseFields(const TCaseRecord& c, TFindings& f) {
  const std::string_view in = c.AdmissionDateTime, out = c.DischargeDateTime;
  const std::int32_t inDay = DateToDayNumber(in), outDay = DateToDayNumber(out);
  if (inDay == -1) f.Add(TFinding::AdmissionDateInvalid, in);
  if (outDay == -1) f.Add(TFinding::DischargeDateInvalid, out);
  // A time is judged only when its date is valid, so a broken date gives one finding instead of
  // two.
  if (inDay != -1 && TimeInvalid(in)) f.Add(TFinding::AdmissionTimeInvalid, in);
  if (outDay != -1 && TimeInvalid(out)) f.Add(TFinding::DischargeTimeInvalid, out);
  if (inDay != -1 && outDay != -1) {
    // The stay as ComputeStayLengths counts it: days, and hours when both
    // hours are there.
    const std::int64_t days = std::int64_t{outDay} - inDay + 1;
    // Both hours must be known for the hour figure to mean anything: a missing one is -1 and would
    // distort it, which is why each use below asks `withHours` first.
    const std::int32_t inHour = HourOf(in), outHour = HourOf(out);
    const bool withHours = inHour != -1 && outHour != -1;
    // The admission day counts as day 1, hence days - 1. In at 14h and out at 10h the next day
    // gives 2 days and 24 + 10 - 14 = 20 hours. In at 15h and out at 9h on the same day gives 1
    // day but -6 hours, which only the hour test catches.
    const std::int64_t hours = (days - 1) * 24 + outHour - inHour;
    if (days < 1 || (withHours && hours < 0)) {
      f.Add(TFinding::DischargeBeforeAdmission, out);
    } else if (const auto leave = ParseInteger(c.LeaveHours); leave && *leave > 0) {
      // Leave is in hours and only its whole days are taken off the days. Without hours, a stay of
      // 2 days with 60 hours of leave passes (2 - 2 = 0), while 72 hours are flagged (2 - 3 = -1).
      if (days - *leave / 24 < 0 || (withHours && hours - *leave < 0))
        f.Add(TFinding::LeaveLongerThanStay, c.LeaveHours);
    }
  }
  // A readable age settles the matter and the birth date is not looked at. The birth date counts
  // only when the age is empty or no integer.
  if (const auto age = ParseInteger(c.AgeYears)) {
    if (*age < 0 || *age > 124) f.Add(TFinding::AgeOutOfRange, c.AgeYears);
  } else if (DateToDayNumber(c.BirthDate) == -1) {
    f.Add(TFinding::AgeMissing, c.BirthDate);
  }
  const std::string_view sex = c.Sex;
  if (sex != "1" && sex != "2" && sex != "9") f.Add(TFinding::SexNotCoded, sex);
  // Entry 1 holds the principal diagnosis.
  if (Blank(c.Diagnosis[1])) f.Add(TFinding::PrincipalDiagnosisMissing, c.Diagnosis[1]);
}

}  // namespace

std::span<const TFindingKind, kFindingKinds> FindingKinds() { return kKinds; }

// Plain sums, so parts can be merged in any order. A case must lie wholly within one part, or
// CasesWithFindings would count it twice.
void TQualityCounts::Merge(const TQualityCounts& other) {
  Cases += other.Cases;
  CasesWithFindings += other.CasesWithFindings;
  Errors += other.Errors;
  Warnings += other.Warnings;
  for (std::size_t k = 0; k < kFindingKinds; ++k) PerKind[k] += other.PerKind[k];
}

std::string_view QualityFileHeader() {
  // The seven names stand in the order in which TFindings::Add writes its fields.
  return "record;case id;severity;code;field;value;message\r\n";
}

// Expects `c` after grouping and `w` from that same grouping, since it reads the final group, its
// stay limits and the weights. Calls with another scope than Case skip the case's own fields and
// the grouper's DRG.
void CheckCaseQuality(const TCaseRecord& c, const TWeighing& w, const TGroupingRun& run,
                      TCheckScope scope, std::int64_t record, bool firstOfCase,
                      TQualityPart& part) {
  TFindings f(c, record, part);
  if (firstOfCase && scope == TCheckScope::Case) CheckCaseFields(c, f);
  if (scope == TCheckScope::Case) {
    const std::string_view drg = c.GrouperDrg;
    // A DRG that is not all digits is not looked up. One equal to the final group is not looked up
    // either, because a missing row is then reported for the final group below.
    if (!AllDigits(drg))
      f.Add(TFinding::GrouperDrgInvalid, drg);
    else if (drg != c.FinalGroup.View() &&
             !HasGroupRow(run.Indexes.Drg, run.Versions.CwVersion, drg))
      f.Add(TFinding::GrouperDrgNotInCatalogue, drg);
  }
  // Without a row the stay limits have no source, so a missing row is reported alone and not also
  // as missing limits.
  if (!w.GroupRowFound)
    f.Add(TFinding::GroupNotInCatalogue, c.FinalGroup);
  else if (c.LowTrimDays.empty())
    f.Add(TFinding::GroupWithoutStayLimits, c.FinalGroup);
  if (w.FormulaFailed) f.Add(TFinding::WeightFormulaFailed, c.EffectiveCostWeight);
  // A group weighed with zero: the final group's, or the grouper's DRG when
  // the rules replaced an error group.
  if (w.GroupRowFound && ZeroWeight(c.CostWeight))
    f.Add(TFinding::CostWeightZero, c.FinalGroup);
  else if (scope == TCheckScope::Case && c.GrouperDrg.View() != c.FinalGroup.View() &&
           ZeroWeight(GroupRowWeight(run.Indexes.Drg, run.Versions.CwVersion, c.GrouperDrg)))
    f.Add(TFinding::CostWeightZero, c.GrouperDrg);

  // The flag left by the previous case is cleared before the test below, which sets it again for
  // this one.
  if (firstOfCase) {
    ++part.Counts.Cases;
    part.CaseFlagged = false;
  }
  // However many findings a case has, and over however many calls, it adds one to
  // CasesWithFindings. Errors and Warnings count each finding.
  if (f.Count() > 0 && !part.CaseFlagged) {
    part.CaseFlagged = true;
    ++part.Counts.CasesWithFindings;
  }
}

std::string FindingsNotice(const TQualityCounts& counts, std::string_view qualityFile) {
  if (counts.Findings() == 0) return {};
  // With 3 flagged cases of 120, 1 error and 4 warnings this reads "3 of 120 cases have findings
  // (1 error, 4 warnings); ", and the return adds where to look.
  std::string text =
      FormatInteger(counts.CasesWithFindings) + " of " + FormatInteger(counts.Cases) +
      (counts.Cases == 1 ? " case has" : " cases have") + " findings (" +
      FormatInteger(counts.Errors) + (counts.Errors == 1 ? " error, " : " errors, ") +
      FormatInteger(counts.Warnings) + (counts.Warnings == 1 ? " warning); " : " warnings); ");
  // Without a quality file the findings were only counted, so the notice names the option that
  // writes them.
  if (qualityFile.empty()) return text + "write them with -quality=FILE";
  return text + "see " + std::string(qualityFile);
}
