// kormil with the stand-in grouper: an SPG case file ("DRG") and a BFS file
// ("MS") through grouper input, grouper run and result run, every file
// compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = "tests/grouper/fixtures/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

// Group rows of the DRGs the test dictionaries assign, for cost-weight
// version 5.2, under which no SPG rule runs; DRG 469 has none.
const char kGroupRows[] =
    "5.2#89|M|R89|04|Atmung|Respiration|Pneumonie CC|Pneumonie CC|1.100|6.1|2|12|20|2.0|0.5|||||\n"
    "5.2#107|P|R107|05|Kreislauf|Circulatoire|Bypass|Pontage|4.200|14|4|25|40|2.4|0.8|||||\n"
    "5.2#121|M|R121|05|Kreislauf|Circulatoire|Infarkt CC|Infarctus "
    "CC|1.500|8|2|16|30|2.1|0.6|||||\n"
    "5.2#373|M|R373|14|Geburt|Naissance|Geburt|Accouchement|0.550|3|1|6|10|1.9|0.7|||||\n"
    "5.2#470|M|R470||Fehler|Erreur|Geschlecht|Sexe|0.000|0|0|0|0|0|0|||||\n"
    "5.2#471|M|R471||Fehler|Erreur|Datum|Date|0.000|0|0|0|0|0|0|||||\n"
    "5.2#483|P|R483|PRE|Prae|Pre|Tracheostomie|Tracheostomie|9.800|30|8|50|70|2.6|0.9|||||\n";

const std::string kBanner = "Kormilan 6.0/1.8/10 19.12.2007\n";

struct TKormilWithGrouper : ::testing::Test {
  TTempDir Dir;
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {kGroupRows, "", "", ""});
    for (const char* name : {"swissin.dic", "swissout.dic"}) {
      fs::copy_file(SourceDir() + "tests/grouper/fixtures/" + name, Dir / name,
                    fs::copy_options::overwrite_existing);
    }
  }
  TRunResult Kormil(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Dir / "kormil"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
};

}  // namespace

TEST_F(TKormilWithGrouper, SpgCaseFile) {
  const std::string base = Dir / "my \"cases\" 1";
  WriteFileBytes(base + ".spi", Fixture("kormil_cases.spi"));
  const TRunResult r =
      Kormil({"-hide=0", "-infile=" + base + ".spi", "-informat=DRG", "-grouper=1.8", "-cw=5.2"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  // The test catalogue lacks the row of one case's group; case C-4 has the
  // error group 470, which weighs zero.
  EXPECT_EQ(r.Stderr,
            "kormil: 2 of 6 cases have findings (2 errors, 0 warnings); write them with "
            "-quality=FILE\n");
  std::string call = "\"";
  call += Dir / "kormil-grouper\" -i \"";
  call += base + ".gri\" -u \"" + base + ".gro\" -it \"";
  call += Dir / "swissin.dic\" -ut \"";
  call += Dir / "swissout.dic\" -e -g 03018 ";
  EXPECT_EQ(r.Stdout, kBanner + "Createing GrouperInputFile...\ncalling: " + call +
                          "\n\n\n\nCalculating SPG...\nKormilan terminated.\n");
  ExpectGolden(ReadFileBytes(base + ".gri"), kFixtures + "kormil_cases.gri");
  ExpectGolden(ReadFileBytes(base + ".gro"), kFixtures + "kormil_cases.gro");
  ExpectGolden(ReadFileBytes(base + "_drg.txt"), kFixtures + "kormil_cases_drg.txt");
}

TEST_F(TKormilWithGrouper, BfsFile) {
  WriteFileBytes(Dir / "bfs cases.dat", Fixture("kormil_bfs.dat"));
  const TRunResult r =
      Kormil({"-infile=" + Dir / "bfs cases.dat", "-informat=MS", "-grouper=1.8", "-cw=5.2"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  // Case FALL-3 of group 471, which the test catalogue weighs zero, has two
  // findings, of which a hidden run that succeeds says nothing.
  EXPECT_EQ(r.Stdout + r.Stderr, "");
  ExpectGolden(ReadFileBytes(Dir / "bfs cases.txt"), kFixtures + "kormil_bfs.txt");
  ExpectGolden(ReadFileBytes(Dir / "bfs cases.gri"), kFixtures + "kormil_bfs.gri");
  ExpectGolden(ReadFileBytes(Dir / "bfs cases.gro"), kFixtures + "kormil_bfs.gro");
  ExpectGolden(ReadFileBytes(Dir / "bfs cases_drg.txt"), kFixtures + "kormil_bfs_drg.txt");
}

// A grouper that fails leaves no result file; the run stops before the
// result run instead of reading an earlier run's results.
TEST_F(TKormilWithGrouper, FailingGrouperStopsTheRun) {
  WriteFileBytes(Dir / "cases.spi", Fixture("kormil_cases.spi"));
  WriteFileBytes(Dir / "cases.gro", Fixture("kormil_cases.gro"));
  WriteFileBytes(Dir / "swissin.dic", "[03018]\r\nno record\r\n");
  const TRunResult r =
      Kormil({"-infile=" + Dir / "cases.spi", "-informat=DRG", "-grouper=1.8", "-cw=5.2"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stdout, "");
  EXPECT_NE(r.Stderr.find("cases.gro"), std::string::npos) << r.Stderr;
  EXPECT_FALSE(FileExists(Dir / "cases.gro"));
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
}
