// kormil with "-summary" on the bundled sample data: the summary's figures
// agree with the result file of the same run, the result file and standard
// output do not change, and failed runs and summaries that cannot be written
// are reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

// Empty parts are kept, so a text with n separators gives n + 1 parts: "a;b;" becomes "a", "b" and
// "". The field counts checked further down rely on this.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The lines of a CR LF file, without their line ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  // The last line end leaves an empty part behind it, which is dropped here. A line holding
  // nothing but CR is not empty at this point and stays as an empty line. The comparison with CR
  // counts as 1 or 0 in the subtraction.
  for (const std::string& l : Split(bytes, '\n'))
    if (!l.empty()) lines.push_back(l.substr(0, l.size() - (l.back() == '\r')));
  return lines;
}

// A weight of at most four decimals in ten-thousandths, and back.
std::int64_t TenThousandths(const std::string& w) {
  if (w.empty()) return 0;
  const std::size_t dot = w.find('.');
  // The fraction is padded on the right before it is read: "1.25" gives "2500" and so 12500, and
  // "3" without a dot gives "0000" and so 30000. Whole numbers let the weights be added up
  // exactly, which sums of doubles would not guarantee.
  std::string fraction = dot == std::string::npos ? "" : w.substr(dot + 1);
  EXPECT_LE(fraction.size(), 4u) << w;
  fraction.resize(4, '0');
  return std::stoll(w.substr(0, dot)) * 10000 + std::stoll(fraction);
}
std::string Weight(std::int64_t t) {
  // The remainder loses its leading zeros as a number, so they are put back: 10005 gives "5", then
  // three zeros before it, and "1.0005".
  std::string f = std::to_string(t % 10000);
  return std::to_string(t / 10000) + "." + std::string(4 - f.size(), '0') + f;
}

// section -> key -> {value, case mix}.
using TSummary = std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>>;

TSummary ParseSummary(const std::string& bytes) {
  TSummary s;
  const std::vector<std::string> lines = Lines(bytes);
  EXPECT_FALSE(lines.empty());
  // Counting starts at 1 to pass over the heading line. A line is cut at each semicolon without
  // regard to quotes, so a value containing one gives more than four parts, fails the check and is
  // left out. A repeated key within a section overwrites the earlier one.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ';');
    EXPECT_EQ(f.size(), 4u) << lines[i];
    if (f.size() == 4) s[f[0]][f[1]] = {f[2], f[3]};
  }
  return s;
}

// What the summary must say, worked out from the result file alone.
struct TExpected {
  // CaseMix is held in ten-thousandths, as TenThousandths returns it. Changed counts the cases
  // whose final group differs from the grouper's DRG.
  std::int64_t Cases = 0, CaseMix = 0, Changed = 0;
  // These have the same type as a section of TSummary, with the count first and the weight sum
  // second, both as text, so a whole section can be compared in one step.
  std::map<std::string, std::pair<std::string, std::string>> Groups, Mdcs, Outliers;
  std::map<std::string, std::string> ChangedByFinalGroup;
};

TExpected FromResultFile(const std::string& bytes) {
  // Counts and weight sums are gathered as whole numbers and turned into text after the last line
  // has been read.
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> groups, mdcs, outliers;
  std::map<std::string, std::int64_t> changed;
  TExpected e;
  for (const std::string& line : Lines(bytes)) {
    const std::vector<std::string> f = Split(line, '|');
    // kResultFieldCount fields, each followed by "|"
    EXPECT_EQ(f.size(), std::size_t(kResultFieldCount) + 1);
    // The failed check above does not leave the function, so a short line has to be skipped before
    // fields up to index 116 are read from it.
    if (f.size() != std::size_t(kResultFieldCount) + 1) continue;
    const std::string &drg = f[107], &mdc = f[109], &final = f[112], &weight = f[115],
                      &outlier = f[116];
    const std::int64_t w = TenThousandths(weight);
    ++e.Cases;
    e.CaseMix += w;
    // Indexing a std::map creates a missing entry with both numbers at zero, so the first case of
    // a key needs no special treatment. The pointers stay valid because adding to a std::map does
    // not move its other entries.
    for (auto* t : {&groups[final], &mdcs[mdc], &outliers[outlier]}) {
      ++t->first;
      t->second += w;
    }
    if (final != drg) {
      ++e.Changed;
      ++changed[final];
    }
  }
  for (auto [from, to] :
       {std::pair{&groups, &e.Groups}, {&mdcs, &e.Mdcs}, {&outliers, &e.Outliers}})
    for (const auto& [key, f] : *from) (*to)[key] = {std::to_string(f.first), Weight(f.second)};
  for (const auto& [key, n] : changed) e.ChangedByFinalGroup[key] = std::to_string(n);
  return e;
}

struct TSampleRun {
  const char *Input, *Format, *Cw, *Grouper;
  bool FixedLists;  // the rule sets that write only the group code
};

// GoogleTest finds this overload by the type's namespace and uses it to show the parameter when a
// test fails.
void PrintTo(const TSampleRun& r, std::ostream* os) {
  *os << r.Input << " " << r.Cw << "/" << r.Grouper;
}

class TSummaryOfSample : public ::testing::TestWithParam<TSampleRun> {};

TEST_P(TSummaryOfSample, AgreesWithTheResultFileWhichStaysTheSame) {
  const TSampleRun& p = GetParam();
  TTempDir dir("kormil-summary");
  const std::string input = dir / p.Input;
  // The program runs on a copy because the result file's name is made from the input's name. The
  // result thus lands in the temporary folder and not among the sample data.
  WriteFileBytes(input, ReadFileBytes(SourceDir() + "/data/examples/" + p.Input));
  std::vector<std::string> argv = {
      BinDir() + "kormil",        "-hide=0",
      "-infile=" + input,         std::string("-informat=") + p.Format,
      std::string("-cw=") + p.Cw, std::string("-grouper=") + p.Grouper};
  // Everything from the last dot is replaced, so "sample.dat" leads to "sample_drg.txt".
  const std::string resultName = input.substr(0, input.rfind('.')) + "_drg.txt";

  const TRunResult plain = RunProgram(argv, dir.Path());
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  // The result has to be read now, since the second run writes to the same name.
  const std::string plainResult = ReadFileBytes(resultName);
  // The two runs differ in this one option, so a difference in their output can be put down to the
  // summary.
  argv.push_back("-summary=" + dir / "summary.csv");
  const TRunResult withSummary = RunProgram(argv, dir.Path());
  ASSERT_EQ(withSummary.ExitCode, 0) << withSummary.Stderr;
  EXPECT_EQ(withSummary.Stdout, plain.Stdout);
  EXPECT_EQ(withSummary.Stderr, plain.Stderr);
  // Two empty files would also compare equal, so the check below means something only when there
  // is a result.
  ASSERT_FALSE(plainResult.empty());
  EXPECT_TRUE(ReadFileBytes(resultName) == plainResult);

  const std::string bytes = ReadFileBytes(dir / "summary.csv");
  // The heading with its CR LF is 28 bytes long. It is checked here because ParseSummary passes
  // over the first line without looking at it.
  ASSERT_EQ(bytes.substr(0, 28), "section;key;value;case mix\r\n");
  // The map is not const because the checks use operator[], where a missing key reads as empty
  // text and fails the comparison instead of throwing.
  TSummary s = ParseSummary(bytes);
  const TExpected e = FromResultFile(plainResult);

  EXPECT_EQ(s["run"]["status"].first, "complete");
  EXPECT_EQ(s["run"]["input file"].first, input);
  EXPECT_EQ(s["run"]["result file"].first, resultName);
  EXPECT_EQ(s["run"]["cost-weight version"].first, p.Cw);
  EXPECT_EQ(s["run"]["grouper version"].first, p.Grouper);
  // Asking with count avoids creating the section that must be absent.
  EXPECT_EQ(s.count("fault"), 0u);

  EXPECT_EQ(s["total"]["cases"].first, std::to_string(e.Cases));
  EXPECT_EQ(s["total"]["result lines"].first, std::to_string(e.Cases));
  EXPECT_EQ(s["total"]["case mix"].first, Weight(e.CaseMix));
  // The tolerance is half a unit of the fourth decimal, which leaves room for an index rounded to
  // four decimals.
  EXPECT_NEAR(std::stod(s["total"]["case mix index"].first),
              double(e.CaseMix) / 10000 / double(e.Cases), 0.00005);
  EXPECT_EQ(s["total"]["changed cases"].first, std::to_string(e.Changed));
  // Comparing whole sections also catches a key in the summary that does not occur in the result
  // file.
  EXPECT_EQ(s["group"], e.Groups);
  EXPECT_EQ(s["mdc"], e.Mdcs);
  EXPECT_EQ(s["outlier"], e.Outliers);

  // Every changed case is counted under exactly one label.
  std::int64_t labelled = 0;
  std::map<std::string, std::string> byLabel;
  for (const auto& [label, figures] : s["changed"]) {
    EXPECT_FALSE(label.empty());
    labelled += std::stoll(figures.first);
    byLabel[label] = figures.first;
  }
  EXPECT_EQ(labelled, e.Changed);
  if (p.FixedLists) {
    // There the group code is the label.
    EXPECT_EQ(byLabel, e.ChangedByFinalGroup);
  } else {
    // The four cases made for the Lkiduri groups 937 to 940.
    EXPECT_EQ(byLabel["Lkiduri"], "4");
  }
}

INSTANTIATE_TEST_SUITE_P(SampleData, TSummaryOfSample,
                         ::testing::Values(TSampleRun{"sample.dat", "MS", "6.0", "1.8", false},
                                           TSampleRun{"sample.spi", "DRG", "5.1", "1.8", false},
                                           TSampleRun{"sample.spi", "DRG", "5.1", "1.6", true},
                                           TSampleRun{"sample_extended.dat", "MS", "3.1", "1.6",
                                                      true}));

// A run on sample.spi that leaves a grouper result file to tamper with.
struct TFailedRun : ::testing::Test {
  // Dir has to stand before Input, whose initial value is built from it.
  TTempDir Dir{"kormil-summary"};
  std::string Input = Dir / "sample.spi";
  // The good run also leaves a result file, which the second test puts back before each of its
  // cases.
  void SetUp() override {
    WriteFileBytes(Input, ReadFileBytes(SourceDir() + "/data/examples/sample.spi"));
    ASSERT_EQ(Kormil({}).ExitCode, 0);
  }
  TRunResult Kormil(std::vector<std::string> more) {
    std::vector<std::string> argv = {BinDir() + "kormil", "-infile=" + Input, "-informat=DRG",
                                     "-cw=6.0", "-grouper=1.8"};
    argv.insert(argv.end(), more.begin(), more.end());
    return RunProgram(argv, Dir.Path());
  }
};

TEST_F(TFailedRun, SummaryListsTheFaultAndTheLinesWritten) {
  // The good grouper file is kept in memory, since the cases below overwrite or delete the one on
  // disk.
  const std::string gro = ReadFileBytes(Dir / "sample.gro");
  struct TCase {
    const char* Name;
    std::string Gro;  // grouper result file for "-no3m"; "-" none at all
    bool NoGrouperRun;
  };
  // The first case keeps 1650 bytes, which is three records of 550. The order matters little: the
  // case without an input file does not touch the grouper file and leaves it deleted.
  const TCase cases[] = {
      {"fewer records than cases", gro.substr(0, 3 * 550), true},
      {"no grouper result file", "-", true},
      {"no input file", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> more = {"-summary=" + Dir / "summary.csv"};
    if (c.NoGrouperRun) more.push_back("-no3m=");
    if (c.Gro == "-")
      std::remove((Dir / "sample.gro").c_str());
    else if (c.NoGrouperRun)
      WriteFileBytes(Dir / "sample.gro", c.Gro);
    if (!c.NoGrouperRun) std::rename(Input.c_str(), (Dir / "kept").c_str());
    const TRunResult r = Kormil(more);
    // The input gets its name back before any check, so a failing check cannot leave the fixture
    // without it.
    if (!c.NoGrouperRun) std::rename((Dir / "kept").c_str(), Input.c_str());

    EXPECT_EQ(r.ExitCode, 1);
    TSummary s = ParseSummary(ReadFileBytes(Dir / "summary.csv"));
    EXPECT_EQ(s["run"]["status"].first, "failed");
    // The test stops here unless there is one fault, because the next line reads the first entry
    // without asking whether it exists.
    ASSERT_EQ(s["fault"].size(), 1u);
    std::string fault = s["fault"].begin()->second.first;
    // A fault with a double quote stands quoted, its quotes doubled.
    if (fault.size() >= 2 && fault.front() == '"') {
      std::string plain;
      // The loop leaves out the first and last character and jumps over the second quote of each
      // pair, so "no ""x""" turns into no "x".
      for (std::size_t i = 1; i + 1 < fault.size(); ++i) {
        plain += fault[i];
        if (fault[i] == '"') ++i;
      }
      fault = plain;
    }
    // The fault is the first line on standard error, before the notice of
    // the cases' findings, if any.
    if (!r.Stderr.empty()) {
      EXPECT_TRUE(r.Stderr.starts_with("kormil: " + fault + "\n")) << r.Stderr;
    }
    // Both totals are held against the lines that reached the result file before the failure, not
    // against the number of cases in the input.
    const std::string lines = std::to_string(Lines(ReadFileBytes(Dir / "sample_drg.txt")).size());
    EXPECT_EQ(s["total"]["result lines"].first, lines);
    EXPECT_EQ(s["total"]["cases"].first, lines);
  }
}

TEST_F(TFailedRun, SummaryThatCannotBeWrittenFailsTheRunAndSparesTheRunsFiles) {
  const std::string input = ReadFileBytes(Input);
  const std::string result = ReadFileBytes(Dir / "sample_drg.txt");
  struct TCase {
    std::string Summary;
    std::string Message;
    bool Removed = false;  // the old result file
  };
  std::vector<TCase> cases = {
      // A summary that cannot be created refuses the run once the old result
      // is gone.
      {Dir / "no/such/dir.csv",
       "cannot create the summary file \"" + Dir / "no/such/dir.csv" + "\": the folder " +
           Dir / "no/such" + " does not exist; the old result file \"" + Dir / "sample_drg.txt" +
           "\" was removed",
       true},
      // A summary over a file of the run is refused before anything is touched.
      {Input, "the summary file \"" + Input + "\" is the input file; nothing was changed"},
      {Dir / "sample_drg.txt", "the summary file \"" + Dir / "sample_drg.txt" +
                                   "\" is the result file; nothing was changed"},
      // The same file under another name.
      {Dir.Path() + "./sample.spi", "the summary file \"" + Dir.Path() +
                                        "./sample.spi\" is the input file \"" + Input +
                                        "\"; nothing was changed"},
  };
  // Linux offers this device, which can be opened but refuses data for lack of space. It reaches
  // the failure while writing, after creation has succeeded, and here the result file must still
  // match the good one.
  if (FileExists("/dev/full")) cases.push_back({"/dev/full", "Write error on /dev/full"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Summary);
    // The preceding case may have removed the result file, so each case starts from the good one
    // again.
    WriteFileBytes(Dir / "sample_drg.txt", result);
    const TRunResult r = Kormil({"-summary=" + c.Summary});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find("kormil: " + c.Message), std::string::npos) << r.Stderr;
    EXPECT_TRUE(ReadFileBytes(Input) == input);
    // Where the old result was to be removed, the file is expected to read as empty text. In the
    // other cases it must match the good result byte for byte.
    EXPECT_TRUE(ReadFileBytes(Dir / "sample_drg.txt") == (c.Removed ? "" : result));
  }
}

}  // namespace

TEST(TFacilitySummary, CountsTheOneFacilityLine) {
  TTempDir dir{"kormil-summary"};
  WriteFileBytes(dir / "fac.txt", ReadFileBytes(SourceDir() + "/data/examples/medstatfac.txt"));
  const TRunResult r = RunProgram({BinDir() + "kormil", "-auto", "-infile=" + (dir / "fac.txt"),
                                   "-informat=MEDSTATFAC", "-summary=" + (dir / "sum.csv")},
                                  dir.Path());
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::string summary = ReadFileBytes(dir / "sum.csv");
  // The text is searched directly instead of being parsed, so the order of the two lines and their
  // empty case mix field are checked as well.
  EXPECT_NE(summary.find("\r\ntotal;cases;1;\r\ntotal;result lines;1;\r\n"), std::string::npos)
      << summary;
}
