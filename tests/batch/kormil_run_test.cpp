// The built kormil in a program directory of its own.
#include <gtest/gtest.h>

#include <filesystem>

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

// The build's program directory copied to a directory of another name (with
// a blank) runs as it does in place, started from a third directory: its
// kormil.ini names the grouper beside kormil relative to the program
// directory, so the copy starts its own grouper.
TEST(KormilProgramDir, CopyRunsAsTheBuiltOne) {
  TTempDir copy("kormil copy");
  for (const char* name : {"kormil", "liblookup.so", "kormil-grouper", "drg.inx", "dom.inx",
                           "kormil.ini", "auto.txt", "swissin.dic", "swissout.dic"}) {
    ASSERT_TRUE(FileExists(BinDir() + name)) << name;
    std::filesystem::copy_file(BinDir() + name, copy / name);
  }
  const std::string sample = ReadFileBytes(SourceDir() + "data/examples/sample.spi");
  ASSERT_FALSE(sample.empty());
  TTempDir inPlace("kormil-data"), elsewhere("kormil-data");
  const auto run = [&](const std::string& programDir, const TTempDir& data) {
    WriteFileBytes(data / "sample.spi", sample);
    return RunProgram({programDir + "kormil", "-hide=0", "-infile=" + data / "sample.spi",
                       "-informat=DRG", "-cw=6.0", "-grouper=1.8"},
                      data.Path());
  };
  const TRunResult built = run(BinDir(), inPlace);
  ASSERT_EQ(built.ExitCode, 0) << built.Stderr;
  const TRunResult copied = run(copy.Path(), elsewhere);
  ASSERT_EQ(copied.ExitCode, 0) << copied.Stdout << copied.Stderr;
  EXPECT_NE(copied.Stdout.find("calling: \"" + copy / "kormil-grouper\" -i "), std::string::npos)
      << copied.Stdout;
  const std::string result = ReadFileBytes(inPlace / "sample_drg.txt");
  EXPECT_GE(result.size(), 128u);
  EXPECT_EQ(ReadFileBytes(elsewhere / "sample_drg.txt"), result);
}
