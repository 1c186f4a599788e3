/*
 * Builds and takes apart the text of a lock file: a line with the process id, then a line with the
 * note, if any.
 */
#include "common/run_lock.h"

#include <cstddef>

namespace run_lock_internal {

std::string NoteIn(std::string_view text) {
  const std::size_t idEnd = text.find('\n');
  if (idEnd == 0 || idEnd == std::string_view::npos) return {};
  for (const char c : text.substr(0, idEnd))
    if (c < '0' || c > '9') return {};
  std::string_view rest = text.substr(idEnd + 1);
  const std::size_t noteEnd = rest.find('\n');
  // A note without its line end counts as none: "12\nabc" gives an empty string, "12\nabc\n" gives
  // "abc".
  if (noteEnd == std::string_view::npos) return {};
  return std::string(rest.substr(0, noteEnd));
}

std::string LockFileText(long pid, const std::string& note) {
  std::string text = std::to_string(pid) + "\n";
  if (!note.empty()) text += note + "\n";
  return text;
}

}  // namespace run_lock_internal
