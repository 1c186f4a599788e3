// The progress line: on standard error when that is a terminal and the run
// is visible, nowhere else.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Runs `argv` with standard error on a pseudo-terminal and standard output
// on a pipe; Stderr is what the terminal showed.
TRunResult RunUnderTerminal(const std::vector<std::string>& argv, const std::string& cwd) {
  TRunOptions options;
  options.StderrOnTerminal = true;
  return RunProgram(argv, cwd, options);
}

struct TProgress : ::testing::Test {
  TTempDir Dir{"kormil-progress"};
  std::string Input = Dir / "sample.dat";
  void SetUp() override {
    WriteFileBytes(Input, ReadFileBytes(SourceDir() + "/data/examples/sample.dat"));
  }
  std::vector<std::string> Argv(const std::string& hide) {
    return {BinDir() + "kormil", "-hide=" + hide, "-infile=" + Input,
            "-informat=MS",      "-cw=6.0",       "-grouper=1.8"};
  }
  std::string Result() { return ReadFileBytes(Dir / "sample_drg.txt"); }
};

TEST_F(TProgress, VisibleRunOnATerminalShowsOneLineUpdatedInPlace) {
  const TRunResult plain = RunProgram(Argv("0"), Dir.Path());
  ASSERT_EQ(plain.ExitCode, 0);
  // No terminal: no progress; only the notice of the sample's two cases
  // weighed zero.
  const std::string notice =
      "kormil: 2 of 65 cases have findings (2 errors, 0 warnings); write them with -quality=FILE";
  EXPECT_EQ(plain.Stderr, notice + "\n");
  const std::string result = Result();

  const TRunResult shown = RunUnderTerminal(Argv("0"), Dir.Path());
  ASSERT_EQ(shown.ExitCode, 0) << shown.Stderr;
  // Updates, each starting with "\r", the closing one with all 65 cases, then
  // the line end (the terminal shows it as CR LF).
  EXPECT_TRUE(std::regex_match(
      shown.Stderr,
      std::regex("(\rkormil: [^\r\n]*)*\rkormil: 65 cases in [0-9:]+, [0-9]+ cases/s\r\n"
                 "kormil: 2 of 65 cases have findings \\(2 errors, 0 warnings\\); write them "
                 "with -quality=FILE\r\n")))
      << ::testing::PrintToString(shown.Stderr);
  EXPECT_EQ(shown.Stdout, plain.Stdout);
  EXPECT_TRUE(Result() == result);
}

TEST_F(TProgress, HiddenRunShowsNothingOnATerminal) {
  const TRunResult r = RunUnderTerminal(Argv("1"), Dir.Path());
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stdout, "");
  // The notice of the sample's two cases weighed zero, and nothing else.
  EXPECT_EQ(r.Stderr,
            "kormil: 2 of 65 cases have findings (2 errors, 0 warnings); write them with "
            "-quality=FILE\r\n");
}

}  // namespace
