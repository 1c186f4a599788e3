// The settings of one run of kormil: built once from the command line and
// "kormil.ini" (batch/command_line.h), then only read. Every stage takes
// them, or the part it needs.
#ifndef KORMILAN_COMMON_RUN_SETTINGS_H
#define KORMILAN_COMMON_RUN_SETTINGS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_version.h"

// The versions a case is grouped and weighed with. A run takes them from
// its command line; a single-case run in auto mode selects them by the
// case's discharge year (VersionsForYear in common/auto_list.h).
struct TRunVersions {
  std::string CwVersion;              // cost-weight version: catalogue and rules
  std::string GrouperVersion;         // the grouper's version
  std::string AutoListLabel;          // label of the auto-list row, when one chose them
  std::string RecordVersion = "1.0";  // result field "record version"
};

// The files of a run. The intermediate ones lie beside the input file.
struct TRunFiles {
  std::string In;          // the input file ("-infile", or derived for "-indata")
  std::string SpgIn;       // SPG input file: case lines (the input itself for "DRG")
  std::string GrouperIn;   // grouper input file (".gri")
  std::string GrouperOut;  // grouper result file (".gro")
  std::string Out;         // result file
  std::string Summary;     // "-summary"; empty: no summary
  std::string Quality;     // "-quality"; empty: no quality file
  std::string Report;      // "-report"; empty: no report
  std::string Progress;    // "-progress"; empty: none; "-": standard error
  // "-workdir": the folder of the intermediate files (SPG input, grouper
  // input and result) and the lock; empty: beside the input file.
  std::string WorkDir;
};

struct TRunSettings {
  std::string ProgramDir;  // the program directory, ending in "/"
  std::string InFormat;    // "-informat" as given
  std::string OutFormat;   // "-outformat": read, not used
  TRunFiles Files;
  bool HasInData = false;  // "-indata" was given: the one case is InData
  std::string InData;
  TRunVersions Versions;
  // 'D' or 'F' select the group texts of the result lines; 0: none. The
  // formats of the single-case family always use 'D'.
  char Language = 0;
  bool AutoMode = false;         // "-auto": versions from the auto list
  bool Visible = false;          // "-hide" other than "1": messages on standard output
  bool NoGrouperRun = false;     // "-no3m": read the grouper result file already there
  bool KeepIntermediate = true;  // "-keep=0": remove the intermediate files after a success
  std::int32_t Timeout =
      -1;  // "-timeout": the grouper's longest run in seconds; 0 or less: no limit
  std::string DateSchema = "CH";  // "DateSchema" of "kormil.ini": read, not used
  // The first fault of the command line (a misspelt option name, a
  // "-timeout" that is not a number; empty: none). It refuses the run once
  // the old result is gone (CheckCommandLine of batch/command_line.h).
  std::string CommandLineFault;
  // The arguments that matched no option, in command-line order: each gets
  // a warning line.
  std::vector<std::string> IgnoredArguments;
  // The arguments of the command line as given (the program's name left
  // out), which the reports name.
  std::vector<std::string> Arguments;
};

#endif
