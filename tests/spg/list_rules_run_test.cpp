// kormil on an SPG case file whose cases pass through every list-driven rule,
// with a grouper result file left by an earlier run ("-no3m="), under
// "5.1" with grouper "1.8" and under "6.0"; the result files are compared
// byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

const std::string kFixtures = "tests/spg/fixtures/list_rules/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

// The lines of a fixture that are not empty and not "#" comments.
std::vector<std::string> Rows(const std::string& name) {
  std::istringstream in(Fixture(name));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);)
    if (!row.empty() && row[0] != '#') rows.push_back(row);
  return rows;
}

// groups.txt under "5.1" and "6.0" ("5.1#637|..."), lists.txt likewise
// ("cw6.0_Litic_9390|KEY|").
std::string Catalogue(const std::string& name, const std::string& before,
                      const std::string& after) {
  std::string source;
  for (const char* v : {"5.1", "6.0"})
    for (const std::string& row : Rows(name)) source += before + v + after + row + "\n";
  return source;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

void Put(std::string& record, int position, const std::string& text) {
  record.replace(position - 1, text.size(), text);
}

// One 550-byte grouper result record per row of grouped.txt:
// DRG|severities|flags|diagnosis slots|procedure slots|.
std::string GroupedRecords() {
  std::string records;
  for (const std::string& row : Rows("grouped.txt")) {
    const std::vector<std::string> f = SplitAt(row, '|');
    std::string r(550, ' ');
    Put(r, 394, f.at(0));
    Put(r, 419, f.at(1));
    Put(r, 448, f.at(2));
    int k = 0;
    for (const std::string& d : SplitAt(f.at(3), ' ')) Put(r, 119 + 5 * k++, d);
    k = 0;
    for (const std::string& p : SplitAt(f.at(4), ' ')) Put(r, 269 + 4 * k++, p);
    records += r;
  }
  return records;
}

struct TListRulesRun : ::testing::Test {
  TTempDir Dir{"listrules-run"};
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {Catalogue("groups.txt", "", "#"), Catalogue("lists.txt", "cw", "_"),
                                "", "header\r\n"});
    WriteFileBytes(Dir / "cases.spi", Fixture("cases.spi"));
    WriteFileBytes(Dir / "cases.gro", GroupedRecords());
  }
  TRunResult Kormil(const std::string& cw, const std::string& grouper) {
    return RunProgram({Dir / "kormil", "-infile=" + Dir / "cases.spi", "-informat=DRG",
                       "-no3m=", "-cw=" + cw, "-grouper=" + grouper},
                      Dir.Path());
  }
  std::string Result() { return ReadFileBytes(Dir / "cases_drg.txt"); }
};

}  // namespace

TEST_F(TListRulesRun, EveryRuleUnderBothVersions) {
  struct {
    const char *Cw, *Grouper, *Golden;
  } runs[] = {
      {"5.1", "1.8", "cases_cw5.1_drg.txt"},
      {"6.0", "1.8", "cases_cw6.0_drg.txt"},
  };
  for (const auto& run : runs) {
    std::remove((Dir / "cases_drg.txt").c_str());
    const TRunResult r = Kormil(run.Cw, run.Grouper);
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r.Stderr, "");
    ExpectGolden(Result(), kFixtures + run.Golden);
  }
}

TEST_F(TListRulesRun, ABadTableValueStopsTheRunAtItsCase) {
  // The third case's DRG is in "Tapmop" with the threshold "x".
  const std::vector<std::string> lines = SplitAt(Fixture("cases.spi"), '\n');
  WriteFileBytes(Dir / "cases.spi", lines.at(0) + "\n" + lines.at(1) + "\n" + lines.at(50) + "\n");
  const std::string all = GroupedRecords();
  std::string records = all.substr(0, 2 * 550) + all.substr(50 * 550, 550);
  Put(records, 2 * 550 + 394, "331");
  WriteFileBytes(Dir / "cases.gro", records);

  const TRunResult r = Kormil("6.0", "1.8");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("C51"), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("'x'"), std::string::npos) << r.Stderr;
  const std::string golden = Fixture("cases_cw6.0_drg.txt");
  std::size_t second = golden.find('\n', golden.find('\n') + 1) + 1;
  EXPECT_EQ(Result(), golden.substr(0, second));
}
