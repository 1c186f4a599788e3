// kormil with "-quality": a fixture with one case for each finding (and
// clean cases between them) gives exactly the expected quality file; the
// result file, standard output and exit code do not change with the option,
// on one thread or on several; the summary's quality section agrees with the
// quality file; and a catalogue without a few group rows lists exactly the
// cases of those groups.
#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/grouper_records.h"
#include "results/case_quality.h"
#include "tests/support/test_support.h"

namespace {

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) text += separator;
    text += parts[k];
  }
  return text;
}

// The case lines of the bundled sample.spi by case id (field 2).
std::map<std::string, std::string> SampleCases() {
  std::map<std::string, std::string> cases;
  for (const std::string& line :
       TextLines(ReadFileBytes(SourceDir() + "/data/examples/sample.spi")))
    cases[SplitText(line, "|")[1]] = line;
  return cases;
}

// The sample catalogue's group rows (all versions: the rules of one read
// candidate weights of another) with `edit` applied to the columns of each
// row (column 0 is the key "6.0#group"); a row the edit empties is left out.
template <class Edit>
std::string Catalogue(Edit edit) {
  std::string out;
  for (const char* version : {"3.1", "4.1", "5.1", "6.0"}) {
    const std::string name = SourceDir() + "/data/catalogue/drg/groups_" + version + ".txt";
    for (const std::string& line : TextLines(ReadFileBytes(name))) {
      if (line[0] == '#') continue;
      std::vector<std::string> columns = SplitText(line, "|");
      edit(columns);
      if (!columns.empty()) out += Join(columns, '|') + "\r\n";
    }
  }
  return out;
}

std::string SampleLists60() {
  return ReadFileBytes(SourceDir() + "/data/catalogue/dom/lists_6.0.txt");
}

// Runs kormil on `input` (format DRG, 6.0 and 1.8) in the program directory
// `dir` with the further arguments `more`.
TRunResult Kormil(const std::string& dir, const std::string& input, std::vector<std::string> more) {
  std::vector<std::string> argv = {dir + "kormil", "-infile=" + input, "-informat=DRG",
                                   "-cw=6.0",      "-grouper=1.8",     "-language=D"};
  argv.insert(argv.end(), more.begin(), more.end());
  return RunProgram(argv, dir);
}

// Runs `f` with this process (and so the programs it starts) bound to the
// first processor it may use: kormil then groups on one thread.
template <class F>
void OnOneProcessor(F f) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  f();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// One fixture case: a copy of sample case `From` as case `Id`, with field
// `Field` (1-based, of the case line) set to `Value` (Field 0: unchanged).
struct TFixtureCase {
  const char *Id, *From;
  int Field;
  const char* Value;
};

// clang-format off
const TFixtureCase kFixture[] = {
  {"C62", "C62", 0, ""},                 // clean
  {"C01", "C01", 0, ""},                 // grouper DRG 637 (removed), final group 907
  {"C53", "C53", 0, ""},                 // group 490 (stay limits blanked)
  {"C33", "C33", 0, ""},                 // group 221 (removed) kept
  {"C65", "C65", 0, ""},                 // clean
  {"C64", "C64", 0, ""},                 // group 122 (mean stay 0), a low outlier
  {"Q07", "C62", 16, "200813100800"},    // admission in month 13
  {"Q08", "C62", 26, "2008031X1000"},    // discharge not digits
  {"Q09", "C62", 16, "200803102500"},    // admission at hour 25
  {"Q10", "C62", 26, "200803131099"},    // discharge at minute 99
  {"Q11", "C62", 26, "200803091000"},    // discharge the day before admission
  {"Q12", "C62", 23, "100"},             // 100 hours leave in a stay of 74
  {"Q13", "C62", 13, ""},                // no age ...
  {"Q14", "C62", 13, "130"},             // age 130
  {"Q15", "C62", 11, "5"},               // sex 5
  {"Q16", "C53", 30, ""},                // no principal diagnosis: group 469
  {"Q17", "C62", 0, ""},                 // its grouper DRG becomes "ABC" below
  {"C51", "C51", 0, ""},                 // clean
};
// clang-format on

// The case lines of the fixture, `copies` times; the case ids of copy n > 0
// end in "-n".
std::string FixtureCases(int copies) {
  const std::map<std::string, std::string> sample = SampleCases();
  std::string cases;
  for (int copy = 0; copy < copies; ++copy)
    for (const TFixtureCase& f : kFixture) {
      std::vector<std::string> fields = SplitText(sample.at(f.From), "|");
      fields[1] = f.Id;
      if (copy) fields[1].append("-").append(std::to_string(copy));
      if (f.Field) fields[f.Field - 1] = f.Value;
      if (std::string(f.Id) == "Q13") fields[11] = "";  // ... and no birth date
      cases += Join(fields, '|') + "\r\n";
    }
  return cases;
}

struct TQualityFixture : ::testing::Test {
  TTempDir Dir{"kormil-quality"};
  std::string Input = Dir / "cases.spi";

  void SetUp() override {
    MakeProgramDir(Dir.Path(), {Catalogue([](std::vector<std::string>& c) {
                                  if (c[0] == "6.0#637" || c[0] == "6.0#221") c.clear();
                                  if (c[0] == "6.0#490") c[10] = c[11] = c[12] = "";
                                  if (c[0] == "6.0#122") c[9] = "0";
                                }),
                                SampleLists60(), "", ""});
    WriteFileBytes(Input, FixtureCases(1));
    // Group once, then give case Q17 a grouper DRG that is no DRG; the runs
    // of the tests read that grouper result file ("-no3m").
    const TRunResult first = Kormil(Dir.Path(), Input, {});
    ASSERT_EQ(first.ExitCode, 0) << first.Stderr;
    std::string gro = ReadFileBytes(Dir / "cases.gro");
    const std::size_t q17 = 16 * grouper_records::kResultSize + grouper_records::kDrg.Offset();
    ASSERT_EQ(gro.size(), std::size(kFixture) * grouper_records::kResultSize);
    gro.replace(q17, 3, "ABC");
    WriteFileBytes(Dir / "cases.gro", gro);
  }

  TRunResult Run(std::vector<std::string> more) {
    more.push_back("-no3m=1");
    return Kormil(Dir.Path(), Input, more);
  }
  std::string Result() { return ReadFileBytes(Dir / "cases_drg.txt"); }
};

}  // namespace

// The message of a case weighed zero.
#define kZeroWeight                                                                          \
  "the catalogue weighs the group with zero (an error group of the grouper, a case carried " \
  "over from the previous year): the case adds nothing to the case mix"

TEST(QualityOfSample, OnlyTheCasesWeighedZero) {
  TTempDir dir("kormil-quality");
  MakeProgramDir(dir.Path(),
                 {Catalogue([](std::vector<std::string>&) {}), SampleLists60(), "", ""});
  const std::string input = dir / "sample.spi";
  WriteFileBytes(input, ReadFileBytes(SourceDir() + "/data/examples/sample.spi"));
  const TRunResult r = Kormil(dir.Path(), input, {"-quality=" + dir / "q.csv"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  // The sample is clean but for C02, carried over from the previous year
  // (908), and C65, whose principal diagnosis the grouper does not know
  // (469): both groups weigh zero.
  EXPECT_EQ(ReadFileBytes(dir / "q.csv"),
            "record;case id;severity;code;field;value;message\r\n"
            "2;C02;error;COST_WEIGHT_ZERO;cost weight;908;" kZeroWeight
            "\r\n"
            "65;C65;error;COST_WEIGHT_ZERO;cost weight;469;" kZeroWeight "\r\n");
  // A hidden run that succeeds says nothing of them.
  EXPECT_EQ(r.Stderr, StandInGrouperLine(dir.Path()));
}

// The quality file the fixture must give: one line per finding, in input
// order, record numbers 1-based.
const char kExpectedQuality[] =
    "record;case id;severity;code;field;value;message\r\n"
    "2;C01;warning;GROUPER_DRG_NOT_IN_CATALOGUE;grouper DRG;637;the catalogue holds no row for "
    "the grouper's DRG under the run's cost-weight version\r\n"
    "3;C53;error;GROUP_WITHOUT_STAY_LIMITS;final group;490;the group's row has no stay limits: "
    "no outlier class was set and the effective cost weight is empty\r\n"
    "4;C33;error;GROUP_NOT_IN_CATALOGUE;final group;221;the catalogue holds no row for this "
    "group under the run's cost-weight version: the case has no cost weight\r\n"
    "5;C65;error;COST_WEIGHT_ZERO;cost weight;469;" kZeroWeight
    "\r\n"
    "6;C64;warning;WEIGHT_FORMULA_FAILED;effective cost weight;1.096;the cost-weight formula "
    "failed (a division by zero or an overflow): the effective cost weight is the catalogue "
    "weight, not adjusted for the stay\r\n"
    "7;Q07;error;ADMISSION_DATE_INVALID;admission date;200813100800;not a valid date "
    "(YYYYMMDD): the stay could not be computed and is 0 days and 0 hours\r\n"
    "7;Q07;error;COST_WEIGHT_ZERO;cost weight;470;" kZeroWeight
    "\r\n"
    "8;Q08;error;DISCHARGE_DATE_INVALID;discharge date;2008031X1000;not a valid date "
    "(YYYYMMDD): the stay could not be computed and is 0 days and 0 hours\r\n"
    "8;Q08;error;COST_WEIGHT_ZERO;cost weight;470;" kZeroWeight
    "\r\n"
    "9;Q09;warning;ADMISSION_TIME_INVALID;admission time;200803102500;not a valid time (hhmm "
    "after the date): the stay in hours is 0, or counted in whole hours when only the minutes "
    "are wrong\r\n"
    "10;Q10;warning;DISCHARGE_TIME_INVALID;discharge time;200803131099;not a valid time (hhmm "
    "after the date): the stay in hours is 0, or counted in whole hours when only the minutes "
    "are wrong\r\n"
    "11;Q11;error;DISCHARGE_BEFORE_ADMISSION;discharge date;200803091000;the discharge lies "
    "before the admission: the stay is negative and was left empty\r\n"
    "11;Q11;error;COST_WEIGHT_ZERO;cost weight;470;" kZeroWeight
    "\r\n"
    "12;Q12;warning;LEAVE_LONGER_THAN_STAY;leave hours;100;the leave is longer than the stay: "
    "the stay after leave is negative and was left empty\r\n"
    "13;Q13;warning;AGE_MISSING;birth date;;neither an age nor a valid birth date (YYYYMMDD): "
    "the case was grouped without an age\r\n"
    "13;Q13;error;COST_WEIGHT_ZERO;cost weight;470;" kZeroWeight
    "\r\n"
    "14;Q14;warning;AGE_OUT_OF_RANGE;age;130;the age lies outside 0 to 124 years\r\n"
    "15;Q15;warning;SEX_NOT_CODED;sex;5;not one of the codes 1 (male), 2 (female) or 9 "
    "(unknown)\r\n"
    "15;Q15;error;COST_WEIGHT_ZERO;cost weight;470;" kZeroWeight
    "\r\n"
    "16;Q16;error;PRINCIPAL_DIAGNOSIS_MISSING;principal diagnosis;;no principal diagnosis: the "
    "case could not be grouped by its diagnoses\r\n"
    "16;Q16;error;COST_WEIGHT_ZERO;cost weight;469;" kZeroWeight
    "\r\n"
    "17;Q17;error;GROUPER_DRG_INVALID;grouper DRG;ABC;the grouper gave no DRG or one that is not "
    "digits\r\n"
    "17;Q17;error;GROUP_NOT_IN_CATALOGUE;final group;ABC;the catalogue holds no row for this "
    "group under the run's cost-weight version: the case has no cost weight\r\n";

// section -> key -> value of a summary file.
std::map<std::string, std::map<std::string, std::string>> SummaryValues(const std::string& bytes) {
  std::map<std::string, std::map<std::string, std::string>> values;
  for (const std::string& line : TextLines(bytes)) {
    const std::vector<std::string> f = SplitText(line, ";");
    if (f.size() == 4) values[f[0]][f[1]] = f[2];
  }
  return values;
}

TEST_F(TQualityFixture, OneLineForEachFindingInInputOrder) {
  const TRunResult plain = Run({"-hide=0"});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  const std::string plainResult = Result();
  // Without the option the findings are counted, and the notice of a
  // visible run says how to list them.
  EXPECT_EQ(plain.Stderr,
            "kormil: 16 of 18 cases have findings (15 errors, 8 warnings); write them with "
            "-quality=FILE\n");

  const std::string quality = Dir / "q.csv";
  const TRunResult r = Run({"-hide=0", "-quality=" + quality, "-summary=" + Dir / "s.csv"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(ReadFileBytes(quality), kExpectedQuality);
  EXPECT_EQ(r.Stderr,
            "kormil: 16 of 18 cases have findings (15 errors, 8 warnings); see " + quality + "\n");
  EXPECT_EQ(r.Stdout, plain.Stdout);
  EXPECT_TRUE(Result() == plainResult);
  // A hidden run that succeeds says nothing: the findings are in the
  // quality file and the summary.
  const TRunResult hidden = Run({"-quality=" + quality});
  ASSERT_EQ(hidden.ExitCode, 0) << hidden.Stderr;
  EXPECT_EQ(hidden.Stdout + hidden.Stderr, "");
  EXPECT_EQ(ReadFileBytes(quality), kExpectedQuality);

  // The summary's quality section counts what the quality file lists.
  std::map<std::string, int> perCode;
  std::set<std::string> cases;
  int errors = 0, warnings = 0;
  const std::vector<std::string> lines = TextLines(ReadFileBytes(quality));
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> f = SplitText(lines[k], ";");
    ++perCode[f[3]];
    cases.insert(f[1]);
    ++(f[2] == "error" ? errors : warnings);
  }
  auto summary = SummaryValues(ReadFileBytes(Dir / "s.csv"));
  std::map<std::string, std::string>& section = summary["quality"];
  EXPECT_EQ(section["cases with findings"], std::to_string(cases.size()));
  EXPECT_EQ(section["errors"], std::to_string(errors));
  EXPECT_EQ(section["warnings"], std::to_string(warnings));
  EXPECT_EQ(section.size(), 3u + kFindingKinds);  // the three totals and every code
  for (const auto& [key, value] : section) {
    if (key != "cases with findings" && key != "errors" && key != "warnings") {
      EXPECT_EQ(value, std::to_string(perCode[key])) << key;
    }
  }
}

TEST_F(TQualityFixture, QualityFileOverAFileOfTheRunIsRefused) {
  const std::string gro = ReadFileBytes(Dir / "cases.gro");
  const TRunResult r = Run({"-quality=" + Input});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr,
            "kormil: the quality file \"" + Input + "\" is the input file; nothing was changed\n");
  EXPECT_EQ(ReadFileBytes(Dir / "cases.gro"), gro);
  // A quality file that cannot be created refuses the run, with the reason,
  // once the old result file is gone.
  ASSERT_FALSE(Result().empty());
  const TRunResult missing = Run({"-quality=" + Dir / "no/such/q.csv"});
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_NE(missing.Stderr.find("cannot create the quality file \"" + Dir / "no/such/q.csv" + "\""),
            std::string::npos)
      << missing.Stderr;
}

// Many batches of cases: the lines come in input order, the same on one
// thread as on several, and the result file is the same with and without
// the option.
TEST(QualityOfManyCases, SameOnOneThreadAndOnSeveral) {
  TTempDir dir("kormil-quality");
  MakeProgramDir(dir.Path(), {Catalogue([](std::vector<std::string>& c) {
                                if (c[0] == "6.0#221") c.clear();
                              }),
                              SampleLists60(), "", ""});
  const std::string input = dir / "many.spi";
  WriteFileBytes(input, FixtureCases(100));

  const TRunResult plain = Kormil(dir.Path(), input, {});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  const std::string plainResult = ReadFileBytes(dir / "many_drg.txt");
  const TRunResult several =
      Kormil(dir.Path(), input, {"-hide=0", "-quality=" + dir / "several.csv"});
  ASSERT_EQ(several.ExitCode, 0) << several.Stderr;
  EXPECT_TRUE(ReadFileBytes(dir / "many_drg.txt") == plainResult);
  OnOneProcessor([&] {
    const TRunResult one = Kormil(dir.Path(), input, {"-quality=" + dir / "one.csv"});
    ASSERT_EQ(one.ExitCode, 0) << one.Stderr;
  });
  EXPECT_TRUE(ReadFileBytes(dir / "many_drg.txt") == plainResult);
  const std::string lines = ReadFileBytes(dir / "several.csv");
  EXPECT_TRUE(ReadFileBytes(dir / "one.csv") == lines);
  // 100 copies of 18 findings: here only group 221 lacks its row, Q17 keeps
  // its DRG, and seven cases weigh zero.
  EXPECT_EQ(TextLines(lines).size(), 1u + 100u * 18u);
  EXPECT_EQ(several.Stderr.substr(0, several.Stderr.find(';')),
            StandInGrouperLine(dir.Path()) +
                "kormil: 1200 of 1800 cases have findings (1200 errors, 600 warnings)");
}

// The sample file grouped with a catalogue from which three group rows were
// taken: the quality file lists exactly the cases of those groups.
TEST(QualityOfSample, ListsTheCasesOfTheRemovedGroups) {
  const std::set<std::string> removed = {"183", "915", "905"};
  TTempDir dir("kormil-quality");
  MakeProgramDir(dir.Path(), {Catalogue([&](std::vector<std::string>& c) {
                                if (c[0].starts_with("6.0#") && removed.count(c[0].substr(4)))
                                  c.clear();
                              }),
                              SampleLists60(), "", ""});
  const std::string input = dir / "sample.spi";
  WriteFileBytes(input, ReadFileBytes(SourceDir() + "/data/examples/sample.spi"));
  const TRunResult r = Kormil(dir.Path(), input, {"-quality=" + dir / "q.csv"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

  std::string expected = "record;case id;severity;code;field;value;message\r\n";
  int record = 0;
  for (const std::string& line : TextLines(ReadFileBytes(dir / "sample_drg.txt"))) {
    const std::vector<std::string> f = SplitText(line, "|");
    const std::string &id = f[1], &drg = f[107], &group = f[112];
    ++record;
    if (drg != group && removed.count(drg))
      expected += std::to_string(record) + ";" + id +
                  ";warning;GROUPER_DRG_NOT_IN_CATALOGUE;grouper DRG;" + drg +
                  ";the catalogue holds no row for the grouper's DRG under the run's "
                  "cost-weight version\r\n";
    if (removed.count(group))
      expected += std::to_string(record) + ";" + id + ";error;GROUP_NOT_IN_CATALOGUE;final group;" +
                  group +
                  ";the catalogue holds no row for this group under the run's cost-weight "
                  "version: the case has no cost weight\r\n";
    else if (f[113] == "0.000")
      expected += std::to_string(record) + ";" + id + ";error;COST_WEIGHT_ZERO;cost weight;" +
                  group + ";" kZeroWeight "\r\n";
  }
  EXPECT_EQ(ReadFileBytes(dir / "q.csv"), expected);
  EXPECT_GE(TextLines(expected).size(), 1u + 5u);  // the three groups do occur
}

// The single-case formats: a MEDSTAT case goes to the grouper once for each
// diagnosis taking its turn as principal, and "record" names that turn (0
// for the first); a facility line is weighed alone.
TEST(QualityOfSingleCases, RecordIsTheTurnOfTheDiagnosis) {
  TTempDir dir("kormil-quality");
  MakeProgramDir(dir.Path(), {Catalogue([](std::vector<std::string>& c) {
                                if (c[0] == "5.1#320" || c[0] == "6.0#936") c.clear();
                              }),
                              ReadFileBytes(SourceDir() + "/data/catalogue/dom/lists_5.1.txt") +
                                  SampleLists60(),
                              "", ReadFileBytes(BinDir() + "auto.txt")});
  struct TCase {
    const char *Format, *Input, *Expected;
  } const cases[] = {
      {"MEDSTAT", "medstat.txt",
       "2;M2007-0815;error;GROUP_NOT_IN_CATALOGUE;final group;320;the catalogue holds no row for "
       "this group under the run's cost-weight version: the case has no cost weight\r\n"
       "3;M2007-0815;error;COST_WEIGHT_ZERO;cost weight;469;" kZeroWeight "\r\n"},
      {"MEDSTATFAC", "medstatfac.txt",
       "0;;error;GROUP_NOT_IN_CATALOGUE;final group;936;the catalogue holds no row for this group "
       "under the run's cost-weight version: the case has no cost weight\r\n"},
  };
  for (const TCase& c : cases) {
    const std::string input = dir / c.Input;
    WriteFileBytes(input, ReadFileBytes(SourceDir() + "/data/examples/" + c.Input));
    const TRunResult r =
        RunProgram({dir / "kormil", "-auto", "-infile=" + input,
                    std::string("-informat=") + c.Format, "-quality=" + dir / "q.csv"},
                   dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << c.Format << r.Stderr;
    EXPECT_EQ(ReadFileBytes(dir / "q.csv"),
              "record;case id;severity;code;field;value;message\r\n" + std::string(c.Expected))
        << c.Format;
    // A facility line names its group: no grouper is called. A hidden run
    // that succeeds says nothing of the findings.
    const bool grouperCalled = c.Format != std::string("MEDSTATFAC");
    EXPECT_EQ(r.Stderr, grouperCalled ? StandInGrouperLine(dir.Path()) : "") << c.Format;
  }
}
