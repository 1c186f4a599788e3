// The changes file of a comparison: one line per case that changed, in the
// order of the result files. CSV as kormil's own report files
// (common/csv_line.h): ";" separated, CR LF, quoted only where needed.
#ifndef KORMILAN_COMPARE_CHANGES_FILE_H
#define KORMILAN_COMPARE_CHANGES_FILE_H

#include <cstdint>
#include <string>

#include "compare/compare_sums.h"

// The header line of the changes file, with its CR LF.
std::string ChangesHeader();

// Appends the line of the case at line `lineNumber` (from 1) of both files
// to `out`, with its CR LF: line number, case id, old and new final group,
// old and new MDC, old and new effective cost weight as the result files
// have them (the bytes as they stand, so a case without a weight shows an
// empty field, or the text that is not a number), their difference new -
// old (a side without a weight counts 0, so the differences add up to the
// change of the case mix), old and new outlier class, old and new label of
// the rule that decided (DecidingLabel of results/run_summary.h).
void AppendChangeLine(std::string& out, std::int64_t lineNumber, const TCaseSide& oldSide,
                      const TCaseSide& newSide);

// A weight in millionths as a decimal text with as many decimals as it needs
// (none to six): 1500000 "1.5", -12000 "-0.012", 2000000 "2", 0 "0".
std::string WeightText(std::int64_t millionths);

#endif
