// How the programs write their messages: on standard error, and the texts
// that a visible run or a tool shows on standard output (the run's steps,
// the comparison's account, an explanation). Texts and names are bytes in
// the system's 8-bit code page (common/path_names.h).
//
// Into a file or a pipe (and always on POSIX) the bytes go out as the
// program has them, or escaped as a message line escapes them: what the
// output held before stays byte for byte. Into a Windows console (a stream
// for which GetConsoleMode succeeds) they go through the wide console API
// (WriteConsoleW) as the letters the ANSI code page gives them, so that a
// console of another code page (850, say) shows "Müller" where the bytes
// would read "M³ller"; whatever the program wrote to `stream` before is
// flushed first, so the order stays.
//
// Thread safety: call from one thread at a time for one stream.
#ifndef KORMILAN_COMMON_MESSAGE_OUTPUT_H
#define KORMILAN_COMMON_MESSAGE_OUTPUT_H

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

// Writes `line` and a line end (LF) on `stream`. Off a console every byte of
// `line` below 32 or above 126 is written as "\xNN" (ShownBytes,
// common/text_helpers.h): bytes from files (a case id, a file name) cannot
// move the cursor or change a terminal. On a Windows console the bytes
// above 127 show as their letters, and only control bytes as "\xNN".
//   WriteMessageLine(stderr, "kormil: cannot open the input file \"F\xE4lle.dat\": no such file")
void WriteMessageLine(std::FILE* stream, std::string_view line);

// Writes `text` on `stream` as it stands (several lines, control bytes and
// all): off a console its bytes, on a Windows console the letters of the
// ANSI code page. False when it could not be written; the stream's error
// flag then says so too, but for a console.
bool WriteMessageText(std::FILE* stream, std::string_view text);

namespace message_output_internal {

// The letter (a UTF-16 unit) of each of the 256 bytes of an 8-bit code
// page; 0 for a byte that stands for none.
using TCodePageLetters = std::array<char16_t, 256>;

// What a console is given for `text`: each byte as its letter in `letters`
// (a byte without one as "\xNN"). With `escaped` (a message line) a control
// also goes as "\xNN": a byte below 32, 127, and a byte whose letter is a
// control of the range U+0080 to U+009F.
std::u16string ConsoleText(std::string_view text, const TCodePageLetters& letters, bool escaped);

}  // namespace message_output_internal

#endif
