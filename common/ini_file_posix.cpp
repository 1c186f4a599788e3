#include "common/ini_file.h"

#include <ini.h>

#include <cstdio>
#include <cstring>
#include <string_view>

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
    std::string_view v = value;
    // A value enclosed in double quotes is the text between them, as when
    // Windows reads the file ("Path="/opt/grouper dir"" names that directory).
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    q->Value = v;
    q->Found = true;
  }
  return 1;
}

}  // namespace

std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key) {
  TLineReader in;
  if (!in.Open(file)) return std::nullopt;
  // The line reader refuses lone CR line ends (which would read the file as
  // one line). inih reads the text up to its first NUL byte only, so a NUL
  // would silently drop the rest of the file: it is refused. inih takes a
  // line that starts with white space after a key for the continuation of
  // that key's value; Windows drops the leading blanks and reads the line as
  // a line of its own, so they are dropped here (all the white space inih
  // knows at a line start). inih reads a line into a buffer of INI_MAX_LINE
  // bytes and takes the rest of a longer line for a line of its own, which
  // would silently cut a value (a grouper path, say): such a line is refused
  // too.
  std::string content;
  while (!in.AtEnd()) {
    std::string_view line = in.ReadLine();
    const auto where = [&] { return file + " line " + std::to_string(in.LineNumber()); };
    if (line.find('\0') != std::string_view::npos) throw TKormilError(where() + ": NUL byte");
    const std::size_t start = line.find_first_not_of(" \t\v\f");
    line.remove_prefix(start == std::string_view::npos ? line.size() : start);
    if (line.size() + 2 >= INI_MAX_LINE)
      throw TKormilError(where() + " is longer than " + std::to_string(INI_MAX_LINE - 3) +
                         " characters");
    content.append(line).push_back('\n');
  }
  TIniQuery q{&section, &key, std::string(), false};
  ini_parse_string(content.c_str(), OnIniValue, &q);
  if (!q.Found) return std::nullopt;
  return std::move(q.Value);
}

std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback) {
  return FindIniText(file, section, key).value_or(fallback);
}
