#include "batch/command_line.h"

#include <cstdio>
#include <string>
#include <utility>

#include "batch/input_formats.h"
#include "batch/options.h"
#include "batch/run_files.h"
#include "casedata/medstat_input.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/ini_file.h"
#include "common/number_format.h"
#include "common/option_names.h"
#include "common/path_names.h"
#include "common/text_file.h"

namespace {

// Every option name of a run, for telling a misspelt one.
const std::vector<std::string_view>& OptionNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const TKormilOption& o : KormilRunOptions()) v.push_back(o.Name);
    return v;
  }();
  return names;
}

[[noreturn]] void Abort(bool visible, const char* message, std::string reason) {
  if (visible) std::printf("%s\nProgramm aborted.\n", message);
  throw TProgramExit{1, std::move(reason), visible};
}

// The single-case formats carry one case: on the command line in one line,
// or in a file of one case line (lines of blanks and tabs and a closing
// Ctrl-Z aside). More would be dropped without a word, so it is refused
// before anything is written.
void CheckSingleCase(const TRunSettings& s) {
  if (s.HasInData) {
    if (s.InData.find_first_of("\r\n") != std::string::npos)
      throw TProgramExit{1, "-indata holds a line break; give the one case on one line"};
    return;
  }
  TLineReader in;
  if (!in.Open(s.Files.In)) return;  // the stage says why it cannot be read
  const bool first = NextSingleCaseLine(in).has_value();
  if (first && NextSingleCaseLine(in))
    throw TProgramExit{1, "the input file \"" + s.Files.In +
                              "\" holds more than one case line; the format " + s.InFormat +
                              " carries one case per file; nothing was changed"};
}

}  // namespace

bool VisibleRun(const std::vector<std::string>& args) {
  bool visible = false;
  for (const std::string& arg : args)
    if (arg.starts_with("-hide=")) visible = arg.compare(6, std::string::npos, "1") != 0;
  return visible;
}

std::string ProgramDirOrDefault(std::string programDir) {
  if (programDir.empty()) programDir = ProgramDirectory();
  if (!EndsInSeparator(programDir)) programDir += kDirSeparator;
  return programDir;
}

TRunSettings ReadCommandLine(const std::vector<std::string>& args, const std::string& programDir) {
  TRunSettings s;
  s.ProgramDir = programDir;
  s.Arguments = args;
  s.Visible = VisibleRun(args);
  TRunFiles& f = s.Files;
  TRunVersions& v = s.Versions;
  // A misspelt "-outfile" leaves the name of the result unknown.
  bool outFileMisspelt = false;

  for (const std::string& arg : args) {
    if (arg == "-auto") {
      s.AutoMode = true;
      continue;
    }
    const auto eq = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    // A misspelt option would run without what it asks for (a summary, the
    // texts): it refuses the run (CheckCommandLine). Any other unknown
    // argument is ignored with a warning; one without "=" matches no option.
    if (const std::string_view near = NearMissOf(name, OptionNames()); !near.empty()) {
      if (s.CommandLineFault.empty())
        s.CommandLineFault = "unknown option \"" + arg + "\"; did you mean \"" + std::string(near) +
                             (near == "-auto" ? "" : "=") + "\"?";
      outFileMisspelt = outFileMisspelt || near == "-outfile";
      continue;
    }
    if (eq == std::string::npos) {
      s.IgnoredArguments.push_back(arg);
      continue;
    }
    if (name == "-infile") {
      f.In = value;
    } else if (name == "-indata") {
      s.HasInData = true;
      s.InData = value;
    } else if (name == "-outfile") {
      f.Out = value;
    } else if (name == "-informat") {
      s.InFormat = value;
    } else if (name == "-outformat") {
      s.OutFormat = value;
    } else if (name == "-cw") {
      v.CwVersion = value;
    } else if (name == "-grouper") {
      v.GrouperVersion = value;
    } else if (name == "-language") {
      // An empty value selects no language.
      char c = value.empty() ? 0 : value[0];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      s.Language = c;
    } else if (name == "-hide") {
      // VisibleRun has read it.
    } else if (name == "-timeout") {
      try {
        s.Timeout = ToInteger(value);
      } catch (const TConversionError& e) {
        if (s.CommandLineFault.empty()) s.CommandLineFault = e.what();
      }
    } else if (name == "-no3m") {
      s.NoGrouperRun = true;
    } else if (name == "-summary") {
      f.Summary = value;
    } else if (name == "-quality") {
      f.Quality = value;
    } else if (name == "-report") {
      f.Report = value;
    } else if (name == "-progress") {
      f.Progress = value;
    } else if (name == "-workdir") {
      f.WorkDir = value;
    } else if (name == "-keep") {
      s.KeepIntermediate = value != "0";
    } else {
      s.IgnoredArguments.push_back(arg);
    }
  }

  if (v.CwVersion.compare(0, 2, "CH") == 0) v.CwVersion.erase(0, 2);
  if (v.CwVersion.empty()) v.CwVersion = "3_1";
  if (s.HasInData) f.In = ReplaceExtension(f.Out, ".in");

  // A fault of the command line refuses the run once its old result is gone;
  // without the result's name it is refused at once, before the settings
  // that are missing (a misspelt name is the likelier cause).
  const bool missing = (f.In.empty() && !s.HasInData) ||
                       (!s.AutoMode && v.GrouperVersion.empty()) || s.InFormat.empty();
  if (!s.CommandLineFault.empty() && (missing || outFileMisspelt))
    throw TProgramExit{1, s.CommandLineFault};
  if (f.In.empty() && !s.HasInData)
    Abort(s.Visible, "No Inputfile spezificated!",
          "no input file: give -infile=FILE (or -indata=CASE for a single case)");
  if (!s.AutoMode && v.GrouperVersion.empty())
    Abort(s.Visible, "No Grouper spezificated!",
          "no grouper version: give -grouper=VERSION, or -auto for the versions of auto.txt");
  if (s.InFormat.empty())
    Abort(s.Visible, "No Inputformat spezificated!",
          "no input format: give -informat=FORMAT, one of " + InputFormatNames());

  // Nothing is deleted or written before the files of the run are told
  // apart; an unknown format has the files every format has.
  const TInputFormat& format = InputFormatOrNone(s.InFormat);
  if (format.Language) s.Language = format.Language;
  if (f.Out.empty()) f.Out = DefaultResultFileName(f.In);
  // The intermediate files are named after the input file, beside it or,
  // with -workdir, in that folder.
  const std::string stem = IntermediateStem(f.In, f.WorkDir);
  f.GrouperIn = ReplaceExtension(stem, ".gri");
  f.GrouperOut = ReplaceExtension(stem, ".gro");
  f.SpgIn = ReplaceExtension(stem, ".txt");
  if (s.InFormat == "DRG") f.SpgIn = f.In;
  if (const std::string clash = FindFileClash(FilesOfRun(s, format)); !clash.empty())
    throw TProgramExit{1, clash};
  return s;
}

void CheckCommandLine(const TRunSettings& s) {
  if (!s.CommandLineFault.empty()) throw TProgramExit{1, s.CommandLineFault};
  const TInputFormat* format = FindInputFormat(s.InFormat);
  if (!format)
    throw TProgramExit{1, "unknown input format \"" + s.InFormat + "\": use one of " +
                              InputFormatNames() + "; nothing was changed"};
  if (format->SingleCase) CheckSingleCase(s);
}

void ReadKormilanSettings(TRunSettings& s) {
  s.DateSchema = ReadIniText(s.ProgramDir + "kormil.ini", "KORMILAN", "DateSchema", "CH");
}
