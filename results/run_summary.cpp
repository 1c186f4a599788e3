/*
 * Adds up the figures of a run case by case and writes them as CSV rows of section, key, value and
 * case mix. Add reads a record's cost weight as integer millionths and books it in the totals and
 * in the tables by group, MDC, outlier class and deciding label. Merge adds the sums of another
 * summary. Since the weights are summed as integers, neither the order of the cases nor their
 * split over several summaries changes a result. Format turns the sums into decimal text and shows
 * only what was added or merged before it is called.
 */
#include "results/run_summary.h"

#include <algorithm>
#include <cmath>

#include "common/csv_line.h"
#include "common/number_format.h"
#include "spg/trace_labels.h"

namespace {

// The default for `caseMix` gives rows without a case mix an empty fourth cell, so each row has
// the four columns of the header.
void AppendRow(std::string& out, std::string_view section, TCsvCell key, TCsvCell value,
               std::string_view caseMix = {}) {
  AppendCsvLine(out, {section, key, value, caseMix});
}

}  // namespace

// The sum stays exact until here: 1500000 millionths become 1.5 and are written with four
// decimals.
std::string CaseMixText(std::int64_t millionths) {
  return FormatFixed(double(millionths) / 1e6, 4);
}

// Empty for a run without cases, which also avoids the division by zero.
std::string CaseMixIndexText(std::int64_t caseMix, std::int64_t cases) {
  return cases ? FormatFixed(double(caseMix) / 1e6 / double(cases), 4) : std::string();
}

// Takes the name of the last whole step that led to `finalGroup`: "A:G1^B:G2^C:G2^Exit" with G2
// gives "C". Empty when no step qualifies. The result is a view into `trace` and lives no longer
// than its text.
std::string_view DecidingLabel(std::string_view trace, std::string_view finalGroup) {
  // Text without step marks is no list of steps and is itself the label.
  if (trace.find_first_of(":^") == std::string_view::npos) return trace;
  std::string_view label;
  // Only pieces with a "^" after them are whole steps; what follows the last
  // "^" is "Exit", nothing, or a step cut off with the trace.
  std::size_t start = 0;
  for (std::size_t end; (end = trace.find('^', start)) != std::string_view::npos; start = end + 1) {
    const std::string_view step = trace.substr(start, end - start);
    // Searched from the right, so a name may itself contain colons; the group is what follows the
    // last one.
    const std::size_t colon = step.rfind(':');
    if (colon == std::string_view::npos || step.substr(colon + 1) != finalGroup) continue;
    const std::string_view name = step.substr(0, colon);
    // These steps are passed over even when they carry the final group, so the label of an earlier
    // matching step stands.
    if (name.ends_with(kClosingLabel) || name == kSeverityLabel) continue;
    label = name;
  }
  return label;
}

std::optional<std::int64_t> WeightMillionths(std::string_view text) {
  // The weights kormil writes, "digits" or "digits.digits" with at most nine
  // whole digits and six decimals, are read as integers: the conversion
  // below gives the same millionths for them (its two roundings stay far
  // below half a millionth), at a sixth of the cost (bench_compare).
  if (!text.empty() && text.size() <= 16) {
    // At most 16 characters get here, so the digits cannot overflow 64 bits.
    std::int64_t m = 0;
    std::size_t point = text.size(), i = 0;
    for (; i < text.size(); ++i) {
      const unsigned d = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (d <= 9)
        m = m * 10 + d;
      else if (text[i] == '.' && point == text.size() && i > 0 && i + 1 < text.size())
        point = i;
      else
        break;
    }
    const std::size_t decimals = point < text.size() ? text.size() - point - 1 : 0;
    if (i == text.size() && text.size() - decimals - (decimals ? 1 : 0) <= 9 && decimals <= 6) {
      // Fills up to six decimals: "0.725" was read as 725 with three decimals, and three more tens
      // make it 725000.
      for (std::size_t k = decimals; k < 6; ++k) m *= 10;
      return m;
    }
  }
  const std::optional<double> w = ParseDecimal(text);
  // The bound keeps the product below 1e15, well within what llround can return; infinities, NaN
  // and larger values count as no weight.
  if (w && std::isfinite(*w) && std::fabs(*w) < 1e9) return std::llround(*w * 1e6);
  return std::nullopt;
}

// Looks up by view, so a string is built only for a key seen for the first time.
template <class Table>
void TRunSummary::Count(Table& table, std::string_view key, std::int64_t caseMix) {
  auto it = table.find(key);
  if (it == table.end()) it = table.emplace(std::string(key), TFigures{}).first;
  ++it->second.Cases;
  it->second.CaseMix += caseMix;
}

void TRunSummary::Add(const TCaseRecord& c, std::int32_t recordIndex) {
  ++LineCount;
  // Further records of a case add a result line but no case and no weight, so a case with three
  // lines counts once below.
  if (recordIndex != 0) return;
  ++CaseCount;
  const std::optional<std::int64_t> w = WeightMillionths(c.EffectiveCostWeight.View());
  if (!w) ++WithoutWeight;
  // An absent weight does not compare equal to 0, so a case falls under at most one of the two
  // counters.
  if (w == 0) ++ZeroWeight;
  // A case without a weight still counts in the tables, with a case mix of 0.
  const std::int64_t weight = w.value_or(0);
  CaseMix += weight;
  Count(Groups, c.FinalGroup.View(), weight);
  Count(Mdcs, c.Mdc.View(), weight);
  Count(OutlierClasses, c.OutlierClass.View(), weight);
  // Negative stays fall into bin 0 and those above kLongStay into bin kLongStay, so the index is
  // in range for both stay tables.
  const auto stayBin = static_cast<std::size_t>(std::clamp(c.LosDaysValue, 0, kLongStay));
  ++Stays[stayBin];
  auto groupStays = GroupStays.find(c.FinalGroup.View());
  if (groupStays == GroupStays.end())
    groupStays = GroupStays.emplace(std::string(c.FinalGroup.View()), TStayCounts{}).first;
  ++groupStays->second[stayBin];
  if (c.FinalGroup.View() != c.GrouperDrg.View()) {
    ++Changed;
    // Uses the same weight as the group tables; a trace that yields no label is counted under the
    // empty key.
    Count(ChangedBy, DecidingLabel(c.SpgTrace.View(), c.FinalGroup.View()), weight);
  }
}

template <class Table>
void TRunSummary::MergeTable(Table& table, const Table& other) {
  for (const auto& [key, figures] : other) {
    // A key missing here is created with zero figures first.
    TFigures& f = table[key];
    f.Cases += figures.Cases;
    f.CaseMix += figures.CaseMix;
  }
}

// Leaves GrouperExit alone: the exit code is noted on the summary that is formatted, not on its
// parts.
void TRunSummary::Merge(const TRunSummary& other) {
  LineCount += other.LineCount;
  CaseCount += other.CaseCount;
  CaseMix += other.CaseMix;
  WithoutWeight += other.WithoutWeight;
  ZeroWeight += other.ZeroWeight;
  Changed += other.Changed;
  MergeTable(Groups, other.Groups);
  MergeTable(Mdcs, other.Mdcs);
  MergeTable(OutlierClasses, other.OutlierClasses);
  MergeTable(ChangedBy, other.ChangedBy);
  for (std::size_t k = 0; k < Stays.size(); ++k) Stays[k] += other.Stays[k];
  for (const auto& [group, stays] : other.GroupStays) {
    TStayCounts& mine = GroupStays[group];
    for (std::size_t k = 0; k < mine.size(); ++k) mine[k] += stays[k];
  }
}

std::string TRunSummary::Format(const TRunSettings& s, const TRunVersions& v,
                                std::string_view fault, const TQualityCounts& quality,
                                const TProvenance& provenance) const {
  std::string out;
  const std::string program = std::string(kProgramName) + " " + std::string(kProgramVersion);
  AppendRow(out, "section", "key", "value", "case mix");
  AppendRow(out, "run", "program", program);
  AppendRow(out, "run", "input format", CsvInput(s.InFormat));
  AppendRow(out, "run", "cost-weight version", CsvInput(v.CwVersion));
  AppendRow(out, "run", "grouper version", CsvInput(v.GrouperVersion));
  AppendRow(out, "run", "auto-list label", CsvInput(v.AutoListLabel));
  // The language is a single char; a zero char gives an empty cell.
  AppendRow(out, "run", "language", CsvInput(s.Language ? std::string_view(&s.Language, 1) : ""));
  AppendRow(out, "run", "input file", CsvInput(s.Files.In));
  AppendRow(out, "run", "grouper result file", CsvInput(s.Files.GrouperOut));
  // Written only for a nonzero code, as the warning and the fault have rows only when there is
  // one; the rows after them then move down, so find a row by its section and key.
  if (GrouperExit != 0) AppendRow(out, "run", "grouper exit code", FormatInteger(GrouperExit));
  if (!provenance.GrouperWarning.empty())
    AppendRow(out, "run", "grouper warning", CsvInput(provenance.GrouperWarning));
  AppendRow(out, "run", "result file", CsvInput(s.Files.Out));
  AppendRow(out, "run", "status", fault.empty() ? "complete" : "failed");
  if (!fault.empty()) AppendRow(out, "fault", "error", CsvInput(fault));

  AppendRow(out, "total", "cases", FormatInteger(CaseCount));
  AppendRow(out, "total", "result lines", FormatInteger(LineCount));
  AppendRow(out, "total", "case mix", CaseMixText(CaseMix));
  AppendRow(out, "total", "case mix index", CaseMixIndexText(CaseMix, CaseCount));
  AppendRow(out, "total", "cases without a cost weight", FormatInteger(WithoutWeight));
  AppendRow(out, "total", "cases with cost weight zero", FormatInteger(ZeroWeight));
  AppendRow(out, "total", "changed cases", FormatInteger(Changed));

  auto table = [&out](std::string_view section, const auto& t) {
    for (const auto& [key, f] : t)
      AppendRow(out, section, CsvInput(key), FormatInteger(f.Cases), CaseMixText(f.CaseMix));
  };
  table("group", Groups);
  table("mdc", Mdcs);
  table("outlier", OutlierClasses);
  table("changed", ChangedBy);

  AppendRow(out, "quality", "cases with findings", FormatInteger(quality.CasesWithFindings));
  AppendRow(out, "quality", "errors", FormatInteger(quality.Errors));
  AppendRow(out, "quality", "warnings", FormatInteger(quality.Warnings));
  // One row per kind, zero counts too; PerKind and FindingKinds() must keep the same order, as `k`
  // indexes both.
  for (std::size_t k = 0; k < kFindingKinds; ++k)
    AppendRow(out, "quality", FindingKinds()[k].Code, FormatInteger(quality.PerKind[k]));

  // Last, so that the rows above keep their places for the readers of
  // earlier summaries.
  AppendRow(out, "provenance", "command line", CsvInput(provenance.CommandLine));
  AppendRow(out, "provenance", "input file size", provenance.InputSize);
  AppendRow(out, "provenance", "input file modified", provenance.InputModified);
  AppendRow(out, "provenance", "drg.inx", CsvInput(provenance.DrgIndex));
  AppendRow(out, "provenance", "drg.inx checksum", provenance.DrgChecksum);
  AppendRow(out, "provenance", "dom.inx", CsvInput(provenance.DomIndex));
  AppendRow(out, "provenance", "dom.inx checksum", provenance.DomChecksum);
  AppendRow(out, "provenance", "grouper program", CsvInput(provenance.GrouperProgram));
  AppendRow(out, "provenance", "grouper program size", provenance.GrouperSize);
  AppendRow(out, "provenance", "grouper program modified", provenance.GrouperModified);
  AppendRow(out, "provenance", "grouper dictionaries", CsvInput(provenance.GrouperDictionaries));
  return out;
}
