// kormil with "-report" on the bundled sample data: the report shows the
// figures of the summary of the same run (totals, per MDC, per outlier
// class), the result file and standard output do not change, the labels
// follow the language, a failed run shows its fault first, and a report over
// a file of the run or in a missing folder is refused or reported.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// The table whose first row starts with `header`; fails the test if none.
std::vector<std::vector<std::string>> TableHeaded(const std::string& page,
                                                  const std::string& header) {
  for (const auto& table : HtmlTables(page))
    if (!table.empty() && table[0][0] == header) return table;
  ADD_FAILURE() << "no table headed " << header;
  return {};
}

// The facts tables of the page (the run, the totals): label -> value.
std::map<std::string, std::string> Facts(const std::string& page) {
  std::map<std::string, std::string> facts;
  for (const auto& table : HtmlTables(page)) {
    if (table.empty() || table[0].size() != 2 || table[0][0] == "Code") continue;
    for (const auto& row : table) facts[row[0]] = row[1];
  }
  return facts;
}

// section -> key -> {value, case mix} of a summary file.
std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> Summary(
    const std::string& bytes) {
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> s;
  for (std::string line : SplitText(bytes, "\r\n")) {
    const std::vector<std::string> f = SplitText(line, ";");
    if (f.size() == 4) s[f[0]][f[1]] = {f[2], f[3]};
  }
  return s;
}

struct TReportRun : ::testing::Test {
  TTempDir Dir{"kormil-report"};
  std::string Input = Dir / "sample.dat";
  void SetUp() override {
    WriteFileBytes(Input, ReadFileBytes(SourceDir() + "/data/examples/sample.dat"));
  }
  TRunResult Kormil(std::vector<std::string> more) {
    std::vector<std::string> argv = {BinDir() + "kormil", "-hide=0", "-infile=" + Input,
                                     "-informat=MS",      "-cw=6.0", "-grouper=1.8"};
    argv.insert(argv.end(), more.begin(), more.end());
    return RunProgram(argv, Dir.Path());
  }
  std::string Result() { return ReadFileBytes(Dir / "sample_drg.txt"); }
};

}  // namespace

TEST_F(TReportRun, ShowsTheFiguresOfTheSummaryAndChangesNoResult) {
  const TRunResult plain = Kormil({"-language=D"});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  const std::string plainResult = Result();
  const TRunResult r =
      Kormil({"-language=D", "-summary=" + Dir / "s.csv", "-report=" + Dir / "r.html"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, plain.Stdout);
  EXPECT_EQ(r.Stderr, plain.Stderr);
  EXPECT_TRUE(Result() == plainResult);

  const std::string page = ReadFileBytes(Dir / "r.html");
  auto s = Summary(ReadFileBytes(Dir / "s.csv"));
  const std::map<std::string, std::string> facts = Facts(page);
  EXPECT_EQ(facts.at("Status"), "abgeschlossen");
  EXPECT_EQ(facts.at("Eingabeformat"), "MS");
  EXPECT_EQ(facts.at("Kostengewichtsversion"), "6.0");
  EXPECT_EQ(facts.at("Ergebnisdatei"), s["run"]["result file"].first);
  EXPECT_EQ(facts.at("F&#228;lle"), s["total"]["cases"].first);
  EXPECT_EQ(facts.at("Casemix"), s["total"]["case mix"].first);
  EXPECT_EQ(facts.at("Casemix-Index"), s["total"]["case mix index"].first);
  EXPECT_EQ(facts.at("F&#228;lle ohne Kostengewicht"),
            s["total"]["cases without a cost weight"].first);
  EXPECT_EQ(facts.at("Umgruppierte F&#228;lle"), s["total"]["changed cases"].first);
  EXPECT_EQ(facts.at("F&#228;lle mit Qualit&#228;tsbefunden"),
            s["quality"]["cases with findings"].first);

  const auto mdcs = TableHeaded(page, "MDC");
  ASSERT_EQ(mdcs.size(), 1 + s["mdc"].size());
  // Each MDC with its name from the catalogue: "01 Krankheiten ...".
  for (std::size_t k = 1; k < mdcs.size(); ++k) {
    const std::string mdc = mdcs[k][0].substr(0, mdcs[k][0].find(' '));
    EXPECT_EQ(std::make_pair(mdcs[k][1], mdcs[k][2]), s["mdc"][mdc]) << mdcs[k][0];
    EXPECT_GT(mdcs[k][0].size(), mdc.size() + 5) << mdcs[k][0];
  }
  const auto classes = TableHeaded(page, "Klasse");
  const std::map<std::string, std::string> classOf = {
      {"1 Inlier", "1"}, {"2 Low-Outlier", "2"}, {"3 High-Outlier", "3"}};
  ASSERT_EQ(classes.size(), 1 + s["outlier"].size());
  for (std::size_t k = 1; k < classes.size(); ++k) {
    const std::string cls =
        classOf.count(classes[k][0]) ? classOf.at(classes[k][0]) : classes[k][0].substr(0, 1);
    EXPECT_EQ(std::make_pair(classes[k][1], classes[k][2]), s["outlier"][cls]) << cls;
  }
  // The stays of all cases are in the histogram; the 20 groups with the
  // largest case mix carry their German texts.
  EXPECT_NE(page.find("904 Allogene Knochenmarktransplantation"), std::string::npos);
  EXPECT_NE(page.find("untere Grenze"), std::string::npos);
  // The whole run's stays carry no group's limits; each of the three
  // largest groups has a small histogram of its own with them.
  const std::string whole = page.substr(page.find("<h3>Aufenthaltsdauer</h3>"));
  EXPECT_EQ(whole.substr(0, whole.find("</figure>")).find("Grenze"), std::string::npos);
  std::size_t groups = 0;
  for (std::size_t at = page.find("<h3>Aufenthaltsdauer in Gruppe "); at != std::string::npos;
       at = page.find("<h3>Aufenthaltsdauer in Gruppe ", at + 1))
    ++groups;
  EXPECT_EQ(groups, 3u);
  EXPECT_NE(page.find("Inlier: "), std::string::npos);
}

TEST_F(TReportRun, FrenchLabelsAndTexts) {
  const TRunResult r = Kormil({"-language=F", "-report=" + Dir / "r.html"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::string page = ReadFileBytes(Dir / "r.html");
  EXPECT_NE(page.find("lang=\"fr\""), std::string::npos);
  EXPECT_NE(page.find("<h3>Cas et casemix par MDC"), std::string::npos);
  EXPECT_EQ(Facts(page).at("Statut"), "termin&#233;e");
  EXPECT_EQ(page.find("Fehler"), std::string::npos);
}

TEST_F(TReportRun, FailedRunShowsItsFaultFirst) {
  ASSERT_EQ(Kormil({}).ExitCode, 0);
  // A grouper result file cut short: the run fails after its first lines.
  std::string gro = ReadFileBytes(Dir / "sample.gro");
  WriteFileBytes(Dir / "sample.spi", ReadFileBytes(Dir / "sample.txt"));
  WriteFileBytes(Dir / "sample.gro", gro.substr(0, gro.size() / 2));
  const TRunResult r =
      RunProgram({BinDir() + "kormil", "-infile=" + Dir / "sample.spi", "-informat=DRG", "-no3m=1",
                  "-cw=6.0", "-grouper=1.8", "-report=" + Dir / "r.html"},
                 Dir.Path());
  ASSERT_EQ(r.ExitCode, 1);
  const std::string page = ReadFileBytes(Dir / "r.html");
  const std::size_t fault = page.find("Der Lauf ist fehlgeschlagen: ");
  ASSERT_NE(fault, std::string::npos);
  EXPECT_LT(fault, page.find("<h2>"));
  EXPECT_EQ(Facts(page).at("Status"), "fehlgeschlagen");
}

TEST_F(TReportRun, OverAFileOfTheRunOrInAMissingFolder) {
  ASSERT_EQ(Kormil({}).ExitCode, 0);
  const std::string result = Result();
  const TRunResult clash = Kormil({"-report=" + Dir / "sample_drg.txt"});
  EXPECT_EQ(clash.ExitCode, 1);
  EXPECT_EQ(clash.Stderr, "kormil: the report file \"" + Dir / "sample_drg.txt" +
                              "\" is the result file; nothing was changed\n");
  EXPECT_TRUE(Result() == result);
  // A report that cannot be created in its folder: refused before the run,
  // with the reason, once the results of the run before are gone.
  const TRunResult missing = Kormil({"-report=" + Dir / "no/such/r.html"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Stderr, "kormil: cannot create the report file \"" + Dir / "no/such/r.html" +
                                "\": the folder " + Dir / "no/such" +
                                " does not exist; the old result file \"" + Dir / "sample_drg.txt" +
                                "\" was removed\n");
  EXPECT_FALSE(FileExists(Dir / "sample_drg.txt"));
}
