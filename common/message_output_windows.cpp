#include "common/message_output.h"

#include <io.h>
#include <windows.h>

#include "common/text_helpers.h"

using message_output_internal::ConsoleText;
using message_output_internal::TCodePageLetters;

namespace {

// The console behind `stream`, or nullptr when it goes to a file, a pipe or
// the NUL device.
HANDLE ConsoleOf(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return nullptr;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return handle;
}

// The letters of the ANSI code page, asked for once. NUL stands for no
// letter: a console line is no place for it.
const TCodePageLetters& AnsiLetters() {
  static const TCodePageLetters letters = [] {
    TCodePageLetters table{};
    for (int b = 1; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t letter = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &letter, 1) == 1)
        table[static_cast<std::size_t>(b)] = static_cast<char16_t>(letter);
    }
    return table;
  }();
  return letters;
}

bool WriteToConsole(std::FILE* stream, HANDLE console, const std::u16string& wide) {
  std::fflush(stream);
  // In pieces: older consoles refuse one write of more than 64 KiB.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    const DWORD n = static_cast<DWORD>(wide.size() - at < kPiece ? wide.size() - at : kPiece);
    DWORD written = 0;
    if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(wide.data() + at), n, &written,
                       nullptr) ||
        written == 0)
      return false;
    at += written;
  }
  return true;
}

}  // namespace

void WriteMessageLine(std::FILE* stream, std::string_view line) {
  if (const HANDLE console = ConsoleOf(stream)) {
    WriteToConsole(stream, console, ConsoleText(line, AnsiLetters(), true) + u'\n');
    return;
  }
  const std::string shown = ShownBytes(line) + '\n';
  std::fwrite(shown.data(), 1, shown.size(), stream);
}

bool WriteMessageText(std::FILE* stream, std::string_view text) {
  if (const HANDLE console = ConsoleOf(stream))
    return WriteToConsole(stream, console, ConsoleText(text, AnsiLetters(), false));
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}
