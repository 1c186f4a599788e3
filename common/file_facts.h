// Size and time of last change of a file, as the reports of a run name
// their input: the same text on both systems. The time is the system's own
// count of seconds (file_facts_posix.cpp, file_facts_windows.cpp), so a
// file changed after 2262, where std::filesystem's clock of nanoseconds
// ends, is still told.
//
// Thread safety: plain functions without state.
#ifndef KORMILAN_COMMON_FILE_FACTS_H
#define KORMILAN_COMMON_FILE_FACTS_H

#include <cstdint>
#include <optional>
#include <string>

struct TFileFacts {
  bool Known = false;       // false: no regular file of that name could be examined
  std::int64_t Size = 0;    // in bytes
  std::string ModifiedUtc;  // the time of its last change in UTC, "2026-03-05T14:07:09Z";
                            // empty when the system does not tell it or its year is
                            // not one of 0000 to 9999
};

// The facts of the regular file `name` (links followed). The size is known
// whenever the file is, its time only when it can be told.
TFileFacts FileFactsOf(const std::string& name);

namespace file_facts_internal {

// The time of the last change of the file `name` (links followed) in
// seconds since 1970-01-01T00:00:00Z, rounded down; nothing when the system
// does not tell it. One for each platform.
std::optional<std::int64_t> LastChangeSeconds(const std::string& name);

// `seconds` since 1970-01-01T00:00:00Z as "2026-03-05T14:07:09Z"; empty for
// a time outside the years 0000 to 9999.
std::string UtcText(std::int64_t seconds);

}  // namespace file_facts_internal

#endif
