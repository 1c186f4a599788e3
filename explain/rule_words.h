// The conditions of the SPG rules in words, German and French, for the
// account of kormil-explain, and which of the case's values each condition
// reads. The rules themselves are in spg/; these words only describe them,
// by the rule numbers the rules report (spg/spg_recorder.h).
#ifndef KORMILAN_EXPLAIN_RULE_WORDS_H
#define KORMILAN_EXPLAIN_RULE_WORDS_H

#include <cstdint>
#include <span>
#include <string_view>

#include "spg/version_profiles.h"

// The case values a condition reads besides its lookups (bits of
// TRuleWords::Values).
enum TValueBit : std::uint32_t {
  kVNetStay = 1u << 0,        // stay after leave, days and hours
  kVGrossStay = 1u << 1,      // stay before leave, days and hours
  kVDischarge1 = 1u << 2,     // DischargeItem1
  kVDischarge2 = 1u << 3,     // DischargeItem2
  kVAdmission1 = 1u << 4,     // AdmissionItem1
  kVAdmissionType = 1u << 5,  // AdmissionType
  kVStayItem1 = 1u << 6,      // StayItem1
  kVAdmissionDay = 1u << 7,   // characters 5-8 of AdmissionDateTime
  kVGrouperMdc = 1u << 8,     // MDC of the grouper's DRG
  kVGrouperKind = 1u << 9,    // kind of the grouper's DRG
  kVPrincipal = 1u << 10,     // the principal diagnosis of the case line
  kVAge = 1u << 11,           // AgeYears (after the age step)
  kVMaxSeverity = 1u << 12,   // MaxDiagnosisSeverity
  kVMaxFlag = 1u << 13,       // MaxProcedureFlag
  kVFlagCount = 1u << 14,     // ProcedureFlagCount
  kVExtraChar1 = 1u << 15,    // ExtraChar[1]
  kVCurrentDrg = 1u << 16,    // the DRG tested (the grouper's in the fixed sets)
  kVSeverityLevel = 1u << 17  // SeverityLevel
};

// One rule: its number as the rule set reports it, the group or step it
// leads to, and its condition in German and French (Windows-1252 bytes).
struct TRuleWords {
  int Number;
  std::string_view Outcome;
  std::string_view German;
  std::string_view French;
  std::uint32_t Values;
};

// The rules of the rule set `choice` in the variant of cost-weight version
// `cwVersion` (the list-driven sequence of "6.0" has rule 7 and the rules 28
// to 45), in the order they are tested. Empty for TRuleSetChoice::None.
std::span<const TRuleWords> RuleWordsOf(TRuleSetChoice choice, std::string_view cwVersion);

#endif
