#include "common/file_facts.h"

#include <windows.h>

namespace file_facts_internal {

std::optional<std::int64_t> LastChangeSeconds(const std::string& name) {
  // Opened for its attributes only (links followed), as FileSizeOf does.
  const HANDLE h = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  FILETIME changed;
  const bool told = GetFileTime(h, nullptr, nullptr, &changed) != 0;
  CloseHandle(h);
  if (!told) return std::nullopt;
  // A FILETIME counts 100-nanosecond steps since 1601-01-01T00:00:00Z, never
  // before it: whole seconds, less those from 1601 to 1970.
  const std::uint64_t steps =
      (static_cast<std::uint64_t>(changed.dwHighDateTime) << 32) | changed.dwLowDateTime;
  constexpr std::int64_t kSeconds1601To1970 = 11644473600;
  return static_cast<std::int64_t>(steps / 10000000) - kSeconds1601To1970;
}

}  // namespace file_facts_internal
