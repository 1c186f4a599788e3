// "kormil.ini" read as Windows reads INI files, and the grouper directory it
// names.
#include <gtest/gtest.h>

#include "batch/grouper_run.h"
#include "common/errors.h"
#include "common/ini_file.h"
#include "tests/support/test_support.h"

namespace {

std::string IniError(const std::string& file) {
  try {
    ReadIniText(file, "3MGROUPER", "Path", "fallback");
  } catch (const TKormilError& e) {
    return e.what();
  }
  return "no error";
}

// UTF-16 units as bytes, little- or big-endian, behind their byte-order
// mark.
std::string Utf16Bytes(std::u16string_view text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

}  // namespace

TEST(IniText, ReadAsWindowsReadsIt) {
  struct Case {
    std::string ini;
    std::string path;
    std::string appName;
  } cases[] = {
      // One pair of enclosing double quotes goes; anything else stays.
      {"[3MGROUPER]\r\nPath=\"/opt/grouper dir\"\r\n", "/opt/grouper dir", "-"},
      {"[3MGROUPER]\r\nPath = \"/opt/g\" \r\nAppName=\"\"\r\n", "/opt/g", ""},
      {"[3MGROUPER]\r\nPath=\"\"/opt/g\"\"\r\n", "\"/opt/g\"", "-"},
      {"[3MGROUPER]\r\nPath=\"/opt/g\r\nAppName=g\"\r\n", "\"/opt/g", "g\""},
      {"[3MGROUPER]\r\nPath=/a \"b\" c\r\nAppName=\"\r\n", "/a \"b\" c", "\""},
      // An indented line is a line of its own, never the continuation of the
      // key above it; blanks and tabs in front of a section or key go.
      {"[3MGROUPER]\r\nAppName=kg\r\n  Path=/opt/g\r\n", "/opt/g", "kg"},
      {"[3MGROUPER]\r\nPath=/opt/g\r\n\t AppName=kg\r\n", "/opt/g", "kg"},
      {"[X]\r\nk=v\r\n  [3mgrouper]\r\n\tpath=/opt/g\r\n", "/opt/g", "-"},
      // Lines are read whole, however long; what follows "=" is the value.
      {"[3MGROUPER]\r\n" + std::string(300, ' ') + "Path=/opt/g\r\n", "/opt/g", "-"},
      {"; " + std::string(300, 'c') + "\r\n[3MGROUPER]\r\nPath=/opt/" + std::string(300, 'g') +
           "\r\nAppName=kg\r\n",
       "/opt/" + std::string(300, 'g'), "kg"},
      {"[3MGROUPER]\r\nPath=/opt/g ; the grouper\r\n# AppName=x\r\n", "/opt/g ; the grouper", "-"},
      // The first occurrence counts; names match without regard to case.
      {"[3MGROUPER]\r\npath=/first\r\n[3mgrouper]\r\nPATH=/second\r\n", "/first", "-"},
      // A UTF-8 byte-order mark in front of the first section is passed over.
      {"\xEF\xBB\xBF[3MGROUPER]\r\nPath=/opt/g\r\n", "/opt/g", "-"},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    WriteFileBytes(dir / "kormil.ini", c.ini);
    EXPECT_EQ(ReadIniText(dir / "kormil.ini", "3MGROUPER", "Path", "-"), c.path) << c.ini;
    EXPECT_EQ(ReadIniText(dir / "kormil.ini", "3MGROUPER", "AppName", "-"), c.appName) << c.ini;
  }
  EXPECT_EQ(FindIniText(dir / "missing.ini", "3MGROUPER", "Path"), std::nullopt);
}

// A NUL byte would end the text the INI reader sees, dropping the lines
// behind it without a word: the file is refused wherever the NUL lies, the
// key asked for in front of it included.
TEST(IniText, RefusesANulByteWithFileAndLine) {
  TTempDir dir;
  const std::string file = dir / "kormil.ini";
  const std::string nul(1, '\0');
  struct Case {
    std::string ini;
    std::string error;
  } cases[] = {
      {"[3MGROUPER]\r\nPath=/opt/g\r\nApp" + nul + "Name=kg\r\n", " line 3: NUL byte"},
      {nul + "[3MGROUPER]\r\nPath=/opt/g\r\n", " line 1: NUL byte"},
      {"[3MGROUPER]\r\nPath=/opt/g" + nul + "\r\n", " line 2: NUL byte"},
      {"[3MGROUPER]\r\nPath=/opt/g\r\n\r\n" + nul, " line 4: NUL byte"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(file, c.ini);
    EXPECT_EQ(IniError(file), file + c.error);
  }
}

// What the bytes of a settings file are read as: Unicode text as Notepad
// saves it (UTF-16 and UTF-8, with or without a byte-order mark), 8-bit
// text as it stands, and a mark whose text does not follow it refused for
// what was found.
TEST(IniText, TellsUnicodeTextFrom8BitText) {
  using ini_file_internal::DecodeSettingsBytes;
  const std::u16string notepad = u"[3MGROUPER]\r\nPath=C:\\Users\\M\u00FCller\\Grouper 3M\r\n";
  struct Case {
    std::string bytes;
    bool unicode;
    std::u16string text;
    std::string refusal;
  } cases[] = {
      {Utf16Bytes(notepad, true), true, notepad, ""},
      {Utf16Bytes(notepad, false), true, notepad, ""},
      {Utf16Bytes(u"k=\U0001F600", true), true, u"k=\U0001F600", ""},
      {"\xEF\xBB\xBFPath=M\xC3\xBCller", true, u"Path=M\u00FCller", ""},
      {"Path=M\xC3\xBCller\r\nk=\xE2\x82\xAC\xF0\x9F\x98\x80", true,
       u"Path=M\u00FCller\r\nk=\u20AC\U0001F600", ""},
      {"\xEF\xBB\xBF", true, u"", ""},
      // Without a mark, ASCII and what is no UTF-8 are 8-bit text: an ANSI
      // file, a cut character, an overlong form, a surrogate, past U+10FFFF.
      {"Path=/opt/g", false, u"", ""},
      {"Path=M\xFCller", false, u"", ""},
      {"Path=M\xC3", false, u"", ""},
      {"\xC0\xAF", false, u"", ""},
      {"\xED\xA0\x80", false, u"", ""},
      {"\xF4\x90\x80\x80", false, u"", ""},
      {Utf16Bytes(u"[G]", true) + "\x0D", false, u"",
       "it is UTF-16 text (a byte-order mark FF FE) of an odd number of bytes"},
      {Utf16Bytes(u"[G]\r\nk=\xD800x", false), true, u"[G]\r\nk=\xD800x",
       "it is UTF-16 text (a byte-order mark FE FF), but line 2 holds half a character (the "
       "surrogate D800)"},
      {Utf16Bytes(u"k=\xDC00", true), true, u"k=\xDC00",
       "it is UTF-16 text (a byte-order mark FF FE), but line 1 holds half a character (the "
       "surrogate DC00)"},
      {"\xEF\xBB\xBF[G]\nPath=M\xFCller", false, u"",
       "it begins with the byte-order mark of UTF-8 (EF BB BF), but line 2 holds the byte FC, "
       "which is no part of a UTF-8 character"},
      {"\xEF\xBB\xBFk=\r\nv=\xE2\x82", false, u"",
       "it begins with the byte-order mark of UTF-8 (EF BB BF), but line 2 holds the byte E2, "
       "which is no part of a UTF-8 character"},
  };
  for (const auto& c : cases) {
    const ini_file_internal::TDecodedSettings d = DecodeSettingsBytes(c.bytes);
    EXPECT_EQ(d.Refusal, c.refusal) << c.bytes;
    if (!c.refusal.empty()) continue;
    EXPECT_EQ(d.Unicode, c.unicode) << c.bytes;
    EXPECT_TRUE(d.Text == c.text) << c.bytes;
  }
}

// "kormil.ini" as Notepad saves it names the grouper in the code page the
// program works in: UTF-8 on Linux, whose names are bytes, the ANSI code
// page on Windows (1252 for the tests, as Wine runs them). A file of 8-bit
// text keeps its bytes.
TEST(IniText, ReadsUnicodeTextInTheProgramsCodePage) {
#ifdef _WIN32
  const std::string muller =
      "M\xFC"
      "ller";
#else
  const std::string muller =
      "M\xC3\xBC"
      "ller";
#endif
  const std::u16string notepad = u"[3MGROUPER]\r\nPath=C:\\Users\\M\u00FCller\\Grouper 3M\r\n";
  const std::string utf8 = "[3MGROUPER]\r\nPath=C:\\Users\\M\xC3\xBCller\\Grouper 3M\r\n";
  TTempDir dir;
  const std::string file = dir / "kormil.ini";
  for (const std::string& bytes :
       {Utf16Bytes(notepad, true), Utf16Bytes(notepad, false), "\xEF\xBB\xBF" + utf8, utf8}) {
    WriteFileBytes(file, bytes);
    EXPECT_EQ(ReadIniText(file, "3MGROUPER", "Path", "-"), "C:\\Users\\" + muller + "\\Grouper 3M")
        << bytes;
  }
  WriteFileBytes(file, "[3MGROUPER]\r\nPath=C:\\M\xFCller\r\n");
  EXPECT_EQ(ReadIniText(file, "3MGROUPER", "Path", "-"), "C:\\M\xFCller");

  // Decoded text is read by the same rules: a lone CR, a NUL and a broken
  // mark are refused naming the file.
  WriteFileBytes(file, Utf16Bytes(u"[3MGROUPER]\r\nPath=/g\rAppName=kg\r\n", true));
  EXPECT_EQ(IniError(file),
            file +
                " line 2: carriage return without line feed (lines must end in CR LF "
                "or LF)");
  WriteFileBytes(file, Utf16Bytes(std::u16string(u"[3MGROUPER]\r\nPath=/g\r\n\0", 23), true));
  EXPECT_EQ(IniError(file), file + " line 3: NUL byte");
  WriteFileBytes(file, Utf16Bytes(u"[3MGROUPER]", true) + "\x0D");
  EXPECT_EQ(IniError(file), "cannot read the settings file \"" + file +
                                "\": it is UTF-16 text (a byte-order mark FF FE) of an odd number "
                                "of bytes");

  // A character the code page cannot hold is refused with its line on
  // Windows; Linux keeps it.
  WriteFileBytes(file, "[3MGROUPER]\r\nAppName=kg\r\nPath=/g\xE2\x86\x92h\r\n");
#ifdef _WIN32
  EXPECT_EQ(IniError(file), "cannot read the settings file \"" + file +
                                "\": line 3 holds a character (U+2192) that the system's code page "
                                "cannot hold");
#else
  EXPECT_EQ(ReadIniText(file, "3MGROUPER", "Path", "-"), "/g\xE2\x86\x92h");
#endif
}

// On Windows the grouper gets its call as one text in which every name
// stands in double quotes: a double quote in the name of the grouper is
// refused there, a leading one in Path aside (the call builder's own). On
// Linux the grouper gets each name whole.
TEST(GrouperSettings, RefusesADoubleQuoteInTheGroupersName) {
  TTempDir dir;
  const std::string file = dir / "kormil.ini";
  struct Case {
    std::string path, appName, refusal;
  } cases[] = {
      {"/opt/a\"b", "kg",
       "Path in \"" + file +
           "\" holds a double quote, which no file name can "
           "hold: /opt/a\"b"},
      {"\"/opt/g\" x", "kg",
       "Path in \"" + file +
           "\" holds a double quote, which no file name "
           "can hold: \"/opt/g\" x"},
      {"/opt/g", "k\"g",
       "AppName in \"" + file +
           "\" holds a double quote, which no file name "
           "can hold: k\"g"},
      {"\"/opt/g", "kg", ""},
  };
  for (const auto& c : cases) {
    WriteFileBytes(file, "[3MGROUPER]\r\nPath=" + c.path + "\r\nAppName=" + c.appName + "\r\n");
    std::string refusal;
    try {
      ReadGrouperSettings(file);
    } catch (const TKormilError& e) {
      refusal = e.what();
    }
#ifdef _WIN32
    EXPECT_EQ(refusal, c.refusal.empty() ? "" : "[3MGROUPER] " + c.refusal) << c.path;
#else
    EXPECT_EQ(refusal, "") << c.path;
#endif
  }
}

TEST(GrouperSettings, RelativePathIsTakenFromTheProgramDirectory) {
  TTempDir dir;
  const std::string& d = dir.Path();
  struct Case {
    std::string path;
    std::string read;
  } cases[] = {
      {".", d},
      {"./", d},
      {"g", d + "g"},
      {"./sub dir/", d + "sub dir/"},
      {"../g", d + "../g"},
      {"\"my grouper\"", d + "my grouper"},
      {"\"my grouper", "\"" + d + "my grouper"},  // the call builder drops the quote
      {"/opt/g", "/opt/g"},
      {"\"/opt/grouper dir\"", "/opt/grouper dir"},
      {"\"/opt/g", "\"/opt/g"},
      {"", ""},
      {"\"", "\""},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\r\nPath=" + c.path + "\r\nAppName=kg\r\n");
    EXPECT_EQ(ReadGrouperSettings(dir / "kormil.ini").Path, c.read) << c.path;
  }
  // A missing Path keeps its default, which names no directory here.
  WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\r\nAppName=kg\r\n");
  EXPECT_EQ(ReadGrouperSettings(dir / "kormil.ini").Path,
            "c:\\Programme\\3MCME\\3M CaseMix Expert");

  // The grouper is then started from the program directory, whatever the
  // current directory is.
  WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\r\nPath=.\r\nAppName=kormil-grouper\r\n");
  const auto call = BuildGrouperCall(ReadGrouperSettings(dir / "kormil.ini"), "in.gri", "in.gro",
                                     "1.8", [](const std::string&) { return true; });
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Argv[0], d + "kormil-grouper");
  EXPECT_EQ(call->Argv[6], d + "swissin.dic");
  EXPECT_TRUE(call->Text.starts_with("\"" + d + "kormil-grouper\" -i ")) << call->Text;
}
