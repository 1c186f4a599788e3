// The account of one case of a result file: why it got its group and its
// weight, step by step. The case is grouped again from its result line by
// the same code as in kormil's result run (results/group_case.h), with a
// recorder that hears every rule (spg/spg_recorder.h).
#ifndef KORMILAN_EXPLAIN_CASE_ACCOUNT_H
#define KORMILAN_EXPLAIN_CASE_ACCOUNT_H

#include <string>
#include <string_view>
#include <vector>

#include "lookup/index_reader.h"

// One section of an account: its heading and its lines (Windows-1252).
// A table section (the rules) also has rows of cells for the report page,
// which shows its first line before the table and TableNotes (also the last
// of its lines) after it.
struct TAccountSection {
  std::string Heading;
  std::vector<std::string> Lines;
  std::vector<std::string> TableHeaders;
  std::vector<std::vector<std::string>> TableRows;
  std::vector<std::string> TableNotes;
};

struct TCaseAccount {
  std::string CaseId;
  // The fields of the line: kResultFieldCount, or more when a later version
  // wrote it (the fields after those are not read).
  int LineFields = 0;
  std::vector<TAccountSection> Sections;
  // The group, weight, class and trace worked out again equal fields 113,
  // 116, 117 and 126 of the line.
  bool CheckPassed = false;
  // The fields that differ, in words, when the check failed.
  std::string Difference;
};

// The account of the result line `line` (without its line end), line
// `lineNumber` of its file, in language `language` ('D' or 'F': the words
// and the catalogue texts), with the catalogue `indexes`. Throws
// TKormilError when the line is not a result line of an "MS" or "DRG" run
// (126 fields or more, each followed by "|"), when the catalogue holds no group
// rows of the line's cost-weight version (or, for list-driven rules, no
// lists of it), or when a number of the case or catalogue does not convert.
TCaseAccount ExplainResultLine(std::string_view line, long long lineNumber, TIndexHandles indexes,
                               char language);

// The account as plain text: a title line, then each section's heading and
// its lines indented by two blanks; lines end in CR LF.
std::string AccountText(const TCaseAccount& account, char language);

#endif
