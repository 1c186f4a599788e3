// The built kormil converting real input files: the SPG input file (".txt")
// and the grouper input file (".gri") against golden files, and the aborts
// of the conversion stages. The grouper run and the result run that follow
// are not judged here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

const std::string kBanner = "Kormilan 6.0/1.8/10 19.12.2007\n";

const std::string kFixtures = "tests/casedata/fixtures/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

struct TConversionRun : ::testing::Test {
  TTempDir Dir;
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {"3_1#1|M|x|\n6.0#1|M|x|\n", "cw6.0_L_x|KEY|\n", "", ""});
  }
  TRunResult Kormil(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Dir / "kormil"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
  // Runs the BFS conversion of `input` (a fixture name) as "case.dat".
  TRunResult ConvertBfs(const std::string& input) {
    WriteFileBytes(Dir / "case.dat", Fixture(input));
    return Kormil(
        {"-hide=0", "-infile=" + (Dir / "case.dat"), "-informat=MS", "-grouper=1.8", "-cw=6.0"});
  }
};

// The messages a run prints before it reaches the grouper run.
std::string Head(const std::string& out, std::size_t n) { return out.substr(0, n); }

}  // namespace

TEST_F(TConversionRun, BfsFilesBecomeSpgAndGrouperInputFiles) {
  for (const std::string name : {"bfs_basic", "bfs_extended"}) {
    SCOPED_TRACE(name);
    const TRunResult r = ConvertBfs(name + ".dat");
    const std::string expected =
        kBanner + "Createing SPGInputFile...\nCreateing GrouperInputFile...\n";
    EXPECT_EQ(Head(r.Stdout, expected.size()), expected) << r.Stderr;
    ExpectGolden(ReadFileBytes(Dir / "case.txt"), kFixtures + name + ".txt");
    ExpectGolden(ReadFileBytes(Dir / "case.gri"), kFixtures + name + ".gri");
  }
}

// A damaged MB line would lose its case or misread it: the conversion stops
// at that line, and nothing is grouped from a file without an MB line. No
// SPG input or grouper input file is left.
TEST_F(TConversionRun, BfsLinesThatWouldLoseACaseStopTheConversion) {
  const std::string mb1 = "MB|71234567|12|1|C01|A|0||||2|20080115|0|8706|CH|\r\n";
  const std::string mn1 = "MN|71234567|12|1|C01||0640|\r\n";
  const std::string mb2 = "MB|71234567|12|1|C02|A|0||||1|19290704|78|8706|CH|\r\n";
  const std::string mn2 = "MN|71234567|12|1|C02|||\r\n";
  // Case C02 as a whole MB line of the basic layout: 50 fields.
  const std::string whole2 =
      "B|71234567|12|1|C02|A|0||||1|19290704|78|8706|CH" + std::string(36, '|') + "\r\n";
  const struct {
    std::string Input;
    std::string Message;
  } cases[] = {
      {"",
       "none.dat holds no MB line, so no case: nothing was grouped; is this a BFS file "
       "(-informat=MS)?"},
      {"KH|71234567|2008|\r\n\r\nXX|x|\r\n", "holds no MB line"},
      {mn1 + "MF|STAT-C01|\r\n", "holds no MB line"},
      {mb1 + mn1 + "m" + whole2 + mn2,
       "none.dat line 3: \"mB|71234567|12|1|C02|A|0||||1|19290704|7\"... is a damaged MB line: "
       "it holds the fields of a whole MB line (at least 50) under another record type, so its "
       "case would be lost"},
      {mb1 + " " + mb2,
       "none.dat line 2: \" MB|71234567|12|1|C02|A|0||||1|19290704|\"... is a damaged MB line: "
       "blanks or tabs come before its record type, so its case would be lost"},
      {mb1 + "MB71234567|12|1|C02|A|0||||1|19290704|78|8706|CH|\r\n" + mn2,
       "none.dat line 2: \"MB71234567|12|1|C02|A|0||||1|19290704|78\"... is a damaged MB line: "
       "no \"|\" follows its record type, so its fields would be read one place off"},
      {"DRG|C01|B||sample|71234567|\r\n",
       "none.dat holds no MB line, so no case: nothing was grouped; it looks like a file of SPG "
       "case lines: give such a file as -informat=DRG"},
      {Fixture("spg_cases.spi"),
       "none.dat line 1: \"DRG|SPG-P1|P|||||||A|02|19750412|32|||20\"... holds the fields of a "
       "whole MB line (at least 50) under another record type; it looks like an SPG case line: "
       "give such a file as -informat=DRG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    WriteFileBytes(Dir / "none.dat", c.Input);
    const TRunResult r = Kormil({"-infile=" + (Dir / "none.dat"), "-informat=MS", "-grouper=1.8"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
    for (const char* left : {"none.txt", "none.gri", "none_drg.txt"})
      EXPECT_FALSE(FileExists(Dir / left)) << left;
  }
}

// Lines that hold no case (header lines, lines of blanks and tabs, records
// of other types, short lines of binary bytes) are passed over: the file
// converts to the lines of the same file without them, and the run goes on.
// Fields 1 to 6 of an MN line are not compared with anything; an MN or MF
// line before the first MB line belongs to no case, and a warning names it.
TEST_F(TConversionRun, BfsLinesOfNoCaseArePassedOver) {
  const std::string mb1 = "MB|71234567|12|1|C01|A|0||||2|20080115|0|8706|CH|\r\n";
  const std::string mn1 = "MN|71234567|12|1|C01||0640|\r\n";
  const std::string mf1 = "MF|STAT-C01|\r\n";
  const std::string mb2 = "MB|71234567|12|1|C02|A|0||||1|19290704|78|8706|CH|\r\n";
  const std::string bfs = mb1 + mn1 + mf1 + mb2;
  WriteFileBytes(Dir / "cases.dat", bfs);
  ASSERT_EQ(Kormil({"-infile=" + (Dir / "cases.dat"), "-informat=MS", "-grouper=1.8"}).ExitCode, 0);
  const std::string expected = ReadFileBytes(Dir / "cases.txt");
  const std::string beforeMb =
      " comes before the first MB line: it belongs to no case and is "
      "passed over\n";
  const struct {
    std::string Input;
    std::string Warning;  // on standard error; empty: none
  } cases[] = {
      {"Medizinische Statistik 2008|Spital X|\r\n" + bfs, ""},
      {"HEADER;2008;X\r\n" + bfs, ""},
      {mb1 + mn1 + " \r\n" + mf1 + "\r\n  \t \r\n" + mb2, ""},
      {mb1 + mn1 + mf1 + "mb|lower|case|\r\n" + mb2, ""},
      {mb1 + mn1 + mf1 + "\x01\xFFMB|\x1B[2J|\x80\r\n" + mb2, ""},
      // Cut short, an MB line under a damaged record type cannot be told
      // from a record of another type: its case is lost.
      {mb1 + mn1 + mf1 + "mB|71234567|12|1|C03|A|\r\n" + mb2, ""},
      {mb1 + "MN|d|x|\xE4|C02|-|0640|\r\n" + mf1 + mb2, ""},
      {mn1 + bfs, "kormil: warning: " + (Dir / "other.dat") + " line 1: \"" +
                      mn1.substr(0, mn1.size() - 2) + "\"" + beforeMb},
      {"KH|71234567|2008|\r\n" + mf1 + bfs,
       "kormil: warning: " + (Dir / "other.dat") + " line 2: \"MF|STAT-C01|\"" + beforeMb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    WriteFileBytes(Dir / "other.dat", c.Input);
    const TRunResult r = Kormil({"-infile=" + (Dir / "other.dat"), "-informat=MS", "-grouper=1.8"});
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(ReadFileBytes(Dir / "other.txt"), expected);
    EXPECT_TRUE(FileExists(Dir / "other_drg.txt"));
    if (c.Warning.empty())
      EXPECT_EQ(r.Stderr.find("before the first MB line"), std::string::npos) << r.Stderr;
    else
      EXPECT_NE(r.Stderr.find(c.Warning), std::string::npos) << r.Stderr;
  }
}

// A BFS file given as a file of SPG case lines would give each of its
// records as a case.
TEST_F(TConversionRun, BfsRecordsAreNoCaseLines) {
  WriteFileBytes(Dir / "bfs.spi", Fixture("bfs_basic.dat"));
  const TRunResult r = Kormil({"-infile=" + (Dir / "bfs.spi"), "-informat=DRG", "-grouper=1.8"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("bfs.spi line 2: \"MB|612345678X|10001|04|FALL-0001|A|x7|x8\"... is "
                          "a BFS record, not an SPG case line; give a BFS file as -informat=MS"),
            std::string::npos)
      << r.Stderr;
  EXPECT_FALSE(FileExists(Dir / "bfs.gri"));
}

TEST_F(TConversionRun, HugeValuesAndNulBytesAreCutLikeAnyOther) {
  const std::string huge(6 << 20, 'h');
  const std::string nul("a\0b", 3);
  WriteFileBytes(Dir / "huge.dat", "MB|" + nul + "|2|3|" + huge + "|" + huge + "\nMF|" + huge);
  Kormil({"-infile=" + (Dir / "huge.dat"), "-informat=MS", "-grouper=1.8"});
  const std::string id(128, 'h');
  EXPECT_EQ(ReadFileBytes(Dir / "huge.txt"),
            "DRG|" + id + "|B||Kormilan_6.0/1.8/10|" + nul + "|2|3|" + id + "|h" +
                std::string(50, '|') + "ICD" + std::string(32, '|') + "CHOP||" +
                std::string(15, 'h') + std::string(12, '|') + "\r\n");
  EXPECT_EQ(ReadFileBytes(Dir / "huge.gri").size(), 390u);
}

TEST_F(TConversionRun, SpgFileBecomesGrouperInputFile) {
  WriteFileBytes(Dir / "cases.spi", Fixture("spg_cases.spi"));
  const TRunResult r =
      Kormil({"-hide=0", "-infile=" + (Dir / "cases.spi"), "-informat=DRG", "-grouper=1.8"});
  const std::string expected = kBanner + "Createing GrouperInputFile...\n";
  EXPECT_EQ(Head(r.Stdout, expected.size()), expected) << r.Stderr;
  ExpectGolden(ReadFileBytes(Dir / "cases.gri"), kFixtures + "spg_cases.gri");
  ExpectGolden(ReadFileBytes(Dir / "cases.spi"), kFixtures + "spg_cases.spi");
}

TEST_F(TConversionRun, StagesAbortWhenTheirFilesCannotBeOpened) {
  WriteFileBytes(Dir / "ok.dat", Fixture("bfs_basic.dat"));
  WriteFileBytes(Dir / "ok.spi", Fixture("spg_cases.spi"));
  WriteFileBytes(Dir / "blocked.dat", Fixture("bfs_basic.dat"));
  ASSERT_EQ(mkdir((Dir / "blocked.txt").c_str(), 0755), 0);
  WriteFileBytes(Dir / "nogri.spi", Fixture("spg_cases.spi"));
  ASSERT_EQ(mkdir((Dir / "nogri.gri").c_str(), 0755), 0);
  // A file the run writes that is the input stops the run before anything
  // is touched (kormil_run_test has the whole table of such clashes).
  WriteFileBytes(Dir / "self.txt", Fixture("bfs_basic.dat"));
  WriteFileBytes(Dir / "self.gri", Fixture("spg_cases.spi"));
  struct Case {
    std::string file, format, out, reason;
  } cases[] = {
      {"missing.dat", "MS", "Can not open inputfile: " + (Dir / "missing.dat") + "\n",
       "cannot open the input file \"" + (Dir / "missing.dat") + "\": no such file"},
      {"missing.spi", "DRG",
       "Createing GrouperInputFile...\nCan not open inputfile: " + (Dir / "missing.spi") + "\n",
       "cannot open the input file \"" + (Dir / "missing.spi") + "\": no such file"},
      {"blocked.dat", "MS",
       "Createing SPGInputFile...\nCan not write SpgInputFile: " + (Dir / "blocked.txt") + "\n",
       "cannot create the SPG input file \"" + (Dir / "blocked.txt") + "\": it is a directory"},
      {"nogri.spi", "DRG",
       "Createing GrouperInputFile...\nCan not write GrouperInputFile: " + (Dir / "nogri.gri") +
           "\n",
       "cannot create the grouper input file \"" + (Dir / "nogri.gri") + "\": it is a directory"},
      {"self.txt", "MS", "",
       "the SPG input file \"" + (Dir / "self.txt") +
           "\" is the input file; give the input file another extension than \".txt\"; nothing "
           "was changed"},
      {"self.gri", "DRG", "",
       "the grouper input file \"" + (Dir / "self.gri") +
           "\" is the input file; nothing was changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> args = {"-infile=" + (Dir / c.file), "-informat=" + c.format,
                                           "-grouper=1.8"};
    std::vector<std::string> visible = args;
    visible.push_back("-hide=0");
    const TRunResult shown = Kormil(visible);
    EXPECT_EQ(shown.ExitCode, 1);
    // A refusal without a message of its own says its reason there.
    EXPECT_EQ(shown.Stdout, c.out.empty() ? "kormil: " + c.reason + "\n" : kBanner + c.out);
    EXPECT_EQ(shown.Stderr, "kormil: " + c.reason + "\n");
    const TRunResult hidden = Kormil(args);
    EXPECT_EQ(hidden.ExitCode, 1);
    EXPECT_EQ(hidden.Stdout, "");
    EXPECT_EQ(hidden.Stderr, shown.Stderr);
  }
  EXPECT_EQ(ReadFileBytes(Dir / "self.txt"), Fixture("bfs_basic.dat"));
  EXPECT_EQ(ReadFileBytes(Dir / "self.gri"), Fixture("spg_cases.spi"));
}

// A link at the name of a file the run writes is replaced by the file; the
// file it points to (here the device /dev/full, or nothing at all) is never
// written.
TEST_F(TConversionRun, LinksAtTheNamesOfItsFilesAreReplacedNotFollowed) {
  WriteFileBytes(Dir / "linked.dat", Fixture("bfs_basic.dat"));
  WriteFileBytes(Dir / "target1", "kept");
  WriteFileBytes(Dir / "target2", "kept");
  const struct {
    std::string Name, Target;
  } links[] = {
      {Dir / "linked.txt", "/dev/full"},
      {Dir / "linked.gri", Dir / "target1"},
      {Dir / "linked_drg.txt", Dir / "target2"},
      {Dir / "summary.csv", Dir / "missing/target"},  // a dangling link
  };
  for (const auto& l : links) ASSERT_EQ(symlink(l.Target.c_str(), l.Name.c_str()), 0) << l.Name;
  const TRunResult r = Kormil({"-infile=" + (Dir / "linked.dat"), "-informat=MS", "-grouper=1.8",
                               "-summary=" + (Dir / "summary.csv")});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  for (const auto& l : links) {
    struct stat st;
    ASSERT_EQ(lstat(l.Name.c_str(), &st), 0) << l.Name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << l.Name << " is still a link";
  }
  EXPECT_EQ(ReadFileBytes(Dir / "target1"), "kept");
  EXPECT_EQ(ReadFileBytes(Dir / "target2"), "kept");
  EXPECT_FALSE(FileExists(Dir / "missing/target"));
  EXPECT_EQ(ReadFileBytes(Dir / "linked.txt"), Fixture("bfs_basic.txt"));
}
