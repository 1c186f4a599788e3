#include "common/ini_file.h"

#include <windows.h>

#include <string_view>

#include "common/errors.h"
#include "common/file_tool.h"
#include "common/text_file.h"

// Windows reads the file with its own INI reader, GetPrivateProfileStringA,
// whose rules the reader of the other platforms follows.

namespace {

// Stands for "no such key": no value of a text file holds this byte, and
// the reader keeps a default without trailing blanks as it stands.
constexpr char kAbsent[] = "\x01";

}  // namespace

std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key) {
  // The same refusals as on the other platforms: UTF-16 text (which the
  // system's reader would take), a lone CR (the line reader throws) and a
  // NUL byte, which the system's reader takes for the end of the file.
  ini_file_internal::RefuseUtf16(file);
  TLineReader in;
  if (!in.Open(file)) return std::nullopt;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLine();
    if (line.find('\0') != std::string_view::npos)
      throw TKormilError(file + " line " + std::to_string(in.LineNumber()) + ": NUL byte");
  }
  in.Close();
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

std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback) {
  return FindIniText(file, section, key).value_or(fallback);
}
