// Inputs that cannot be right are refused before they turn into results: a
// grouper that hangs past -timeout, files that are not regular files, a
// single-case file with more cases, a case on the command line with a line
// break, an auto list out of order where a row is looked up, a damaged
// kormil.ini where the grouper is called.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "spg/version_profiles.h"
#include "tests/support/test_support.h"

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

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
  UseTestGrouper(Dir.Path(), "slow-grouper");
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
       "cannot open the grouper result file \"" + Dir / "cases.gro" +
           "\": it is a FIFO, not a regular file"},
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
  for (const char* format : {"MEDSTAT", "DRGPRF", "MEDSTATFAC"}) {
    SCOPED_TRACE(format);
    WriteFileBytes(Dir / "three_drg.txt", "old");
    const TRunResult r =
        Kormil({"-auto", "-infile=" + Dir / "three.txt", std::string("-informat=") + format});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: the input file \"" + Dir / "three.txt" +
                            "\" holds more than one case line; the format " + format +
                            " carries one case per file; the old result file \"" +
                            Dir / "three_drg.txt" + "\" was removed\n");
    EXPECT_FALSE(FileExists(Dir / "three_drg.txt"));
    EXPECT_FALSE(FileExists(Dir / "three.gri"));
  }
  // Lines of blanks and tabs around the one case, and a Ctrl-Z that ends
  // the file, are no cases: the case is grouped as from a file of its line
  // alone.
  WriteFileBytes(Dir / "bare.txt", line + "\r\n");
  ASSERT_EQ(Kormil({"-auto", "-infile=" + Dir / "bare.txt", "-informat=MEDSTAT"}).ExitCode, 0);
  const std::string bare = ReadFileBytes(Dir / "bare_drg.txt");
  ASSERT_NE(bare, "");
  for (const std::string& padded :
       {"\r\n" + line + "\r\n\r\n", "\r\n \t\r\n" + line + "\r\n", line + "\r\n \r\n",
        line + "\r\n\x1A", line + "\x1A", "\t\n" + line + "\n\n\x1A"}) {
    SCOPED_TRACE(padded);
    WriteFileBytes(Dir / "one.txt", padded);
    const TRunResult r = Kormil({"-auto", "-infile=" + Dir / "one.txt", "-informat=MEDSTAT"});
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(ReadFileBytes(Dir / "one_drg.txt"), bare);
  }
  for (const char* breakChar : {"\n", "\r"}) {
    const TRunResult r = Kormil({"-auto", "-informat=MEDSTAT", "-outfile=" + Dir / "in.txt",
                                 "-indata=" + line + breakChar + line});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: -indata holds a line break; give the one case on one line\n");
    EXPECT_FALSE(FileExists(Dir / "in.txt"));
  }
}

// Each input is checked where the run uses it: the order of auto.txt when a
// single case looks its row up (an auto list out of order could give it
// another row's versions), kormil.ini when the grouper is called. A run
// that needs nothing of them is not refused for their damage.
TEST_F(TRefusedInput, InputsAreCheckedWhereTheRunUsesThem) {
  const std::string unsorted = "header\r\n2007|9999|6.0|1.8|B\r\n# old\r\n2000|2006|5.1|1.7|A\r\n";
  const std::string loneCr = "[3MGROUPER]\rPath=/nowhere\r\n";
  const std::string disorder = "kormil: Auto list " + Dir / "auto.txt" +
                               " line 4: last year 2006 is not after 9999 of the row before; "
                               "rows must be in ascending order of their last year\n";
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "y.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "y.gro", std::string(550, ' '));
  WriteFileBytes(Dir / "case.txt",
                 "C1|B|1|19500101|200701011200|1||0|0|200701051200|1|1|1|J189|\r\n");
  WriteFileBytes(Dir / "fac.txt", "1|4|20070105|\r\n");
  const std::string ini = ReadFileBytes(Dir / "kormil.ini");
  const std::string autoList = ReadFileBytes(Dir / "auto.txt");
  const struct {
    std::string AutoList, Ini;  // empty: the fixture's
    std::vector<std::string> Args;
    int Exit;
    std::string Stderr;
  } runs[] = {
      {unsorted, "", {"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8"}, 0, ""},
      {unsorted, "", {"-infile=" + Dir / "case.txt", "-informat=MEDSTAT"}, 1, disorder},
      {unsorted, "", {"-infile=" + Dir / "fac.txt", "-informat=MEDSTATFAC"}, 1, disorder},
      {"", loneCr, {"-infile=" + Dir / "y.spi", "-informat=DRG", "-grouper=1.8", "-no3m="}, 0, ""},
      {"", loneCr, {"-infile=" + Dir / "fac.txt", "-informat=MEDSTATFAC"}, 0, ""},
      {"",
       loneCr,
       {"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8"},
       1,
       "kormil: " + Dir / "kormil.ini" +
           " line 1: carriage return without line feed (lines must end in CR LF or LF)\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Args[0] + " " + run.Args[1] + (run.Ini.empty() ? "" : " kormil.ini"));
    WriteFileBytes(Dir / "auto.txt", run.AutoList.empty() ? autoList : run.AutoList);
    WriteFileBytes(Dir / "kormil.ini", run.Ini.empty() ? ini : run.Ini);
    std::vector<std::string> args = run.Args;
    args.insert(args.end(), {"-auto", "-cw=6.0"});
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, run.Exit) << r.Stderr;
    if (run.Exit != 0) {
      EXPECT_EQ(r.Stderr, run.Stderr);
    }
    EXPECT_FALSE(FileExists(Dir / "case.gri"));
  }
}

// A cost-weight version the catalogue does not hold would give every case
// no cost weight, and list-driven rules without their lists would keep the
// grouper's DRG: both are refused with the versions the catalogue holds.
// The old result file is gone by then, and the summary says the run failed.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    BuildIndex(Dir / "drg.inx", c.Drg, Dir.Path());
    BuildIndex(Dir / "dom.inx", c.Dom, Dir.Path());
    WriteFileBytes(Dir / "x_drg.txt", "old");
    WriteFileBytes(Dir / "x_sum.csv", "run;status;complete;\r\n");
    std::vector<std::string> args = {"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8",
                                     "-summary=" + Dir / "x_sum.csv"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "\n");
    EXPECT_FALSE(FileExists(Dir / "x_drg.txt"));
    EXPECT_FALSE(FileExists(Dir / "x.gri"));
    const std::string summary = ReadFileBytes(Dir / "x_sum.csv");
    EXPECT_NE(summary.find("run;status;failed;\r\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("fault;error;\"" + Replaced(c.Reason, "\"", "\"\"") + "\";"),
              std::string::npos)
        << summary;
  }
}

// Only the versions a run uses are looked for in the catalogue. A historic
// row of auto.txt that the catalogue lacks harms no run: the case files take
// their versions from the command line, a single case from the row its
// year selects; only a case of the historic years is refused, before its
// grouper input file is written.
TEST_F(TRefusedInput, HistoricAutoListRowIsHarmless) {
  WriteFileBytes(Dir / "auto.txt", "header\r\n1980|1989|2.0|1.7|old\r\n2000|9999|6.0|1.8|B\r\n");
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  const std::string medstat = "C1|B|1|19500101|200701011200|1||0|0|200701051200|1|1|1|J189|";
  WriteFileBytes(Dir / "case.txt", medstat + "\r\n");
  WriteFileBytes(Dir / "old.txt",
                 "C1|B|1|19500101|198501011200|1||0|0|198501051200|1|1|1|J189|\r\n");
  WriteFileBytes(Dir / "fac.txt", "1|4|20070105|\r\n");
  const struct {
    std::vector<std::string> Args;
    int Exit;
    std::string Stderr;  // of a refused run
  } runs[] = {
      {{"-infile=" + Dir / "x.spi", "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-auto"}, 0, ""},
      {{"-infile=" + Dir / "case.txt", "-informat=MEDSTAT", "-auto"}, 0, ""},
      {{"-infile=" + Dir / "fac.txt", "-informat=MEDSTATFAC", "-auto"}, 0, ""},
      {{"-infile=" + Dir / "old.txt", "-informat=MEDSTAT", "-auto"},
       1,
       "kormil: the catalogue drg.inx holds no group rows of cost-weight version \"2.0\" "
       "(auto.txt, the row that the case's year selects); it holds 3_1, 6.0\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Args[0] + " " + run.Args[1]);
    const TRunResult r = Kormil(run.Args);
    EXPECT_EQ(r.ExitCode, run.Exit) << r.Stderr;
    if (run.Exit != 0) {
      EXPECT_EQ(r.Stderr, run.Stderr);
      EXPECT_FALSE(FileExists(Dir / "old.gri"));
    }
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
            "version when -cw names none); it holds " +
                CommaJoined(OfferedVersions()) + "\n");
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
  EXPECT_EQ(r.Stderr, "kormil: cannot open the index file \"" + Dir / "dom.inx" +
                          "\": checksum mismatch: the index was changed after it was built\n");
  EXPECT_FALSE(FileExists(Dir / "x.gri"));
}
