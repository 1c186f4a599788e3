// kormil-casegen: the same seed gives the same cases whatever the count, its
// grouper result records are those the stand-in grouper gives the same cases
// through kormil, and its case mix reaches the SPG rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

// Gives back the exit code and error text unjudged, so the same call serves runs that must succeed
// and command lines that must be refused.
TRunResult Casegen(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {CasegenProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

// The bytes casegen writes for a format, count and seed.
std::string Generated(const TTempDir& dir, const std::string& format, int cases, int seed,
                      const std::string& grouper = "1.8") {
  // The name holds all four arguments, for example "gen-spg-40-5-1.8", so files of different calls
  // stand side by side in one folder. A repeated call writes to the same path again, which does no
  // harm because the bytes are returned, not the name.
  const std::string out = dir / ("gen-" + format + "-" + std::to_string(cases) + "-" +
                                 std::to_string(seed) + "-" + grouper);
  const TRunResult r =
      Casegen({"--format=" + format, "--cases=" + std::to_string(cases),
               "--seed=" + std::to_string(seed), "--out=" + out, "--grouper=" + grouper});
  // An ASSERT cannot stand here, since it returns without a value; after a failed run the reading
  // below still goes on.
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  return ReadFileBytes(out);
}

TEST(Casegen, SameSeedSameCasesAndTheCountOnlyCutsTheStream) {
  TTempDir dir("kormil-casegen");
  for (const char* format : {"spg", "bfs", "bfs-extended", "gro"}) {
    SCOPED_TRACE(format);
    const std::string first = Generated(dir, format, 40, 5);
    // Two empty outputs would be equal and an empty text begins every other, so the comparisons
    // below would prove little without this.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Generated(dir, format, 40, 5), first);
    const std::string longer = Generated(dir, format, 80, 5);
    EXPECT_GT(longer.size(), first.size());
    // The 80 cases must begin with the very bytes of the 40, so neither the count nor anything
    // derived from it may stand in front of or among them.
    EXPECT_EQ(longer.compare(0, first.size(), first), 0);
    EXPECT_NE(Generated(dir, format, 40, 6), first);
  }
  // Grouper result records are 550 bytes each with no line ends between them: 40 cases make 22000
  // bytes.
  EXPECT_EQ(Generated(dir, "gro", 40, 5).size(), 40u * 550u);
}

// kormil builds the grouper input from the generated file and runs the
// stand-in grouper; its result file must be what casegen wrote for "gro".
TEST(Casegen, ResultRecordsAreWhatTheGrouperGivesThroughKormil) {
  struct TCase {
    const char* Format;
    const char* InFormat;
    const char* Cw;
    const char* Grouper;
  };
  // Each row pairs a generated format with the -informat that reads it; the grouper version goes
  // to casegen and kormil alike.
  for (const TCase& c : {TCase{"spg", "DRG", "6.0", "1.8"}, TCase{"spg", "DRG", "5.1", "1.6"},
                         TCase{"bfs-extended", "MS", "6.0", "1.8"}}) {
    SCOPED_TRACE(std::string(c.Format) + " " + c.Grouper);
    TTempDir dir("kormil-casegen");
    const std::string input = dir / "cases.in";
    WriteFileBytes(input, Generated(dir, c.Format, 400, 3, c.Grouper));
    const TRunResult r =
        RunProgram({BinDir() + "kormil", "-infile=" + input, std::string("-informat=") + c.InFormat,
                    std::string("-cw=") + c.Cw, std::string("-grouper=") + c.Grouper},
                   dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    // Compared inside EXPECT_TRUE, so a mismatch does not print both texts of 400 * 550 = 220000
    // bytes.
    EXPECT_TRUE(ReadFileBytes(dir / "cases.gro") == Generated(dir, "gro", 400, 3, c.Grouper));
  }
}

TEST(Casegen, TheCaseMixReachesTheRulesWithoutTheGrouper) {
  TTempDir dir("kormil-casegen");
  constexpr int kCases = 20000;
  // Both files share the stem "mix", by which the run with -no3m=1 finds the grouper results, and
  // the same count and seed, so that record and case belong together.
  WriteFileBytes(dir / "mix.spi", Generated(dir, "spg", kCases, 2008));
  const std::string gro = Generated(dir, "gro", kCases, 2008);
  WriteFileBytes(dir / "mix.gro", gro);

  // A few percent of the cases go to the DRGs of the procedure tables.
  int unrelated = 0;
  for (size_t i = 0; i + 550 <= gro.size(); i += 550) {
    // The DRG is the three characters from offset 393 of the record, counted from 0.
    const std::string drg = gro.substr(i + 393, 3);
    unrelated += drg == "468" || drg == "476" || drg == "477";
  }
  // Multiplied before dividing, as 2 / 100 alone would be 0; of 20000 cases, 401 to 999 pass.
  EXPECT_GT(unrelated, kCases * 2 / 100);
  EXPECT_LT(unrelated, kCases * 5 / 100);

  const TRunResult r = RunProgram({BinDir() + "kormil", "-infile=" + dir / "mix.spi",
                                   "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-no3m=1"},
                                  dir.Path());
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  std::map<std::string, int> labels;
  const std::string result = ReadFileBytes(dir / "mix_drg.txt");
  int lines = 0;
  // Only lines ended by CR LF are counted; an unended last line would leave the count below short.
  for (size_t start = 0, end; (end = result.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    ++lines;
    const std::string line = result.substr(start, end - start);
    const std::vector<std::string> fields = SplitText(line, "|");
    // kSpgTraceField counts from 1 and the vector from 0; stopping here keeps the access below in
    // range.
    ASSERT_GT(fields.size(), std::size_t(kSpgTraceField));
    const std::string& trace = fields[kSpgTraceField - 1];
    std::set<std::string> seen;
    // Each step ends in "^", and its label is what precedes the first ":", or the whole step
    // without one. The set counts a label once per case, however often its trace repeats it.
    for (size_t s = 0, e; (e = trace.find('^', s)) != std::string::npos; s = e + 1) {
      const std::string step = trace.substr(s, e - s);
      seen.insert(step.substr(0, step.find(':')));
    }
    for (const auto& label : seen) ++labels[label];
  }
  EXPECT_EQ(lines, kCases);
  for (const char* label : {"no-Lpremdc", "Exit-PREMDC",
                            "Lcdef",      "Litic",
                            "Listimc",    "Lkiduri",
                            "Lenmt",      "Lopknee",
                            "Exit-915",   "Lexcendo&Lincendo",
                            "Tdelic",     "Tcbproc",
                            "Tsingproc",  "Lcranio",
                            "Lcardio",    "Lcm",
                            "Tcsp",       "Lsgd&Lsuc",
                            "Lsgd",       "Tccm",
                            "Tapcc",      "Tapccm",
                            "Laclk",      "Lnoaclk",
                            "Tapmop",     "Lapexcsh&Lapincsh",
                            "FINAL-END"})
    EXPECT_GT(labels[label], 0) << label;
}

TEST(Casegen, RejectsAnIncompleteOrUnknownCommandLine) {
  TTempDir dir("kormil-casegen");
  const std::string out = "--out=" + dir / "x";
  // In order: nothing given, an unknown format, a count that is no number, no output, no seed, an
  // unknown grouper version, an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--format=xml", "--cases=1", "--seed=1", out},
      {"--format=spg", "--cases=ten", "--seed=1", out},
      {"--format=spg", "--cases=1", "--seed=1"},
      {"--format=spg", "--cases=1", out},
      {"--format=gro", "--cases=1", "--seed=1", out, "--grouper=1.9"},
      {"--format=spg", "--cases=1", "--seed=1", out, "--extra"},
  };
  for (const auto& args : bad) {
    const TRunResult r = Casegen(args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find("usage: kormil-casegen"), std::string::npos);
    EXPECT_FALSE(FileExists(dir / "x"));
  }
  // This command line is complete, so the failure comes from the dictionary folder, which is never
  // created; here too no output file may be left.
  const TRunResult missing =
      Casegen({"--format=gro", "--cases=1", "--seed=1", out, "--dictionaries=" + dir / "none"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_NE(missing.Stderr.find("kormil-casegen: "), std::string::npos);
  EXPECT_FALSE(FileExists(dir / "x"));
}

}  // namespace
