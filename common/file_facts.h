// Size and time of last change of a file, as the reports of a run name
// their input: portable (std::filesystem), the same text on both systems.
//
// Thread safety: plain functions without state.
#ifndef KORMILAN_COMMON_FILE_FACTS_H
#define KORMILAN_COMMON_FILE_FACTS_H

#include <cstdint>
#include <string>

struct TFileFacts {
  bool Known = false;       // false: no regular file of that name could be examined
  std::int64_t Size = 0;    // in bytes
  std::string ModifiedUtc;  // the time of its last change in UTC, "2026-03-05T14:07:09Z"
};

// The facts of the regular file `name` (links followed).
TFileFacts FileFactsOf(const std::string& name);

#endif
