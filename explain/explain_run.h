// The program kormil-explain: the accounts of cases of a result file.
//
//   kormil-explain RESULT_FILE CASE_ID... [-report=FILE.html] [-language=D|F]
//
// For each CASE_ID, in the order given, the first line of RESULT_FILE whose
// field 2 is the id is explained (explain/case_account.h) with the catalogue
// drg.inx and dom.inx of the program directory. The accounts go to standard
// output, one after the other, separated by an empty line; with -report also
// as one HTML page. Exit code 0 when every id was found, explained and its
// check passed; otherwise 1, with a message per fault on standard error (the
// other ids are still explained). A line that holds more fields than this
// version reads (kResultFieldCount; a later version wrote it) is explained
// by the fields it reads, and the first such line is named once on standard
// error as a warning.
//
// The report follows the rule of common/output_files.h: one that is the
// result file or an index file of the catalogue, cannot be created, or is
// in use by another run is refused before anything is read ("kormil-explain:
// the report file "X" is the result file ...; nothing was changed", exit
// code 1); it is written under a temporary name and renamed when complete,
// and an interrupt (InstallInterruptHandlers in main) leaves none of it.
#ifndef KORMILAN_EXPLAIN_EXPLAIN_RUN_H
#define KORMILAN_EXPLAIN_EXPLAIN_RUN_H

#include <string>
#include <vector>

// Runs kormil-explain with the arguments `args` (without the program name)
// and the catalogue in `programDir` (ending in a separator; empty: the
// directory of the running program). Returns the exit code.
int RunExplain(const std::vector<std::string>& args, std::string programDir = {});

#endif
