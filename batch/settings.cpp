#include "batch/settings.h"

#include <ini.h>

#include <cstdio>
#include <cstring>

#include "common/errors.h"
#include "common/text_file.h"

namespace {

// Compares two names without regard to ASCII case.
bool SameName(const char* a, const std::string& b) {
  const std::size_t n = std::strlen(a);
  if (n != b.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

struct TIniQuery {
  const std::string* Section;
  const std::string* Key;
  std::string Value;
  bool Found = false;
};

int OnIniValue(void* user, const char* section, const char* name, const char* value) {
  auto* q = static_cast<TIniQuery*>(user);
  // The first occurrence counts, as with the platform's INI reader.
  if (!q->Found && SameName(section, *q->Section) && SameName(name, *q->Key)) {
    q->Value = value;
    q->Found = true;
  }
  return 1;
}

// inih reads a line into a buffer of INI_MAX_LINE bytes and takes the rest of
// a longer line for a line of its own, which would silently cut a value (a
// grouper path, say). Such a file, and one whose lines end in a lone CR (read
// as one single line), is refused instead.
void CheckIniLines(const std::string& file, const std::string& content) {
  std::size_t number = 0;
  for (std::size_t at = 0; at < content.size();) {
    ++number;
    std::size_t end = content.find('\n', at);
    if (end == std::string::npos) end = content.size();
    std::size_t length = end - at;
    if (length > 0 && content[end - 1] == '\r') --length;
    const std::string_view line(content.data() + at, length);
    const std::string where = file + " line " + std::to_string(number);
    if (line.find('\r') != std::string_view::npos)
      throw TKormilError(where + ": carriage return without line feed");
    if (length + 2 >= INI_MAX_LINE)
      throw TKormilError(where + " is longer than " + std::to_string(INI_MAX_LINE - 3) +
                         " characters");
    at = end + 1;
  }
}

}  // namespace

std::string ReadIniText(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& fallback) {
  std::string content;
  if (!ReadWholeFile(file, content)) return fallback;
  CheckIniLines(file, content);
  TIniQuery q{&section, &key, std::string(), false};
  ini_parse_string(content.c_str(), OnIniValue, &q);
  return q.Found ? q.Value : fallback;
}
