// kormil on single cases of the MEDSTAT family and on facility lines, with
// its own auto list, catalogue and stand-in grouper: every file compared
// byte for byte, from an input file and from -indata.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = "tests/casedata/fixtures/medstat/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

// Group rows under "5.2", which runs no SPG rule, and under "4.1", whose
// cost-weight formula the facility lines use. "5.2#469" has no trim days, so
// its effective cost weight stays empty; "4.1#90" has a cost weight that is
// not a number.
const char kGroupRows[] =
    "5.2#89|M|R89|04|Atmung|Respiration|Pneumonie CC|Pneumonie avec CC|1.100|6.1|2|12|20|||||||\n"
    "5.2#107|P|R107|05|Kreislauf|Circulatoire|Bypass|Pontage|4.200|14|4|25|40|||||||\n"
    "5.2#469|M|R469||Fehler|Erreur|Hauptdiagnose ungueltig|Diagnostic invalide|0.000||||||||||\n"
    "4.1#89|M|R89|04|Atmung|Respiration|Pneumonie CC|Pneumonie avec CC|1.100|6.1|2|12|20|||||||\n"
    "4.1#90|M|R90|04|Atmung|Respiration|Pneumonie|Pneumonie|1,2|5|2|10|15|||||||\n";

// Discharges of 2007 and 2008 are grouped with grouper 1.8, the only
// version the test dictionaries hold; 2006 would ask for 1.7.
const char kAutoList[] =
    "first|last|cw|grouper|label\r\n"
    "2000|2006|5.2|1.7|Alt\r\n"
    "2007|2008|5.2|1.8|Neu\r\n"
    "2009|2010|4.1|1.8|Fac\r\n";

const std::string kBanner = "Kormilan 6.0/1.8/10 19.12.2007\n";

// A case admitted in 2006 and discharged in 2007 with the diagnoses J189,
// I219 and E870, the procedures 3610 and 3200, in two-digit codes ("P").
std::string CaseLine(bool variant17, const std::string& diagnoses = "J189|I219|E870|",
                     const std::string& discharge = "200701051415") {
  std::string line = "M-1|P|01|19500315|200612281030|";
  if (variant17) line += "item|";
  line += "01|03|x|0|" + discharge + "|01|01|01|" + diagnoses;
  const auto fields = std::count(diagnoses.begin(), diagnoses.end(), '|');
  line.append(30 - fields, '|');
  return line + "3610|3200|" + std::string(28, '|') + "3500|";
}

// The three result lines of the case: grouped with J189 (89), I219 (107) and
// E870 (469, no principal diagnosis) first.
const std::string kFullA = "M-1|5.2|1.8|Neu|04|89|Pneumonie CC|9|195|I|6.1|2|12|20|1.100|1.100|";
const std::string kLayoutA = kFullA + "\r\n107|I|4.200|\r\n469|I||\r\n";
const std::string kLayoutB = kFullA + "89|\r\n107|I|4.200|107|\r\n469|I||469|\r\n";
const std::string kLayoutC = kFullA + "89|02|2|10|1|1|\r\n107|I|4.200|107|\r\n469|I||469|\r\n";

struct TMedstatRun : ::testing::Test {
  TTempDir Dir;
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {kGroupRows, "", "", kAutoList});
    for (const char* name : {"swissin.dic", "swissout.dic"})
      fs::copy_file(SourceDir() + "tests/casedata/fixtures/medstat/" + name, Dir / name,
                    fs::copy_options::overwrite_existing);
  }
  TRunResult Kormil(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Dir / "kormil"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
  // The grouper's command line for the input file base name `base`.
  std::string GrouperCall(const std::string& base) {
    return std::string("\"") + (Dir / "kormil-grouper\" -i \"") + base + ".gri\" -u \"" + base +
           ".gro\" -it \"" + (Dir / "swissin.dic\" -ut \"") + (Dir / "swissout.dic\" -e -g 03018 ");
  }
};

}  // namespace

TEST_F(TMedstatRun, EachFormatFromAFileAndFromInData) {
  struct {
    const char* Format;
    bool Variant17;
    std::string Result;
  } cases[] = {
      {"MEDSTAT", false, kLayoutA},     {"MEDSTATDRG", false, kLayoutB},
      {"MEDSTATDRG17", true, kLayoutB}, {"MEDSTAT2007", true, kLayoutA},
      {"DRGPRF", true, kLayoutC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    const std::string line = CaseLine(c.Variant17);
    // Both variants carry the same case, so they give the same records. The
    // texts are German whatever language is asked for.
    // Empty lines around the one case line are no cases.
    WriteFileBytes(Dir / "case.dat", line + "\r\n\r\n");
    const std::vector<std::string> common = {"-auto", "-informat=" + std::string(c.Format),
                                             "-language=F", "-grouper=1.2", "-cw=6.0"};
    std::vector<std::string> fromFile = common, fromInData = common;
    fromFile.push_back("-infile=" + (Dir / "case.dat"));
    fromInData.push_back("-indata=" + line);
    // Without -outfile the -indata run's files lie in the current directory.
    for (const auto& [args, base] : {std::pair{fromFile, Dir / "case"}, {fromInData, Dir.Path()}}) {
      const TRunResult r = Kormil(args);
      EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
      // A hidden run that succeeds says nothing, also of its findings (the
      // test catalogue has no row for group 469 of the last record).
      EXPECT_EQ(r.Stdout + r.Stderr, "");
      ExpectGolden(ReadFileBytes(base + ".gri"), kFixtures + "case.gri");
      ExpectGolden(ReadFileBytes(base + ".gro"), kFixtures + "case.gro");
      EXPECT_EQ(ReadFileBytes(base + "_drg.txt"), c.Result);
    }
  }
  // The records of the golden file: the three diagnoses take turns.
  const std::string gri = Fixture("case.gri");
  ASSERT_EQ(gri.size(), 3u * 390);
  EXPECT_EQ(gri.substr(118, 15), "J189 I219 E870 ");
  EXPECT_EQ(gri.substr(390 + 118, 15), "I219 E870 J189 ");
  EXPECT_EQ(gri.substr(780 + 118, 15), "E870 J189 I219 ");
}

TEST_F(TMedstatRun, VisibleRunReportsItsStages) {
  WriteFileBytes(Dir / "case.dat", CaseLine(false));
  const TRunResult r =
      Kormil({"-hide=0", "-auto", "-informat=MEDSTATDRG", "-infile=" + (Dir / "case.dat")});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, kBanner +
                          "Createing GrouperInputFile...\ncalling: " + GrouperCall(Dir / "case") +
                          "\n\n\n\nCalculating SPG...\nKormilan terminated.\n");
  EXPECT_EQ(ReadFileBytes(Dir / "case_drg.txt"), kLayoutB);
}

TEST_F(TMedstatRun, CaseWithoutDiagnosesIsGroupedOnce) {
  const TRunResult r = Kormil({"-auto", "-informat=MEDSTATDRG", "-indata=" + CaseLine(false, ""),
                               "-outfile=" + (Dir / "none_drg.txt")});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(ReadFileBytes(Dir / "none_drg.gri").size(), 390u);
  EXPECT_EQ(ReadFileBytes(Dir / "none_drg.gro").size(), 550u);
  EXPECT_EQ(ReadFileBytes(Dir / "none_drg.txt"),
            "M-1|5.2|1.8|Neu||469|Hauptdiagnose ungueltig|9|195|I|0||||0.000||469|\r\n");
}

// The case's year selects no row, so no grouper version: the case is
// refused before its grouper input file is written.
TEST_F(TMedstatRun, DischargeYearBeyondTheAutoListIsRefusedBeforeTheGrouperInput) {
  WriteFileBytes(Dir / "late.dat", CaseLine(true, "J189|", "201101051415"));
  const TRunResult r =
      Kormil({"-hide=0", "-auto", "-informat=DRGPRF", "-infile=" + (Dir / "late.dat")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, kBanner +
                          "Createing GrouperInputFile...\nUnknown Grouperversion: \n"
                          "Program aborted.\n");
  EXPECT_EQ(r.Stderr,
            "kormil: unknown grouper version \"\": use one of 1.2, 1.2b, 1.3, 1.4, 1.5, 1.6, 1.7, "
            "1.8\n");
  for (const char* name : {"late.gri", "late.gro", "late_drg.txt"})
    EXPECT_FALSE(FileExists(Dir / name)) << name;
}

TEST_F(TMedstatRun, ConversionAbortsWhenItsFilesCannotBeOpened) {
  ASSERT_EQ(mkdir((Dir / "blocked.gri").c_str(), 0755), 0);
  WriteFileBytes(Dir / "blocked.dat", CaseLine(false));
  // A grouper input file over the input file would destroy the input.
  WriteFileBytes(Dir / "self.gri", CaseLine(false));
  struct {
    std::string File, Out, Reason;
  } cases[] = {
      {"missing.dat",
       "Createing GrouperInputFile...\nCan not open inputfile: " + (Dir / "missing.dat") + "\n",
       "cannot open the input file \"" + (Dir / "missing.dat") + "\": no such file"},
      {"blocked.dat",
       "Createing GrouperInputFile...\nCan not write GrouperInputFile: " + (Dir / "blocked.gri") +
           "\n",
       "cannot create the grouper input file \"" + (Dir / "blocked.gri") + "\": it is a directory"},
      {"self.gri", "",
       "the grouper input file \"" + (Dir / "self.gri") +
           "\" is the input file; nothing was changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const TRunResult r =
        Kormil({"-hide=0", "-auto", "-informat=MEDSTAT", "-infile=" + (Dir / c.File)});
    EXPECT_EQ(r.ExitCode, 1);
    // A refusal without a message of its own says its reason there.
    EXPECT_EQ(r.Stdout, c.Out.empty() ? "kormil: " + c.Reason + "\n" : kBanner + c.Out);
    EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "\n");
  }
  EXPECT_EQ(ReadFileBytes(Dir / "self.gri"), CaseLine(false));
}

TEST_F(TMedstatRun, FacilityLinesFromAFileAndFromInData) {
  struct {
    std::string Line, Result;
  } cases[] = {
      // Fifteen days lie beyond the high trim point of 12.
      {"89|15|20100301|more|", "|4.1|1.8|Fac|04|89|Pneumonie CC|||H|6.1|2|12|20|1.100|2.2793|"},
      {"89||2009", "|4.1|1.8|Fac|04|89|Pneumonie CC|||L|6.1|2|12|20|1.100|0.0000|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    WriteFileBytes(Dir / "fac.dat", c.Line + "\r\n\r\n");
    const std::vector<std::string> fromFile = {"-informat=MEDSTATFAC", "-auto", "-language=F",
                                               "-infile=" + (Dir / "fac.dat")};
    const std::vector<std::string> fromInData = {"-informat=MEDSTATFAC", "-auto", "-hide=0",
                                                 "-indata=" + c.Line,
                                                 "-outfile=" + (Dir / "ind_drg.txt")};
    for (const auto& [args, result] :
         {std::pair{fromFile, Dir / "fac_drg.txt"}, {fromInData, Dir / "ind_drg.txt"}}) {
      const TRunResult r = Kormil(args);
      EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
      EXPECT_EQ(r.Stderr, "");
      EXPECT_EQ(ReadFileBytes(result), c.Result + "\r\n\r\n");
    }
  }
}

// A facility line that cannot be weighed fails the run instead of ending it
// quietly as a success; it leaves no result file.
TEST_F(TMedstatRun, FacilityLineFailuresEndTheRunWithAnError) {
  ASSERT_EQ(mkdir((Dir / "blocked_drg.txt").c_str(), 0755), 0);
  struct {
    std::string Args, Stderr, Result;
  } cases[] = {
      {"-infile=" + (Dir / "missing.dat"),
       "kormil: cannot open the input file \"" + (Dir / "missing.dat") + "\": no such file\n",
       Dir / "missing_drg.txt"},
      // A result file that cannot be created is refused before the run.
      {"-indata=89|15|2010|",
       "kormil: cannot create the result file \"" + (Dir / "blocked_drg.txt") +
           "\": it is a directory; nothing was changed\n",
       ""},
      {"-indata=89|15|2011|",
       "kormil: no cost-weight version in the auto list for the date \"2011\"\n",
       Dir / "late_drg.txt"},
      {"-indata=90|15|2010|",
       "kormil: cannot compute the cost weight of group \"90\": '1,2' is not a valid floating "
       "point value\n",
       Dir / "bad_drg.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    std::vector<std::string> args = {"-hide=0", "-auto", "-informat=MEDSTATFAC", c.Args};
    if (c.Result.empty())
      args.push_back("-outfile=" + (Dir / "blocked_drg.txt"));
    else if (c.Args.rfind("-indata", 0) == 0)
      args.push_back("-outfile=" + c.Result);
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, 1);
    // The visible run says the reason on standard output too.
    EXPECT_EQ(r.Stdout, (c.Result.empty() ? "" : kBanner) + c.Stderr);
    EXPECT_EQ(r.Stderr, c.Stderr);
    if (!c.Result.empty()) {
      EXPECT_FALSE(FileExists(c.Result));
    }
  }
}
