/*
 * Takes the change time from stat; leaving out the nanoseconds, which count forward, rounds down.
 */
#include "common/file_facts.h"

#include <sys/stat.h>

namespace file_facts_internal {

std::optional<std::int64_t> LastChangeSeconds(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

}  // namespace file_facts_internal
