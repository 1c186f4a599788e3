// kormil-grouper: groups a file of grouper input records into result
// records (common/grouper_records.h) by the tables of two dictionaries.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/interrupts.h"
#include "common/message_output.h"
#include "common/program_version.h"
#include "grouper/arguments.h"
#include "grouper/dictionary.h"
#include "grouper/record_file.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;

}  // namespace

int main(int argc, char** argv) {
  // An interrupted grouper removes its temporary result file.
  InstallInterruptHandlers("kormil-grouper");
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Asked for, help and version are answers on standard output, not faults.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help"))
    return std::fputs(GrouperHelp().c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
  if (args.size() == 1 && args[0] == "--version")
    return std::puts(ToolVersionLine("kormil-grouper").c_str()) >= 0 && std::fflush(stdout) == 0
               ? 0
               : 1;
  const std::optional<TGrouperArguments> a = ParseGrouperArguments(args);
  if (!a) {
    std::fputs(GrouperUsage().c_str(), stderr);
    return kUsageExit;
  }
  try {
    const TGrouperTables tables =
        LoadGrouperTables(a->InputDictionary, a->OutputDictionary, a->VersionCode);
    GroupFile(tables, a->InputFile, a->ResultFile);
    return 0;
  } catch (const std::exception& e) {
    WriteMessageLine(stderr, std::string("kormil-grouper: ") + e.what());
    return kFailureExit;
  }
}
