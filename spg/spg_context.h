// What the SPG rules work on, and the queries and recording steps they share.
#ifndef KORMILAN_SPG_SPG_CONTEXT_H
#define KORMILAN_SPG_SPG_CONTEXT_H

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/grouper_records.h"
#include "spg/spg_recorder.h"
#include "spg/text_builder.h"

// The parts of a run that one call of the SPG rules reads and writes.
struct TSpgContext {
  TCaseRecord& Case;
  // The grouper result record; Record[0] is position 1.
  grouper_records::TResultRecord Record;
  std::int32_t DrgIndex;
  std::int32_t DomIndex;
  std::string_view CwVersion;
  std::string_view GrouperVersion;

  // Working values of one call.
  TCountedText<10> CurrentDrg;
  TCountedText<3> GrouperMdc;
  TCountedText<1> GrouperKind;
  // The blank-free diagnosis and procedure slots of the record, read once
  // by LoadSlots; slot k is at [k - 1]. Slots from DiagnosisSlotsUsed and
  // ProcedureSlotsUsed on are empty.
  TCountedText<5> DiagnosisSlot[kDiagnosisCount];
  TCountedText<4> ProcedureSlot[kProcedureCount];
  int DiagnosisSlotsUsed = 0;
  int ProcedureSlotsUsed = 0;

  // The slots up to the last one that is not empty.
  std::span<const TCountedText<5>> Diagnoses() const {
    return {DiagnosisSlot, static_cast<std::size_t>(DiagnosisSlotsUsed)};
  }
  std::span<const TCountedText<4>> Procedures() const {
    return {ProcedureSlot, static_cast<std::size_t>(ProcedureSlotsUsed)};
  }

  // Hears the rules' facts, tests and steps (spg/spg_recorder.h); null in a
  // batch run.
  TSpgRecorder* Recorder = nullptr;
};

// Tells the recorder, if any, of `fact`.
inline void TellFact(const TSpgContext& ctx, const TSpgFact& fact) {
  if (ctx.Recorder) ctx.Recorder->FactLookedUp(fact);
}
// Tells the recorder, if any, that rule `number` was tested; returns `fired`,
// so a rule reads: if (Tested(ctx, 5, condition)) action.
inline bool Tested(const TSpgContext& ctx, int number, bool fired) {
  if (ctx.Recorder) ctx.Recorder->RuleTested(number, fired);
  return fired;
}
// Tells the recorder, if any, of a step written into the trace.
inline void TellStep(const TSpgContext& ctx, TSpgStepKind kind, std::string_view label,
                     std::string_view code) {
  if (ctx.Recorder) ctx.Recorder->StepWritten(kind, label, code);
}

// Copies the bytes at 1-based positions position .. position + length - 1
// of `record` to `out` (room for `length` bytes), leaving out every byte
// whose code is 32 or less; returns how many it copied.
// REQUIRES: 1 <= position and position + length - 1 <= kResultSize.
std::size_t ResultPiece(grouper_records::TResultRecord record, int position, int length, char* out);

// Fills the diagnosis and procedure slots of `ctx` from its record.
void LoadSlots(TSpgContext& ctx);

// Column `column` (spg/group_row.h) of the group row GroupRowKey(CwVersion, drg), language "D".
std::string_view DrgColumn(const TSpgContext& ctx, std::string_view drg, int column);
// The cost weight (group_row::kCostWeight) of the group row of `drg` in the catalogue
// whose weights the run's list variant compares (its
// CandidateWeightVersion, "5.1" for "6.0"; the run's own version when it
// names none): a candidate's weight in the weight searches.
std::string_view DrgWeightText(const TSpgContext& ctx, std::string_view drg);
// Column `column` of the domain index row
// "cw" + CwVersion + "_" + name + "_" + value, language "D".
std::string_view DomColumn(const TSpgContext& ctx, std::string_view name, std::string_view value,
                           int column);

// ---- queries (read only) ----
// Some procedure slot equals `code` exactly.
bool HasProcedure(const TSpgContext& ctx, std::string_view code);
// Some diagnosis slot (principal included) equals `code` exactly.
bool HasDiagnosis(const TSpgContext& ctx, std::string_view code);
// Column 1 of the list row of `value` is "KEY".
bool IsInList(const TSpgContext& ctx, std::string_view list, std::string_view value);
// Some non-empty procedure slot is in `list` (slots tried from 1 upward).
bool AnyProcedureInList(const TSpgContext& ctx, std::string_view list);
// Some non-empty diagnosis slot is in `list`.
bool AnyDiagnosisInList(const TSpgContext& ctx, std::string_view list);
// For some pair of non-empty procedure slots i < j, column 1 of the row
// p(i) "-" p(j), or failing that p(j) "-" p(i), is "KEY2".
bool AnyProcedurePairInTable(const TSpgContext& ctx, std::string_view table);
// The first non-empty column `column` of the rows drg "-" p over the
// non-empty procedure slots p; empty when none.
std::string_view DrgProcedureTableValue(const TSpgContext& ctx, std::string_view table,
                                        std::string_view drg, int column);
// Column `column` of the row of `value` in `table` (may be empty).
std::string_view TableValue(const TSpgContext& ctx, std::string_view table, std::string_view value,
                            int column);

// ---- recording ----
// Appends `text` to SpgTrace; the trace keeps its first 128 characters.
void AppendTrace(TCaseRecord& c, std::string_view text);
// CurrentDrg := code; GroupKind and Mdc from columns 1 and 3 of its group
// row; appends label ":" code "^" to the trace.
void SetCurrentDrg(TSpgContext& ctx, std::string_view code, std::string_view label);
// Appends label ":" code "^Exit" to the trace.
void AppendExit(TSpgContext& ctx, std::string_view code, std::string_view label);
// A final rule: FinalGroup := code, then AppendExit.
void FinishWith(TSpgContext& ctx, std::string_view code, std::string_view label);
// Copies GrossLosDays into LosDays and GrossLosHours into LosHours, as the
// rules that assign a short-stay group do first.
void UseGrossStayTexts(TCaseRecord& c);

#endif
