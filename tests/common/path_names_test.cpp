/*
 * Checks how file names are taken apart and how an argument list becomes one Windows command line.
 * The name functions follow the system the test runs on, so their table holds an expected column
 * for each; the quoting gives the same line on both.
 */
#include "common/path_names.h"

#include <gtest/gtest.h>

#include <string>

#include "common/windows_command_line.h"

namespace {

const bool kWindows = kDirSeparator == '\\';

// The start is an index into the name and equals its length when nothing follows the last
// separator, as in "a/" with 2. On Windows a drive counts as a root even without a separator:
// "C:x" starts at 2 and has one.
TEST(PathNames, TakeNamesApartAsThePlatformDoes) {
  struct Case {
    const char* name;
    std::size_t startOnWindows, startOnLinux;
    bool rootOnWindows, rootOnLinux;
  } cases[] = {
      {"", 0, 0, false, false},
      {"b.c", 0, 0, false, false},
      {"a/b.c", 2, 2, false, false},
      {"a/", 2, 2, false, false},
      {"/x", 1, 1, true, true},
      {"./x", 2, 2, false, false},
      {"dir.v1\\sample", 7, 0, false, false},
      {"C:\\x", 3, 0, true, false},
      {"C:x", 2, 0, true, false},
      {"\\x", 1, 0, true, false},
      {"\\\\server\\share\\x", 15, 0, true, false},
      // 8-bit names in the system's code page are taken apart bytewise.
      {"d\xE4.v1/s\xE4.dat", 6, 6, false, false},
      {"\xC3\xA4/\xFF\x81", 3, 3, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastComponentStart(c.name), kWindows ? c.startOnWindows : c.startOnLinux) << c.name;
    EXPECT_EQ(HasRoot(c.name), kWindows ? c.rootOnWindows : c.rootOnLinux) << c.name;
  }
  EXPECT_TRUE(EndsInSeparator("a/"));
  EXPECT_EQ(EndsInSeparator("a\\"), kWindows);
  EXPECT_FALSE(EndsInSeparator(""));
}

// Backslashes are doubled only in front of a quote, the closing one included. So "dir\" stays as
// it is, but "a dir\" needs quotes for its blank and ends in two backslashes; a single one would
// escape the closing quote. An empty argument becomes a pair of quotes, or it would vanish from
// the line.
TEST(WindowsCommandLine, QuotesEachArgumentAsTheRuntimeSplitsIt) {
  struct Case {
    std::vector<std::string> argv;
    const char* line;
  } cases[] = {
      {{"C:\\Program Files\\G\\cmx", "-i", "C:\\in.gri"},
       "\"C:\\Program Files\\G\\cmx\" -i C:\\in.gri"},
      {{"p", ""}, "p \"\""},
      {{"p", "a\"b"}, "p \"a\\\"b\""},
      {{"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},
      {{"p", "dir\\"}, "p dir\\"},
      {{"p", "a dir\\"}, "p \"a dir\\\\\""},
      {{"p", "a\\\\b c"}, "p \"a\\\\b c\""},
      {{"p", "tab\there"}, "p \"tab\there\""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsCommandLine(c.argv), c.line) << c.line;
}

}  // namespace
