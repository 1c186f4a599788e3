#include "batch/settings.h"

#include <ini.h>

#include <cstdio>
#include <cstring>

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
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return fallback;
  TIniQuery q{&section, &key, std::string(), false};
  ini_parse_file(f, OnIniValue, &q);
  std::fclose(f);
  return q.Found ? q.Value : fallback;
}
