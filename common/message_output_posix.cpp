#include "common/message_output.h"

#include "common/text_helpers.h"

// A terminal takes the bytes as they are: names on Linux are bytes, and a
// terminal shows them in its own encoding.

void WriteMessageLine(std::FILE* stream, std::string_view line) {
  const std::string shown = ShownBytes(line) + '\n';
  std::fwrite(shown.data(), 1, shown.size(), stream);
}

bool WriteMessageText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}
