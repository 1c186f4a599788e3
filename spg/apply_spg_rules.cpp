#include "spg/apply_spg_rules.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/grouper_records.h"
#include "common/number_format.h"
#include "spg/rule_sets.h"
#include "spg/stay_lengths.h"
#include "spg/trace_labels.h"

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

// The blank-free bytes of `piece` of the record. A "|" in it would end a
// field of the result line early and shift every field after it: such a
// record is damaged and refused. The bytes are kept in `buffer`, which has
// room for the piece's width.
std::string_view ResultField(grouper_records::TResultRecord record, grouper_records::TPiece piece,
                             char* buffer) {
  const std::string_view kept(buffer, ResultPiece(record, piece.Position, piece.Width, buffer));
  if (kept.find('|') != std::string_view::npos) {
    throw TKormilError("the grouper result record holds \"|\" in positions " +
                       FormatInteger(piece.Position) + " to " + FormatInteger(piece.End()));
  }
  return kept;
}

}  // namespace

void ApplySpgRules(TSpgContext& ctx) {
  TCaseRecord& c = ctx.Case;
  ComputeStayLengths(c);
  c.FshFlag = "0";
  c.SeverityLevel = "1";
  c.SpgTrace.Clear();

  using namespace grouper_records;
  char drgBuffer[kDrg.Width], severityBuffer[kSeverities.Width], flagBuffer[kProcedureFlags.Width];
  const std::string_view drg = ResultField(ctx.Record, kDrg, drgBuffer);
  c.GrouperDrg = std::string_view(drg).substr(std::min(drg.find_first_not_of('0'), drg.size()));

  SetCurrentDrg(ctx, c.GrouperDrg, kGrouperStepLabel);
  ctx.GrouperKind = c.GroupKind;
  ctx.GrouperMdc = c.Mdc;

  c.DiagnosisSeverities = ResultField(ctx.Record, kSeverities, severityBuffer);
  const TSummary severities = Summarize(c.DiagnosisSeverities);
  c.MaxDiagnosisSeverity = std::string_view(&severities.Max, 1);

  c.ProcedureFlags = ResultField(ctx.Record, kProcedureFlags, flagBuffer);
  const TSummary flags = Summarize(c.ProcedureFlags);
  c.MaxProcedureFlag = std::string_view(&flags.Max, 1);
  c.ProcedureFlagCount = FormatInteger(flags.Above0);

  c.FinalGroup = c.GrouperDrg;

  const TVersionProfile& profile = FindVersionProfile(ctx.CwVersion);
  const TRuleSetChoice choice = ChooseRuleSet(ctx.CwVersion, ctx.GrouperVersion);
  if (choice == TRuleSetChoice::None) return;
  LoadSlots(ctx);
  switch (choice) {
    case TRuleSetChoice::FixedA:
    case TRuleSetChoice::FixedA17:
    case TRuleSetChoice::FixedB:
    case TRuleSetChoice::FixedC:
      ApplyFixedListRules(ctx, choice);
      break;
    case TRuleSetChoice::ListDriven:
      ApplyListDrivenRules(ctx, *profile.ListVariant);
      break;
    case TRuleSetChoice::None:
      break;
  }
}
