#include "common/ini_file.h"

#include <windows.h>

#include "common/file_tool.h"

// Windows reads a file of 8-bit text with its own INI reader,
// GetPrivateProfileStringA, whose rules the reader of the other platforms
// follows. Unicode text is read by that reader (ini_file.cpp), once it is
// text of the ANSI code page: the system's reader would take UTF-8 for
// 8-bit text.

namespace {

// Stands for "no such key": no value of a text file holds this byte, and
// the reader keeps a default without trailing blanks as it stands.
constexpr char kAbsent[] = "\x01";

// `text` in the ANSI code page, or nothing when a character has no byte
// there (no best fit: "→" would become "?" in silence). UTF-8 as the ANSI
// code page holds every character, and is asked without the flags that it
// refuses.
std::optional<std::string> Ansi(std::u16string_view text) {
  if (text.empty()) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL lost = FALSE;
  BOOL* const lostFlag = utf8 ? nullptr : &lost;
  const int n = WideCharToMultiByte(CP_ACP, flags, wide, size, nullptr, 0, nullptr, lostFlag);
  if (n <= 0 || lost) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide, size, out.data(), n, nullptr, lostFlag);
  if (lost) return std::nullopt;
  return out;
}

}  // namespace

namespace ini_file_internal {

std::optional<std::string> ProgramText(std::u16string_view text, std::size_t* bad) {
  if (std::optional<std::string> all = Ansi(text)) return all;
  // The first character without a byte, a surrogate pair as one.
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::size_t units = text[k] >= 0xD800 && text[k] <= 0xDBFF ? 2 : 1;
    if (!Ansi(text.substr(k, units))) {
      *bad = k;
      return std::nullopt;
    }
    k += units - 1;
  }
  *bad = 0;
  return std::nullopt;
}

}  // namespace ini_file_internal

std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key) {
  using namespace ini_file_internal;
  const std::optional<std::string> bytes = ReadSettingsBytes(file);
  if (!bytes) return std::nullopt;
  // The same refusals as on the other platforms: a lone CR and a NUL byte,
  // which the system's reader takes for the end of the file.
  bool converted = false;
  const std::string text = SettingsText(*bytes, file, &converted);
  std::optional<std::string> found = FindInText(text, file, section, key);
  if (converted) return found;
  // A name without a directory would be looked for in the Windows folder.
  const std::string path = AbsoluteFileName(file);
  std::string value(256, '\0');
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, value.data(),
                                             static_cast<DWORD>(value.size()), path.c_str());
    if (n + 1 < value.size()) {
      value.resize(n);
      break;
    }
    value.resize(value.size() * 2);  // cut short: ask again with more room
  }
  if (value == kAbsent) return std::nullopt;
  return value;
}
