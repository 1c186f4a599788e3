#include "common/ini_file.h"

#include <cstdint>

// Linux reads the file with our own reader (ini_file.cpp), which follows the
// rules of the Windows reader. Its names are bytes, in practice UTF-8: that
// is the code page Unicode text is read into.

namespace ini_file_internal {

std::optional<std::string> ProgramText(std::u16string_view text, std::size_t*) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::uint32_t code = text[k];
    // The caller has checked that every surrogate has its other half.
    if (code >= 0xD800 && code <= 0xDBFF && k + 1 < text.size())
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++k] - 0xDC00u);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace ini_file_internal

std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key) {
  using namespace ini_file_internal;
  const std::optional<std::string> bytes = ReadSettingsBytes(file);
  if (!bytes) return std::nullopt;
  bool converted = false;
  return FindInText(SettingsText(*bytes, file, &converted), file, section, key);
}
