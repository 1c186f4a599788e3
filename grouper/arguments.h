// The command line of the grouper:
//   -i INPUT -u RESULT -it INPUT_DICTIONARY -ut OUTPUT_DICTIONARY -e -g NNNNN
// Each option exactly once, in any order; "-e" (the result record with
// severities and flags, the only one this grouper writes) is required;
// NNNNN is a five-digit version code.
#ifndef KORMILAN_GROUPER_ARGUMENTS_H
#define KORMILAN_GROUPER_ARGUMENTS_H

#include <optional>
#include <string>
#include <vector>

struct TGrouperArguments {
  std::string InputFile;
  std::string ResultFile;
  std::string InputDictionary;
  std::string OutputDictionary;
  std::string VersionCode;
};

// The arguments (without the program name), or nothing when they do not
// follow the command line above.
std::optional<TGrouperArguments> ParseGrouperArguments(const std::vector<std::string>& args);

// The usage text for standard error, ending in a line end.
std::string GrouperUsage();

// The usage asked for with "-h" or "--help" alone: the usage line, every
// option and the exit codes.
std::string GrouperHelp();

#endif
