// Inputs that cannot be right are refused before they turn into results: a
// grouper that hangs past -timeout, files that are not regular files, a
// single-case file with more cases, a case on the command line with a line
// break, an auto list out of order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct TRefusedInput : ::testing::Test {
  TTempDir Dir{"kormil-refused"};
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {"3_1#1|M|x|\n6.0#1|M|x|\n", "cw6.0_L_x|KEY|\n", "",
                                "header\r\n2000|2006|5.1|1.7|A\r\n2007|9999|6.0|1.8|B\r\n"});
  }
  TRunResult Kormil(std::vector<std::string> args) {
    args.insert(args.begin(), Dir / "kormil");
    return RunProgram(args, Dir.Path());
  }
};

}  // namespace

TEST_F(TRefusedInput, GrouperThatHangsIsEndedAfterTheTimeout) {
  std::filesystem::copy_file(SLOW_GROUPER, Dir / "slow-grouper");
  WriteFileBytes(Dir / "kormil.ini",
                 "[3MGROUPER]\r\nPath=" + Dir.Path() + "\r\nAppName=slow-grouper\r\n");
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  const auto start = std::chrono::steady_clock::now();
  const TRunResult r =
      Kormil({"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8", "-timeout=2"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, "");
  EXPECT_EQ(r.Stderr,
            "kormil: the grouper did not finish within 2 seconds (-timeout); it was ended\n");
  EXPECT_GE(seconds, 1.9);
  EXPECT_LT(seconds, 10.0);
  EXPECT_FALSE(FileExists(Dir / "x.gro"));
  EXPECT_FALSE(FileExists(Dir / "x_drg.txt"));
}

TEST_F(TRefusedInput, FilesThatAreNotRegularFilesAreRefusedUnread) {
  ASSERT_EQ(mkfifo((Dir / "fifo.dat").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((Dir / "fifo.spi").c_str(), 0644), 0);
  WriteFileBytes(Dir / "cases.spi", "DRG|C1|\r\n");
  ASSERT_EQ(mkfifo((Dir / "cases.gro").c_str(), 0644), 0);
  struct {
    std::vector<std::string> Args;
    std::string Reason;
  } cases[] = {
      {{"-infile=" + Dir / "fifo.dat", "-informat=MS"},
       "cannot open the input file \"" + Dir / "fifo.dat" + "\": it is a FIFO, not a regular file"},
      {{"-infile=" + Dir / "fifo.spi", "-informat=DRG"},
       "cannot open the input file \"" + Dir / "fifo.spi" + "\": it is a FIFO, not a regular file"},
      {{"-infile=" + Dir / "cases.spi", "-informat=DRG", "-no3m=1"},
       "cannot open the grouper result file " + Dir / "cases.gro" +
           ": it is a FIFO, not a regular file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    c.Args.push_back("-grouper=1.8");
    const TRunResult r = Kormil(c.Args);  // a FIFO read would hang here
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "\n");
  }
}

TEST_F(TRefusedInput, SingleCaseFormatsTakeOneCase) {
  const std::string line = "C1|B|1|19500101|200701011200|1||0|0|200701051200|1|1|1|J189|";
  WriteFileBytes(Dir / "three.txt", line + "\r\n\r\n" + line + "\r\n" + line + "\r\n");
  WriteFileBytes(Dir / "one.txt", "\r\n" + line + "\r\n\r\n");
  WriteFileBytes(Dir / "three_drg.txt", "old");
  for (const char* format : {"MEDSTAT", "DRGPRF", "MEDSTATFAC"}) {
    SCOPED_TRACE(format);
    const TRunResult r =
        Kormil({"-auto", "-infile=" + Dir / "three.txt", std::string("-informat=") + format});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: the input file \"" + Dir / "three.txt" +
                            "\" holds more than one case line; the format " + format +
                            " carries one case per file; nothing was changed\n");
    EXPECT_EQ(ReadFileBytes(Dir / "three_drg.txt"), "old");
    EXPECT_FALSE(FileExists(Dir / "three.gri"));
  }
  // Empty lines around the one case are no cases.
  EXPECT_EQ(Kormil({"-auto", "-infile=" + Dir / "one.txt", "-informat=MEDSTAT"})
                .Stderr.find("more than one case line"),
            std::string::npos);
  for (const char* breakChar : {"\n", "\r"}) {
    const TRunResult r = Kormil({"-auto", "-informat=MEDSTAT", "-outfile=" + Dir / "in.txt",
                                 "-indata=" + line + breakChar + line});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: -indata holds a line break; give the one case on one line\n");
    EXPECT_FALSE(FileExists(Dir / "in.txt"));
  }
}

TEST_F(TRefusedInput, AutoListOutOfOrderIsRefusedWithFileAndLine) {
  WriteFileBytes(Dir / "auto.txt",
                 "header\r\n2007|9999|6.0|1.8|B\r\n# old\r\n2000|2006|5.1|1.7|A\r\n");
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  const TRunResult r = Kormil({"-auto", "-infile=" + Dir / "x.spi", "-informat=DRG"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr, "kormil: Auto list " + Dir / "auto.txt" +
                          " line 4: last year 2006 is not after 9999 of the row before; rows "
                          "must be in ascending order of their last year\n");
}

// A cost-weight version the catalogue does not hold would give every case
// no cost weight, and list-driven rules without their lists would keep the
// grouper's DRG: both are refused with the versions the catalogue holds.
TEST_F(TRefusedInput, VersionsTheCatalogueDoesNotHoldAreRefused) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x_drg.txt", "old");
  const std::string drg = "3_1#1|M|x|\n6.0#1|M|x|\n";
  const std::string dom = "cw6.0_L_x|KEY|\n";
  struct {
    std::string Drg, Dom;
    std::vector<std::string> Args;
    std::string Reason;
  } cases[] = {
      {drg,
       dom,
       {"-cw=9.9"},
       "the catalogue drg.inx holds no group rows of cost-weight version \"9.9\" (-cw); it holds "
       "3_1, 6.0"},
      {drg,
       dom,
       {"-cw=6,0"},
       "the catalogue drg.inx holds no group rows of cost-weight version \"6,0\" (-cw); it holds "
       "3_1, 6.0"},
      {"",
       dom,
       {"-cw=6.0"},
       "the catalogue drg.inx holds no group rows of cost-weight version \"6.0\" (-cw); it holds "
       "none"},
      {drg,
       "",
       {"-cw=6.0"},
       "the catalogue dom.inx holds no lists of cost-weight version \"6.0\", which its rules read "
       "(-cw); it holds lists of none"},
      // An auto-list row naming a version the catalogue lacks.
      {"6.0#1|M|x|\n",
       dom,
       {"-auto", "-cw=6.0"},
       "the catalogue drg.inx holds no group rows of cost-weight version \"5.1\" (auto.txt, the "
       "row of the years 2000 to 2006); it holds 6.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    BuildIndex(Dir / "drg.inx", c.Drg, Dir.Path());
    BuildIndex(Dir / "dom.inx", c.Dom, Dir.Path());
    std::vector<std::string> args = {"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "; nothing was changed\n");
    EXPECT_EQ(ReadFileBytes(Dir / "x_drg.txt"), "old");
    EXPECT_FALSE(FileExists(Dir / "x.gri"));
  }
}

// With the sample catalogue, a run that leaves out -cw asks for "3_1",
// which the catalogue does not hold.
TEST(SampleCatalogue, RunWithoutCostWeightVersionIsRefused) {
  TTempDir dir("kormil-sample");
  WriteFileBytes(dir / "sample.spi", ReadFileBytes(SourceDir() + "data/examples/sample.spi"));
  const TRunResult r = RunProgram(
      {BinDir() + "kormil", "-infile=" + dir / "sample.spi", "-informat=DRG", "-grouper=1.8"},
      dir.Path());
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr,
            "kormil: the catalogue drg.inx holds no group rows of cost-weight version \"3_1\" (the "
            "version when -cw names none); it holds 3.1, 4.1, 5.1, 6.0; nothing was changed\n");
  EXPECT_FALSE(FileExists(dir / "sample_drg.txt"));
}

// An index changed after it was built (here one byte of a row of dom.inx) is
// not opened, and kormil says why.
TEST_F(TRefusedInput, IndexChangedAfterItWasBuiltIsRefused) {
  BuildIndex(Dir / "dom.inx", "cw6.0_L_x|KEY|\ncw6.0_L_y|MARKER|\n", Dir.Path());
  std::string bytes = ReadFileBytes(Dir / "dom.inx");
  const std::size_t at = bytes.find("MARKER");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'N';
  WriteFileBytes(Dir / "dom.inx", bytes);
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  const TRunResult r =
      Kormil({"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8", "-cw=6.0"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr, "kormil: Cannot open index file " + Dir / "dom.inx" +
                          ": checksum mismatch: the index was changed after it was built\n");
  EXPECT_FALSE(FileExists(Dir / "x.gri"));
}
