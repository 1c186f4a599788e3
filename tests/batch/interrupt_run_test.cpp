// kormil interrupted: SIGTERM while the grouper runs ends the grouper and
// leaves no file of the run under its final name; SIGKILL in the middle of
// the grouper run or the result run leaves no result file, and the next run
// on the same files removes what the killed one left. An interrupted reading run leaves its
// lock file only to another run that still holds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// True once process `pid` has ended (gone, or a zombie nobody reaped).
bool Ended(long pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  stat >> id >> name >> state;
  return state == "Z";
}

// The names in `dir` that end in `suffix`.
std::vector<std::string> NamesEndingIn(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().ends_with(suffix)) names.push_back(e.path().filename());
  return names;
}

// A program directory in `dir` whose grouper is the slow grouper under the
// name `grouper`, with the sample as "cases.dat".
void MakeSlowGrouperRun(const TTempDir& dir, const std::string& grouper) {
  MakeProgramDir(dir.Path(), {"3_1#1|M|x|\n6.0#1|M|x|\n", "cw6.0_L_x|KEY|\n", "", "header\r\n"});
  fs::copy_file(SLOW_GROUPER, dir / grouper);
  UseTestGrouper(dir.Path(), grouper);
  WriteFileBytes(dir / "cases.dat", ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
}

// 300,000 cases in `dir` as "cases.spi" with their grouper result file
// "cases.gro": enough that a result run ("-no3m") takes a while.
void MakeLargeReadingRun(const TTempDir& dir) {
  for (const char* format : {"spg", "gro"}) {
    const TRunResult r = RunProgram(
        {CasegenProgram(), std::string("--format=") + format, "--cases=300000", "--seed=5",
         "--out=" + dir / (format == std::string("spg") ? "cases.spi" : "cases.gro"),
         "--dictionaries=" + BinDir()});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  }
}

}  // namespace

TEST(InterruptedRun, TermEndsTheGrouperAndLeavesNothingUnderAFinalName) {
  TTempDir dir("kormil-term");
  MakeSlowGrouperRun(dir, "slow-grouper");
  const long kormil = StartProgram({dir / "kormil", "-infile=" + dir / "cases.dat", "-informat=MS",
                                    "-cw=6.0", "-grouper=1.8", "-summary=" + dir / "summary.csv"},
                                   dir / "stderr");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(dir / "cases.gro.pid"); }, 20s));
  const long grouper = std::stol(ReadFileBytes(dir / "cases.gro.pid"));
  ASSERT_EQ(kill(static_cast<pid_t>(kormil), SIGTERM), 0);
  EXPECT_EQ(WaitForExit(kormil), 1);
  EXPECT_TRUE(ReadFileBytes(dir / "stderr").starts_with("kormil: interrupted by SIGTERM"))
      << ReadFileBytes(dir / "stderr");
  EXPECT_TRUE(WaitUntil([&] { return Ended(grouper); }, 10s)) << "the grouper still runs";
  for (const char* name : {"cases.gro", "cases_drg.txt", "summary.csv", "cases.kormil-lock"})
    EXPECT_FALSE(FileExists(dir / name)) << name;
  EXPECT_TRUE(NamesEndingIn(dir.Path(), ".tmp").empty());
  // What was written before the grouper started is whole.
  EXPECT_TRUE(ReadFileBytes(dir / "cases.txt").ends_with("\r\n"));
}

// A run killed outright while the grouper writes leaves neither the last
// run's summary, quality file and report nor its own; the next run on the
// same files removes the grouper result file it left half-written, even a
// run that would only read it ("-no3m").
TEST(InterruptedRun, KillInTheGrouperStageLeavesNothingToBeTakenAsWhole) {
  TTempDir dir("kormil-kill-grouper");
  MakeSlowGrouperRun(dir, "slow-grouper");
  const std::vector<std::string> reports = {"summary.csv", "quality.csv", "report.html"};
  for (const std::string& name : reports) WriteFileBytes(dir / name, "the last run's\r\n");
  const long kormil =
      StartProgram({dir / "kormil", "-infile=" + dir / "cases.dat", "-informat=MS", "-cw=6.0",
                    "-grouper=1.8", "-summary=" + dir / "summary.csv",
                    "-quality=" + dir / "quality.csv", "-report=" + dir / "report.html"},
                   dir / "stderr");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(dir / "cases.gro.pid"); }, 20s));
  // What the grouper has written so far.
  WriteFileBytes(dir / "cases.gro", std::string(1100, 'r'));
  ASSERT_EQ(kill(static_cast<pid_t>(kormil), SIGKILL), 0);
  EXPECT_EQ(WaitForExit(kormil), -SIGKILL);
  const long grouper = std::stol(ReadFileBytes(dir / "cases.gro.pid"));
  kill(static_cast<pid_t>(grouper), SIGKILL);
  for (const std::string& name : reports) EXPECT_FALSE(FileExists(dir / name)) << name;
  ASSERT_TRUE(FileExists(dir / "cases.gro"));

  const TRunResult next = RunProgram({dir / "kormil", "-infile=" + dir / "cases.txt",
                                      "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-no3m=1"},
                                     dir.Path());
  EXPECT_EQ(next.ExitCode, 1);
  EXPECT_TRUE(next.Stderr.starts_with("kormil: warning: removed the grouper result file \"" +
                                      dir / "cases.gro" +
                                      "\": the run that wrote it ended while "
                                      "the grouper ran, so it is incomplete\n"))
      << next.Stderr;
  EXPECT_FALSE(FileExists(dir / "cases.gro"));
  EXPECT_FALSE(FileExists(dir / "cases_drg.txt"));
}

// A grouper that ends with an error code before kormil hears of an
// interrupt (a Windows console gives both its Ctrl+C) leaves a piece of a
// result: it stays kormil's, and a run that does not get through it
// removes it.
TEST(InterruptedRun, GrouperResultOfAGrouperThatEndedEarlyGoesWithTheFailedRun) {
  TTempDir dir("kormil-early-grouper");
  MakeSlowGrouperRun(dir, "slow-grouper-early");
  const TRunResult r = RunProgram({dir / "kormil", "-infile=" + dir / "cases.dat", "-informat=MS",
                                   "-cw=6.0", "-grouper=1.8", "-keep=1"},
                                  dir.Path());
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(r.Stderr.starts_with("kormil: the grouper ended with exit code 1\n")) << r.Stderr;
  EXPECT_FALSE(FileExists(dir / "cases.gro"));
  EXPECT_FALSE(FileExists(dir / "cases.kormil-lock"));
  EXPECT_TRUE(FileExists(dir / "cases.gri"));  // whole, and kept as asked
}

TEST(InterruptedRun, KillLeavesNoResultFileAndTheNextRunCleansUp) {
  TTempDir dir("kormil-kill");
  ASSERT_NO_FATAL_FAILURE(MakeLargeReadingRun(dir));
  const std::vector<std::string> args = {BinDir() + "kormil", "-infile=" + dir / "cases.spi",
                                         "-informat=DRG",     "-cw=6.0",
                                         "-grouper=1.8",      "-no3m=1"};
  const long kormil = StartProgram(args, dir / "stderr");
  const std::string temp = dir / ("cases_drg.txt.kormil-" + std::to_string(kormil) + ".tmp");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(temp); }, 30s));
  ASSERT_EQ(kill(static_cast<pid_t>(kormil), SIGKILL), 0);
  EXPECT_EQ(WaitForExit(kormil), -SIGKILL);
  EXPECT_FALSE(FileExists(dir / "cases_drg.txt"));
  EXPECT_TRUE(FileExists(temp));

  const TRunResult again = RunProgram(args, dir.Path());
  ASSERT_EQ(again.ExitCode, 0) << again.Stderr;
  EXPECT_FALSE(FileExists(temp));
  EXPECT_TRUE(NamesEndingIn(dir.Path(), ".tmp").empty());
  const std::string result = ReadFileBytes(dir / "cases_drg.txt");
  EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 300000);
}

// A reading run ("-no3m") interrupted removes the lock file when it was its
// last holder, and leaves it to another reader that still holds it.
TEST(InterruptedRun, ReaderRemovesTheLockFileOnlyAsItsLastHolder) {
  TTempDir dir("kormil-term-reader");
  ASSERT_NO_FATAL_FAILURE(MakeLargeReadingRun(dir));
  const std::string lockFile = dir / "cases.kormil-lock";
  for (const bool anotherReader : {false, true}) {
    SCOPED_TRACE(anotherReader ? "another reader holds the lock" : "the only reader");
    TRunLock other;
    if (anotherReader) {
      ASSERT_TRUE(other.AcquireShared(lockFile));
    }
    const long kormil = StartProgram({BinDir() + "kormil", "-infile=" + dir / "cases.spi",
                                      "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-no3m=1"},
                                     dir / "stderr");
    const std::string temp = dir / ("cases_drg.txt.kormil-" + std::to_string(kormil) + ".tmp");
    ASSERT_TRUE(WaitUntil([&] { return FileExists(temp); }, 30s));
    ASSERT_EQ(kill(static_cast<pid_t>(kormil), SIGTERM), 0);
    EXPECT_EQ(WaitForExit(kormil), 1);
    EXPECT_TRUE(ReadFileBytes(dir / "stderr").starts_with("kormil: interrupted by SIGTERM"))
        << ReadFileBytes(dir / "stderr");
    EXPECT_FALSE(FileExists(temp));
    EXPECT_EQ(FileExists(lockFile), anotherReader);
  }
}
