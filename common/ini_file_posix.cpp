#include "common/ini_file.h"

#include <string_view>

#include "common/errors.h"
#include "common/text_file.h"

namespace {

// Compares two names without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// `text` without the blanks and tabs at its ends.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kWhite = " \t\v\f";
  const std::size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

}  // namespace

std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key) {
  // UTF-16 text is named for what it is, before its first CR is refused as
  // a line end of its own.
  ini_file_internal::RefuseUtf16(file);
  TLineReader in;
  if (!in.Open(file)) return std::nullopt;
  // The line reader refuses lone CR line ends (which would read the file as
  // one line). A NUL byte would end the text where Windows reads it, so the
  // lines behind it would silently be lost: it is refused. Lines are read
  // whole, however long (a grouper path, a comment).
  bool inSection = false;
  std::optional<std::string> found;
  while (!in.AtEnd()) {
    std::string_view line = in.ReadLine();
    if (line.find('\0') != std::string_view::npos)
      throw TKormilError(file + " line " + std::to_string(in.LineNumber()) + ": NUL byte");
    if (found) continue;  // the rest is still checked for NUL bytes
    // An indented line is a line of its own, never the continuation of the
    // one above it. A byte order mark in front of the first line is dropped.
    line = Trimmed(line);
    if (in.LineNumber() == 1 && line.starts_with("\xEF\xBB\xBF")) line = Trimmed(line.substr(3));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t end = line.find(']');
      if (end != std::string_view::npos)
        inSection = SameName(Trimmed(line.substr(1, end - 1)), section);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSection || eq == std::string_view::npos || !SameName(Trimmed(line.substr(0, eq)), key))
      continue;
    // The first occurrence counts. A value enclosed in double quotes is the
    // text between them ("Path="/opt/grouper dir"" names that directory);
    // anything after the "=" belongs to the value, a ";" included.
    std::string_view value = Trimmed(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    found = std::string(value);
  }
  return found;
}

std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback) {
  return FindIniText(file, section, key).value_or(fallback);
}
