/*
 * Holds the window's texts, choices and decisions as plain functions on strings and small structs,
 * without touching a control or a process. Before a run, the chosen list items are turned into
 * pieces of a command, which CommandLineText and CommandArguments put together. Afterwards
 * JudgeRun, or JudgeExplain for an explained case, turns the way the process ended into a verdict
 * with flags and a message. Messages break lines with "\r", so error output passes through
 * ErrorOutputText to get the same breaks.
 */
#include "frontend/window_rules.h"

#include <utility>

#include "common/program_version.h"
#include "frontend/run_progress.h"
#include "spg/version_profiles.h"

namespace window_rules {

namespace {

// The controls of the window and their texts, by the names of the Qt
// window's objects.
const std::pair<std::string_view, std::string_view> kControlTexts[] = {
    {"Form1", kProgramTitle},
    {"GroupBox3", "Input Datei "},
    {"OpenBtn", "&\u00d6ffnen"},
    {"OpenLabel", "Keine Datei gew\u00e4hlt"},
    {"GroupBox1", "Gruppierung "},
    {"GroupBox4", "Costweight Version"},
    {"GroupBox5", "Grouper Version "},
    {"Sprache", "DRG Texte "},
    {"GroupBox2", "Output Datei "},
    {"SaveLabel", "Keine Datei gew\u00e4hlt"},
    {"StartBtn", "&Starten"},
    {"CancelBtn", "Abbrechen"},
    {"ReportBox", "Bericht erstellen"},
    {"ReportBtn", "Bericht"},
    {"ExplainBtn", "Fall erkl\u00e4ren"},
};

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

// An unknown name gives an empty text and no error, so a misspelt name shows up only as a control
// without its label.
std::string_view ControlText(std::string_view name) {
  for (const auto& [control, text] : kControlTexts)
    if (control == name) return text;
  return {};
}

const std::vector<std::string>& CostWeightVersionItems() {
  // Built once, on the first call; the returned reference stays valid for the rest of the program.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> offered;
    for (std::string_view version : OfferedVersions()) offered.emplace_back(version);
    return offered;
  }();
  return items;
}

const std::vector<std::string>& GrouperVersionItems() {
  static const std::vector<std::string> items = {"[1.3]", "[1.4]", "[1.5]",
                                                 "[1.6]", "[1.7]", "[1.8]"};
  return items;
}

const std::vector<std::string>& LanguageItems() {
  // The positions are the numbers LanguagePiece and ExplainArguments expect: 1 for German, 2 for
  // French. Reordering the items means changing both.
  static const std::vector<std::string> items = {"keine", "deutsch", "franz\u00f6sisch"};
  return items;
}

std::string InputFormatForFilter(int filterNumber) { return filterNumber == 2 ? "DRG" : "MS"; }

// Drops the first and the last character whatever they are: "[1.8]" becomes "1.8". Without the
// length check, size() - 2 would wrap around for shorter items.
std::string GrouperVersionFromItem(std::string_view item) {
  if (item.size() < 2) return {};
  return std::string(item.substr(1, item.size() - 2));
}

std::string LanguagePiece(int index) {
  switch (index) {
    case 1:
      return " -language=D";
    case 2:
      return " -language=F";
    default:
      return {};
  }
}

std::string ReportFileNameFor(std::string_view resultFileName) {
  return ReplaceExtension(resultFileName, ".html");
}

// The line as a person would type it, with quotes around the pieces that hold file names or
// versions. It must name the same options as CommandArguments, or the shown command differs from
// the one described there.
std::string CommandLineText(const TWindowRun& run) {
  std::string text = "kormil \"-infile=" + run.InFileName + "\" -informat=" + run.InFormat +
                     " \"-cw=" + run.CwVersion + "\" \"-grouper=" + run.GrouperVersion + "\"" +
                     run.Language;
  if (!run.ReportFile.empty()) text += " \"-report=" + run.ReportFile + "\"";
  return text;
}

// One element for each argument and no quotes: a blank in a file name needs none here, and a quote
// would become part of the name.
std::vector<std::string> CommandArguments(const TWindowRun& run) {
  std::vector<std::string> args = {"-infile=" + run.InFileName, "-informat=" + run.InFormat,
                                   "-cw=" + run.CwVersion, "-grouper=" + run.GrouperVersion};
  // The piece starts with the blank that separates it on the shown line.
  if (!run.Language.empty()) args.push_back(run.Language.substr(1));
  if (!run.ReportFile.empty()) args.push_back("-report=" + run.ReportFile);
  return args;
}

std::string StartFailedMessage(std::string_view commandLine) {
  return std::string("Groupererror:\r").append(commandLine);
}

// `programDir` must end in its separator, as "kormil.ini" is appended directly.
std::string MissingResultMessage(std::string_view programDir) {
  return std::string("3M-Grouper Output-Dateinicht gefunden. \rKontrollieren Sie den Pfad in ") +
         std::string(programDir) + "kormil.ini \rund starten Sie Kormilan neu!";
}

std::string FinishedMessage() { return "Gruppierung beendet!"; }

std::string MissingReportMessage(std::string_view reportFile) {
  return std::string("Bericht-Datei nicht gefunden:\r").append(reportFile);
}

std::string FailedRunMessage(int exitCode, std::string_view errorText) {
  return WithErrorOutput(std::string("Gruppierung mit Fehler abgebrochen (Exitcode ") +
                             std::to_string(exitCode) +
                             "). \rDie Output-Datei ist unvollst\u00e4ndig.",
                         ErrorOutputText(errorText));
}

// Keeps at most `limit` bytes from the end, starting at a whole line where possible. With
// "ab\ncdef\ngh\n" and limit 6, the cut falls at "e", moves past the next line end and leaves
// "gh\n".
void KeepErrorTail(std::string& kept, std::string_view more, std::size_t limit) {
  kept += more;
  if (kept.size() <= limit) return;
  std::size_t cut = kept.size() - limit;
  // `cut` is at least 1 here, since kept is longer than the limit. A line end just before it means
  // the tail already starts a line.
  if (kept[cut - 1] != '\n') {
    // Cut inside a line: its rest goes as well.
    const std::size_t lineEnd = kept.find('\n', cut);
    // When no line end follows, or only the very last character is one, the cut stays inside the
    // line; moving it would leave nothing of the text.
    if (lineEnd != std::string::npos && lineEnd + 1 < kept.size()) cut = lineEnd + 1;
  }
  kept.erase(0, cut);
}

std::string ErrorOutputText(std::string_view decoded) {
  while (!decoded.empty() && IsWhite(decoded.front())) decoded.remove_prefix(1);
  while (!decoded.empty() && IsWhite(decoded.back())) decoded.remove_suffix(1);
  std::string text;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    // Skips the "\r" of a "\r\n" pair, whose "\n" then becomes the single break: "a\r\nb" gives
    // "a\rb", not two breaks.
    if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') continue;
    text += decoded[i] == '\n' ? '\r' : decoded[i];
  }
  return text;
}

std::string WithErrorOutput(std::string_view message, std::string_view errorText) {
  // Without error output the message stands alone, with no empty lines before it.
  if (errorText.empty()) return std::string(message);
  return std::string(errorText) + "\r\r" + std::string(message);
}

std::string CommandFileFor(const std::vector<std::string>& arguments, std::string_view tempDir,
                           char separator) {
  // The first element is the program itself, so "-df" counts only as the first real argument;
  // anywhere else it is ignored and the name stays empty.
  if (arguments.size() < 2 || arguments[1] != "-df") return {};
  return std::string(tempDir) + separator + "kormilan.txt";
}

// The order of the cases matters: a program that never started has no exit code to judge, and a
// cancelled run must be recognised before its exit code makes it a failed one.
TRunVerdict JudgeRun(const TRunEnd& end, std::string_view commandLine,
                     std::string_view programDir) {
  TRunVerdict v;
  if (!end.Started) {
    v.IsError = true;
    v.Message = WithErrorOutput(StartFailedMessage(commandLine), ErrorOutputText(end.StartError));
    v.KeepResultButton = true;
    return v;
  }
  v.ResultViewable = end.ResultPresent;
  // A cancel that came too late, with kormil already ending with code 0, is judged like any other
  // finished run.
  if (end.Cancelled && end.ExitCode != 0) {
    // kormil removed what it was writing: the run is over, not failed.
    v.Message = CancelledMessage();
  } else if (end.ResultPresent && end.ExitCode != 0) {
    // A run that failed part-way leaves the lines written before the fault:
    // the file may be viewed, but the run is not reported as finished.
    v.IsError = true;
    v.Message = FailedRunMessage(end.ExitCode, end.ErrorText);
  } else if (end.ResultPresent) {
    // A failed run's report would describe an unfinished run: only a
    // finished one offers it.
    v.ReportReady = end.ReportAsked;
    v.Message = FinishedMessage();
  } else {
    v.Message = WithErrorOutput(MissingResultMessage(programDir), end.ErrorText);
  }
  return v;
}

std::vector<std::string> ExplainArguments(std::string_view resultFile, std::string_view caseId,
                                          int languageIndex) {
  std::vector<std::string> args = {std::string(resultFile), std::string(caseId)};
  // Any other index adds no language argument, as in LanguagePiece; here the arguments have no
  // leading blank.
  if (languageIndex == 1) args.push_back("-language=D");
  if (languageIndex == 2) args.push_back("-language=F");
  return args;
}

std::string ExplainFileName(std::string_view tempDir, char separator) {
  return std::string(tempDir) + separator + "kormilan-erklaerung.txt";
}

TExplainVerdict JudgeExplain(std::string_view programError, int exitCode, std::size_t outputBytes,
                             std::string_view errorText) {
  TExplainVerdict v;
  if (!programError.empty()) {
    v.IsError = true;
    v.Message = WithErrorOutput("kormil-explain konnte nicht gestartet werden.",
                                ErrorOutputText(programError));
    return v;
  }
  // Output and exit code are judged separately: an account with a non-zero code is still shown,
  // together with the message that it deviates, while no output with such a code means the case
  // could not be explained.
  v.ShowAccount = outputBytes > 0;
  if (exitCode != 0) {
    v.IsError = true;
    v.Message = WithErrorOutput(v.ShowAccount ? "Die Erkl\u00e4rung weicht von der Output-Datei ab."
                                              : "Der Fall kann nicht erkl\u00e4rt werden.",
                                errorText);
  }
  return v;
}

}  // namespace window_rules
