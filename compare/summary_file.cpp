/*
 * Renders the sums of a comparison in two forms: a CSV summary and a short text for people. Both
 * take the finished sums and the facts of the run, change neither, and get their flows from the
 * same ordering, so they list them alike. The CSV goes from the run and its status through totals,
 * kinds of change, MDCs and flows to the provenance, while the text cuts the flows off at a limit.
 */
#include "compare/summary_file.h"

#include "common/csv_line.h"
#include "common/number_format.h"
#include "common/run_settings.h"
#include "results/run_summary.h"

namespace {

constexpr std::string_view kNoText;

// Every row gets the eight cells of the header line; cells a caller leaves out stay empty, so the
// columns line up across sections.
void AppendRow(std::string& out, std::string_view section, TCsvCell key,
               TCsvCell value = std::string_view(), std::string_view oldCases = {},
               std::string_view newCases = {}, std::string_view oldMix = {},
               std::string_view newMix = {}, std::string_view difference = {}) {
  AppendCsvLine(out, {section, key, value, oldCases, newCases, oldMix, newMix, difference});
}

// The difference is taken from the sums in millionths, not from the two formatted texts, so
// rounding in those cannot add up in it.
void AppendFigures(std::string& out, std::string_view section, TCsvCell key, TCsvCell value,
                   const TCompareFigures& f) {
  AppendRow(out, section, key, value, FormatInteger(f.OldCases), FormatInteger(f.NewCases),
            CaseMixText(f.OldCaseMix), CaseMixText(f.NewCaseMix),
            CaseMixText(f.NewCaseMix - f.OldCaseMix));
}

// "+1.2340", "-0.5000" or "0.0000": the sign of a change always shown.
std::string Signed(const std::string& text) {
  // A text made only of zeros and the point counts as no change and gets no sign: "0.0000" stays,
  // "0.5000" becomes "+0.5000". The text must not be empty, since its first character is read.
  if (text.front() == '-' || text.find_first_not_of("0.") == std::string::npos) return text;
  std::string plus = "+";
  plus += text;
  return plus;
}

}  // namespace

std::string FormatCompareSummary(const TCompareSums& sums, const TCompareRun& run) {
  std::string out;
  AppendCsvLine(out, {"section", "key", "value", "old cases", "new cases", "old case mix",
                      "new case mix", "case mix difference"});
  AppendRow(out, "run", "program",
            "kormil-compare " + std::string(kProgramName) + " " + std::string(kProgramVersion));
  AppendRow(out, "run", "old result file", CsvInput(run.OldFile));
  AppendRow(out, "run", "new result file", CsvInput(run.NewFile));
  // The language is a single char without a terminating zero, so it is viewed with length 1; 0
  // leaves the cell empty.
  AppendRow(out, "run", "language",
            CsvInput(run.Language ? std::string_view(&run.Language, 1) : kNoText));
  // A failed run still gets all the rows below, with the figures counted up to the fault, so a
  // reader has to look at the status before using them. The extra fault row moves the later rows
  // down by one.
  AppendRow(out, "run", "status", run.Fault.empty() ? "complete" : "failed");
  if (!run.Fault.empty()) AppendRow(out, "fault", "error", CsvInput(run.Fault));

  const TCompareFigures& t = sums.Total;
  AppendFigures(out, "total", "cases", kNoText, t);
  // The difference can be divided by the old cases alone because the total counts each pair on
  // both sides. Case mixes of 2.0 and 3.0 over 2 cases give indexes of 1.0 and 1.5 and a
  // difference of 0.5.
  AppendRow(out, "total", "case mix index", kNoText, kNoText, kNoText,
            CaseMixIndexText(t.OldCaseMix, t.OldCases), CaseMixIndexText(t.NewCaseMix, t.NewCases),
            CaseMixIndexText(t.NewCaseMix - t.OldCaseMix, t.OldCases));
  AppendRow(out, "total", "cases without a cost weight", kNoText,
            FormatInteger(sums.OldWithoutWeight), FormatInteger(sums.NewWithoutWeight));

  // Changed and unchanged cases add up to the total, but the four kinds between them may add up to
  // more than the changed cases: one that changes both group and weight is in two rows.
  AppendFigures(out, "change", "changed cases", kNoText, sums.Changed);
  AppendFigures(out, "change", "final group", kNoText, sums.FinalGroupChanged);
  AppendFigures(out, "change", "MDC", kNoText, sums.MdcChanged);
  AppendFigures(out, "change", "cost weight", kNoText, sums.CostWeightChanged);
  AppendFigures(out, "change", "outlier class", kNoText, sums.OutlierClassChanged);
  AppendFigures(out, "change", "unchanged cases", kNoText, sums.Unchanged);

  for (const auto& [mdc, f] : sums.Mdcs) AppendFigures(out, "mdc", CsvInput(mdc), kNoText, f);
  // A flow puts its old group in the key column and its new group in the value column, so only the
  // two together identify the row.
  for (const auto& [key, f] : FlowsInOrder(sums))
    AppendFigures(out, "flow", CsvInput(key->first), CsvInput(key->second), *f);

  // Last, so that the rows above keep their places for the readers of
  // earlier summaries.
  AppendRow(out, "provenance", "command line", CsvInput(run.CommandLine));
  for (const auto& [side, facts] :
       {std::pair<std::string_view, const TFileFacts*>{"old", &run.OldFacts},
        {"new", &run.NewFacts}}) {
    // The row is written even when the size is not known, with an empty cell, so that it cannot be
    // mistaken for a file of 0 bytes.
    AppendRow(out, "provenance", std::string(side) + " result file size",
              facts->Known ? FormatInteger(facts->Size) : std::string());
    AppendRow(out, "provenance", std::string(side) + " result file modified", facts->ModifiedUtc);
  }
  AppendRow(out, "provenance", "old versions", CsvInput(run.OldVersions));
  AppendRow(out, "provenance", "new versions", CsvInput(run.NewVersions));
  return out;
}

std::string VersionsText(const TCompareRun& run) {
  return "old: " + run.OldVersions + ", new: " + run.NewVersions;
}

std::string FormatCompareText(const TCompareSums& sums, const TCompareRun& run, int flowLines) {
  const TCompareFigures& t = sums.Total;
  std::string out = "compared " + FormatInteger(t.OldCases) + " line pairs of " + run.OldFile +
                    " (old) and " + run.NewFile + " (new)\n";
  out += "versions (cost weight/grouper): " + VersionsText(run) + "\n";
  out += "changed cases: " + FormatInteger(sums.Changed.OldCases) + " (final group " +
         FormatInteger(sums.FinalGroupChanged.OldCases) + ", MDC " +
         FormatInteger(sums.MdcChanged.OldCases) + ", cost weight " +
         FormatInteger(sums.CostWeightChanged.OldCases) + ", outlier class " +
         FormatInteger(sums.OutlierClassChanged.OldCases) +
         "); unchanged: " + FormatInteger(sums.Unchanged.OldCases) + "\n";
  out += "case mix: " + CaseMixText(t.OldCaseMix) + " -> " + CaseMixText(t.NewCaseMix) + " (" +
         Signed(CaseMixText(t.NewCaseMix - t.OldCaseMix)) + ")\n";
  // Without a counted pair, as when the first one already fails, there is nothing to divide by and
  // the index line is left out.
  if (t.OldCases)
    out += "case mix index: " + CaseMixIndexText(t.OldCaseMix, t.OldCases) + " -> " +
           CaseMixIndexText(t.NewCaseMix, t.NewCases) + " (" +
           Signed(CaseMixIndexText(t.NewCaseMix - t.OldCaseMix, t.OldCases)) + ")\n";
  const auto flows = FlowsInOrder(sums);
  if (flows.empty()) return out;
  out += "largest flows (old group -> new group: cases, case mix old -> new):\n";
  int shown = 0;
  for (const auto& [key, f] : flows) {
    // The count is compared before it is raised. With a limit of 2 and 5 flows, two are listed and
    // the third pass writes "... and 3 more"; with exactly 2 flows the loop ends without that
    // line.
    if (shown++ == flowLines) {
      out += "  ... and " + FormatInteger(std::int64_t(flows.size()) - flowLines) + " more\n";
      break;
    }
    out += "  " + key->first + " -> " + key->second + ": " + FormatInteger(f->OldCases) + ", " +
           CaseMixText(f->OldCaseMix) + " -> " + CaseMixText(f->NewCaseMix) + "\n";
  }
  return out;
}
