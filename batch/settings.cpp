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

}  // namespace

std::string ReadIniText(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& fallback) {
  TLineReader in;
  if (!in.Open(file)) return fallback;
  // The line reader refuses lone CR line ends (which would read the file as
  // one line). inih reads a line into a buffer of INI_MAX_LINE bytes and
  // takes the rest of a longer line for a line of its own, which would
  // silently cut a value (a grouper path, say): such a line is refused too.
  std::string content;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLine();
    if (line.size() + 2 >= INI_MAX_LINE)
      throw TKormilError(file + " line " + std::to_string(in.LineNumber()) +
                         " is longer than " + std::to_string(INI_MAX_LINE - 3) + " characters");
    content.append(line).push_back('\n');
  }
  TIniQuery q{&section, &key, std::string(), false};
  ini_parse_string(content.c_str(), OnIniValue, &q);
  return q.Found ? q.Value : fallback;
}
