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

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const std::size_t start = LastComponentStart(name);
  const auto dot = name.rfind('.');
  std::string out;
  if (dot != std::string_view::npos && dot >= start)
    out.assign(name.substr(0, dot));
  else
    out.assign(name);
  out.append(extension);
  return out;
}

std::string DefaultResultFileName(std::string_view inFileName) {
  return ReplaceExtension(inFileName, "_drg.txt");
}

bool EndsInSeparator(std::string_view name) { return !name.empty() && IsSeparator(name.back()); }

bool HasRoot(std::string_view name) {
  return (!name.empty() && IsSeparator(name.front())) || DriveLength(name) > 0;
}

std::string IntermediateStem(std::string_view in, std::string_view workDir) {
  if (workDir.empty()) return std::string(in);
  std::string stem(workDir);
  if (!EndsInSeparator(stem)) stem += kDirSeparator;
  stem.append(in.substr(LastComponentStart(in)));
  return stem;
}
