/*
 * Turns the catalogue weight of a case's final group into its effective weight for the stay.
 * ComputeCostWeight runs three steps that hand over through the case record: the stay of the
 * special groups is fixed, the group row is loaded, and the formula of the version's profile is
 * applied to both. Div and Need throw a private type when a formula lacks an input, so
 * ComputeEffectiveCostWeight can keep the catalogue text and report the failure as a return value.
 */
#include "results/cost_weight.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/errors.h"
#include "common/number_format.h"
#include "spg/drg_attributes.h"
#include "spg/version_profiles.h"

void SetSpecialGroupStay(TCaseRecord& c) {
  const std::string_view g = c.FinalGroup;
  if (g == "901" || g == "907" || g == "920" || g == "921") {
    c.LosDays = "1";
    c.GrossLosDays = "1";
    c.LosDaysValue = 1;
    c.GrossLosDaysValue = 1;
  }
}

double RoundToThousandths(double r) {
  double v = r * 1000;
  // Beyond 2^63 the truncation to a whole number has no integer to land on.
  if (!(std::fabs(v) < 9.2e18)) throw TKormilError("number out of range");
  // The cut-off part is compared before anything is added: 1.0625 gives 1062.5, then 1063.5, and
  // so 1.063. For -1.0625 the part is -0.5, nothing is added, and the result is -1.062.
  const double t = std::trunc(v);
  if (v - t >= 0.5) v += 1;
  return std::trunc(v) / 1000;
}

namespace {

// A formula that cannot give a cost weight: the guard keeps the text.
struct TFormulaFailed {};

double Div(double a, double b) {
  if (b == 0) throw TFormulaFailed{};
  return a / b;
}

double Need(const std::optional<double>& factor) {
  if (!factor) throw TFormulaFailed{};
  return *factor;
}

// Sets `field` to "0" when it is empty.
template <std::size_t N>
void ZeroIfEmpty(TCountedText<N>& field) {
  if (field.empty()) field = "0";
}

}  // namespace

bool ComputeEffectiveCostWeight(TCaseRecord& c, std::string_view cwVersion) {
  ZeroIfEmpty(c.CostWeight);
  const double cw = ToDecimal(c.CostWeight);
  ZeroIfEmpty(c.MeanLos);
  const double alos = ToDecimal(c.MeanLos);
  std::optional<double> f13, f14;
  if (!c.HighOutlierFactor.empty()) f13 = ToDecimal(c.HighOutlierFactor);
  if (!c.SecondHighOutlierFactor.empty()) f14 = ToDecimal(c.SecondHighOutlierFactor);
  c.OutlierClass = "1";
  // Without a low trim point no formula runs, and EffectiveCostWeight stays as the caller left it.
  if (c.LowTrimDays.empty()) return false;
  const double lt = ToInteger(c.LowTrimDays);
  ZeroIfEmpty(c.HighTrimDays);
  const double ht = ToInteger(c.HighTrimDays);
  ZeroIfEmpty(c.SecondHighTrimDays);
  const double ht2 = ToInteger(c.SecondHighTrimDays);
  c.EffectiveCostWeight = c.CostWeight;

  const double los = c.LosDaysValue;
  const TVersionProfile& p = FindVersionProfile(cwVersion);
  if (p.Formula == TWeightFormula::Unadjusted) return false;
  try {
    double r = cw;
    if (p.Formula == TWeightFormula::LowHigh) {
      if (los < lt) {
        c.OutlierClass = "2";
        r = cw - Div(cw, alos) * (lt - los) * p.LowFactor;
      } else if (los > ht) {
        c.OutlierClass = "3";
        r = cw + Div(cw, alos) * (los - ht) * p.HighFactor;
      }
    } else {
      if (los < lt) {
        c.OutlierClass = "2";
        // With weight 1.2, mean stay 6 and 2 days this gives 0.2 * 2 * 2 = 0.8. A LowCap of 0
        // means no cap.
        r = Div(cw, alos) * los * 2;
        if (p.LowCap > 0 && r > cw * p.LowCap) r = cw * p.LowCap;
      } else if (los > ht && los <= ht2) {
        c.OutlierClass = "3";
        const double high = p.FactorsFromGroupRow ? Need(f13) : p.HighFactor;
        // Weight 1, mean stay 5, high trim 10, 12 days and factor 0.7 give 1 + 0.2 * 2 * (0.7 -
        // 0.2) = 1.2.
        r = cw + Div(cw, alos) * (los - ht) * (high - Div(los - ht, ht));
      } else if (los > ht2) {
        c.OutlierClass = "4";
        const double high = p.FactorsFromGroupRow ? Need(f13) : p.HighFactor;
        const double beyond = p.FactorsFromGroupRow ? Need(f14) : p.BeyondFactor;
        r = cw + Div(cw, alos) * (ht2 - ht) * (high - Div(ht2 - ht, ht)) +
            Div(cw, alos) * (los - ht2) * beyond;
      }
    }
    // Tested before rounding and formatting, so that infinity or NaN never becomes the weight's
    // text.
    if (!std::isfinite(r)) throw TFormulaFailed{};
    if (p.RoundThousandths) r = RoundToThousandths(r);
    c.EffectiveCostWeight = FormatFixed(r, p.Decimals);
  } catch (const TFormulaFailed&) {
    return true;
  } catch (const TKormilError&) {
    return true;
  }
  return false;
}

TWeighing ComputeCostWeight(TCaseRecord& c, std::string_view cwVersion, std::int32_t drgIndex,
                            char language) {
  SetSpecialGroupStay(c);
  TWeighing w;
  w.GroupRowFound = LoadDrgAttributes(c, drgIndex, cwVersion, language, true);
  w.FormulaFailed = ComputeEffectiveCostWeight(c, cwVersion);
  return w;
}
