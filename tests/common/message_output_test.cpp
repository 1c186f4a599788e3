// Messages as a console shows them, and as files and pipes get them.
#include "common/message_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_support.h"

using message_output_internal::ConsoleText;
using message_output_internal::TCodePageLetters;

namespace {

// Windows-1252 in short: Latin-1, but "€" for 0x80 and no letter for 0x81
// (nor for NUL).
TCodePageLetters Letters1252() {
  TCodePageLetters letters{};
  for (std::size_t b = 1; b < letters.size(); ++b) letters[b] = static_cast<char16_t>(b);
  letters[0x80] = u'\u20AC';
  letters[0x81] = 0;
  return letters;
}

}  // namespace

// A console gets the letters of the code page; a message line shows its
// controls as "\xNN" as a file gets them, so that they cannot steer the
// console. Text that stands as it is keeps its line ends and tabs.
TEST(MessageOutput, ConsoleShowsTheLettersOfTheCodePage) {
  struct Case {
    std::string text;
    bool escaped;
    std::u16string shown;
  } cases[] = {
      {"C:\\M\xFCller\\F\xE4lle.dat", true, u"C:\\M\u00FCller\\F\u00E4lle.dat"},
      {"C:\\M\xFCller\\F\xE4lle.dat", false, u"C:\\M\u00FCller\\F\u00E4lle.dat"},
      {"id \x1B[2J\x7F\n", true, u"id \\x1B[2J\\x7F\\x0A"},
      {"a\r\nb\tc\n", false, u"a\r\nb\tc\n"},
      {"\x80 \x85", true, u"\u20AC \\x85"},  // U+0085 is a control
      {"\x80 \x85", false, u"\u20AC \u0085"},
      {std::string("\x81 \0", 3), false, u"\\x81 \\x00"},  // bytes without a letter
      {"", true, u""},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(ConsoleText(c.text, Letters1252(), c.escaped) == c.shown) << c.text;
}

// Into a file (no console, on either system) the bytes go as the programs
// always wrote them: a message line escaped as ShownBytes escapes it, a text
// as it stands.
TEST(MessageOutput, FileGetsTheBytes) {
  TTempDir dir;
  std::FILE* out = std::fopen((dir / "messages.txt").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  WriteMessageLine(out, "kormil: cannot open \"F\xE4lle.dat\"\x1B");
  EXPECT_TRUE(WriteMessageText(out, "calling: \"C:\\M\xFCller\\g\" -e \r\n"));
  ASSERT_EQ(std::fclose(out), 0);
  EXPECT_EQ(ReadFileBytes(dir / "messages.txt"),
            "kormil: cannot open \"F\\xE4lle.dat\"\\x1B\ncalling: \"C:\\M\xFCller\\g\" -e \r\n");
}
