// The options of kormil: one table that the command line reads, the usage
// shows and the option table of README.md follows (tests/docs checks it).
#ifndef KORMILAN_BATCH_OPTIONS_H
#define KORMILAN_BATCH_OPTIONS_H

#include <span>
#include <string>
#include <string_view>

struct TKormilOption {
  // The name as given: "-infile". Names are case-sensitive.
  std::string_view Name;
  // The value as the usage shows it ("FILE", "0"); empty for an option that
  // stands without "=" ("-auto") and for help and version.
  std::string_view Value;
  // What the option does, for the usage; a '\n' starts a continuation line.
  std::string_view Text;
  // Null, or the values kormil knows, shown after Text.
  std::string (*Values)() = nullptr;
};

// The options of a run, in the order the usage and README.md show them.
std::span<const TKormilOption> KormilRunOptions();

// The arguments that stand alone and are answered at once: help and
// version. Their Name lists the spellings: "-h, --help, -?".
std::span<const TKormilOption> KormilAnswerOptions();

#endif
