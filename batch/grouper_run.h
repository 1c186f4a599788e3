// The external grouper run: its settings, its command line and the same call
// as an argument list.
#ifndef KORMILAN_BATCH_GROUPER_RUN_H
#define KORMILAN_BATCH_GROUPER_RUN_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/input_formats.h"
#include "common/progress_feed.h"
#include "common/run_lock.h"
#include "common/run_settings.h"
#include "results/run_provenance.h"

// Section "3MGROUPER" of "kormil.ini".
struct TGrouperSettings {
  std::string Path;
  std::string AppName;
};

// "Path" and "AppName" of section "3MGROUPER" in the INI file `iniFile`; a
// missing file, section or key gives the default of that key. A relative
// "Path" (one without a root behind an optional leading double quote:
// common/path_names.h) is taken relative to the directory of `iniFile`, the
// program directory: "." and "./" (".\" on Windows) name that directory
// itself. An empty "Path" is
// kept as it is. Throws TKormilError for a file the INI reader refuses, and
// on Windows for a "Path" (past its leading double quote) or "AppName" that
// holds a double quote, which would end the name in the call's text that
// the grouper gets there (ProgramsSplitTheirCommandLine).
TGrouperSettings ReadGrouperSettings(const std::string& iniFile);

// The grouper versions kormil knows, separated by ", ".
std::string GrouperVersionNames();

// The five-digit version code ("03012" to "03018") of a grouper version,
// compared exactly; empty for any other version, the empty one included.
std::string_view GrouperVersionCode(std::string_view grouperVersion);

// One call of the grouper. `Text` is the command line as the visible run
// shows it, and on Windows the grouper gets it as it stands (its
// GetCommandLineW shows these bytes, the blank at the end included); `Argv`
// is the same call as the process gets it on POSIX, built from the same
// pieces, so a file name with blanks or double quotes stays one argument
// and is never split again.
struct TGrouperCall {
  std::string Text;
  std::vector<std::string> Argv;
};

// Builds the call for the grouper input file `inFile`, the result file
// `outFile` and `grouperVersion`. The grouper directory is "Path" with a
// double quote put in front unless it begins with one and a separator ("/";
// "\" on Windows) appended unless it ends in one. The dictionaries lie in
// that directory when `fileExists` says "swissin.dic" is there (asked with
// the directory without its leading quote), else in "common/config/"
// ("common\config\") below it. Returns nothing when
// the version is unknown.
std::optional<TGrouperCall> BuildGrouperCall(
    const TGrouperSettings& settings, std::string_view inFile, std::string_view outFile,
    std::string_view grouperVersion, const std::function<bool(const std::string&)>& fileExists);

// Refuses a run in `format` before any file is written (TProgramExit{1},
// with the messages of the grouper run when visible) when the grouper
// version of its command line is not one of GrouperVersionNames(), also with
// "-no3m", or when a single case is run without "-auto" (it would have no
// versions). In auto mode the row of auto.txt that the case selects is
// checked once the case is read: CheckGrouperVersionOfCase.
void CheckGrouperVersionOfRun(const TRunSettings& s, const TInputFormat& format);

// Refuses `grouperVersion`, which a single case took from its row of
// auto.txt, when it is not one of GrouperVersionNames(): TProgramExit{1}
// with the messages of the grouper run (which refuses it alike).
void CheckGrouperVersionOfCase(const TRunSettings& s, std::string_view grouperVersion);

// Refuses a run whose grouper runs when the program that "kormil.ini" names
// is not an executable file (TProgramExit{1}, the messages of the grouper
// run when visible). Reads "kormil.ini": call it with the later checks.
// Returns the grouper the run calls (nothing when it calls none): the
// program file, the folder of its dictionaries, and whether it is the
// stand-in (its input dictionary says so in its first line).
std::optional<TGrouperFacts> CheckGrouperProgramOfRun(const TRunSettings& s,
                                                      const TInputFormat& format);

// What a writer notes in its lock file while its grouper result file may be
// partial (common/run_lock.h): the next run removes the file of a run that
// died with this note.
inline constexpr std::string_view kGrouperStageNote = "grouper";

// The grouper result file of a run while it may be partial (see RunGrouper).
class TGrouperResultHold {
 public:
  // `lock`, when given, is the run's lock: it notes the partial file.
  TGrouperResultHold(std::string name, TRunLock* lock) : Name(std::move(name)), Lock(lock) {}
  // A file not kept is removed: the run failed before it was known whole.
  ~TGrouperResultHold();
  TGrouperResultHold(const TGrouperResultHold&) = delete;
  TGrouperResultHold& operator=(const TGrouperResultHold&) = delete;

  // Removes an earlier file of that name and holds the name: an interrupt
  // removes what is written under it.
  void Take();
  // The file is whole: it stays, whatever happens to the run.
  void Keep();

 private:
  std::string Name;
  TRunLock* Lock;
  int Slot = -1;
  bool Held = false;
};

// Builds the grouper call of the run's grouper input and result files for
// `grouperVersion`, with the grouper named in "kormil.ini" of the program
// directory, starts the grouper and waits for it; an earlier result file is
// deleted first. A "-timeout" above 0 limits the grouper run: past it the
// grouper and the programs it started are ended. An unknown version, a
// grouper that cannot be started, did not finish in time or was ended by a
// signal, or a result file of less than 128 bytes ends the run
// (TProgramExit{1}) after its messages; a result file that is missing or not
// a regular file throws TKormilError. Returns the grouper's exit code: one
// other than 0 is also told on standard error, and the result run's checks
// of the records decide whether the run can go on. `feed`, when given,
// hears the records the grouper has written (stage "grouper").
//
// The result file is `held`'s from before the grouper starts: the grouper
// writes it in place, so until it is known whole an interrupt removes it
// and so does the end of `held`. It is known whole when the grouper ended
// with 0 and left a result (RunGrouper keeps it then); after another exit
// code, when the result run's checks passed its records (the caller keeps
// it).
int RunGrouper(const TRunSettings& s, std::string_view grouperVersion, TGrouperResultHold& held,
               TProgressFeed* feed = nullptr);

#endif
