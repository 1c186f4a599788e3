// The program body of kormil-compare: its command line and the comparison
// of two result files, line pair by line pair, with the files it writes.
#ifndef KORMILAN_COMPARE_COMPARE_RUN_H
#define KORMILAN_COMPARE_COMPARE_RUN_H

#include <string>
#include <vector>

#include "common/output_files.h"

// What the command line asks for.
struct TCompareOptions {
  std::string OldFile;      // the result file before the change
  std::string NewFile;      // the result file after it
  std::string ChangesFile;  // -changes=; empty: none written
  std::string SummaryFile;  // -summary=; empty: none written
  std::string ReportFile;   // -report=; empty: none written
  char Language = 0;        // -language=: 'D', 'F', or 0 (none)
  bool Help = false;        // -h, --help or -?
  bool Version = false;     // --version
};

// Reads the arguments (without the program name). An option is
// "-name=value" with a case-sensitive name; the last of a repeated one
// counts, and an empty value asks for nothing ("-changes=" writes no
// changes file). Every other argument is a file name, taken whole. Throws
// TProgramExit{1} naming the fault for an unknown option, a language other
// than D or F, or a count of file names other than two (unless Help).
TCompareOptions ParseCompareArgs(const std::vector<std::string>& args);

// The usage: the command, the options, the exit codes and an example.
// `brief`: the command and a pointer to -h only.
std::string CompareUsage(bool brief);

// The files of the comparison `o` for the checks of common/output_files.h:
// the old and the new result file (read), then the changes, summary and
// report files asked for (written).
std::vector<TRunFile> FilesOfCompare(const TCompareOptions& o);

// Runs kormil-compare with `args` (without the program name): checks the
// command line and the files, compares the two result files line pair by
// line pair, writes the changes and summary files (each complete under its
// name, or not at all) and the sums as text on standard output. Returns the
// exit code: 0 after a complete comparison; 1 after any fault, whose reason
// goes to standard error as "kormil-compare: <reason>". A fault in the
// files (different lengths, a line that is not a result line, case ids
// that differ, a read error) still writes the figures of the line pairs
// before it, with the summary's status "failed"; a refused command line, an
// input that cannot be opened, or an output that is one of the result files
// or another output, cannot be created or is in use by another run
// (common/output_files.h) writes nothing. Lines that hold more fields than
// this version reads (kResultFieldCount; a later version wrote them) are
// compared by the fields it reads, and the first such line of each file is
// named once on standard error as "kormil-compare: warning: ...".
int RunCompare(const std::vector<std::string>& args);

#endif
