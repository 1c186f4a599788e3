#include "spg/apply_spg_rules.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/number_format.h"
#include "spg/rule_sets.h"
#include "spg/stay_lengths.h"

TRuleSetChoice ChooseRuleSet(std::string_view cwVersion, std::string_view grouperVersion) {
  if (cwVersion < "5.1")
    return grouperVersion < "1.7" ? TRuleSetChoice::FixedA : TRuleSetChoice::FixedA17;
  if (cwVersion == "5.1") {
    if (grouperVersion == "1.8") return TRuleSetChoice::List51;
    if (grouperVersion == "1.7") return TRuleSetChoice::FixedB;
    return TRuleSetChoice::FixedC;
  }
  if (cwVersion == "6.0") return TRuleSetChoice::List60;
  return TRuleSetChoice::None;
}

namespace {

// The highest byte of `text` (unsigned), starting from "0", as a
// one-character text; and how many bytes lie above "0".
struct TSummary {
  char Max = '0';
  int Above0 = 0;
};

TSummary Summarize(std::string_view text) {
  TSummary s;
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (u > static_cast<unsigned char>(s.Max)) s.Max = ch;
    if (u > static_cast<unsigned char>('0')) ++s.Above0;
  }
  return s;
}

// The blank-free piece of the record at `position`, `length` bytes. A "|"
// in it would end a field of the result line early and shift every field
// after it: such a record is damaged and refused. The piece is kept in
// `buffer`, which has room for `length` bytes.
std::string_view ResultField(const char* record, int position, int length, char* buffer) {
  const std::string_view piece(buffer, ResultPiece(record, position, length, buffer));
  if (piece.find('|') != std::string_view::npos) {
    throw TKormilError("the grouper result record holds \"|\" in positions " +
                       FormatInteger(position) + " to " + FormatInteger(position + length - 1));
  }
  return piece;
}

}  // namespace

void ApplySpgRules(TSpgContext& ctx) {
  TCaseRecord& c = ctx.Case;
  ComputeStayLengths(c);
  c.FshFlag = "0";
  c.SeverityLevel = "1";
  c.SpgTrace.Clear();

  char drgBuffer[3], severityBuffer[29], flagBuffer[30];
  const std::string_view drg = ResultField(ctx.Record, 394, 3, drgBuffer);
  c.GrouperDrg = std::string_view(drg).substr(std::min(drg.find_first_not_of('0'), drg.size()));

  SetCurrentDrg(ctx, c.GrouperDrg, "3M");
  ctx.GrouperKind = c.GroupKind;
  ctx.GrouperMdc = c.Mdc;

  c.DiagnosisSeverities = ResultField(ctx.Record, 419, 29, severityBuffer);
  const TSummary severities = Summarize(c.DiagnosisSeverities);
  c.MaxDiagnosisSeverity = std::string_view(&severities.Max, 1);

  c.ProcedureFlags = ResultField(ctx.Record, 448, 30, flagBuffer);
  const TSummary flags = Summarize(c.ProcedureFlags);
  c.MaxProcedureFlag = std::string_view(&flags.Max, 1);
  c.ProcedureFlagCount = FormatInteger(flags.Above0);

  c.FinalGroup = c.GrouperDrg;

  const TRuleSetChoice choice = ChooseRuleSet(ctx.CwVersion, ctx.GrouperVersion);
  if (choice == TRuleSetChoice::None) return;
  LoadSlots(ctx);
  switch (choice) {
    case TRuleSetChoice::FixedA:
      ApplyFixedListRules(ctx, TFixedRuleSet::A);
      break;
    case TRuleSetChoice::FixedA17:
      ApplyFixedListRules(ctx, TFixedRuleSet::A17);
      break;
    case TRuleSetChoice::FixedB:
      ApplyFixedListRules(ctx, TFixedRuleSet::B);
      break;
    case TRuleSetChoice::FixedC:
      ApplyFixedListRules(ctx, TFixedRuleSet::C);
      break;
    case TRuleSetChoice::List51:
      ApplyListDrivenRules(ctx, false);
      break;
    case TRuleSetChoice::List60:
      ApplyListDrivenRules(ctx, true);
      break;
    case TRuleSetChoice::None:
      break;
  }
}
