// The command line of kormil and "kormil.ini": the run settings.
#ifndef KORMILAN_BATCH_COMMAND_LINE_H
#define KORMILAN_BATCH_COMMAND_LINE_H

#include <string>
#include <vector>

#include "common/run_settings.h"

// The program directory: `programDir`, or the directory of the running
// executable when it is empty; always ending in a separator ("/"; "\" on
// Windows).
std::string ProgramDirOrDefault(std::string programDir);

// Reads the arguments (without the program name) into the settings of a run
// with the program directory `programDir` (ending in a separator), derives
// the file names and checks them; it changes no file (the driver then calls
// PrepareRunFiles of batch/run_files.h, then CheckCommandLine). An option is
// "-name=value" with a case-sensitive name ("-auto" stands alone); unknown
// options are ignored and the last of a repeated one counts. A missing
// mandatory setting (after the messages of a visible run), or a file the run
// would write that is another file of the run (FindFileClash), throws
// TProgramExit{1} with its reason; so does a fault of the command line
// (CommandLineFault of the settings) when the name of the result is not
// known: a mandatory setting is missing, or "-outfile" is misspelt.
TRunSettings ReadCommandLine(const std::vector<std::string>& args, const std::string& programDir);

// Refuses the command line of `s` (TProgramExit{1}) once the run's files
// are locked and its old result is gone: a fault found as it was read (a
// misspelt option name, a "-timeout" that is not a number), an unknown input
// format, and for a single case an "-indata" with a line break or an input
// file of more than one case line. Writes nothing.
void CheckCommandLine(const TRunSettings& s);

// Whether the run of the arguments `args` is visible: "-hide=" with a value
// other than "1" (the last one counts).
bool VisibleRun(const std::vector<std::string>& args);

// Reads section "KORMILAN" of "kormil.ini" in s.ProgramDir into `s`. Throws
// TKormilError for a file the INI reader refuses (batch/settings.h).
void ReadKormilanSettings(TRunSettings& s);

#endif
