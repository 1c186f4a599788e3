// The command line with "kormil.ini" and "auto.txt" of any content: the
// settings are read (or the run is refused with TProgramExit or TKormilError),
// the auto list loads or is refused, the version lookup stays inside the
// list, and the grouper call is built from whatever the settings say.
//
// Input: the arguments, one per line, then a NUL byte, the bytes of
// "kormil.ini", a NUL byte and the bytes of "auto.txt"; a file whose part is
// missing is absent. Arguments that hold a "/" are not tried: reading the
// command line deletes the result file it names, and the run works in a
// scratch directory of its own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_line.h"
#include "batch/grouper_run.h"
#include "common/auto_list.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string_view NextPart(std::string_view& rest, char separator, bool& found) {
  const std::size_t at = rest.find(separator);
  found = at != std::string_view::npos;
  const std::string_view part = rest.substr(0, at);
  rest = found ? rest.substr(at + 1) : std::string_view();
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Relative names stay inside the scratch directory; a visible run's
  // messages go nowhere.
  Check(chdir(ScratchDir().c_str()) == 0, "chdir");
  Check(std::freopen("/dev/null", "w", stdout) != nullptr, "stdout");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  bool hasIni = false, hasAuto = false;
  std::string_view argText = NextPart(rest, '\0', hasIni);
  const std::string_view ini = NextPart(rest, '\0', hasAuto);
  const std::string_view autoList = rest;
  std::vector<std::string> args;
  for (bool more = !argText.empty(); more;) args.emplace_back(NextPart(argText, '\n', more));
  for (const std::string& a : args) {
    if (a.find('/') != std::string::npos) return 0;
  }

  const std::string dir = ScratchDir();
  DeleteFileIfExists(dir + "kormil.ini");
  DeleteFileIfExists(dir + "auto.txt");
  if (hasIni) WriteBytes(dir + "kormil.ini", ini);
  if (hasAuto) WriteBytes(dir + "auto.txt", autoList);

  TRunSettings k;
  try {
    k = ReadCommandLine(args, dir);
  } catch (const TProgramExit& e) {
    Check(e.Code == 1, "a refused command line ends with exit code 1");
    return 0;
  } catch (const TKormilError&) {
    return 0;  // "-timeout" that is not an integer
  }
  Check(!k.Files.In.empty() && !k.InFormat.empty(), "mandatory settings");
  // One leading "CH" is dropped ("CHCH6.0" gives "CH6.0"); never empty.
  Check(!k.Versions.CwVersion.empty(), "cost-weight version");
  const std::string& gro = k.Files.GrouperOut;
  Check(gro.size() >= 4 && gro.compare(gro.size() - 4, 4, ".gro") == 0, "grouper result file name");
  TAutoList list;
  try {
    if (k.AutoMode) LoadAutoList(dir + "auto.txt", list);
  } catch (const TKormilError&) {
    return 0;  // unreadable list, a year that is not an integer, too many rows
  }
  Check(list.Count >= 0 && list.Count <= kAutoListSize, "auto list size");
  TRunVersions versions = k.Versions;
  for (std::string_view date : {"2007", "99999", "x", ""}) versions = VersionsForYear(list, date);
  versions = VersionsForYear(list, k.Files.In);

  TGrouperSettings settings;
  try {
    ReadKormilanSettings(k);
    settings = ReadGrouperSettings(dir + "kormil.ini");
  } catch (const TKormilError&) {
    return 0;  // a "kormil.ini" line refused
  }
  const std::optional<TGrouperCall> call = BuildGrouperCall(
      settings, k.Files.GrouperIn, gro, versions.GrouperVersion, RegularFileExists);
  if (call) Check(call->Argv.size() == 12 && call->Argv[2] == k.Files.GrouperIn, "grouper call");
  return 0;
}
