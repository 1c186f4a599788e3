// kormil-explain on result files that kormil made: the fixture cases of every
// rule set, each with the rule that decides it; the sample's result file
// under the four cost-weight versions; bad input; whole accounts byte for
// byte; the report page.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

std::string Fixture(const std::string& path) {
  return ReadFileBytes(SourceDir() + "tests/" + path);
}

// The lines of a fixture that are not empty and not "#" comments.
std::vector<std::string> Rows(const std::string& path) {
  std::vector<std::string> rows;
  for (const std::string& row : TextLines(Fixture(path)))
    if (row[0] != '#') rows.push_back(row);
  return rows;
}

TRunResult Explain(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), dir + "kormil-explain");
  return RunProgram(args, dir);
}

// The accounts of an output, by case id (each starts with its title line).
std::map<std::string, std::string> Accounts(const std::string& out) {
  const std::string title = "Erkl\xE4rung des Falls ";
  std::map<std::string, std::string> accounts;
  std::size_t at = out.find(title);
  while (at != std::string::npos) {
    const std::size_t next = out.find("\r\n" + title, at);
    const std::string account =
        out.substr(at, next == std::string::npos ? std::string::npos : next - at);
    const std::size_t idEnd = account.find("\r\n");
    accounts[account.substr(title.size(), idEnd - title.size())] = account;
    at = next == std::string::npos ? next : next + 2;
  }
  return accounts;
}

// The outcome of rule `number` in `account`, from the "-> " of its line to
// the line end; empty when the rule was not tested.
std::string OutcomeOfRule(const std::string& account, int number) {
  const std::string head = "\r\n  Regel " + std::to_string(number) + " (";
  const std::size_t at = account.find(head);
  if (at == std::string::npos) return {};
  const std::size_t arrow = account.find("\r\n      -> ", at + head.size());
  if (arrow == std::string::npos || account.find("\r\n  Regel", at + head.size()) < arrow)
    return {};
  const std::size_t end = account.find("\r\n", arrow + 2);
  return account.substr(arrow + 8, end - arrow - 8);
}

// ---- the list-driven sequence: the fixture cases of tests/spg/fixtures/list_rules ----

// "5.1" and "6.0" rows of a list fixture.
std::string ListCatalogue(const std::string& name, const std::string& before,
                          const std::string& after) {
  std::string source;
  for (const char* v : {"5.1", "6.0"})
    for (const std::string& row : Rows("spg/fixtures/list_rules/" + name))
      source += before + v + after + row + "\n";
  return source;
}

struct TRuleCase {
  const char* Cw;
  const char* CaseId;
  int Rule;           // the rule that decides the case
  const char* Steps;  // what the account says the rule wrote
};

// One case per rule that fires, and per outcome of rules with several.
const TRuleCase kListCases[] = {
    {"5.1", "C01", 1, "Ende mit 907 (spg:907^Exit)"},
    {"5.1", "C02", 2, "Ende mit 908 (spg:908^Exit)"},
    {"5.1", "C03", 3, "Ende mit 920 (no-Lpremdc:920^Exit)"},
    {"5.1", "C04", 3, "Ende mit 921 (no-Lpremdc:921^Exit)"},
    {"5.1", "C05", 4, "Ende mit 901 (no-Lpremdc:901^Exit)"},
    {"5.1", "C06", 5, "Ende mit 904 (spg:904^Exit)"},
    {"5.1", "C07", 6, "Ende mit 906 (spg:906^Exit)"},
    {"5.1", "C09", 8, "Ende mit 541 (Exit-PREMDC:541^Exit)"},
    {"5.1", "C10", 9, "aktuelle DRG wird 905 (spg:905^)"},
    {"5.1", "C11", 10, "aktuelle DRG wird 903 (Lcdef:903^)"},
    {"5.1", "C12", 11, "aktuelle DRG wird 914 (spg:914^)"},
    {"5.1", "C13", 12, "aktuelle DRG wird 935 (Litic:935^)"},
    {"5.1", "C14", 13, "aktuelle DRG wird 911 (Listimc:911^)"},
    {"5.1", "C15", 14, "aktuelle DRG wird 936 (spg:936^)"},
    {"5.1", "C16", 15, "aktuelle DRG wird 913 (spg:913^)"},
    {"5.1", "C17", 16, "aktuelle DRG wird 940 (Lkiduri:940^)"},
    {"5.1", "C18", 17, "aktuelle DRG wird 933 (Litic:933^)"},
    {"5.1", "C19", 18, "aktuelle DRG wird 937 (Lkiduri:937^)"},
    {"5.1", "C20", 19, "aktuelle DRG wird 938 (Lkiduri:938^)"},
    {"5.1", "C21", 20, "Ende mit 915 (R521:915^Exit)"},
    {"5.1", "C22", 21, "aktuelle DRG wird 934 (Litic:934^)"},
    {"5.1", "C23", 22, "aktuelle DRG wird 912 (Listimc:912^)"},
    {"5.1", "C24", 23, "aktuelle DRG wird 939 (Lkiduri:939^)"},
    {"5.1", "C25", 24, "aktuelle DRG wird 932 (Lenmt:932^)"},
    {"5.1", "C26", 25, "aktuelle DRG wird 930 (spg:930^)"},
    {"5.1", "C27", 26, "aktuelle DRG wird 917 (Lopknee:917^)"},
    {"5.1", "C28", 27, "aktuelle DRG wird 918 (Lopknee:918^)"},
    {"6.0", "C01", 1, "Ende mit 907 (spg:907^Exit)"},
    {"6.0", "C02", 2, "Ende mit 908 (spg:908^Exit)"},
    {"6.0", "C03", 3, "Ende mit 920 (no-Lpremdc:920^Exit)"},
    {"6.0", "C04", 3, "Ende mit 921 (no-Lpremdc:921^Exit)"},
    {"6.0", "C05", 4, "Ende mit 1901 (no-Lpremdc:1901^Exit)"},
    {"6.0", "C06", 5, "Ende mit 904 (spg:904^Exit)"},
    {"6.0", "C07", 6, "Ende mit 906 (spg:906^Exit)"},
    {"6.0", "C08", 7, "Ende mit 859 (Exit-859:859^Exit)"},
    {"6.0", "C09", 8, "Ende mit 541 (Exit-PREMDC:541^Exit)"},
    {"6.0", "C10", 9, "aktuelle DRG wird 905 (spg:905^)"},
    {"6.0", "C11", 10, "aktuelle DRG wird 903 (Lcdef:903^)"},
    {"6.0", "C12", 11, "aktuelle DRG wird 914 (spg:914^)"},
    {"6.0", "C13", 12, "aktuelle DRG wird 935 (Litic:935^)"},
    {"6.0", "C14", 13, "aktuelle DRG wird 911 (Listimc:911^)"},
    {"6.0", "C15", 14, "aktuelle DRG wird 936 (spg:936^)"},
    {"6.0", "C16", 15, "aktuelle DRG wird 913 (spg:913^)"},
    {"6.0", "C17", 16, "aktuelle DRG wird 940 (Lkiduri:940^)"},
    {"6.0", "C18", 17, "aktuelle DRG wird 933 (Litic:933^)"},
    {"6.0", "C19", 18, "aktuelle DRG wird 937 (Lkiduri:937^)"},
    {"6.0", "C20", 19, "aktuelle DRG wird 938 (Lkiduri:938^)"},
    {"6.0", "C21", 20, "Ende mit 915 (Exit-915:915^Exit)"},
    {"6.0", "C22", 21, "aktuelle DRG wird 934 (Litic:934^)"},
    {"6.0", "C23", 22, "aktuelle DRG wird 912 (Listimc:912^)"},
    {"6.0", "C24", 23, "aktuelle DRG wird 939 (Lkiduri:939^)"},
    {"6.0", "C25", 24, "aktuelle DRG wird 932 (Lenmt:932^)"},
    {"6.0", "C26", 25, "aktuelle DRG wird 930 (spg:930^)"},
    {"6.0", "C27", 26, "aktuelle DRG wird 917 (Lopknee:917^)"},
    {"6.0", "C28", 27, "aktuelle DRG wird 918 (Lopknee:918^)"},
    {"6.0", "C29", 28, "Ende mit 810 (Lexcendo&Lincendo:810^Exit)"},
    {"6.0", "C30", 29, "aktuelle DRG wird 370 (Tdelic:370^)"},
    {"6.0", "C31", 29, "aktuelle DRG wird 506 (Tsingproc:506^)"},
    {"6.0", "C32", 30, "Ende mit 811 (Lcranio:811^Exit)"},
    {"6.0", "C33", 31, "aktuelle DRG wird 812 (Lcardio:812^)"},
    {"6.0", "C34", 32, "aktuelle DRG wird 813 (spg:813^)"},
    {"6.0", "C35", 33, "aktuelle DRG wird 814 (spg:814^)"},
    {"6.0", "C36", 34, "aktuelle DRG wird 873 (Lcm:873^)"},
    {"6.0", "C37", 35, "aktuelle DRG wird 874 (Tcsp:874^)"},
    {"6.0", "C38", 36, "aktuelle DRG wird 858 (Lsgd&Lsuc:858^)"},
    {"6.0", "C39", 37, "aktuelle DRG wird 211 (Tccm:211^)"},
    {"6.0", "C40", 38, "Schweregradstufe 1 (Severit\xE9:1^); Ende mit 961 (Tapccm:961^Exit)"},
    {"6.0", "C41", 38, "Schweregradstufe 3 (Severit\xE9:3^); aktuelle DRG wird 312 (Tapcc:312^)"},
    {"6.0", "C42", 38, "Schweregradstufe 3 (Severit\xE9:3^); aktuelle DRG wird 322 (Tapcc2:322^)"},
    {"6.0", "C43", 39, "aktuelle DRG wird 586 (spg:586^)"},
    {"6.0", "C44", 40, "Ende mit 985 (Laclk:985^Exit)"},
    {"6.0", "C45", 41, "Ende mit 986 (Lnoaclk:986^Exit)"},
    {"6.0", "C46", 42, "Ende mit 987 (spg:987^Exit)"},
    {"6.0", "C47", 43, "Ende mit 629 (spg:629^Exit)"},
    {"6.0", "C48", 43, "Ende mit 988 (spg:988^Exit)"},
    {"6.0", "C49", 44, "Ende mit 969 (Tapmop:969^Exit)"},
    {"6.0", "C50", 45, "Ende mit FSH=1 (Lapexcsh&Lapincsh:FSH=1^Exit)"},
};

TEST(ExplainRules, ListDrivenSequenceOneCasePerRule) {
  TTempDir dir("explain-list");
  MakeProgramDir(dir.Path(), {ListCatalogue("groups.txt", "", "#"),
                              ListCatalogue("lists.txt", "cw", "_"), "", ""});
  std::map<std::string, std::map<std::string, std::string>> accounts;
  for (const char* cw : {"5.1", "6.0"}) {
    const std::string file = std::string("cases_cw") + cw + "_drg.txt";
    WriteFileBytes(dir / file, Fixture("spg/fixtures/list_rules/" + file));
    std::vector<std::string> args = {dir / file};
    for (const TRuleCase& c : kListCases)
      if (std::string(c.Cw) == cw) args.push_back(c.CaseId);
    const TRunResult r = Explain(dir.Path(), args);
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r.Stderr, "");
    accounts[cw] = Accounts(r.Stdout);
  }
  for (const TRuleCase& c : kListCases) {
    SCOPED_TRACE(std::string(c.Cw) + " " + c.CaseId);
    const std::string& account = accounts[c.Cw][c.CaseId];
    const std::string outcome = OutcomeOfRule(account, c.Rule);
    EXPECT_EQ(outcome.rfind(std::string("-> erf\xFCllt: ") + c.Steps + "; aktuelle DRG ", 0), 0u)
        << outcome;
    EXPECT_NE(account.find("Die Pr\xFC"
                           "fung ist bestanden"),
              std::string::npos);
  }
}

// ---- the fixed-list sets: cases made here, grouped by kormil ----

// One case: changes to the template case line (field number, text), and what
// the grouper returned; then the rule that decides it in sets A, A with
// grouper 1.7, B and C (0: none).
struct TFixedCase {
  const char* Id;
  std::vector<std::pair<int, std::string>> Fields;
  const char* Drg;
  std::vector<std::string> Diagnoses;
  std::vector<std::string> Procedures;
  const char* Flags;
  int RuleA, RuleA17, RuleB, RuleC;
};

constexpr const char* kShortStay = "200703051500";  // the same day as the admission at 10:00

const TFixedCase kFixedCases[] = {
    {"f01", {{26, kShortStay}, {22, "0"}}, "637", {"Z380"}, {}, "", 0, 0, 1, 1},
    {"f02", {{16, "200701011000"}, {18, "4"}}, "127", {"I500"}, {}, "", 0, 0, 2, 2},
    {"f03", {{26, kShortStay}, {27, "5"}}, "063", {"H250"}, {}, "", 1, 1, 3, 3},
    {"f04", {{26, kShortStay}, {27, "5"}}, "012", {"G250"}, {}, "", 1, 1, 4, 4},
    {"f05", {{26, kShortStay}, {28, "6"}}, "127", {"I500"}, {}, "", 2, 2, 5, 5},
    {"f06", {}, "803", {"I500"}, {"0092"}, "0", 5, 5, 6, 6},
    {"f07", {}, "804", {"I500"}, {"8856"}, "0", 7, 7, 7, 7},
    {"f08", {}, "127", {"I500"}, {"9972"}, "0", 6, 6, 8, 8},
    {"f09", {}, "458", {"T312"}, {}, "", 0, 0, 10, 10},
    {"f10", {}, "127", {"I500"}, {"3796"}, "2", 0, 0, 11, 0},
    {"f11", {}, "127", {"I500"}, {"3794"}, "4", 3, 3, 0, 11},
    {"f12", {}, "127", {"I500"}, {"0054"}, "4", 0, 4, 0, 0},
    {"f13", {}, "156", {"I500"}, {"4240"}, "0", 0, 0, 12, 12},
    {"f14", {}, "127", {"I500"}, {"8694"}, "0", 0, 0, 13, 0},
    {"f15", {}, "585", {"I500"}, {"4240"}, "0", 0, 0, 14, 14},
    {"f16", {}, "550", {"I500"}, {"3848"}, "0", 0, 0, 15, 15},
    {"f17", {}, "567", {"I500"}, {"4052"}, "0", 0, 0, 16, 16},
    {"f18", {}, "154", {"I500"}, {"4240"}, "0", 0, 0, 17, 17},
    {"f19", {}, "303", {"I500"}, {"4052"}, "0", 0, 0, 18, 18},
    {"f20", {}, "304", {"I500"}, {"4052"}, "0", 0, 0, 19, 19},
    {"f21", {}, "127", {"I500"}, {"8608"}, "0", 0, 0, 20, 20},
    {"f22", {}, "155", {"I500"}, {"4240"}, "0", 0, 0, 21, 21},
    {"f23", {}, "127", {"Z458"}, {"8694"}, "0", 0, 0, 22, 0},
    {"f24", {}, "127", {"Z458"}, {"0293"}, "0", 0, 0, 0, 22},
    {"f25", {}, "305", {"I500"}, {"4052"}, "0", 0, 0, 23, 23},
    {"f26", {}, "063", {"H250"}, {"294"}, "0", 0, 0, 24, 24},
    {"f27", {{12, "19300101"}, {13, ""}}, "243", {"M545"}, {}, "", 0, 0, 25, 25},
    {"f28", {}, "221", {"M170"}, {"8140"}, "0", 0, 0, 26, 0},
    {"f29", {}, "222", {"M170"}, {}, "", 0, 0, 27, 27},
    {"f30", {}, "127", {"G250"}, {"0293"}, "0", 0, 0, 0, 13},
    {"f31", {}, "545", {"O800"}, {"3795", "3796"}, "13", 4, 0, 9, 9},
    {"f32", {}, "221", {"M170"}, {}, "", 0, 0, 26, 26},
};

// The case line of `c` from the template (line c11 of the fixed-list
// fixture, which no rule decides), and its grouper result record.
std::string FixedCaseLine(const TFixedCase& c) {
  std::vector<std::string> f = SplitText(Rows("spg/fixtures/fixed_list/cases.spi").at(10), "|");
  f.resize(106);
  f[1] = f[8] = c.Id;
  for (const auto& [number, text] : c.Fields) f[static_cast<std::size_t>(number - 1)] = text;
  for (std::size_t k = 0; k < 30; ++k) f[29 + k] = k < c.Diagnoses.size() ? c.Diagnoses[k] : "";
  for (std::size_t k = 0; k < 30;
       ++k)  // procedure 1 is field 61, procedures 2 to 30 fields 63 to 91
    f[k == 0 ? 60 : 61 + k] = k < c.Procedures.size() ? c.Procedures[k] : "";
  std::string line;
  for (std::size_t k = 0; k < 105; ++k) line += f[k] + "|";
  return line + "\r\n";
}

std::string FixedRecord(const TFixedCase& c) {
  std::string r(550, ' ');
  for (std::size_t k = 0; k < c.Diagnoses.size(); ++k)
    r.replace(118 + 5 * k, c.Diagnoses[k].size(), c.Diagnoses[k]);
  for (std::size_t k = 0; k < c.Procedures.size(); ++k)
    r.replace(268 + 4 * k, c.Procedures[k].size(), c.Procedures[k]);
  r.replace(393, 3, c.Drg);
  r.replace(447, std::string(c.Flags).size(), c.Flags);
  return r;
}

TEST(ExplainRules, FixedListSetsOneCasePerRule) {
  TTempDir dir("explain-fixed");
  MakeProgramDir(dir.Path(), {Fixture("spg/fixtures/fixed_list/catalogue.txt"), "", "", ""});
  std::string lines, records;
  std::vector<std::string> ids;
  for (const TFixedCase& c : kFixedCases) {
    lines += FixedCaseLine(c);
    records += FixedRecord(c);
    ids.push_back(c.Id);
  }
  const struct {
    const char *Cw, *Grouper;
    int TFixedCase::*Rule;
    int Rules;  // in the set
    const char* Name;
  } sets[] = {
      {"3.1", "1.6", &TFixedCase::RuleA, 7, "A"},
      {"3.1", "1.7", &TFixedCase::RuleA17, 7, "A17"},
      {"5.1", "1.7", &TFixedCase::RuleB, 27, "B"},
      {"5.1", "1.6", &TFixedCase::RuleC, 27, "C"},
  };
  std::map<std::string, std::map<int, int>> firedRules;
  for (const auto& set : sets) {
    SCOPED_TRACE(set.Name);
    WriteFileBytes(dir / "cases.spi", lines);
    WriteFileBytes(dir / "cases.gro", records);
    const TRunResult k =
        RunProgram({dir / "kormil", "-infile=" + dir / "cases.spi", "-informat=DRG",
                    std::string("-cw=") + set.Cw, std::string("-grouper=") + set.Grouper,
                    "-language=D", "-no3m="},
                   dir.Path());
    ASSERT_EQ(k.ExitCode, 0) << k.Stdout << k.Stderr;
    std::vector<std::string> args = {dir / "cases_drg.txt"};
    args.insert(args.end(), ids.begin(), ids.end());
    const TRunResult r = Explain(dir.Path(), args);
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    const std::map<std::string, std::string> accounts = Accounts(r.Stdout);
    ASSERT_EQ(accounts.size(), std::size(kFixedCases));
    for (const TFixedCase& c : kFixedCases) {
      SCOPED_TRACE(c.Id);
      const std::string& account = accounts.at(c.Id);
      const int rule = c.*set.Rule;
      // Every rule before the deciding one was tested and did not fire; the
      // deciding one replaced the trace with its group and ended the set.
      for (int n = 1; n <= (rule == 0 ? set.Rules : rule - 1); ++n)
        EXPECT_EQ(OutcomeOfRule(account, n).rfind("-> nicht erf\xFCllt; aktuelle DRG ", 0), 0u)
            << n;
      if (rule != 0) {
        const std::string outcome = OutcomeOfRule(account, rule);
        EXPECT_EQ(outcome.rfind("-> erf\xFCllt: Endgruppe ", 0), 0u) << outcome;
        EXPECT_NE(outcome.find("(die Spur wird "), std::string::npos) << outcome;
        if (rule < set.Rules) {
          EXPECT_NE(account.find("Nicht erreicht, da eine Regel den Fall entschieden hat: Regel " +
                                 std::to_string(rule + 1) + " ("),
                    std::string::npos);
        }
        ++firedRules[set.Name][rule];
      }
    }
  }
  // Every rule of every set decides at least one of the cases.
  for (const auto& set : sets)
    for (int n = 1; n <= set.Rules; ++n)
      EXPECT_GT(firedRules[set.Name][n], 0) << set.Name << " rule " << n;
}

// ---- the sample ----

// kormil on data/examples/sample.dat in `dir` under `cw` and `grouper`; the
// result file's case ids in order.
std::vector<std::string> GroupSample(const TTempDir& dir, const std::string& cw,
                                     const std::string& grouper, const std::string& language) {
  WriteFileBytes(dir / "sample.dat", ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
  std::remove((dir / "sample_drg.txt").c_str());
  const TRunResult k =
      RunProgram({BinDir() + "kormil", "-infile=" + dir / "sample.dat", "-informat=MS", "-cw=" + cw,
                  "-grouper=" + grouper, "-language=" + language},
                 dir.Path());
  EXPECT_EQ(k.ExitCode, 0) << k.Stderr;
  std::vector<std::string> ids;
  for (const std::string& line : TextLines(ReadFileBytes(dir / "sample_drg.txt")))
    ids.push_back(SplitText(line, "|").at(1));
  return ids;
}

TEST(ExplainSample, EveryLineUnderEachCostWeightVersionPassesItsCheck) {
  const struct {
    const char *Cw, *Grouper, *Language;
  } runs[] = {{"3.1", "1.6", "D"}, {"4.1", "1.7", "F"}, {"5.1", "1.8", "D"}, {"6.0", "1.8", "F"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Cw);
    TTempDir dir("explain-sample");
    const std::vector<std::string> ids = GroupSample(dir, run.Cw, run.Grouper, run.Language);
    ASSERT_GT(ids.size(), 60u);
    std::vector<std::string> args = {BinDir() + "kormil-explain", dir / "sample_drg.txt"};
    args.insert(args.end(), ids.begin(), ids.end());
    args.push_back(std::string("-language=") + run.Language);
    const TRunResult r = RunProgram(args, dir.Path());
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r.Stderr, "");
    // One account per id, in the order given, each with its check passed.
    const std::string title =
        std::string(run.Language) == "F" ? "Explication du cas " : "Erkl\xE4rung des Falls ";
    const std::string passed = std::string(run.Language) == "F" ? "Le contr\xF4le est r\xE9ussi"
                                                                : "Die Pr\xFC"
                                                                  "fung ist bestanden";
    std::size_t at = 0;
    for (const std::string& id : ids) {
      const std::size_t found = r.Stdout.find(title + id + "\r\n", at);
      ASSERT_NE(found, std::string::npos) << id;
      const std::size_t next = r.Stdout.find(title, found + 1);
      EXPECT_NE(r.Stdout.substr(found, next - found).find(passed), std::string::npos) << id;
      at = found + 1;
    }
  }
}

// The account of one sample case, whole: the one the README shows.
TEST(ExplainSample, AccountOfCaseC03) {
  TTempDir dir("explain-c03");
  GroupSample(dir, "6.0", "1.8", "D");
  const TRunResult r =
      RunProgram({BinDir() + "kormil-explain", dir / "sample_drg.txt", "C03"}, dir.Path());
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  ExpectGolden(r.Stdout, "tests/explain/fixtures/sample_6.0_C03.txt");
}

TEST(ExplainSample, ReportPageHoldsEachAccountWithItsRuleTable) {
  TTempDir dir("explain-report");
  GroupSample(dir, "6.0", "1.8", "F");
  const TRunResult r = RunProgram({BinDir() + "kormil-explain", dir / "sample_drg.txt", "C03",
                                   "C02", "-report=" + dir / "c.html", "-language=F"},
                                  dir.Path());
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::string page = ReadFileBytes(dir / "c.html");
  EXPECT_LT(page.find("Explication du cas C03"), page.find("Explication du cas C02"));
  const auto tables = HtmlTables(page);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0][0], (std::vector<std::string>{"R&#232;gle", "Condition", "v&#233;rifi&#233;",
                                                    "R&#233;sultat", "DRG courant"}));
  EXPECT_EQ(tables[0].size(), 46u);                 // the header and the 45 rules of "6.0"
  EXPECT_EQ(page.find("\xE9"), std::string::npos);  // 8-bit texts as references
  // The trace follows the table of rules it sums up.
  const std::size_t trace = page.find("Trace: 3M:107^no-Lpremdc:920^Exit");
  ASSERT_NE(trace, std::string::npos);
  EXPECT_GT(trace, page.find("</table>"));
}

// A result file of a later version, whose lines hold fields after the ones
// this version reads, gives the accounts and the page of the lines without
// them, and one warning, naming the first such line explained.
TEST(ExplainSample, LinesOfMoreFieldsExplainAsTheFieldsThisVersionReads) {
  TTempDir dir("explain-more");
  GroupSample(dir, "6.0", "1.8", "D");
  std::string more;
  int c12 = 0;  // the line of the first case explained
  for (const std::string& line : TextLines(ReadFileBytes(dir / "sample_drg.txt"))) {
    more += line + "x^y|z|\r\n";
    if (c12 == 0 && SplitText(line, "|").at(1) == "C12")
      c12 = int(std::count(more.begin(), more.end(), '\n'));
  }
  WriteFileBytes(dir / "more_drg.txt", more);
  auto explain = [&dir](const std::string& file, const std::string& page) {
    return RunProgram(
        {BinDir() + "kormil-explain", dir / file, "C12", "C03", "C33", "-report=" + dir / page},
        dir.Path());
  };
  const TRunResult plain = explain("sample_drg.txt", "plain.html");
  const TRunResult r = explain("more_drg.txt", "more.html");
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stdout, plain.Stdout);
  EXPECT_EQ(ReadFileBytes(dir / "more.html"), ReadFileBytes(dir / "plain.html"));
  const std::string known = std::to_string(kResultFieldCount);
  EXPECT_EQ(r.Stderr, "kormil-explain: warning: line " + std::to_string(c12) + " of " +
                          dir / "more_drg.txt" + " holds " + std::to_string(kResultFieldCount + 2) +
                          " fields, more than the " + known +
                          " this version reads; what follows field " + known + " is not read\n");
}

// ---- bad input ----

TEST(ExplainBadInput, EachFaultIsNamedAndEndsWithExitCode1) {
  TTempDir dir("explain-bad");
  GroupSample(dir, "6.0", "1.8", "D");
  const std::string result = ReadFileBytes(dir / "sample_drg.txt");
  const std::vector<std::string> lines = TextLines(result);
  // A line cut short, a line of another cost-weight version, a line whose
  // final group another catalogue gave.
  std::string cut = lines.at(1).substr(0, lines.at(1).rfind('|', lines.at(1).size() - 2) + 1);
  std::vector<std::string> other = SplitText(lines.at(2), "|");
  other[111] = "9.9";
  std::vector<std::string> changed = SplitText(lines.at(0), "|");
  changed[112] = "908";
  auto join = [](const std::vector<std::string>& f) {
    std::string line;
    for (std::size_t k = 0; k + 1 < f.size(); ++k) line += f[k] + "|";
    return line;
  };
  WriteFileBytes(dir / "bad.txt", join(changed) + "\r\n" + cut + "\r\n" + join(other) + "\r\n" +
                                      lines.at(3) + "\r\n");
  const std::string c01 = SplitText(lines.at(0), "|")[1], c02 = SplitText(lines.at(1), "|")[1],
                    c03 = SplitText(lines.at(2), "|")[1], c04 = SplitText(lines.at(3), "|")[1];

  const struct {
    std::vector<std::string> Args;
    std::string Message;  // on standard error
  } cases[] = {
      {{dir / "bad.txt", "C99"}, "kormil-explain: case \"C99\" is not in "},
      {{dir / "bad.txt", c02},
       "line 2 is not a result line of an MS or DRG run (at least " +
           std::to_string(kResultFieldCount) + " fields, each followed by \"|\")"},
      {{dir / "bad.txt", c03},
       "the catalogue drg.inx holds no group rows of cost-weight version \"9.9\" (field 112 of "
       "line 3)"},
      {{dir / "bad.txt", c01}, "the check failed: field 113 is \"908\", worked out \"907\""},
      {{dir / "missing.txt", c01}, "kormil-explain: cannot open the result file "},
      {{dir / "bad.txt", c04, "-language=E"}, "kormil-explain: -language takes D or F, not \"E\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRunResult r = Explain(BinDir(), c.Args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
  }
  // The good id among bad ones still gets its account, in its place.
  const TRunResult r = Explain(BinDir(), {dir / "bad.txt", "C99", c04, c02});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(Accounts(r.Stdout).size(), 1u);
  EXPECT_EQ(r.Stdout.rfind("Erkl\xE4rung des Falls " + c04 + "\r\n", 0), 0u);
  // A failed check still prints the account, and says so loudly.
  const TRunResult failed = Explain(BinDir(), {dir / "bad.txt", c01});
  EXPECT_NE(failed.Stdout.find("ABWEICHUNG"), std::string::npos);
  EXPECT_NE(failed.Stdout.find("DIE PR\xDC"
                               "FUNG IST NICHT BESTANDEN"),
            std::string::npos);
}

// ---- the report page ----

// A copy of the program directory in `dir` (kormil-explain, the library and
// the built catalogue) with the sample's result file under "6.0".
void MakeExplainDir(const TTempDir& dir) {
  GroupSample(dir, "6.0", "1.8", "D");
  for (const char* name : {"kormil-explain", "liblookup.so", "drg.inx", "dom.inx"})
    std::filesystem::copy_file(BinDir() + name, dir / name);
}

// A report that would destroy a file the run reads, cannot be created or
// is written by another run is refused before anything is read or written.
TEST(ExplainReport, RefusedReportsChangeNothing) {
  TTempDir dir("explain-refused");
  MakeExplainDir(dir);
  const std::string result = dir / "sample_drg.txt";
  std::filesystem::create_symlink(result, dir / "to-result.html");
  const std::string pid = std::to_string(getpid());
  const struct {
    std::string Report;
    std::string Message;  // after "kormil-explain: ", before "; nothing was changed"
  } cases[] = {
      {result, "the report file \"" + result + "\" is the result file"},
      {"sample_drg.txt",
       "the report file \"sample_drg.txt\" is the result file \"" + result + "\""},
      {dir / "drg.inx", "the report file \"" + dir / "drg.inx" + "\" is the index file"},
      {dir / "to-result.html",
       "the report file \"" + dir / "to-result.html" + "\" is the result file \"" + result + "\""},
      {dir / "nodir/r.html", "cannot create the report file \"" + dir / "nodir/r.html" +
                                 "\": the folder " + dir / "nodir" + " does not exist"},
      {dir / "held.html", "the report file \"" + dir / "held.html" +
                              "\" is in use by another kormil run (process " + pid + ")"},
  };
  TRunLock other;  // this test process stands for a run that writes held.html
  ASSERT_TRUE(other.Acquire(dir / "held.html.kormil-lock"));
  const std::map<std::string, std::string> before = FolderBytes(dir.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Report);
    const TRunResult r = Explain(dir.Path(), {result, "C03", "-report=" + c.Report});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "kormil-explain: " + c.Message + "; nothing was changed\n");
    EXPECT_EQ(FolderBytes(dir.Path()), before);
  }
}

// A report whose name is a link to another file takes the link's place;
// the file it pointed to keeps its bytes.
TEST(ExplainReport, ReplacesALinkInItsPlace) {
  TTempDir dir("explain-link");
  MakeExplainDir(dir);
  WriteFileBytes(dir / "other.txt", "someone else's");
  std::filesystem::create_symlink("other.txt", dir / "page.html");
  const TRunResult r = Explain(dir.Path(), {dir / "sample_drg.txt", "C03", "-report=page.html"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(ReadFileBytes(dir / "other.txt"), "someone else's");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "page.html"));
  EXPECT_NE(ReadFileBytes(dir / "page.html").find("Erkl&#228;rung des Falls C03"),
            std::string::npos);
}

// SIGTERM while the page is written (it is started before the accounts,
// and the accounts stall on a standard output nobody reads) leaves neither
// the page, its temporary file nor its lock file.
TEST(ExplainReport, InterruptLeavesNoPage) {
  TTempDir dir("explain-term"), logs("explain-term-log");
  MakeExplainDir(dir);
  const std::map<std::string, std::string> before = FolderBytes(dir.Path());
  // About 1.4 MB of accounts: more than a pipe holds.
  std::vector<std::string> argv = {dir / "kormil-explain", dir / "sample_drg.txt"};
  argv.insert(argv.end(), 400, "C03");
  argv.push_back("-report=" + dir / "page.html");
  int output = -1;
  const long explain = StartProgram(argv, logs / "stderr", &output);
  ASSERT_NE(explain, 0);
  const std::string temp = dir / ("page.html.kormil-" + std::to_string(explain) + ".tmp");
  const bool started = WaitUntil([&] { return FileExists(temp); }, std::chrono::seconds(20));
  kill(static_cast<pid_t>(explain), SIGTERM);
  EXPECT_EQ(WaitForExit(explain), 1);
  close(output);
  ASSERT_TRUE(started) << "no temporary page";
  EXPECT_TRUE(ReadFileBytes(logs / "stderr").starts_with("kormil-explain: interrupted by SIGTERM"))
      << ReadFileBytes(logs / "stderr");
  EXPECT_EQ(FolderBytes(dir.Path()), before);
}

TEST(ExplainBadInput, HelpOnStandardOutputAndUsageOnError) {
  const TRunResult help = Explain(BinDir(), {"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(
      help.Stdout.rfind(
          "usage: kormil-explain RESULT_FILE CASE_ID... [-report=FILE.html] [-language=D|F]\n", 0),
      0u);
  const TRunResult bare = Explain(BinDir(), {"only-a-file.txt"});
  EXPECT_EQ(bare.ExitCode, 1);
  EXPECT_EQ(bare.Stderr.rfind("usage: kormil-explain", 0), 0u);
}

}  // namespace
