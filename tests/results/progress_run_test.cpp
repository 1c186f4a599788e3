// The progress line: on standard error when that is a terminal and the run
// is visible, nowhere else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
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

// `text` as a regular expression that matches it alone.
std::string RegexOf(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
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

TEST_F(TProgress, VisibleRunOnATerminalShowsALineForEachStage) {
  const TRunResult plain = RunProgram(Argv("0"), Dir.Path());
  ASSERT_EQ(plain.ExitCode, 0);
  // No terminal: no progress; only the notice of the sample's two cases
  // weighed zero.
  const std::string notice =
      "kormil: 2 of 65 cases have findings (2 errors, 0 warnings); write them with -quality=FILE";
  EXPECT_EQ(plain.Stderr, StandInGrouperLine(BinDir()) + notice + "\n");
  const std::string result = Result();

  const TRunResult shown = RunUnderTerminal(Argv("0"), Dir.Path());
  ASSERT_EQ(shown.ExitCode, 0) << shown.Stderr;
  // A line for each stage, named by it: updates, each starting with "\r",
  // the closing one with all 65 cases or records, then the line end (the
  // terminal shows it as CR LF).
  const std::string stage = "(\rkormil: [^\r\n]*)*\rkormil: ";
  const std::string closing = " in [0-9:]+, [0-9]+ ";
  EXPECT_TRUE(std::regex_match(
      shown.Stderr,
      std::regex(stage + "conversion: 65 cases" + closing + "cases/s *\r\n" + stage +
                 "grouper input: 65 records" + closing + "records/s *\r\n" +
                 RegexOf(StandInGrouperLine(BinDir(), "\r\n")) + stage + "grouper: 65 records" +
                 closing + "records/s *\r\n" + stage + "results: 65 cases" + closing +
                 "cases/s *\r\n"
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
  // The warning of the stand-in grouper, and nothing else: not the
  // notice of the sample's two cases weighed zero either.
  EXPECT_EQ(r.Stderr, StandInGrouperLine(BinDir(), "\r\n"));
}

// A grouper that takes its time (the stand-in pausing after each record
// and writing them in order): "-progress" gives a line a second for each
// stage, the grouper's counts rise to the 65 cases of the sample, the run
// ends with "end;complete", and the result is the same as without it.
TEST_F(TProgress, ProgressFileFollowsEveryStageOfASlowGrouper) {
  const TRunResult plain = RunProgram(Argv("1"), Dir.Path());
  ASSERT_EQ(plain.ExitCode, 0);
  const std::string result = Result();

  ::setenv("KORMIL_GROUPER_PAUSE_MS", "40", 1);
  std::vector<std::string> argv = Argv("1");
  argv.push_back("-progress=" + Dir / "progress.txt");
  const TRunResult r = RunProgram(argv, Dir.Path());
  ::unsetenv("KORMIL_GROUPER_PAUSE_MS");
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, plain.Stdout);
  EXPECT_EQ(r.Stderr, plain.Stderr);
  EXPECT_TRUE(Result() == result);

  const std::string feed = ReadFileBytes(Dir / "progress.txt");
  const std::vector<std::string> lines = SplitText(feed, "\r\n");
  ASSERT_GE(lines.size(), 2u) << feed;
  EXPECT_EQ(lines.back(), "");  // every line ends in CR LF
  EXPECT_EQ(lines[lines.size() - 2], "end;complete");
  std::vector<std::string> stages;
  std::vector<long> grouper;
  for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
    const std::vector<std::string> f = SplitText(lines[k], ";");
    ASSERT_EQ(f.size(), 5u) << lines[k];
    EXPECT_EQ(f[0], "progress");
    if (stages.empty() || stages.back() != f[1]) stages.push_back(f[1]);
    if (f[1] == "grouper") {
      EXPECT_EQ(f[3], "65");
      grouper.push_back(std::stol(f[2]));
    }
  }
  EXPECT_EQ(stages,
            (std::vector<std::string>{"conversion", "grouper input", "grouper", "results"}));
  // 65 records at 40 ms: at least two lines in between, rising to 65.
  ASSERT_GE(grouper.size(), 3u) << feed;
  EXPECT_TRUE(std::is_sorted(grouper.begin(), grouper.end())) << feed;
  EXPECT_EQ(grouper.front(), 0);
  EXPECT_EQ(grouper.back(), 65);
  EXPECT_GT(grouper[1], 0) << feed;
  EXPECT_LT(grouper[1], 65) << feed;
}

// A run that fails says so on its last line.
TEST_F(TProgress, ProgressOfAFailedRunEndsWithItsReason) {
  std::vector<std::string> argv = {BinDir() + "kormil", "-infile=" + Dir / "missing.dat",
                                   "-informat=MS",      "-cw=6.0",
                                   "-grouper=1.8",      "-progress=-"};
  const TRunResult r = RunProgram(argv, Dir.Path());
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("end;failed;cannot open the input file"), std::string::npos) << r.Stderr;
}

// An output that cannot be written fails the run, also when it fails at
// the end: exit 1, the reason on standard error and in the summary, written
// last; no lock or temporary file stays. A reader that closed its pipe is
// such a failure too, never a death by SIGPIPE.
TEST_F(TProgress, AnOutputThatCannotBeWrittenFailsTheRunAndTheSummarySaysWhy) {
  const std::string fullDisk = "Write error on /dev/full: No space left on device";
  // Where standard output and standard error go: 'p' a pipe that is read,
  // 'x' a pipe whose reader is gone.
  struct {
    std::vector<std::string> Args;
    const char* Streams;
    std::string Reason;
  } cases[] = {
      {{"-hide=1", "-quality=/dev/full"}, "pp", fullDisk},
      {{"-hide=1", "-report=/dev/full"}, "pp", fullDisk},
      {{"-hide=1", "-progress=/dev/full"}, "pp", fullDisk},
      {{"-hide=0"}, "xp", "cannot write standard output: Broken pipe"},
      {{"-hide=1", "-progress=-"},
       "px",
       "cannot write the progress to standard error: Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    std::vector<std::string> argv = Argv("1");
    argv.erase(argv.begin() + 1);  // -hide
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    argv.push_back("-summary=" + Dir / "s.csv");
    std::remove((Dir / "s.csv").c_str());
    TRunOptions options;
    options.StdoutClosed = c.Streams[0] == 'x';
    options.StderrClosed = c.Streams[1] == 'x';
    const TRunResult r = RunProgram(argv, Dir.Path(), options);
    EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
    if (!options.StderrClosed) {
      EXPECT_NE(r.Stderr.find("kormil: " + c.Reason + "\n"), std::string::npos) << r.Stderr;
    }
    const std::string summary = ReadFileBytes(Dir / "s.csv");
    EXPECT_NE(summary.find("run;status;failed;\r\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("fault;error;" + c.Reason + ";\r\n"), std::string::npos) << summary;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
      EXPECT_EQ(entry.path().string().find(".kormil-"), std::string::npos) << entry.path();
  }
}

// A link in the place of the progress file is replaced, as a link in the
// place of any output is: the file it pointed to keeps its bytes.
TEST_F(TProgress, ALinkInThePlaceOfTheProgressFileIsReplaced) {
  WriteFileBytes(Dir / "victim.txt", "keep me\r\n");
  ASSERT_EQ(::symlink((Dir / "victim.txt").c_str(), (Dir / "p.lnk").c_str()), 0);
  std::vector<std::string> argv = Argv("1");
  argv.push_back("-progress=" + Dir / "p.lnk");
  const TRunResult r = RunProgram(argv, Dir.Path());
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(ReadFileBytes(Dir / "victim.txt"), "keep me\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink(Dir / "p.lnk"));
  EXPECT_TRUE(ReadFileBytes(Dir / "p.lnk").ends_with("end;complete\r\n"));
}

}  // namespace
