/*
 * Looks each byte up in the caller's table and appends either its letter or a four-unit escape.
 * With `escaped`, byte 0x0A becomes "\x0A"; without it, the table's letter for it goes through, if
 * it has one.
 */
#include "common/message_output.h"

namespace message_output_internal {

std::u16string ConsoleText(std::string_view text, const TCodePageLetters& letters, bool escaped) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    const char16_t letter = letters[byte];
    const bool control = byte < 32 || byte == 127 || (letter >= 0x80 && letter <= 0x9F);
    if (letter != 0 && !(escaped && control)) {
      shown += letter;
      continue;
    }
    shown += u"\\x";
    shown += static_cast<char16_t>(kHex[byte >> 4]);
    shown += static_cast<char16_t>(kHex[byte & 15]);
  }
  return shown;
}

}  // namespace message_output_internal
