// The result line of an "MS" or "DRG" run: the 105 fields of the case line
// (ForEachCaseLineField, casedata/case_line.h), then result fields 106 to
// 126, each followed by "|". ForEachResultLineField below is the one place
// that fixes the order of the result fields: the writer
// (AppendResultFields, results/output_records.h) walks it, the field count
// is worked out from the two walks when compiling, and the numbers of the
// fields that readers pick out are checked against them there. Every
// reader of such a line takes the numbers from here.
//
// Result files are kept, and compared and explained by later versions than
// the one that wrote them: a field keeps its number for good, and a new
// field goes after the last one. So a reader takes the fields it knows from
// a line that holds more (and warns that it read only those), and refuses a
// line that holds fewer than kResultFieldCount.
#ifndef KORMILAN_RESULTS_RESULT_LINE_FIELDS_H
#define KORMILAN_RESULTS_RESULT_LINE_FIELDS_H

#include "casedata/case_line.h"
#include "casedata/case_record.h"

// Calls `f` with the texts of each result field of `c`, from field 106 to
// the last: f(text) for a field of one text, f(text, text, ...) for a field
// of several members (written separated by "^"), f() for a field left
// empty; each text is a TCountedText<N> of `c`. Fields 122 and 123 hold
// their members only with the group texts (`groupTexts`: -language=D or F).
// The calls inline, so walking a case costs no more than naming its fields;
// it is constexpr, so that the numbers below can be checked against it.
// A new field is a call at the end, a row of docs/result-files.md and a
// column of docs/load-result.sql (tests/docs holds both to the count).
template <typename F>
constexpr void ForEachResultLineField(const TCaseRecord& c, bool groupTexts, F&& f) {
  f(c.ProgramName);
  f(c.ProgramVersion);
  f(c.GrouperDrg);
  f(c.GrouperVersionTag);
  f(c.Mdc);
  f(c.FshFlag);
  f(c.CwVersionTag);
  f(c.FinalGroup);
  f(c.CostWeight);
  f(c.CwVersionTag2);
  f(c.EffectiveCostWeight);
  f(c.OutlierClass);
  f(c.LosDays);
  f(c.LosHours);
  f(c.RecordVersion);
  f(c.GroupMarker);
  if (groupTexts) {
    // 122: the final group and its catalogue row; 123: the related groups.
    f(c.GroupKind, c.Mdc, c.MdcText, c.FinalGroup, c.GroupText, c.CostWeight, c.MeanLos,
      c.LowTrimDays, c.HighTrimDays, c.SecondHighTrimDays, c.HighOutlierFactor,
      c.SecondHighOutlierFactor);
    f(c.RelatedCode[1], c.RelatedText[1], c.RelatedCode[2], c.RelatedText[2], c.RelatedCode[3],
      c.RelatedText[3], c.RelatedCode[4], c.RelatedText[4]);
  } else {
    f();
    f();
  }
  f(c.LosDays2);
  // 125: severities and procedure flags.
  f(c.DiagnosisSeverities, c.MaxDiagnosisSeverity, c.ProcedureFlags, c.MaxProcedureFlag,
    c.ProcedureFlagCount);
  f(c.SpgTrace);
}

namespace result_line_internal {

// Where the result line first writes a field of the case record: the number
// of its field (from 1; 0 when the line does not hold it) and its place
// among the members of that field (from 0).
struct TPlace {
  int Number = 0;
  int Member = 0;
};

// Calls f(number, texts...) for each field of the result line of a blank
// case record with the group texts, from field 1.
template <typename F>
constexpr void ForEachNumberedField(const TCaseRecord& c, F&& f) {
  int number = 0;
  ForEachCaseLineField(c, [&](const auto& text) { f(++number, text); });
  ForEachResultLineField(c, true, [&](const auto&... texts) { f(++number, texts...); });
}

consteval int FieldCount() {
  const TCaseRecord c{};
  int count = 0;
  ForEachNumberedField(c, [&count](int number, const auto&...) { count = number; });
  int withoutGroupTexts = kCaseLineFieldCount;
  ForEachResultLineField(c, false, [&](const auto&...) { ++withoutGroupTexts; });
  return count == withoutGroupTexts ? count : -1;
}

template <typename M>
consteval TPlace PlaceOf(M TCaseRecord::*member) {
  const TCaseRecord c{};
  const void* const wanted = &(c.*member);
  TPlace place;
  ForEachNumberedField(c, [&](int number, const auto&... texts) {
    const void* const at[] = {static_cast<const void*>(&texts)..., nullptr};  // f() has none
    for (int k = 0; k < static_cast<int>(sizeof...(texts)); ++k)
      if (at[k] == wanted && place.Number == 0) place = {number, k};
  });
  return place;
}

}  // namespace result_line_internal

// The number of fields of a result line of this version, case line
// included (the same with and without the group texts).
inline constexpr int kResultFieldCount = result_line_internal::FieldCount();

// The numbers (from 1) of the fields that readers pick out. A stored result
// file holds them there, so they never change; each is checked below
// against where the walks write its field.
inline constexpr int kCaseIdField = 2;
inline constexpr int kCodingVariantField = 3;
inline constexpr int kGrouperDrgField = 108;
inline constexpr int kGrouperVersionField = 109;
inline constexpr int kMdcField = 110;
inline constexpr int kCwVersionField = 112;
inline constexpr int kFinalGroupField = 113;
inline constexpr int kEffectiveCostWeightField = 116;
inline constexpr int kOutlierClassField = 117;
// With group texts (-language): GroupKind ^ MDC ^ MDC text ^ final group ^
// group text ^ cost weight ^ ...; empty without.
inline constexpr int kGroupDescriptionField = 122;
inline constexpr int kGroupTextPiece = 4;  // from 0, of the members of field 122
// A group: DiagnosisSeverities ^ MaxDiagnosisSeverity ^ ProcedureFlags ^
// MaxProcedureFlag ^ ProcedureFlagCount.
inline constexpr int kSeveritiesAndFlagsField = 125;
inline constexpr int kSpgTraceField = 126;

// The walks against the numbers above, and the numbers against each other.
namespace result_line_internal {
template <typename M>
consteval int FieldOf(M TCaseRecord::*member) {
  return PlaceOf(member).Number;
}
static_assert(kResultFieldCount > 0,
              "ForEachResultLineField writes as many fields with the group texts as without");
static_assert(FieldOf(&TCaseRecord::CaseId) == kCaseIdField);
static_assert(FieldOf(&TCaseRecord::CodingVariant) == kCodingVariantField);
static_assert(FieldOf(&TCaseRecord::GrouperDrg) == kGrouperDrgField);
static_assert(FieldOf(&TCaseRecord::GrouperVersionTag) == kGrouperVersionField);
static_assert(FieldOf(&TCaseRecord::Mdc) == kMdcField);
static_assert(FieldOf(&TCaseRecord::CwVersionTag) == kCwVersionField);
static_assert(FieldOf(&TCaseRecord::FinalGroup) == kFinalGroupField);
static_assert(FieldOf(&TCaseRecord::EffectiveCostWeight) == kEffectiveCostWeightField);
static_assert(FieldOf(&TCaseRecord::OutlierClass) == kOutlierClassField);
static_assert(FieldOf(&TCaseRecord::GroupKind) == kGroupDescriptionField);
static_assert(PlaceOf(&TCaseRecord::GroupKind).Member == 0);
static_assert(FieldOf(&TCaseRecord::GroupText) == kGroupDescriptionField);
static_assert(PlaceOf(&TCaseRecord::GroupText).Member == kGroupTextPiece);
static_assert(FieldOf(&TCaseRecord::DiagnosisSeverities) == kSeveritiesAndFlagsField);
static_assert(PlaceOf(&TCaseRecord::DiagnosisSeverities).Member == 0);
static_assert(FieldOf(&TCaseRecord::SpgTrace) == kSpgTraceField);
}  // namespace result_line_internal

#endif
