// The built kormil in a program directory of its own.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

struct TKormilRun : ::testing::Test {
  TTempDir Dir;
  void SetUp() override { MakeProgramDir(Dir.Path(), {"6.0#1|M|x|\n", "", "", "header\r\n"}); }
  TRunResult Kormil(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Dir / "kormil"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
};

}  // namespace

TEST_F(TKormilRun, AbortsOnMissingSettingsWithTheirMessages) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, ""},
      {{"-hide=1"}, ""},
      {{"-hide=0"}, "No Inputfile spezificated!\nProgramm aborted.\n"},
      {{"-hide=0", "-infile=x.dat", "-informat=MS"}, "No Grouper spezificated!\nProgramm aborted.\n"},
      {{"-hide=0", "-infile=x.dat", "-grouper=1.8"},
       "No Inputformat spezificated!\nProgramm aborted.\n"},
  };
  for (const auto& c : cases) {
    const TRunResult r = Kormil(c.args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, c.out);
  }
}

TEST_F(TKormilRun, UnknownFormatRunsNoStageAndDeletesTheOldResult) {
  WriteFileBytes(Dir / "x_drg.txt", "old");
  const TRunResult r = Kormil({"-hide=0", "-infile=x.dat", "-informat=NONE", "-grouper=1.8"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, "Kormilan 6.0/1.8/10 19.12.2007\nKormilan terminated.\n");
  EXPECT_FALSE(FileExists(Dir / "x_drg.txt"));
  EXPECT_EQ(Kormil({"-infile=x.dat", "-informat=NONE", "-grouper=1.8"}).Stdout, "");
}

TEST_F(TKormilRun, RefusesToRunWithoutItsIndexFiles) {
  std::remove((Dir / "dom.inx").c_str());
  const TRunResult r = Kormil({"-hide=0", "-infile=x.dat", "-informat=NONE", "-grouper=1.8"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, "");
  EXPECT_NE(r.Stderr.find("dom.inx"), std::string::npos);
}

TEST_F(TKormilRun, BadAutoListEndsWithExitCodeOne) {
  WriteFileBytes(Dir / "auto.txt", "h\r\nabc|2000|6.0|1.8|x\r\n");
  const TRunResult r = Kormil({"-infile=x.dat", "-informat=NONE", "-auto"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("auto.txt"), std::string::npos);
  std::remove((Dir / "auto.txt").c_str());
  EXPECT_EQ(Kormil({"-infile=x.dat", "-informat=NONE", "-auto"}).ExitCode, 1);
}
