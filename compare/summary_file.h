// The sums of a comparison as a file a spreadsheet opens (-summary) and as
// a short text for standard output. The file follows the conventions of
// kormil's run summary (results/SUMMARY.md): ";" separated, CR LF, quoted
// only where needed, "." as decimal point, case mix with four decimals.
#ifndef KORMILAN_COMPARE_SUMMARY_FILE_H
#define KORMILAN_COMPARE_SUMMARY_FILE_H

#include <string>

#include "common/file_facts.h"
#include "compare/compare_sums.h"

// What the reports say about the run besides its sums.
struct TCompareRun {
  std::string OldFile;  // the names as the user gave them
  std::string NewFile;
  char Language = 0;  // 'D', 'F' or 0 (none)
  std::string Fault;  // empty: the comparison went through both files
  // Where the figures came from: the command line (shown as a message shows
  // it), each result file's size and last change, and the versions
  // "cost-weight/grouper" its lines were grouped with (result fields 112 and
  // 109), each once in the order of their first line, joined by ", ".
  std::string CommandLine;
  TFileFacts OldFacts, NewFacts;
  std::string OldVersions, NewVersions;
};

// "old: OLD, new: NEW", the versions of both sides in one text.
std::string VersionsText(const TCompareRun& run);

// The whole summary file: the header
// "section;key;value;old cases;new cases;old case mix;new case mix;case mix difference"
// and the lines of the sections run, fault (only when `run.Fault` is set),
// total, change, mdc and flow, every line with eight fields and CR LF
// (the layout in compare/README.md).
std::string FormatCompareSummary(const TCompareSums& sums, const TCompareRun& run);

// The short text for standard output (lines ended by LF): cases compared,
// the changed cases by kind, case mix and case mix index old and new, and
// the largest flows (at most `flowLines` of them).
std::string FormatCompareText(const TCompareSums& sums, const TCompareRun& run, int flowLines = 10);

#endif
