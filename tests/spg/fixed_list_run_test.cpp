// The built kormil on an SPG case file with a grouper result file already in
// place ("-no3m="), under each rule set with built-in code lists; the result
// file is compared byte for byte with a golden file per version pair.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace {

const std::string kFixtures = "tests/spg/fixtures/fixed_list/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

// What the grouper returned for one line of cases.spi: its DRG as written
// (with leading zeros), the codes it echoes and one flag per procedure.
struct TGrouperResult {
  std::string_view Drg;
  std::vector<std::string_view> Diags;
  std::vector<std::string_view> Procs;
  std::string_view ProcFlags;
};

// One result record per case line, in the order of cases.spi. The final
// groups in the golden files, by set:
//          A     A17   B     C
//   c01    63    63    932   932
//   c02    903   545   903   903
//   c03    804   804   915   915
//   c04    221   221   917   221
//   c05    12    12    12    911
//   c06    900   900   921   901   (B and C take the stay texts before leave)
//   c07    243   243   930   930   (age 77 filled in by B and C)
//   c08    243   243   243   243
//   c09    902   902   903   903
//   c10    637   637   907   907
//   c11    127   127   127   127
const TGrouperResult kResults[] = {
    {"063", {"H250"}, {"294"}, "0"},            // c01: 63 with a code of L3
    {"545", {"O800"}, {"3795", "3796"}, "13"},  // c02: 545 with combination X, flag 3
    {"804", {"T810"}, {"4191", "8608"}, "00"},  // c03: 804 with 4191, then 8608
    {"221", {"M170"}, {"8140"}, "2"},           // c04: 221 with 8140
    {"012", {"G250", "I10"}, {"0293"}, "1"},    // c05: G250 with 0293
    {"025", {"S060"}, {}, ""},                  // c06: kind "A", short stay, leave
    {"243", {"M545"}, {}, ""},                  // c07: born 1930
    {"243", {"M545"}, {}, ""},                  // c08: birth year not a number
    {"545", {"I500"}, {"0051"}, "0"},           // c09: 545 with 0051
    {"637", {"Z380"}, {}, ""},                  // c10: newborn, five hours
    {"127", {"I500"}, {"8856"}, "0"},           // c11: no rule
};

std::string GrouperResultFile() {
  std::string file;
  for (const TGrouperResult& r : kResults) {
    std::string record(550, ' ');
    for (std::size_t k = 0; k < r.Diags.size(); ++k)
      record.replace(118 + 5 * k, r.Diags[k].size(), r.Diags[k]);
    for (std::size_t k = 0; k < r.Procs.size(); ++k)
      record.replace(268 + 4 * k, r.Procs[k].size(), r.Procs[k]);
    record.replace(393, 3, r.Drg);
    record.replace(447, r.ProcFlags.size(), r.ProcFlags);
    file += record;
  }
  return file;
}

// kormil in the program directory `dir` on cases.spi with the grouper
// result file above ("-no3m="): the result file is dir + "cases_drg.txt".
TRunResult RunOnCases(const std::string& dir, const std::string& cw, const std::string& grouper) {
  WriteFileBytes(dir + "cases.spi", Fixture("cases.spi"));
  WriteFileBytes(dir + "cases.gro", GrouperResultFile());
  return RunProgram({dir + "kormil", "-infile=" + dir + "cases.spi", "-informat=DRG", "-cw=" + cw,
                     "-grouper=" + grouper, "-language=D", "-no3m="},
                    dir);
}

}  // namespace

TEST(FixedListRun, DrgFileWithoutGrouperRunUnderEachSet) {
  TTempDir dir;
  MakeProgramDir(dir.Path(), {Fixture("catalogue.txt"), "", "", ""});
  const struct {
    const char* Cw;
    const char* Grouper;
    const char* Golden;
  } runs[] = {
      {"3.1", "1.6", "result_3.1_1.6.txt"},  // set A
      {"3.1", "1.7", "result_3.1_1.7.txt"},  // set A, group 903 of grouper 1.7
      {"5.1", "1.7", "result_5.1_1.7.txt"},  // set B
      {"5.1", "1.6", "result_5.1_1.6.txt"},  // set C
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Golden);
    const TRunResult r = RunOnCases(dir.Path(), run.Cw, run.Grouper);
    EXPECT_EQ(r.ExitCode, 0) << r.Stdout << r.Stderr;
    ExpectGolden(ReadFileBytes(dir / "cases_drg.txt"), kFixtures + run.Golden);
    EXPECT_FALSE(FileExists(dir / "cases.gri"));
  }
}

// A site's catalogue of a version without a profile row groups by the rule
// set its place in character-code order gives: "4.0" and "3.0" lie below
// "5.1", so they take set A, and with grouper "1.7" its group 903 rule. The
// final groups and traces are those of "3.1" with the same grouper; the
// weights are the catalogue's own (such a version has no stay formula).
TEST(FixedListRun, VersionWithoutProfileRowTakesSetAByItsOrder) {
  std::string catalogue;
  for (const std::string& row : TextLines(Fixture("catalogue.txt")))
    if (row.starts_with("3.1#"))
      catalogue += "4.0#" + row.substr(4) + "\n3.0#" + row.substr(4) + "\n";
  TTempDir dir;
  MakeProgramDir(dir.Path(), {catalogue, "", "", ""});
  const struct {
    const char* Cw;
    const char* Grouper;
    const char* SameGroupsAs;
  } runs[] = {
      {"4.0", "1.6", "result_3.1_1.6.txt"},
      {"3.0", "1.7", "result_3.1_1.7.txt"},
      {"4.0", "1.8", "result_3.1_1.7.txt"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(std::string(run.Cw) + " " + run.Grouper);
    const TRunResult r = RunOnCases(dir.Path(), run.Cw, run.Grouper);
    ASSERT_EQ(r.ExitCode, 0) << r.Stdout << r.Stderr;
    const std::vector<std::string> got = TextLines(ReadFileBytes(dir / "cases_drg.txt"));
    const std::vector<std::string> want = TextLines(Fixture(run.SameGroupsAs));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      const std::vector<std::string> g = SplitText(got[k], "|"), w = SplitText(want[k], "|");
      ASSERT_EQ(g.size(), w.size());
      EXPECT_EQ(g[108], run.Grouper);       // field 109: the grouper version
      EXPECT_EQ(g[111], run.Cw);            // field 112: the cost-weight version
      EXPECT_EQ(g[112], w[112]) << got[k];  // field 113: the final group
      EXPECT_EQ(g[125], w[125]) << got[k];  // field 126: the trace
    }
  }
}
