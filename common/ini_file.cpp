#include "common/ini_file.h"

#include <cstdint>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/raw_file.h"
#include "common/text_file.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// "FC", "D800": `value` in `digits` uppercase hexadecimal digits.
std::string Hex(std::uint32_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int k = digits - 1; k >= 0; --k, value >>= 4)
    text[static_cast<std::size_t>(k)] = kHex[value & 15];
  return text;
}

// The number of the line that position `at` of `text` lies in (from 1).
template <class Text>
std::size_t LineAt(const Text& text, std::size_t at) {
  std::size_t line = 1;
  for (std::size_t k = 0; k < at && k < text.size(); ++k)
    if (text[k] == '\n') ++line;
  return line;
}

// Decodes UTF-8 into `out` (RFC 3629: no overlong form, no surrogate,
// nothing beyond U+10FFFF). The offset of the first byte that is no part of
// a character (for a character cut short or broken off, its first byte), or
// npos when every byte is.
std::size_t DecodeUtf8(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++at;
      continue;
    }
    // The length of the character and the range of its second byte, which
    // rules out overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return at;
    }
    std::uint32_t code = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      if (at + k >= bytes.size()) return at;
      const auto next = static_cast<unsigned char>(bytes[at + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return at;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    at += length;
  }
  return std::string_view::npos;
}

// The index of the first unit of `text` that is half of a character (a
// surrogate without its other half), or npos.
std::size_t BrokenSurrogate(std::u16string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t unit = text[k];
    if (unit >= 0xDC00 && unit <= 0xDFFF) return k;
    if (unit < 0xD800 || unit > 0xDBFF) continue;
    if (k + 1 == text.size() || text[k + 1] < 0xDC00 || text[k + 1] > 0xDFFF) return k;
    ++k;
  }
  return std::u16string_view::npos;
}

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

namespace ini_file_internal {

TDecodedSettings DecodeSettingsBytes(std::string_view bytes) {
  TDecodedSettings d;
  const bool little = bytes.starts_with("\xFF\xFE");
  if (little || bytes.starts_with("\xFE\xFF")) {
    const std::string what =
        std::string("it is UTF-16 text (a byte-order mark ") + (little ? "FF FE" : "FE FF") + ")";
    const std::string_view units = bytes.substr(2);
    if (units.size() % 2 != 0) {
      d.Refusal = what + " of an odd number of bytes";
      return d;
    }
    d.Unicode = true;
    d.Text.reserve(units.size() / 2);
    for (std::size_t k = 0; k < units.size(); k += 2) {
      const auto first = static_cast<unsigned char>(units[k]);
      const auto second = static_cast<unsigned char>(units[k + 1]);
      d.Text += static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
    }
    if (const std::size_t bad = BrokenSurrogate(d.Text); bad != std::u16string::npos)
      d.Refusal = what + ", but line " + std::to_string(LineAt(d.Text, bad)) +
                  " holds half a character (the surrogate " + Hex(d.Text[bad], 4) + ")";
    return d;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    const std::string_view text = bytes.substr(3);
    if (const std::size_t bad = DecodeUtf8(text, d.Text); bad != std::string_view::npos) {
      d.Refusal = "it begins with the byte-order mark of UTF-8 (EF BB BF), but line " +
                  std::to_string(LineAt(text, bad)) + " holds the byte " +
                  Hex(static_cast<unsigned char>(text[bad]), 2) +
                  ", which is no part of a UTF-8 character";
      d.Text.clear();
      return d;
    }
    d.Unicode = true;
    return d;
  }
  // Without a mark: UTF-8 when every byte is part of a character and one is
  // beyond ASCII; 8-bit text of the code page (or ASCII) otherwise.
  bool ascii = true;
  for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii && DecodeUtf8(bytes, d.Text) == std::string_view::npos) {
    d.Unicode = true;
    return d;
  }
  d.Text.clear();
  return d;
}

std::string SettingsText(std::string_view bytes, const std::string& file, bool* converted) {
  const TDecodedSettings d = DecodeSettingsBytes(bytes);
  if (!d.Refusal.empty()) throw TKormilError(CannotRead("settings file", file, d.Refusal));
  *converted = d.Unicode;
  if (!d.Unicode) return std::string(bytes);
  std::size_t bad = 0;
  std::optional<std::string> text = ProgramText(d.Text, &bad);
  if (!text) {
    std::uint32_t code = d.Text[bad];
    if (code >= 0xD800 && code <= 0xDBFF && bad + 1 < d.Text.size())
      code = 0x10000 + ((code - 0xD800) << 10) + (d.Text[bad + 1] - 0xDC00u);
    throw TKormilError(CannotRead("settings file", file,
                                  "line " + std::to_string(LineAt(d.Text, bad)) +
                                      " holds a character (U+" + Hex(code, code > 0xFFFF ? 6 : 4) +
                                      ") that the system's code page cannot hold"));
  }
  return std::move(*text);
}

std::optional<std::string> FindInText(std::string_view text, const std::string& file,
                                      const std::string& section, const std::string& key) {
  // A lone CR would read the file as one line, and a NUL byte would end the
  // text where Windows reads it, so the lines behind it would silently be
  // lost: both are refused, wherever they lie.
  bool inSection = false;
  std::optional<std::string> found;
  for (std::int64_t number = 1; !text.empty(); ++number) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) throw TKormilError(LoneCrRefusal(file, number));
    if (line.find('\0') != std::string_view::npos)
      throw TKormilError(file + " line " + std::to_string(number) + ": NUL byte");
    if (found) continue;  // the rest is still checked
    // An indented line is a line of its own, never the continuation of the
    // one above it. A byte order mark in front of the first line is dropped.
    line = Trimmed(line);
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line = Trimmed(line.substr(3));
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

std::optional<std::string> ReadSettingsBytes(const std::string& file) {
  const TRawFile in = OpenRegularFile(file);
  if (in == kNoFile) return std::nullopt;
  std::string bytes;
  char piece[65536];
  for (;;) {
    const std::int64_t got = ReadFromFile(in, piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) {
      const std::string why = LastFileError();
      CloseFile(in);
      throw TKormilError("Read error on " + file + ": " + why);
    }
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  CloseFile(in);
  return bytes;
}

}  // namespace ini_file_internal

std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback) {
  return FindIniText(file, section, key).value_or(fallback);
}
