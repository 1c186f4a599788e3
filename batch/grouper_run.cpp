#include "batch/grouper_run.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/ini_file.h"
#include "common/interrupts.h"
#include "common/message_output.h"
#include "common/path_names.h"
#include "common/raw_file.h"
#include "common/text_helpers.h"

namespace {

constexpr std::string_view kGrouperSection = "3MGROUPER";
constexpr std::string_view kDefaultPath = "c:\\Programme\\3MCME\\3M CaseMix Expert";
constexpr std::string_view kDefaultAppName = "CMExpert";
constexpr std::string_view kInputDictionary = "swissin.dic";
constexpr std::string_view kOutputDictionary = "swissout.dic";
// The result file must hold at least one unit of this size.
constexpr std::int64_t kResultUnit = 128;

struct TVersionCode {
  std::string_view Version;
  std::string_view Code;
};
constexpr TVersionCode kVersionCodes[] = {
    {"1.2", "03012"}, {"1.2b", "03012"}, {"1.3", "03013"}, {"1.4", "03014"},
    {"1.5", "03015"}, {"1.6", "03016"},  {"1.7", "03017"}, {"1.8", "03018"},
};

[[noreturn]] void Abort(bool visible, const std::string& lines, std::string reason) {
  if (visible) WriteMessageText(stdout, lines + "Program aborted.\n");
  throw TProgramExit{1, std::move(reason), visible};
}

// The refusal of a grouper version the settings do not know, which a
// single case took from auto.txt.
[[noreturn]] void RefuseGrouperVersion(bool visible, std::string_view version) {
  Abort(visible, "Unknown Grouperversion: " + std::string(version) + "\n",
        "unknown grouper version \"" + std::string(version) + "\": use one of " +
            GrouperVersionNames());
}

// True when the dictionary file `name` is the stand-in grouper's: its first
// line begins with the mark.
bool IsStandInDictionary(const std::string& name) {
  const std::string_view mark = grouper_records::kStandInDictionaryMark;
  std::string head(mark.size(), '\0');
  const TRawFile file = OpenRegularFile(name);
  if (file == kNoFile) return false;
  const std::int64_t n = ReadFromFile(file, head.data(), head.size());
  CloseFile(file);
  return n == static_cast<std::int64_t>(mark.size()) && head == mark;
}

// Length of the grouper result file; throws TKormilError when it is missing
// or cannot be read.
std::int64_t ResultFileSize(const std::string& name) {
  // Looked at, never opened: a FIFO left by the grouper would hold the run
  // up.
  const std::int64_t size = FileSizeOf(name);
  if (size < 0) throw TKormilError(CannotOpen("grouper result file", name));
  if (!RegularFileExists(name))
    throw TKormilError(CannotRead("grouper result file", name, FileProblem(name)));
  return size;
}

// The grouper's standard error while kormil's progress goes to standard
// error too ("-progress=-"): each of its lines is passed on marked as the
// grouper's ("grouper: LINE"), so that a line of the grouper's that looks
// like progress is never read as kormil's.
class TMarkedGrouperErrors {
 public:
  void Take(std::string_view bytes) {
    Pending.append(bytes);
    std::size_t start = 0;
    for (std::size_t end; (end = Pending.find('\n', start)) != std::string::npos; start = end + 1)
      Pass(std::string_view(Pending).substr(start, end + 1 - start));
    Pending.erase(0, start);
  }
  // The last line, when it has no line end.
  void Finish() {
    if (Pending.empty()) return;
    Pending += '\n';
    Pass(Pending);
    Pending.clear();
  }

 private:
  static void Pass(std::string_view line) {
    std::fflush(stdout);
    WriteMessageText(stderr, "grouper: " + std::string(line));
  }
  std::string Pending;
};

}  // namespace

TGrouperSettings ReadGrouperSettings(const std::string& iniFile) {
  const std::string section(kGrouperSection);
  const std::optional<std::string> path = FindIniText(iniFile, section, "Path");
  TGrouperSettings s{path.value_or(std::string(kDefaultPath)),
                     ReadIniText(iniFile, section, "AppName", std::string(kDefaultAppName))};
  // The call puts each name in double quotes, and on Windows the grouper
  // gets that text as it stands: a double quote of a name would end the name
  // there. No Windows file name holds one; a leading one in Path is the call
  // builder's own. On POSIX the grouper gets each name whole.
  const bool pathQuoted = s.Path.find('"', s.Path.starts_with('"') ? 1 : 0) != std::string::npos;
  if (ProgramsSplitTheirCommandLine() && (pathQuoted || s.AppName.find('"') != std::string::npos))
    throw TKormilError("[3MGROUPER] " + std::string(pathQuoted ? "Path" : "AppName") + " in \"" +
                       iniFile + "\" holds a double quote, which no file name can hold: " +
                       (pathQuoted ? s.Path : s.AppName));
  // A relative directory read from the file is taken from the directory of
  // the file, the program directory, whatever the current directory of the
  // run: the program directory can then be moved or copied as a whole
  // ("Path=." names it). The call builder drops a leading double quote, so
  // the name starts behind one. An empty name and the default are left as
  // they stand.
  const std::size_t dirLength = LastComponentStart(iniFile);
  if (!path || dirLength == 0) return s;
  const std::size_t start = s.Path.starts_with('"') ? 1 : 0;
  std::string_view name = std::string_view(s.Path).substr(start);
  if (name.empty() || HasRoot(name)) return s;
  while (name.size() >= 2 && name[0] == '.' && EndsInSeparator(name.substr(0, 2)))
    name.remove_prefix(2);  // "./" (".\" too on Windows)
  if (name == ".") name = {};
  std::string resolved = s.Path.substr(0, start) + iniFile.substr(0, dirLength);
  resolved += name;
  s.Path = std::move(resolved);
  return s;
}

std::string GrouperVersionNames() {
  return CommaJoined(kVersionCodes, [](const TVersionCode& v) { return v.Version; });
}

std::string_view GrouperVersionCode(std::string_view grouperVersion) {
  for (const auto& v : kVersionCodes) {
    if (v.Version == grouperVersion) return v.Code;
  }
  return {};
}

std::optional<TGrouperCall> BuildGrouperCall(
    const TGrouperSettings& settings, std::string_view inFile, std::string_view outFile,
    std::string_view grouperVersion, const std::function<bool(const std::string&)>& fileExists) {
  std::string quotedDir = settings.Path;
  if (quotedDir.empty() || quotedDir.front() != '"') quotedDir.insert(0, 1, '"');
  if (!EndsInSeparator(quotedDir)) quotedDir += kDirSeparator;
  const std::string dir = quotedDir.substr(1);
  const std::string dictionarySubdir =
      std::string("common") + kDirSeparator + "config" + kDirSeparator;

  std::string quotedDictDir = quotedDir;
  std::string dictDir = dir;
  if (!fileExists(dir + std::string(kInputDictionary))) {
    quotedDictDir += dictionarySubdir;
    dictDir += dictionarySubdir;
  }

  using namespace std::string_view_literals;
  const std::string_view pieces[] = {quotedDir, settings.AppName, "\" "sv,       "-i \""sv,
                                     inFile,    "\" "sv,          "-u \""sv,     outFile,
                                     "\" "sv,   "-it "sv,         quotedDictDir, kInputDictionary,
                                     "\" "sv,   "-ut "sv,         quotedDictDir, kOutputDictionary,
                                     "\" "sv,   "-e "sv};
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  const std::string_view code = GrouperVersionCode(grouperVersion);
  if (code.empty()) return std::nullopt;
  text += "-g ";
  text += code;
  text += ' ';

  TGrouperCall call;
  call.Text = std::move(text);
  call.Argv = {dir + settings.AppName,
               "-i",
               std::string(inFile),
               "-u",
               std::string(outFile),
               "-it",
               dictDir + std::string(kInputDictionary),
               "-ut",
               dictDir + std::string(kOutputDictionary),
               "-e",
               "-g",
               std::string(code)};
  return call;
}

void CheckGrouperVersionOfRun(const TRunSettings& s, const TInputFormat& format) {
  if (!format.RunsGrouper) return;
  // The version also chooses the rule set when "-no3m" reads an earlier
  // result file, so it is checked with and without the grouper run.
  auto checkVersion = [&](const std::string& version, const std::string& origin) {
    if (!GrouperVersionCode(version).empty()) return;
    Abort(s.Visible, "Unknown Grouperversion: " + version + "\n",
          "unknown grouper version \"" + version + "\" (" + origin + "): use one of " +
              GrouperVersionNames() + "; nothing was changed");
  };
  if (!format.SingleCase) {
    checkVersion(s.Versions.GrouperVersion, "-grouper");
  } else if (!s.AutoMode) {
    // A single case takes its versions from auto.txt by its discharge year.
    checkVersion({}, "a single case takes its versions from auto.txt: give -auto");
  }
  // In auto mode a single case uses the one row of auto.txt its year
  // selects: its version is checked once the case is read.
}

void CheckGrouperVersionOfCase(const TRunSettings& s, std::string_view grouperVersion) {
  if (GrouperVersionCode(grouperVersion).empty()) RefuseGrouperVersion(s.Visible, grouperVersion);
}

std::optional<TGrouperFacts> CheckGrouperProgramOfRun(const TRunSettings& s,
                                                      const TInputFormat& format) {
  if (!GrouperRuns(s, format)) return std::nullopt;
  // The program the call would start, whatever the version.
  const std::string ini = s.ProgramDir + "kormil.ini";
  const TGrouperCall call = *BuildGrouperCall(ReadGrouperSettings(ini), {}, {},
                                              kVersionCodes[0].Version, RegularFileExists);
  const std::string& program = call.Argv[0];
  if (ProgramFileExists(program)) {
    const std::string& inputDictionary = call.Argv[6];
    return TGrouperFacts{StartedProgramFile(program),
                         inputDictionary.substr(0, LastComponentStart(inputDictionary)),
                         IsStandInDictionary(inputDictionary)};
  }
  Abort(s.Visible, "\n\nError calling the grouper!\n",
        "cannot start the grouper \"" + program + "\": " +
            (RegularFileExists(program) ? "it is not executable" : FileProblem(program)) + " (" +
            (RegularFileExists(ini) ? "set Path and AppName of [3MGROUPER] in " + ini
                                    : ini + " is missing") +
            ")");
}

TGrouperResultHold::~TGrouperResultHold() {
  if (!Held) return;
  UnregisterFileToRemove(Slot);
  DeleteFileIfExists(Name);
  if (Lock) Lock->Note({});
}

void TGrouperResultHold::Take() {
  // Noted before the file is touched: a run killed from here on leaves the
  // note for the next one.
  if (Lock) Lock->Note(std::string(kGrouperStageNote));
  DeleteFileIfExists(Name);
  Slot = RegisterFileToRemove(Name);
  Held = true;
}

void TGrouperResultHold::Keep() {
  if (!Held) return;
  UnregisterFileToRemove(Slot);
  Slot = -1;
  Held = false;
  if (Lock) Lock->Note({});
}

int RunGrouper(const TRunSettings& s, std::string_view grouperVersion, TGrouperResultHold& held,
               TProgressFeed* feed) {
  const TRunFiles& f = s.Files;
  const std::optional<TGrouperCall> call =
      BuildGrouperCall(ReadGrouperSettings(s.ProgramDir + "kormil.ini"), f.GrouperIn, f.GrouperOut,
                       grouperVersion, RegularFileExists);
  if (!call) RefuseGrouperVersion(s.Visible, grouperVersion);
  if (s.Visible) WriteMessageText(stdout, "calling: " + call->Text + "\n\n");

  // A grouper that fails must not leave an earlier run's results behind to
  // be read as this run's, and what an interrupted grouper leaves under the
  // result file's name is partial, however the grouper itself ended (on
  // Windows a Ctrl+C may end it before kormil hears of it).
  held.Take();
  std::string failure;
  bool timedOut = false;
  TProcessEnd end;
  // The grouper writes its records in order: the size of its result file
  // tells how far it has come.
  std::function<void()> watch;
  if (feed && feed->IsWatched()) {
    const std::int64_t sent = FileSizeOf(f.GrouperIn);
    feed->Stage(kGrouperStage, sent > 0 ? sent / grouper_records::kInputSize : 0);
    watch = [feed, &f] {
      const std::int64_t size = FileSizeOf(f.GrouperOut);
      feed->Done(size > 0 ? size / grouper_records::kResultSize : 0);
    };
  }
  TMarkedGrouperErrors marked;
  std::function<void(std::string_view)> grouperErrors;
  if (s.Files.Progress == "-") grouperErrors = [&marked](std::string_view t) { marked.Take(t); };
  const bool started = RunAndWait(call->Argv, s.Visible, &failure, s.Timeout, &timedOut, &end,
                                  watch, grouperErrors, call->Text);
  marked.Finish();
  if (watch) {
    watch();  // the records the grouper left
    feed->EndStage();
  }
  if (timedOut) {
    // Whatever the ended grouper left is partial: `held` removes it.
    Abort(s.Visible, "",
          "the grouper did not finish within " + std::to_string(s.Timeout) +
              " seconds (-timeout); it was ended");
  }
  if (!started) {
    const std::string ini = s.ProgramDir + "kormil.ini";
    Abort(s.Visible, "\n\nError calling the grouper!\n",
          "cannot start the grouper \"" + call->Argv[0] + "\": " + failure + " (" +
              (RegularFileExists(ini) ? "set Path and AppName of [3MGROUPER] in " + ini
                                      : ini + " is missing") +
              ")");
  }
  if (s.Visible) std::printf("\n\n");
  if (end.Signaled) {
    // A grouper killed in mid-run leaves its result file partial, if any:
    // `held` removes it.
    Abort(s.Visible, "",
          "the grouper was ended by signal " + std::to_string(end.Code) + " (" +
              SignalName(end.Code) + "); its result file was removed");
  }
  // A grouper that ends with an error code may still have grouped every
  // case: the result run's checks of the records decide; the code is told.
  const std::string exitNote =
      end.Code != 0 ? " (the grouper ended with exit code " + std::to_string(end.Code) + ")" : "";
  if (!exitNote.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "kormil: the grouper ended with exit code %d\n", end.Code);
  }

  if (const std::int64_t size = ResultFileSize(f.GrouperOut); size / kResultUnit == 0)
    Abort(s.Visible, "",
          "the grouper left no result: its result file \"" + f.GrouperOut + "\" holds " +
              std::to_string(size) + " bytes" + exitNote);
  if (end.Code == 0) held.Keep();
  return end.Code;
}
