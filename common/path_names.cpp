#include "common/path_names.h"

namespace {

// Byte by byte, not through std::filesystem::path: the C++ library of the
// Windows build reads a narrow name as UTF-8, so the names of the system's
// 8-bit code page ("Müller" in Windows-1252) would not come back as the
// same bytes.
constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';

bool IsSeparator(char c) { return c == '/' || (kBackslashSeparates && c == '\\'); }

// The length of a drive at the start of `name` ("C:"): 2 on Windows, else 0.
std::size_t DriveLength(std::string_view name) {
  if (!kBackslashSeparates || name.size() < 2 || name[1] != ':') return 0;
  const char d = name[0];
  return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') ? 2 : 0;
}

}  // namespace

std::size_t LastComponentStart(std::string_view name) {
  for (std::size_t k = name.size(); k > 0; --k)
    if (IsSeparator(name[k - 1])) return k;
  return DriveLength(name);
}

bool EndsInSeparator(std::string_view name) { return !name.empty() && IsSeparator(name.back()); }

bool HasRoot(std::string_view name) {
  return (!name.empty() && IsSeparator(name.front())) || DriveLength(name) > 0;
}
