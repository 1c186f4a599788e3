// The platform calls of common/ behave alike on Linux and on Windows: file
// identity, replacing and exclusive creation, starting a program with its
// arguments intact, the run lock, and the time of a file's last change.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/file_facts.h"
#include "common/file_tool.h"
#include "common/raw_file.h"
#include "common/run_lock.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(Platform, ReplaceFileReplacesAnExistingFile) {
  TTempDir dir;
  WriteFileBytes(dir / "new", "new");
  // The old content is the longer one, so any rest of it left behind would show in the comparison.
  WriteFileBytes(dir / "old", "old and longer");
  ASSERT_TRUE(ReplaceFile(dir / "new", dir / "old"));
  EXPECT_EQ(ReadFileBytes(dir / "old"), "new");
  EXPECT_FALSE(FileExists(dir / "new"));
  EXPECT_FALSE(ReplaceFile(dir / "missing", dir / "old"));
  EXPECT_FALSE(LastFileError().empty());
}

TEST(Platform, CreateNewFileNeverTakesOverAName) {
  TTempDir dir;
  WriteFileBytes(dir / "there", "kept");
  EXPECT_EQ(CreateNewFile(dir / "there"), kNoFile);
  EXPECT_EQ(CreateNewStream(dir / "there"), nullptr);
  EXPECT_EQ(ReadFileBytes(dir / "there"), "kept");
  const TRawFile f = CreateNewFile(dir / "fresh");
  ASSERT_NE(f, kNoFile);
  // On Windows a stream in text mode would turn each LF into CR LF; the five bytes must arrive
  // unchanged.
  EXPECT_EQ(WriteToFile(f, "a\r\nb\n", 5), 5);  // bytes as they stand
  EXPECT_TRUE(CloseFile(f));
  EXPECT_EQ(ReadFileBytes(dir / "fresh"), "a\r\nb\n");
  EXPECT_EQ(KindOfName(dir / "fresh"), TNameKind::Regular);
  EXPECT_EQ(KindOfName(dir.Path()), TNameKind::Directory);
  EXPECT_EQ(KindOfName(dir / "missing"), TNameKind::Missing);
}

TEST(Platform, SameFileKnowsAFileByAnyName) {
  TTempDir dir;
  fs::create_directory(dir / "sub");
  // Both files hold the same bytes, so a comparison by content would wrongly take "a" and "b" for
  // one file. The hard link is the opposite case: another name for the same file.
  WriteFileBytes(dir / "a", "same bytes");
  WriteFileBytes(dir / "b", "same bytes");
  fs::create_hard_link(dir / "a", dir / "hard");
  EXPECT_TRUE(SameFile(dir / "a", dir / "sub/../a"));
  EXPECT_TRUE(SameFile(dir / "a", dir / "hard"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "b"));
  EXPECT_FALSE(SameFile(dir / "a", ""));
  EXPECT_EQ(FileSizeOf(dir / "a"), 10);
  EXPECT_TRUE(RegularFileExists(dir / "a"));
  EXPECT_FALSE(RegularFileExists(dir / "sub"));
}

TEST(Platform, RunAndWaitHandsOverEveryArgumentIntact) {
  TTempDir dir;
  // Blanks, tabs, quotes, backslashes before a quote or at the end, and an empty argument are what
  // a command line built as one string can split, merge or drop.
  const std::vector<std::string> args = {"plain",     "with blank", "quote\"inside",
                                         "ends in\\", "dir\\",      "",
                                         "a\\\\\"b",  "tab\there",  "C:\\x y\\z.dat"};
  std::vector<std::string> argv = {ProgramDirectory() + "arg_echo", dir / "args out.txt"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string failure;
  ASSERT_TRUE(RunAndWait(argv, false, &failure)) << failure;
  // arg_echo writes each argument after the output name on a line of its own, so a lost empty
  // argument would show as a missing line.
  std::string expected;
  for (const std::string& a : args) expected += a + "\n";
  EXPECT_EQ(ReadFileBytes(dir / "args out.txt"), expected);

  // A program that cannot be started gives false and a reason, unlike one that is ended at its
  // time limit, which the next test expects to give true.
  EXPECT_FALSE(RunAndWait({dir / "no-such-program"}, false, &failure));
  EXPECT_FALSE(failure.empty());
}

TEST(Platform, RunAndWaitEndsAProgramPastItsTimeLimit) {
  bool timedOut = false;
  std::string failure;
  // The result is true because the program did start; only timedOut tells that it was stopped
  // after the limit of 1.
  EXPECT_TRUE(RunAndWait({ProgramDirectory() + "arg_echo", "-wait"}, false, &failure, 1, &timedOut))
      << failure;
  EXPECT_TRUE(timedOut);
}

TEST(Platform, RunLockKeepsASecondHolderOut) {
  TTempDir dir;
  const std::string name = dir / "run.kormil-lock";
  {
    // Both locks live in this block so that their destructors run before the checks below it. The
    // second never got the lock, and the name must be free again once the first is gone.
    TRunLock first;
    ASSERT_TRUE(first.Acquire(name)) << first.Problem();
    TRunLock second;
    // The lock holds even within one process: a second object is refused and reports this process
    // as the holder.
    EXPECT_FALSE(second.Acquire(name));
    EXPECT_EQ(second.HolderPid(), CurrentProcessId());
    EXPECT_FALSE(ProcessIsGone(CurrentProcessId()));
  }
  EXPECT_FALSE(FileExists(name));
  TRunLock again;
  EXPECT_TRUE(again.Acquire(name)) << again.Problem();
}

// The time of a file's last change as the system counts it, in UTC; one
// outside the years of four digits is left untold.
TEST(Platform, FileFactsTellTheTimeOfLastChangeInUtc) {
  TTempDir dir;
  const std::string name = dir / "input.dat";
  WriteFileBytes(name, "12345");
  using namespace std::chrono;
  // last_write_time takes a time of file_clock, whose epoch need not be that of the system clock,
  // hence the conversion with from_sys.
  fs::last_write_time(name, file_clock::from_sys(sys_days(year(2026) / 1 / 2) + hours(3) +
                                                 minutes(4) + seconds(5)));
  const TFileFacts facts = FileFactsOf(name);
  EXPECT_TRUE(facts.Known);
  EXPECT_EQ(facts.Size, 5);
  EXPECT_EQ(facts.ModifiedUtc, "2026-01-02T03:04:05Z");
  EXPECT_FALSE(FileFactsOf(dir / "missing.dat").Known);

  using Limits = std::numeric_limits<std::int64_t>;
  // The bounds are the first second of year 0 and the last of year 9999; one second beyond either
  // gives an empty text. For -1 the day must be rounded down: day -1 and second 86399, which is
  // 23:59:59. The extremes of the type would overflow careless arithmetic.
  const struct {
    std::int64_t Seconds;
    std::string Text;
  } times[] = {
      {-1, "1969-12-31T23:59:59Z"},
      {10413792000, "2300-01-01T00:00:00Z"},  // past the clock of std::filesystem
      {-62167219200, "0000-01-01T00:00:00Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
      {-62167219201, ""},
      {253402300800, ""},
      {Limits::min(), ""},
      {Limits::max(), ""},
  };
  for (const auto& t : times)
    EXPECT_EQ(file_facts_internal::UtcText(t.Seconds), t.Text) << t.Seconds;
}

}  // namespace
