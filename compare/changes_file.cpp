/*
 * Builds the CSV text of the changes file: one header, then a line appended for each changed case.
 * The header and the case lines list their thirteen columns separately, so a column added or moved
 * in one must change in the other too.
 */
#include "compare/changes_file.h"

#include "common/csv_line.h"
#include "common/number_format.h"
#include "results/run_summary.h"

std::string ChangesHeader() {
  std::string out;
  AppendCsvLine(
      out, {"line", "case id", "old final group", "new final group", "old MDC", "new MDC",
            "old cost weight", "new cost weight", "cost weight difference", "old outlier class",
            "new outlier class", "old rule label", "new rule label"});
  return out;
}

std::string WeightText(std::int64_t millionths) {
  const bool negative = millionths < 0;
  // In unsigned arithmetic, so that even the smallest value has a magnitude.
  const std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(millionths)
                                   : static_cast<std::uint64_t>(millionths);
  // The sign is kept apart because a whole part of 0 cannot carry it, as with -12000.
  std::string text = negative ? "-" : "";
  text += FormatInteger(static_cast<std::int64_t>(m / 1000000));
  std::string fraction = FormatInteger(static_cast<std::int64_t>(m % 1000000));
  // Restores the leading zeros: 12000 is padded to "012000" and then cut to "012"; unpadded it
  // would read as .12.
  fraction.insert(0, 6 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

void AppendChangeLine(std::string& out, std::int64_t lineNumber, const TCaseSide& oldSide,
                      const TCaseSide& newSide) {
  const TResultLineFields& o = *oldSide.Fields;
  const TResultLineFields& n = *newSide.Fields;
  // Old 1500000 against a new side without a weight gives "-1.5".
  const std::string difference =
      WeightText(newSide.Weight.value_or(0) - oldSide.Weight.value_or(0));
  // Everything but the line number and the difference is read from the
  // result files.
  AppendCsvLine(out, {FormatInteger(lineNumber), CsvInput(o.CaseId), CsvInput(o.FinalGroup),
                      CsvInput(n.FinalGroup), CsvInput(o.Mdc), CsvInput(n.Mdc),
                      CsvInput(o.EffectiveCostWeight), CsvInput(n.EffectiveCostWeight), difference,
                      CsvInput(o.OutlierClass), CsvInput(n.OutlierClass),
                      CsvInput(DecidingLabel(o.SpgTrace, o.FinalGroup)),
                      CsvInput(DecidingLabel(n.SpgTrace, n.FinalGroup))});
}
