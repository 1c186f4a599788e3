// The grouper run of kormil with a grouper that records its call.
#include "batch/grouper_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "batch/command_line.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "tests/support/grouper_records.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Folds the three ways a run can end into one value: a normal return gives 0, a TProgramExit its
// own code, and a TKormilError -1 with its text in Error.
struct TOutcome {
  int ExitCode = 0;  // 0 when RunGrouper returned
  std::string Stdout;
  std::string Error;  // text of a TKormilError
};

// Gives each test a fresh directory that serves as program directory and holds the input and
// result files. Blanks and quotes in the names make any wrong splitting or quoting show up.
// GrouperDir ends in a separator, so names are appended to it directly.
struct TGrouperRun : ::testing::Test {
  TTempDir Dir;
  std::string GrouperDir;
  std::string InFile, OutFile;

  void SetUp() override {
    GrouperDir = Dir / "grouper \"x\" dir/";
    fs::create_directory(GrouperDir);
    fs::copy_file(FAKE_GROUPER, GrouperDir + "fake grouper");
    // Comes after GrouperDir is set, because the settings written here contain it.
    SetApp("fake grouper");
    InFile = Dir / "my \"case\" file.gri";
    OutFile = Dir / "my \"case\" file.gro";
  }
  // Writes the kormil.ini that the next Run reads from Dir, so a test can switch to another
  // grouper between runs.
  void SetApp(const std::string& app) {
    WriteFileBytes(Dir / "kormil.ini",
                   "[3MGROUPER]\r\nPath=" + GrouperDir + "\r\nAppName=" + app + "\r\n");
  }
  TOutcome Run(bool visible, const std::string& version = "1.8") {
    TRunSettings s;
    s.ProgramDir = ProgramDirOrDefault(Dir.Path());
    s.Visible = visible;
    s.Files.GrouperIn = InFile;
    s.Files.GrouperOut = OutFile;
    TOutcome o;
    testing::internal::CaptureStdout();
    try {
      // As a run whose result run passed the records: what the grouper left
      // stays.
      TGrouperResultHold held(OutFile, nullptr);
      RunGrouper(s, version, held);
      // Reached only when RunGrouper returned. When it throws, held is destroyed without Keep, and
      // the tests expect the result file to be gone afterwards.
      held.Keep();
    } catch (const TProgramExit& e) {
      o.ExitCode = e.Code;
    } catch (const TKormilError& e) {
      o.ExitCode = -1;
      o.Error = e.what();
    }
    // Both exceptions are caught above, so the capture is ended on those paths too; GoogleTest
    // allows only one capture of standard output at a time.
    o.Stdout = testing::internal::GetCapturedStdout();
    return o;
  }
  // The arguments the grouper was started with; empty when it was not.
  std::vector<std::string> GrouperArgs() const {
    std::vector<std::string> args;
    const std::string bytes = ReadFileBytes(OutFile + ".args");
    // Each argument ends in a NUL, the last one too: "a\0b\0" gives "a" at 0 and "b" at 2, then
    // from is 4, the size, and the loop ends. Empty arguments are kept.
    for (std::size_t from = 0; from < bytes.size();) {
      const std::size_t nul = bytes.find('\0', from);
      args.push_back(bytes.substr(from, nul - from));
      from = nul + 1;
    }
    return args;
  }
  // The code at the end is fixed, so this text fits only runs with version "1.7".
  std::string CommandText(const std::string& dictionaryDir) const {
    return "\"" + GrouperDir + "fake grouper\" -i \"" + InFile + "\" -u \"" + OutFile +
           "\" -it \"" + dictionaryDir + "swissin.dic\" -ut \"" + dictionaryDir +
           "swissout.dic\" -e -g 03017 ";
  }
};

}  // namespace

TEST_F(TGrouperRun, VisibleRunShowsTheCallAndPassesEveryArgumentWhole) {
  WriteFileBytes(InFile, std::string(128, 'r'));
  for (const std::string& dictionaryDir : {GrouperDir + "common/config/", GrouperDir}) {
    // The order of the rounds matters: the first needs the grouper's directory without this file,
    // and the file stays once written. It is empty, so its presence alone decides.
    if (dictionaryDir == GrouperDir) WriteFileBytes(GrouperDir + "swissin.dic", "");
    const TOutcome o = Run(true, "1.7");
    EXPECT_EQ(o.ExitCode, 0) << o.Error;
    EXPECT_EQ(o.Stdout, "calling: " + CommandText(dictionaryDir) + "\n\n\n\n");
    const std::vector<std::string> expected = {GrouperDir + "fake grouper",
                                               "-i",
                                               InFile,
                                               "-u",
                                               OutFile,
                                               "-it",
                                               dictionaryDir + "swissin.dic",
                                               "-ut",
                                               dictionaryDir + "swissout.dic",
                                               "-e",
                                               "-g",
                                               "03017"};
    EXPECT_EQ(GrouperArgs(), expected);
  }
}

// The fake grouper copies its input, so the size of the input file sets the size of the result:
// 127 bytes are refused, 128 are enough.
TEST_F(TGrouperRun, ResultFileMustHoldAtLeast128Bytes) {
  struct Case {
    std::size_t size;
    bool visible;
    int exitCode;
    std::string tail;  // end of the visible output
  } cases[] = {
      {0, true, 1, "\n\n\n\nProgram aborted.\n"},
      {127, true, 1, "\n\n\n\nProgram aborted.\n"},
      {128, true, 0, " \n\n\n\n"},
      {550, true, 0, " \n\n\n\n"},
      {127, false, 1, ""},
      {128, false, 0, ""},
  };
  for (const auto& c : cases) {
    WriteFileBytes(InFile, std::string(c.size, 'r'));
    const TOutcome o = Run(c.visible);
    EXPECT_EQ(o.ExitCode, c.exitCode) << c.size << o.Error;
    EXPECT_TRUE(o.Stdout.ends_with(c.tail)) << c.size;
    // Every string ends with an empty tail, so hidden runs need this comparison to prove their
    // silence.
    if (!c.visible) {
      EXPECT_EQ(o.Stdout, "");
    }
    // A result too short to hold a record is no result: it goes.
    EXPECT_EQ(FileSizeOf(OutFile), c.exitCode == 0 ? static_cast<std::int64_t>(c.size) : -1);
  }
}

TEST_F(TGrouperRun, StaleResultOfAnEarlierRunIsNotTakenForThisRun) {
  // 1100 bytes would pass the check for 128, so only removing the old file, or telling it from a
  // new one, keeps it from being accepted.
  WriteFileBytes(OutFile, std::string(1100, 'o'));
  // The grouper fails without writing a result file: no input file.
  const TOutcome o = Run(false);
  EXPECT_EQ(o.ExitCode, -1);
  EXPECT_NE(o.Error.find(OutFile), std::string::npos) << o.Error;
  // The fake grouper records its arguments before it opens the input, so this shows that it did
  // start and then failed.
  EXPECT_FALSE(GrouperArgs().empty());
  EXPECT_FALSE(FileExists(OutFile));
}

TEST_F(TGrouperRun, UnknownVersionStopsBeforeTheGrouperStarts) {
  // The input is long enough for a good result, which leaves the version as the only reason to
  // stop.
  WriteFileBytes(InFile, std::string(550, 'r'));
  for (const std::string version : {"1.9", ""}) {
    TOutcome o = Run(true, version);
    EXPECT_EQ(o.ExitCode, 1);
    EXPECT_EQ(o.Stdout, "Unknown Grouperversion: " + version + "\nProgram aborted.\n");
    o = Run(false, version);
    EXPECT_EQ(o.ExitCode, 1);
    EXPECT_EQ(o.Stdout, "");
    // The fake grouper would have written this file first, so its absence proves that it was not
    // started.
    EXPECT_FALSE(FileExists(OutFile + ".args"));
  }
}

TEST_F(TGrouperRun, GrouperThatCannotBeStarted) {
  SetApp("no such grouper");
  WriteFileBytes(InFile, std::string(550, 'r'));
  TOutcome o = Run(true);
  EXPECT_EQ(o.ExitCode, 1);
  const std::string call = "\"" + GrouperDir + "no such grouper\" -i ";
  // The call is shown before the start is tried, so the error message follows it.
  EXPECT_TRUE(o.Stdout.starts_with("calling: " + call)) << o.Stdout;
  EXPECT_TRUE(
      o.Stdout.ends_with(" -g 03018 \n\n\n\nError calling the grouper!\nProgram aborted.\n"))
      << o.Stdout;
  o = Run(false);
  EXPECT_EQ(o.ExitCode, 1);
  EXPECT_EQ(o.Stdout, "");
}

// The settings the build writes beside kormil start the stand-in grouper with
// the dictionaries there.
TEST(GrouperRunInBuildTree, StartsTheStandInGrouper) {
  TTempDir dir;
  TRunSettings s;
  s.ProgramDir = ProgramDirOrDefault(BinDir());
  s.Files.GrouperIn = dir / "a b.gri";
  s.Files.GrouperOut = dir / "a b.gro";
  WriteFileBytes(s.Files.GrouperIn, InputRecord(Codes({"J189", "E870"})));
  TGrouperResultHold held(s.Files.GrouperOut, nullptr);
  RunGrouper(s, "1.8", held);
  // Keep is not called here, so the result is read while held still exists.
  const std::string result = ReadFileBytes(s.Files.GrouperOut);
  // Stops on a short result, because substr throws when its start lies beyond the end.
  ASSERT_EQ(result.size(), 550u);
  EXPECT_EQ(result.substr(393, 3), "089");
}
