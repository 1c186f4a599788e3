#include "batch/command_line.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "tests/support/test_support.h"

namespace {

struct TCommandLineTest : ::testing::Test {
  TTempDir Dir;
  // Reads `args` with a program directory of the test's own.
  TRunSettings Read(const std::vector<std::string>& args) {
    return ReadCommandLine(args, ProgramDirOrDefault(Dir.Path()));
  }
};

}  // namespace

TEST_F(TCommandLineTest, DerivesTheFileNamesFromTheInputFile) {
  auto k = Read({"-infile=/data/cases.dat", "-informat=MS", "-grouper=1.8"});
  EXPECT_EQ(k.Files.Out, "/data/cases_drg.txt");
  EXPECT_EQ(k.Files.GrouperIn, "/data/cases.gri");
  EXPECT_EQ(k.Files.GrouperOut, "/data/cases.gro");
  EXPECT_EQ(k.Files.SpgIn, "/data/cases.txt");
  EXPECT_EQ(k.Versions.CwVersion, "3_1");
  EXPECT_EQ(k.Language, 0);
  EXPECT_FALSE(k.Visible);
  EXPECT_EQ(k.Versions.RecordVersion, "1.0");

  k = Read({"-infile=/data/cases.spi", "-informat=DRG", "-grouper=1.8", "-outfile=/x/o.txt"});
  EXPECT_EQ(k.Files.SpgIn, "/data/cases.spi");
  EXPECT_EQ(k.Files.Out, "/x/o.txt");
}

TEST_F(TCommandLineTest, ReadsEachOptionAsItsNameUpToTheFirstEquals) {
  struct Case {
    std::vector<std::string> extra;
    std::string cw;
    char language;
    bool visible;
  } cases[] = {
      {{"-cw=CH6.0"}, "6.0", 0, false},
      {{"-cw=CH"}, "3_1", 0, false},
      {{"-cw=ch6.0"}, "ch6.0", 0, false},
      {{"-cw=5.1", "-cw=6.0"}, "6.0", 0, false},  // the last one counts
      {{"-language=f"}, "3_1", 'F', false},
      {{"-language=French"}, "3_1", 'F', false},
      {{"-language=X"}, "3_1", 'X', false},
      {{"-language="}, "3_1", 0, false},
      {{"-hide=1"}, "3_1", 0, false},
      {{"-hide=0"}, "3_1", 0, true},
      {{"-hide="}, "3_1", 0, true},
      {{"-unknown=1", "plain"}, "3_1", 0, false},  // match no option
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-infile=a.dat", "-informat=DRG", "-grouper=1.8"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto k = Read(args);
    EXPECT_EQ(k.Versions.CwVersion, c.cw) << c.extra[0];
    EXPECT_EQ(k.Language, c.language) << c.extra[0];
    EXPECT_EQ(k.Visible, c.visible) << c.extra[0];
  }
}

TEST_F(TCommandLineTest, SwitchesNeedTheirExactForm) {
  auto k = Read({"-infile=a.dat", "-informat=DRG", "-no3m", "-auto"});
  EXPECT_TRUE(k.AutoMode);       // "-auto" alone, and "-grouper" is then optional
  EXPECT_FALSE(k.NoGrouperRun);  // "-no3m" needs "="
  k = Read({"-infile=a.dat", "-informat=DRG", "-grouper=1.8", "-no3m=", "-auto=1", "-timeout=30"});
  EXPECT_TRUE(k.NoGrouperRun);
  EXPECT_FALSE(k.AutoMode);
  EXPECT_EQ(k.Timeout, 30);
  // A timeout that is not a number refuses the run once its old result is
  // gone.
  k = Read({"-infile=a.dat", "-informat=DRG", "-grouper=1.8", "-timeout=x", "-timeout=5"});
  EXPECT_EQ(k.CommandLineFault, "'x' is not a valid integer value");
  EXPECT_THROW(CheckCommandLine(k), TProgramExit);
}

TEST_F(TCommandLineTest, InDataNamesTheInputFileAfterTheOutputFile) {
  auto k = Read({"-indata=1|P|01", "-informat=MEDSTAT", "-auto", "-infile=ignored.dat"});
  EXPECT_TRUE(k.HasInData);
  EXPECT_EQ(k.InData, "1|P|01");
  EXPECT_EQ(k.Files.In, ".in");
  EXPECT_EQ(k.Files.Out, "_drg.txt");
  EXPECT_EQ(k.Files.GrouperIn, ".gri");
  k = Read({"-indata=x=y", "-outfile=/r/one.txt", "-informat=MEDSTAT", "-auto"});
  EXPECT_EQ(k.InData, "x=y");
  EXPECT_EQ(k.Files.In, "/r/one.in");
}

TEST_F(TCommandLineTest, MissingSettingsAbortInTheirOrder) {
  EXPECT_THROW(Read({}), TProgramExit);
  EXPECT_THROW(Read({"-infile=a.dat", "-informat=MS"}), TProgramExit);
  EXPECT_THROW(Read({"-infile=a.dat", "-grouper=1.8"}), TProgramExit);
}

// An unknown format is refused by CheckCommandLine, after PrepareRunFiles
// has deleted the old result: the files are named as for every format.
TEST_F(TCommandLineTest, ChangesNoFileAndRefusesUnknownFormats) {
  WriteFileBytes(Dir / "x_drg.txt", "old");
  Read({"-infile=" + Dir.Path() + "x.dat", "-informat=MS", "-grouper=1.8"});
  EXPECT_EQ(ReadFileBytes(Dir / "x_drg.txt"), "old");  // PrepareRunFiles deletes it
  for (const char* format : {"NONE", "ms", "BFS", "MS "}) {
    const TRunSettings s = Read(
        {"-infile=" + Dir.Path() + "x.dat", std::string("-informat=") + format, "-grouper=1.8"});
    EXPECT_EQ(s.Files.Out, Dir / "x_drg.txt");
    try {
      CheckCommandLine(s);
      ADD_FAILURE() << format << " was accepted";
    } catch (const TProgramExit& e) {
      EXPECT_EQ(e.Code, 1);
      EXPECT_EQ(e.Reason, "unknown input format \"" + std::string(format) +
                              "\": use one of MS, DRG, MEDSTAT, MEDSTATDRG, MEDSTATDRG17, "
                              "MEDSTAT2007, DRGPRF, MEDSTATFAC; nothing was changed");
    }
  }
  EXPECT_EQ(ReadFileBytes(Dir / "x_drg.txt"), "old");
}

TEST_F(TCommandLineTest, ReadsTheDateSchemaWithoutRegardToCase) {
  WriteFileBytes(Dir / "kormil.ini", "[kormilan]\r\ndateschema=DE\r\n");
  TRunSettings s = Read({"-infile=a", "-informat=DRG", "-grouper=1.8"});
  ReadKormilanSettings(s);
  EXPECT_EQ(s.DateSchema, "DE");
}

// A name that is nearly one of kormil's options (another case, a letter or
// two off) would run without what it asks for: it is refused, naming the
// option meant, once the old result is gone; at once when the result's name
// is not known (a setting missing, "-outfile" misspelt). Other unknown
// arguments are kept for a warning; the exact names work as ever.
TEST_F(TCommandLineTest, MisspeltOptionsAreRefusedAndUnknownOnesKept) {
  WriteFileBytes(Dir / "x_drg.txt", "old");
  const std::vector<std::string> base = {"-infile=" + Dir / "x.spi", "-informat=DRG",
                                         "-grouper=1.8"};
  const struct {
    std::string Arg, Meant;
    bool AtOnce = false;  // refused by ReadCommandLine
  } typos[] = {
      {"-sumary=s.csv", "-summary="},
      {"-Summary=s.csv", "-summary="},
      {"-lanugage=D", "-language="},
      {"-lang=D", ""},
      {"-infiel=a", "-infile="},
      {"-CW=6.0", "-cw="},
      {"-Auto", "-auto"},
      {"-quallity=q.csv", "-quality="},
      {"-hid=0", "-hide="},
      {"-no3M=", "-no3m="},
      {"-reprot=r.html", "-report="},
      {"-timeuot=5", "-timeout="},
      {"-outfiel=r.txt", "-outfile=", true},
  };
  for (const auto& t : typos) {
    SCOPED_TRACE(t.Arg);
    std::vector<std::string> args = base;
    args.push_back(t.Arg);
    if (t.Meant.empty()) {
      EXPECT_EQ(Read(args).IgnoredArguments, std::vector<std::string>{t.Arg});
      continue;
    }
    try {
      if (t.AtOnce) {
        Read(args);
      } else {
        const TRunSettings s = Read(args);
        EXPECT_TRUE(s.IgnoredArguments.empty());
        CheckCommandLine(s);
      }
      ADD_FAILURE() << "not refused";
    } catch (const TProgramExit& e) {
      EXPECT_EQ(e.Code, 1);
      EXPECT_EQ(e.Reason, "unknown option \"" + t.Arg + "\"; did you mean \"" + t.Meant + "\"?");
    }
  }
  // A misspelt mandatory option comes before the setting it leaves out.
  try {
    Read({"-infiel=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8"});
    ADD_FAILURE() << "not refused";
  } catch (const TProgramExit& e) {
    EXPECT_EQ(e.Reason,
              "unknown option \"-infiel=" + Dir / "x.spi" + "\"; did you mean \"-infile=\"?");
  }
  std::vector<std::string> args = base;
  for (const char* stray : {"-?", "-h", "--version", "-no3m", "-auto=1", "-x=1", "-colour=red"})
    args.push_back(stray);
  const TRunSettings s = Read(args);
  EXPECT_EQ(s.IgnoredArguments, (std::vector<std::string>{"-?", "-h", "--version", "-no3m",
                                                          "-auto=1", "-x=1", "-colour=red"}));
  EXPECT_FALSE(s.NoGrouperRun);
  EXPECT_FALSE(s.AutoMode);
  EXPECT_EQ(ReadFileBytes(Dir / "x_drg.txt"), "old");
}
