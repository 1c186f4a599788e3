// What the window of Kormilator decides, for every window that shows it
// (the Qt window on Linux, the dialog of Windows): the texts of its
// controls, the versions it offers, the command line of kormil, the names of
// the files of a run and how the end of a run is judged and told. Plain C++
// without a toolkit: texts in UTF-8, file names as the window got them.
#ifndef KORMILAN_FRONTEND_WINDOW_RULES_H
#define KORMILAN_FRONTEND_WINDOW_RULES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/path_names.h"

namespace window_rules {

// The two filters of the open-file dialog, in the dialog's order, and the
// file patterns they show.
inline constexpr const char* kBfsFilter = "BFS-Dateien (*.dat)";
inline constexpr const char* kSpgFilter = "SPG Dateien (*.spi)";
inline constexpr const char* kBfsPattern = "*.dat";
inline constexpr const char* kSpgPattern = "*.spi";

// The text of the control named `name` (the names of the Qt window's
// objects: "Form1" is the caption, "OpenBtn", "GroupBox3", ...); "" for a
// control without text.
std::string_view ControlText(std::string_view name);

// The items of the lists and of the language buttons, in their order. The
// newest version of each list (its last item) is selected at first, and the
// first language. The cost-weight versions are those the profile table
// offers (OfferedVersions, spg/version_profiles.h).
const std::vector<std::string>& CostWeightVersionItems();
const std::vector<std::string>& GrouperVersionItems();
const std::vector<std::string>& LanguageItems();

// Input format for the dialog filter a file was chosen with, numbered from 1:
// filter 2 (SPG case lines) gives "DRG", every other number "MS".
std::string InputFormatForFilter(int filterNumber);

// The grouper version of an item of the grouper version list: the item
// without its first and its last character ("[1.8]" gives "1.8"). Items
// shorter than two characters give "".
std::string GrouperVersionFromItem(std::string_view item);

// The language piece of the language button with index `index` (0 "keine",
// 1 "deutsch", 2 "französisch"): "", " -language=D", " -language=F"; any
// other index gives "".
std::string LanguagePiece(int index);

// The report page kormil writes for `-report=`, named after the result file:
// `resultFileName` with the extension of its last path component (from its
// last ".", the platform's separators as common/path_names.h reads them)
// replaced by ".html"; a last component without "." gets ".html" appended.
// "/x/fall_drg.txt" gives "/x/fall_drg.html", "/a.b/result" gives
// "/a.b/result.html".
std::string ReportFileNameFor(std::string_view resultFileName);

// What one run of kormil is asked to do.
struct TWindowRun {
  std::string InFileName;
  std::string InFormat;        // "MS" or "DRG"
  std::string CwVersion;       // e.g. "6.0"
  std::string GrouperVersion;  // e.g. "1.8"
  std::string Language;        // LanguagePiece(): "", " -language=D" or " -language=F"
  std::string ReportFile;      // where kormil writes its report page; "" for none
};

// The command line shown to the user, e.g.
//   kormil "-infile=/daten/fall.dat" -informat=MS "-cw=6.0" "-grouper=1.8" -language=D
// and with a report file ` "-report=/daten/fall_drg.html"` at the end.
// For display only: kormil is started from CommandArguments(), never from it.
std::string CommandLineText(const TWindowRun& run);

// The arguments kormil is started with, one element each, so that a file name
// with blanks or quotes reaches kormil whole:
//   {"-infile=...", "-informat=MS", "-cw=6.0", "-grouper=1.8", "-language=D"}
// and, with a report file, "-report=..." last (without one, no such
// argument). The window adds kProgressArgument after them.
std::vector<std::string> CommandArguments(const TWindowRun& run);

// The error text when kormil cannot be started.
std::string StartFailedMessage(std::string_view commandLine);

// The information text when kormil left no result; `programDir` ends in the
// path separator.
std::string MissingResultMessage(std::string_view programDir);

// The information text after a run that left a result.
std::string FinishedMessage();

// The error text when the report page of the last run is to be opened but
// the file `reportFile` is not there (kormil did not write it, or it was
// moved since).
std::string MissingReportMessage(std::string_view reportFile);

// kormil ended with an exit code other than 0 (or was killed, -1) but left a
// result file: the file holds the lines written before the fault. What
// kormil wrote on its standard error, an empty line, then the code
// (WithErrorOutput).
std::string FailedRunMessage(int exitCode, std::string_view errorText);

// How much of kormil's standard error the window keeps: the last 4 KB. kormil
// writes a few lines "kormil: <reason>" there; a flood is cut from the front.
inline constexpr std::size_t kErrorOutputLimit = 4096;

// Appends `more` to `kept` and keeps at most the last `limit` bytes. When
// bytes were cut, the rest of the line they were cut from goes too, unless
// that would leave nothing, so that the kept text starts at a line.
void KeepErrorTail(std::string& kept, std::string_view more, std::size_t limit = kErrorOutputLimit);

// Kept standard error, decoded, as a message shows it: without leading and
// trailing white space, lines broken with "\r".
std::string ErrorOutputText(std::string_view decoded);

// `message` with kormil's own words first: `errorText`, an empty line, then
// the message. An empty `errorText` leaves the message as it is.
std::string WithErrorOutput(std::string_view message, std::string_view errorText);

// Where the command line of each run is written: `tempDir` + "/kormilan.txt"
// when the first argument after the program name is exactly "-df", else "".
std::string CommandFileFor(const std::vector<std::string>& arguments, std::string_view tempDir,
                           char separator = kDirSeparator);

// How a run of kormil ended, as the window saw it.
struct TRunEnd {
  bool Started = false;
  std::string StartError;  // why it could not be started
  int ExitCode = -1;       // -1 when it did not end by itself
  bool Cancelled = false;  // the user pressed "Abbrechen"
  bool ResultPresent = false;
  bool ReportAsked = false;
  std::string ErrorText;  // ErrorOutputText() of its standard error
};

// What the window says and enables after a run.
struct TRunVerdict {
  bool IsError = false;
  std::string Message;
  // The button that opens the result file: false disables it; a run that
  // could not start leaves it as it was (KeepResultButton).
  bool ResultViewable = false;
  bool KeepResultButton = false;
  // The report page of the run may be opened.
  bool ReportReady = false;
};

// Judges a run: a start that failed, a run the user cancelled, a result
// file left by a failed run (incomplete), a finished run, no result at all.
// `commandLine` and `programDir` go into the texts.
TRunVerdict JudgeRun(const TRunEnd& end, std::string_view commandLine, std::string_view programDir);

// The arguments of kormil-explain for the case `caseId` of the result file
// `resultFile`: {resultFile, caseId} and, for the language buttons
// "deutsch" and "französisch", "-language=D" or "-language=F" (with
// "keine" kormil-explain takes its default, German).
std::vector<std::string> ExplainArguments(std::string_view resultFile, std::string_view caseId,
                                          int languageIndex);

// Where the window puts the account to show it: one file in the temporary
// directory, written anew for each case (never a name made of the case id).
std::string ExplainFileName(std::string_view tempDir, char separator = kDirSeparator);

// What the window does after kormil-explain ended with `exitCode` and wrote
// `outputBytes` bytes of account: the account is shown when there is one;
// a message (with kormil-explain's `errorText` first) when it ended with a
// fault: a case not found, or a check that failed (then beside the
// account). `programError` is why it could not be started ("" when it was).
struct TExplainVerdict {
  bool ShowAccount = false;
  bool IsError = false;
  std::string Message;  // "" for no message
};
TExplainVerdict JudgeExplain(std::string_view programError, int exitCode, std::size_t outputBytes,
                             std::string_view errorText);

}  // namespace window_rules

#endif
