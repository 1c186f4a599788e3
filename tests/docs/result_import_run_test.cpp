// The SQLite import of docs/result-files.md on a real result file: kormil
// groups the sample BFS file, the sqlite3 shell runs docs/load-result.sql
// and the import as the document shows them, and the table must hold every
// result line with every byte of it (the Windows-1252 texts included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
    fields.push_back(line.substr(start, bar - start));
  return fields;
}

// A file name as an argument of a dot-command of the sqlite3 shell: in
// single quotes, which the shell takes literally.
std::string Quoted(const std::string& name) {
  EXPECT_EQ(name.find('\''), std::string::npos) << name;
  return "'" + name + "'";
}

TRunResult Sqlite(const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> argv = {KORMIL_SQLITE3};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, cwd);
}

TEST(ResultImportRun, SqliteTableHoldsTheSampleResultFileByteForByte) {
  ASSERT_TRUE(FileExists(KORMIL_SQLITE3))
      << "no sqlite3 shell was found when the build was configured (.ci/install-deps installs it)";
  TTempDir dir("kormil-docs");
  const std::string input = dir / "sample.dat";
  WriteFileBytes(input, ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
  const TRunResult run = RunProgram({BinDir() + "kormil", "-infile=" + input, "-informat=MS",
                                     "-cw=6.0", "-grouper=1.8", "-language=D"},
                                    dir.Path());
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string result = dir / "sample_drg.txt";
  const std::string bytes = ReadFileBytes(result);
  const std::vector<std::string> lines = CrLfLines(bytes);
  ASSERT_FALSE(lines.empty());
  // The byte-for-byte check below only shows that 8-bit texts survive when
  // the file has some.
  ASSERT_NE(bytes.find_first_of("\xE4\xE9\xF6\xFC\xDC"), std::string::npos);

  const std::string db = dir / "sample.db";
  const TRunResult load = Sqlite({db, ".read " + Quoted(SourceDir() + "docs/load-result.sql"),
                                  ".import " + Quoted(result) + " result_line"},
                                 dir.Path());
  ASSERT_EQ(load.ExitCode, 0) << load.Stderr;
  // A line with more or fewer fields than columns is only a warning.
  EXPECT_EQ(load.Stderr, "");

  const TRunResult count = Sqlite({db, "SELECT count(*) FROM result_line;"}, dir.Path());
  EXPECT_EQ(count.Stdout, std::to_string(lines.size()) + "\n") << count.Stderr;

  const std::vector<std::string> first = Fields(lines.front());
  ASSERT_EQ(first.size(), std::size_t(kResultFieldCount));
  const TRunResult group = Sqlite(
      {db, "SELECT case_id, final_group FROM result_line ORDER BY rowid LIMIT 1;"}, dir.Path());
  EXPECT_EQ(group.Stdout, first[1] + "|" + first[112] + "\n") << group.Stderr;

  // Written back as the document shows, the table gives the file again.
  const TRunResult back = Sqlite(
      {db, ".mode ascii", ".separator \"|\" \"\\n\"", "SELECT * FROM result_line ORDER BY rowid"},
      dir.Path());
  ASSERT_EQ(back.ExitCode, 0) << back.Stderr;
  EXPECT_TRUE(back.Stdout == bytes) << "the table does not give the result file back";
}

}  // namespace
