// Terms that several rule sets are written in: texts by position, the
// current DRG, the short stay and the age step.
#ifndef KORMILAN_SPG_RULE_TERMS_H
#define KORMILAN_SPG_RULE_TERMS_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/number_format.h"
#include "spg/spg_context.h"

// Characters from .. from + count - 1 (1-based) of `text`; shorter, or empty,
// when the text ends before.
inline std::string_view Chars(std::string_view text, std::size_t from, std::size_t count) {
  return from - 1 < text.size() ? text.substr(from - 1, count) : std::string_view();
}

// The first character of `text` is one of `set`; false for an empty text.
inline bool FirstCharIn(std::string_view text, std::string_view set) {
  return !text.empty() && set.find(text.front()) != std::string_view::npos;
}

// The current DRG is `code`, or one of `codes`.
inline bool DrgIs(const TSpgContext& ctx, std::string_view code) { return ctx.CurrentDrg == code; }
inline bool DrgIsOneOf(const TSpgContext& ctx, std::initializer_list<std::string_view> codes) {
  for (const std::string_view code : codes)
    if (ctx.CurrentDrg == code) return true;
  return false;
}

// Less than 24 hours and at most 2 days before leave is subtracted.
inline bool ShortGrossStay(const TCaseRecord& c) {
  return c.GrossLosHoursValue < 24 && c.GrossLosDaysValue <= 2;
}

// Characters 1 to 4 of the principal diagnosis of the case line are "Z458"
// or "T851".
inline bool PrincipalStartsZ458OrT851(const TCaseRecord& c) {
  const std::string_view head = Chars(c.Diagnosis[1], 1, 4);
  return head == "Z458" || head == "T851";
}

// The age step: fills an empty AgeYears with the admission year minus the
// birth year. False, leaving AgeYears as it was, when a year does not
// convert; true otherwise.
inline bool FillMissingAge(TCaseRecord& c) {
  if (!c.AgeYears.empty()) return true;
  const auto admitted = ParseInteger(Chars(c.AdmissionDateTime, 1, 4));
  const auto born = ParseInteger(Chars(c.BirthDate, 1, 4));
  if (!admitted || !born) return false;
  c.AgeYears = FormatInteger(std::int64_t{*admitted} - *born);
  return true;
}

// The age rule of DRG 243 (fixed sets and list-driven sequence alike):
// first the age step (FillMissingAge); then true when `drg` is "243" and the
// age is above 75. Any text that does not convert makes the rule not apply
// and leaves AgeYears as it was.
inline bool Drg243AboveAge75(TCaseRecord& c, std::string_view drg) {
  if (!FillMissingAge(c)) return false;
  if (drg != "243") return false;
  const auto age = ParseInteger(c.AgeYears);
  return age && *age > 75;
}

#endif
