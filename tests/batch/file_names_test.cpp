/*
 * Runs ReplaceExtension over a table of names: a point in a directory does not count
 * ("/data.old/cases" just gains "_drg.txt"), only the last of several does, and an empty name
 * yields the extension alone.
 */
#include "batch/file_names.h"

#include <gtest/gtest.h>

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
