// Where the figures of a run came from, as its summary and report name it:
// the command line, the input file's size and last change, and the index
// files with the checksums they were built with. The program and the
// cost-weight and grouper versions stand in the run's own rows.
#ifndef KORMILAN_RESULTS_RUN_PROVENANCE_H
#define KORMILAN_RESULTS_RUN_PROVENANCE_H

#include <string>
#include <string_view>
#include <vector>

#include "common/run_settings.h"
#include "lookup/index_reader.h"

// The grouper a run called, as the grouper run found it.
struct TGrouperFacts {
  std::string Program;       // the program file started
  std::string Dictionaries;  // the folder of the dictionaries it was given
  bool StandIn = false;      // the stand-in grouper shipped with Kormilan
};

struct TProvenance {
  std::string CommandLine;    // CommandLineText of the run's arguments
  std::string InputSize;      // the input file's size in bytes; empty: not known
  std::string InputModified;  // its last change in UTC, "2026-03-05T14:07:09Z"; empty: not known
  std::string DrgIndex;       // the name of "drg.inx" as the run opened it
  std::string DrgChecksum;    // the checksum stored in it ("xxh64:..."); empty: none stored
  std::string DomIndex;       // the same for "dom.inx"
  std::string DomChecksum;
  // The grouper the run called; all empty when it called none.
  std::string GrouperProgram;
  std::string GrouperSize;      // bytes
  std::string GrouperModified;  // as InputModified
  std::string GrouperDictionaries;
  std::string GrouperWarning;  // why its groups are not for production; empty: none
};

// The warning of a run whose grouper is the stand-in: on standard error
// (after "kormil: warning: ") and in the summary and the report.
std::string StandInGrouperWarning(const TGrouperFacts& grouper);

// `program` and the arguments `args`, joined by blanks, each quoted as a
// Windows command line quotes it (common/windows_command_line.h) so that
// one with a blank stays one, then every byte below 32 or above 126 shown
// as "\xNN" (ShownBytes): kormil -infile="a b.dat" -informat=MS.
std::string CommandLineText(std::string_view program, const std::vector<std::string>& args);

// The provenance of the run `s`, whose index files are open as `indexes`
// (a handle 0 gives an empty checksum) and which called `grouper` (null:
// none). Looks at the input file and the grouper program; reads nothing
// else.
TProvenance RunProvenance(const TRunSettings& s, TIndexHandles indexes,
                          const TGrouperFacts* grouper = nullptr);

#endif
