#include "spg/cw60_rules.h"

#include <algorithm>
#include <initializer_list>

#include "common/number_format.h"
#include "spg/group_row.h"
#include "spg/rule_terms.h"
#include "spg/trace_labels.h"

namespace {

// The age tests of the rules: only a non-empty age is converted, and then
// unguarded.
bool AgeBelow(const TSpgContext& ctx, int years) {
  return !ctx.Case.AgeYears.empty() && ToInteger(ctx.Case.AgeYears) < years;
}
bool AgeAbove(const TSpgContext& ctx, int years) {
  return !ctx.Case.AgeYears.empty() && ToInteger(ctx.Case.AgeYears) > years;
}

// The weight searches read the age for their column without checking it.
bool Adult(const TSpgContext& ctx) { return ToInteger(ctx.Case.AgeYears) >= 18; }

// Keeps `drg` as the best so far when it weighs more than the best.
void Consider(const TSpgContext& ctx, std::string_view drg, TWeightedDrg& best) {
  if (drg.empty()) return;
  const double weight = ToDecimal(DrgWeightText(ctx, drg));
  if (weight > best.Weight) best = {drg, weight};
}

// Tells the recorder, if any, what a weight search over `table` found.
void TellSearch(const TSpgContext& ctx, std::string_view table, const TWeightedDrg& best) {
  if (!ctx.Recorder) return;
  TellFact(ctx, {TSpgFactKind::WeightSearch, table, best.Drg, DrgWeightText(ctx, best.Drg),
                 group_row::kCostWeight, !best.Drg.empty()});
}

// The column a weight search reads in one severity band: for a patient of
// 18 or more, and for a younger one.
struct TBandColumns {
  int Adult, Young;
};

// The column of a weight search for the band of MaxDiagnosisSeverity: below
// "2", below "4", or higher. The age is read only where the band's two
// columns differ.
int SeverityColumn(const TSpgContext& ctx, TBandColumns low, TBandColumns mid, TBandColumns high) {
  const auto& severity = ctx.Case.MaxDiagnosisSeverity;
  const TBandColumns band = severity < "2" ? low : severity < "4" ? mid : high;
  if (band.Adult == band.Young) return band.Adult;
  return Adult(ctx) ? band.Adult : band.Young;
}

bool HasDeliveryDiagnosis(const TSpgContext& ctx) {
  for (std::string_view code :
       {"Z370", "Z371", "Z372", "Z373", "Z374", "Z375", "Z376", "Z377", "Z378"})
    if (HasDiagnosis(ctx, code)) return true;
  return false;
}

// Rule 29: a delivery with a "Tdelic" procedure takes the heaviest "Tdelic"
// DRG; any other case the heavier of the best pair and single procedure DRG
// (the pair on a tie).
void ChooseByProcedureTables(TSpgContext& ctx) {
  if (HasDeliveryDiagnosis(ctx) && AnyProcedureInList(ctx, "Tdelic")) {
    const std::string_view delic = BestDelicDrg(ctx);
    if (!delic.empty()) SetCurrentDrg(ctx, delic, "Tdelic");
    return;
  }
  const TWeightedDrg pair = BestProcedurePairDrg(ctx);
  const TWeightedDrg single = BestSingleProcedureDrg(ctx);
  if (pair.Drg.empty() && single.Drg.empty()) return;
  if (single.Weight > pair.Weight)
    SetCurrentDrg(ctx, single.Drg, "Tsingproc");
  else
    SetCurrentDrg(ctx, pair.Drg, "Tcbproc");
}

// Appends "Severité:" level "^" (the é as the single byte 0xE9).
void AppendSeverity(TSpgContext& ctx, std::string_view level) {
  TTextBuilder step;
  step.Add(kSeverityLabel).Add(":").Add(level).Add("^");
  AppendTrace(ctx.Case, step.View());
  TellStep(ctx, TSpgStepKind::Severity, kSeverityLabel, level);
}

// Rule 38: sets SeverityLevel from the highest diagnosis severity, or ends
// the run with the "Tapccm" group of a DRG with a "Licc" procedure; then
// moves to the "Tapcc" or "Tapcc2" DRG of the level. Returns true when the
// run ended.
bool ApplySeverityStep(TSpgContext& ctx) {
  TCaseRecord& c = ctx.Case;
  const auto& severity = c.MaxDiagnosisSeverity;
  if (IsInList(ctx, "Lnicc", ctx.CurrentDrg) || !AnyProcedureInList(ctx, "Licc")) {
    c.SeverityLevel = severity < "2" ? "1" : severity > "3" && ctx.GrouperMdc != "25" ? "3" : "2";
  } else {
    const std::string_view group = TableValue(ctx, "Tapccm", ctx.CurrentDrg, 2);
    if (!group.empty()) {
      AppendSeverity(ctx, "1");
      FinishWith(ctx, group, "Tapccm");
      return true;
    }
    c.SeverityLevel = severity > "1" ? "3" : "2";
  }
  AppendSeverity(ctx, c.SeverityLevel);
  if (c.SeverityLevel == "2") {
    const std::string_view drg = TableValue(ctx, "Tapcc", ctx.CurrentDrg, 2);
    if (!drg.empty()) SetCurrentDrg(ctx, drg, "Tapcc");
  } else if (c.SeverityLevel == "3") {
    if (const std::string_view drg = TableValue(ctx, "Tapcc", ctx.CurrentDrg, 3); !drg.empty())
      SetCurrentDrg(ctx, drg, "Tapcc");
    else if (const std::string_view drg2 = TableValue(ctx, "Tapcc2", ctx.CurrentDrg, 2);
             !drg2.empty())
      SetCurrentDrg(ctx, drg2, "Tapcc2");
  }
  return false;
}

}  // namespace

std::string_view BestDelicDrg(const TSpgContext& ctx) {
  const int column = SeverityColumn(ctx, {2, 2}, {3, 3}, {4, 4});
  TWeightedDrg best;
  for (const auto& p : ctx.Procedures())
    if (!p.empty()) Consider(ctx, DomColumn(ctx, "Tdelic", p, column), best);
  TellSearch(ctx, "Tdelic", best);
  return best.Drg;
}

TWeightedDrg BestProcedurePairDrg(const TSpgContext& ctx) {
  const int column = SeverityColumn(ctx, {4, 3}, {6, 5}, {7, 7});
  TWeightedDrg best;
  for (int i = 0; i < ctx.ProcedureSlotsUsed; ++i) {
    const std::string_view a = ctx.ProcedureSlot[i];
    if (a.empty()) continue;
    for (int j = i + 1; j < ctx.ProcedureSlotsUsed; ++j) {
      const std::string_view b = ctx.ProcedureSlot[j];
      if (b.empty()) continue;
      TTextBuilder pair;
      pair.Add(std::min(a, b)).Add("-").Add(std::max(a, b));
      Consider(ctx, DomColumn(ctx, "Tcbproc", pair.View(), column), best);
    }
  }
  TellSearch(ctx, "Tcbproc", best);
  return best;
}

TWeightedDrg BestSingleProcedureDrg(const TSpgContext& ctx) {
  const int column = SeverityColumn(ctx, {2, 3}, {4, 5}, {6, 6});
  TWeightedDrg best;
  for (const auto& p : ctx.Procedures())
    if (!p.empty()) Consider(ctx, DomColumn(ctx, "Tsingproc", p, column), best);
  TellSearch(ctx, "Tsingproc", best);
  return best;
}

bool ApplyCw60Rules(TSpgContext& ctx) {
  TCaseRecord& c = ctx.Case;

  // 28
  if (Tested(ctx, 28,
             !c.GrossLosDays.empty() && ToInteger(c.GrossLosDays) < 3 &&
                 !AnyProcedureInList(ctx, "Lexcendo") && AnyProcedureInList(ctx, "Lincendo"))) {
    FinishWith(ctx, "810", "Lexcendo&Lincendo");
    return true;
  }
  // 29
  if (Tested(ctx, 29, DrgIsOneOf(ctx, {"468", "476", "477"}))) {
    ChooseByProcedureTables(ctx);
    if (ctx.Recorder) ctx.Recorder->ActionDone();
  }
  // 30
  if (Tested(ctx, 30,
             DrgIsOneOf(ctx, {"1", "2", "530", "738", "739"}) &&
                 !AnyProcedureInList(ctx, "Lcranio"))) {
    FinishWith(ctx, "811", "Lcranio");
    return true;
  }
  // 31
  if (Tested(ctx, 31, DrgIsOneOf(ctx, {"108", "547"}) && !AnyProcedureInList(ctx, "Lcardio")))
    SetCurrentDrg(ctx, "812", "Lcardio");
  // 32
  if (Tested(ctx, 32, DrgIs(ctx, "295") && AgeBelow(ctx, 18))) SetCurrentDrg(ctx, "813", "spg");
  // 33
  if (Tested(ctx, 33, DrgIs(ctx, "740") && AgeBelow(ctx, 18))) SetCurrentDrg(ctx, "814", "spg");
  // 34
  if (Tested(ctx, 34, DrgIs(ctx, "547") && IsInList(ctx, "Lcm", c.Diagnosis[1])))
    SetCurrentDrg(ctx, "873", "Lcm");
  // 35
  if (Tested(ctx, 35, DrgIs(ctx, "558") && AnyProcedurePairInTable(ctx, "Tcsp")))
    SetCurrentDrg(ctx, "874", "Tcsp");
  // 36
  if (Tested(ctx, 36, DrgIs(ctx, "564") && AnyProcedureInList(ctx, "Lsgd"))) {
    if (IsInList(ctx, "Lsuc", c.Diagnosis[1]))
      SetCurrentDrg(ctx, "858", "Lsgd&Lsuc");
    else
      SetCurrentDrg(ctx, "866", "Lsgd");
  }
  // 37
  if (const std::string_view drg = DrgProcedureTableValue(ctx, "Tccm", ctx.CurrentDrg, 3);
      Tested(ctx, 37, !drg.empty()))
    SetCurrentDrg(ctx, drg, "Tccm");
  // 38
  if (Tested(ctx, 38, ctx.GrouperMdc != "15")) {
    const bool ended = ApplySeverityStep(ctx);
    // The step's own lookups belong to it, not to the next rule's condition.
    if (ctx.Recorder) ctx.Recorder->ActionDone();
    if (ended) return true;
  }
  // 39
  if (Tested(ctx, 39, DrgIs(ctx, "587") && AgeAbove(ctx, 17))) SetCurrentDrg(ctx, "586", "spg");
  // 40
  if (Tested(ctx, 40, DrgIs(ctx, "410") && AnyDiagnosisInList(ctx, "Laclk"))) {
    FinishWith(ctx, "985", "Laclk");
    return true;
  }
  // 41
  if (Tested(ctx, 41, DrgIs(ctx, "410") && AnyDiagnosisInList(ctx, "Lnoaclk"))) {
    FinishWith(ctx, "986", "Lnoaclk");
    return true;
  }
  // 42
  if (Tested(ctx, 42, DrgIs(ctx, "410") && AgeBelow(ctx, 18))) {
    FinishWith(ctx, "987", "spg");
    return true;
  }
  // 43
  if (Tested(ctx, 43, DrgIs(ctx, "629"))) {
    FinishWith(ctx, c.AdmissionType == "3" ? "629" : "988", "spg");
    return true;
  }
  // 44
  if (Tested(ctx, 44,
             IsInList(ctx, "Tapmop", ctx.CurrentDrg) &&
                 ToInteger(c.ProcedureFlagCount) >
                     ToInteger(TableValue(ctx, "Tapmop", ctx.CurrentDrg, 2)))) {
    FinishWith(ctx, TableValue(ctx, "Tapmop", ctx.CurrentDrg, 3).substr(0, 10), "Tapmop");
    return true;
  }
  // 45
  if (Tested(ctx, 45,
             c.GrossLosDaysValue < 3 && c.DischargeItem1 != "5" && c.DischargeItem2 != "6" &&
                 c.SeverityLevel < "2" && !IsInList(ctx, "Lapexcsh", ctx.CurrentDrg) &&
                 IsInList(ctx, "Lapincsh", ctx.CurrentDrg) &&
                 ToInteger(c.ProcedureFlagCount) < 3)) {
    c.FshFlag = "1";
    AppendExit(ctx, "FSH=1", "Lapexcsh&Lapincsh");
  }
  return false;
}
