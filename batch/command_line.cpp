// The command line and "kormil.ini".
#include <cstdio>
#include <string>

#include "batch/file_names.h"
#include "batch/kormilator.h"
#include "batch/settings.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/number_format.h"

namespace {

void Abort(bool visible, const char* message) {
  if (visible) std::printf("%s\nProgramm aborted.\n", message);
  throw TProgramExit{1};
}

}  // namespace

void TKormilator::ReadCommandLine(const std::vector<std::string>& args) {
  RecordVersionSetting = "1.0";
  Language = 0;
  AutoMode = false;
  Visible = false;
  Timeout = -1;
  DateSchema = ReadIniText(ProgramDir + "kormil.ini", "KORMILAN", "DateSchema", "CH");
  NoGrouperRun = false;

  for (const std::string& arg : args) {
    if (arg == "-auto") AutoMode = true;
    const auto eq = arg.find('=');
    if (eq == std::string::npos) continue;  // no name: matches no option
    const std::string_view name = std::string_view(arg).substr(0, eq);
    const std::string value = arg.substr(eq + 1);
    if (name == "-infile") {
      InFileName = value;
    } else if (name == "-indata") {
      HasInData = true;
      InData = value;
    } else if (name == "-outfile") {
      OutFileName = value;
    } else if (name == "-informat") {
      InFormat = value;
    } else if (name == "-outformat") {
      OutFormat = value;
    } else if (name == "-cw") {
      CwVersion = value;
    } else if (name == "-grouper") {
      GrouperVersion = value;
    } else if (name == "-language") {
      // An empty value selects no language.
      char c = value.empty() ? 0 : value[0];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      Language = c;
    } else if (name == "-hide") {
      Visible = value != "1";
    } else if (name == "-timeout") {
      Timeout = ToInteger(value);
    } else if (name == "-no3m") {
      NoGrouperRun = true;
    } else if (name == "-summary") {
      SummaryFileName = value;
    }
  }

  if (CwVersion.compare(0, 2, "CH") == 0) CwVersion.erase(0, 2);
  if (CwVersion.empty()) CwVersion = "3_1";
  if (HasInData) InFileName = ReplaceExtension(OutFileName, ".in");

  if (InFileName.empty() && !HasInData) Abort(Visible, "No Inputfile spezificated!");
  if (!AutoMode && GrouperVersion.empty()) Abort(Visible, "No Grouper spezificated!");
  if (InFormat.empty()) Abort(Visible, "No Inputformat spezificated!");

  if (OutFileName.empty()) OutFileName = ReplaceExtension(InFileName, "_drg.txt");
  DeleteFileIfExists(OutFileName);
  GrouperInFileName = ReplaceExtension(InFileName, ".gri");
  GrouperOutFileName = ReplaceExtension(InFileName, ".gro");
  SpgInFileName = ReplaceExtension(InFileName, ".txt");
  if (InFormat == "DRG") SpgInFileName = InFileName;
}
