#include <gtest/gtest.h>

#include <string>

#include "common/path_names.h"

TEST(ReplaceExtension, ReplacesFromTheLastPointOfTheLastComponent) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"/data/cases.dat", "_drg.txt", "/data/cases_drg.txt"},
      {"/data/cases.dat", ".gri", "/data/cases.gri"},
      {"/data.old/cases", "_drg.txt", "/data.old/cases_drg.txt"},
      {"cases.tar.gz", ".gro", "cases.tar.gro"},
      {"", ".in", ".in"},
      {".hidden", ".txt", ".txt"},
      {"dir/with blank/\"q\".dat", ".txt", "dir/with blank/\"q\".txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceExtension(c.name, c.ext), c.expected) << c.name;
}

// The separators are the platform's: on Windows "\" and a drive end a
// directory too, so a point in a folder's name never starts the extension;
// on Linux "\" is a character of a name like any other.
TEST(ReplaceExtension, TakesNamesApartByThePlatformsSeparators) {
  const bool windows = kDirSeparator == '\\';
  struct Case {
    const char* name;
    const char* onWindows;
    const char* onLinux;
  } cases[] = {
      {"dir.v1\\sample", "dir.v1\\sample.gri", "dir.gri"},
      {"C:\\data.old\\cases", "C:\\data.old\\cases.gri", "C:\\data.gri"},
      {"C:cases.dat", "C:cases.gri", "C:cases.gri"},
      {"C:.old", "C:.gri", "C:.gri"},
      {"a.b/c", "a.b/c.gri", "a.b/c.gri"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceExtension(c.name, ".gri"), windows ? c.onWindows : c.onLinux) << c.name;
}
