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

// Notepad saves "Unicode" as UTF-16 text behind a byte-order mark: read as
// 8-bit text, every line would hold NUL bytes and end in a lone CR. It is
// refused for what it is.
TEST(IniText, RefusesUtf16TextForWhatItIs) {
  TTempDir dir;
  const std::string file = dir / "kormil.ini";
  for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
    std::string text = mark;
    for (const char c : std::string("[3MGROUPER]\r\nPath=/opt/g\r\n"))
      text += mark == "\xFF\xFE" ? std::string{c, '\0'} : std::string{'\0', c};
    WriteFileBytes(file, text);
    EXPECT_EQ(IniError(file), "cannot read the settings file \"" + file +
                                  "\": it is UTF-16 text (a byte-order mark " +
                                  (mark == "\xFF\xFE" ? "FF FE" : "FE FF") +
                                  "); save it as ANSI (8-bit) text");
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
