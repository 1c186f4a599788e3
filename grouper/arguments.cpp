/*
 * Turns the grouper's argument list into file names and a version code, or into nothing when a
 * rule of the command line is broken. One pass over a local table of options fills the result, and
 * checks on the whole follow. The usage and help texts are written out apart from that table, so a
 * new option has to be added to both.
 */
#include "grouper/arguments.h"

#include <algorithm>

std::optional<TGrouperArguments> ParseGrouperArguments(const std::vector<std::string>& args) {
  TGrouperArguments a;
  // Each non-null Value points into `a`, so a match in the loop below fills the result directly.
  struct TOption {
    const char* Name;
    std::string* Value;  // null: a flag
    bool Seen = false;
  } options[] = {{"-i", &a.InputFile},         {"-u", &a.ResultFile}, {"-it", &a.InputDictionary},
                 {"-ut", &a.OutputDictionary}, {"-e", nullptr},       {"-g", &a.VersionCode}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    TOption* o = std::find_if(std::begin(options), std::end(options),
                              [&](const TOption& x) { return args[i] == x.Name; });
    if (o == std::end(options) || o->Seen) return std::nullopt;
    o->Seen = true;
    if (o->Value) {
      // The next argument is the value whatever it looks like: after "-i", even "-u" is taken as a
      // file name.
      if (++i == args.size()) return std::nullopt;
      *o->Value = args[i];
    }
  }
  for (const TOption& o : options) {
    if (!o.Seen) return std::nullopt;
  }
  // An empty argument still marks its option as seen, so it is caught here.
  for (const std::string* file :
       {&a.InputFile, &a.ResultFile, &a.InputDictionary, &a.OutputDictionary}) {
    if (file->empty()) return std::nullopt;
  }
  // Only the form is checked; whether the dictionaries have a section for the code shows when they
  // are loaded.
  if (a.VersionCode.size() != 5 || !std::all_of(a.VersionCode.begin(), a.VersionCode.end(),
                                                [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return a;
}

std::string GrouperUsage() {
  return "usage: kormil-grouper -i INPUT -u RESULT -it INPUT_DICTIONARY -ut OUTPUT_DICTIONARY "
         "-e -g NNNNN\n";
}

std::string GrouperHelp() {
  return GrouperUsage() +
         "\n"
         "Groups the grouper input records of INPUT into result records, by the tables\n"
         "of the two dictionaries; kormil starts it with this command line (each option\n"
         "once, in any order).\n"
         "\n"
         "  -i INPUT               the grouper input file (.gri)\n"
         "  -u RESULT              the result file to write (.gro)\n"
         "  -it INPUT_DICTIONARY   the input dictionary (swissin.dic)\n"
         "  -ut OUTPUT_DICTIONARY  the output dictionary (swissout.dic)\n"
         "  -e                     the result record with severities and flags (required)\n"
         "  -g NNNNN               the five-digit version code (03012 to 03018)\n"
         "  -h, --help             this text\n"
         "  --version              the version line\n"
         "\n"
         "Exit code 0 after success, 1 after a fault, 2 after a usage error.\n";
}
