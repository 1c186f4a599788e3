#include "batch/settings.h"

#include <string_view>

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

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The next line of `text` from `pos` on: lines end at LF, CR LF or a CR of
// their own, and a line ends at its first NUL byte as a C text would.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
  std::string_view line = text.substr(pos, end - pos);
  pos = end;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return line.substr(0, line.find('\0'));
}

}  // namespace

// The INI rules are those the settings file has always been read with: "[name]"
// opens a section; "key=value" (or "key:value") sets a key, blanks around key
// and value dropped and a ";" after a blank starting a comment in the value;
// lines beginning with ";" or "#" are comments; an indented line after a key
// continues that key's value and sets nothing else; any other line is
// ignored. Lines may be of any length.
std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback) {
  std::string text;
  if (!ReadWholeFile(file, text)) return fallback;
  std::string_view rest = text;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // UTF-8 byte order mark

  std::string_view current;  // the section of the line in hand
  bool afterKey = false;     // the line before set a key of this section
  for (std::size_t pos = 0; pos < rest.size();) {
    const std::string_view raw = NextLine(rest, pos);
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close != std::string_view::npos) {
        current = line.substr(1, close - 1);
        afterKey = false;
      }
      continue;
    }
    if (afterKey && IsSpace(raw.front())) continue;  // continues the last value
    const std::size_t sep = line.find_first_of("=:");
    // A ";" after a blank before the separator makes the line a comment.
    const std::size_t comment = line.find(';');
    if (sep == std::string_view::npos ||
        (comment < sep && comment > 0 && IsSpace(line[comment - 1]))) {
      continue;
    }
    afterKey = true;
    if (!SameName(current, section) || !SameName(Trimmed(line.substr(0, sep)), key)) continue;
    std::string_view value = line.substr(sep + 1);
    for (std::size_t i = 1; i < value.size(); ++i) {
      if (value[i] == ';' && IsSpace(value[i - 1])) {
        value = value.substr(0, i);
        break;
      }
    }
    // The first occurrence counts, as with the platform's INI reader.
    return std::string(Trimmed(value));
  }
  return fallback;
}
