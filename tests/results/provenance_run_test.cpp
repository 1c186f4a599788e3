// Where the figures came from, as the built kormil and kormil-compare name
// it: the provenance rows of the summary and the table of the report hold
// the command line, the input file's size and time of last change, and the
// checksums stored in drg.inx and dom.inx (read here from the files
// themselves); the comparison names the versions of both sides, read from
// their result lines. The result files stay as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// The time every input here is given: 2026-01-02T03:04:05Z.
void SetFixedTime(const std::string& name) {
  using namespace std::chrono;
  const sys_seconds at = sys_days(year(2026) / 1 / 2) + hours(3) + minutes(4) + seconds(5);
  std::filesystem::last_write_time(name, file_clock::from_sys(at));
}
constexpr char kFixedTime[] = "2026-01-02T03:04:05Z";

// The checksum the index file `name` stores in its meta table.
std::string StoredChecksum(const std::string& name) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'checksum'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  EXPECT_FALSE(value.empty()) << "no checksum stored in " << name;
  return value;
}

// key -> value of the "provenance" rows of a summary file (the command line
// aside, whose field may be quoted).
std::map<std::string, std::string> ProvenanceRows(const std::string& summary) {
  std::map<std::string, std::string> rows;
  for (const std::string& line : TextLines(summary)) {
    if (!line.starts_with("provenance;") || line.starts_with("provenance;command line;")) continue;
    const std::vector<std::string> f = SplitText(line, ";");
    if (f.size() == 4) rows[f[1]] = f[2];
  }
  return rows;
}

// The time of the last change of `name` as the summary gives it.
std::string ModifiedUtc(const std::string& name) {
  struct stat st;
  EXPECT_EQ(stat(name.c_str(), &st), 0) << name;
  std::tm utc{};
  gmtime_r(&st.st_mtime, &utc);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

// label -> value of every two-column table of a page.
std::map<std::string, std::string> Facts(const std::string& page) {
  std::map<std::string, std::string> facts;
  for (const auto& table : HtmlTables(page))
    for (const auto& row : table)
      if (row.size() == 2) facts[row[0]] = row[1];
  return facts;
}

}  // namespace

TEST(Provenance, SummaryAndReportNameTheInputAndTheIndexChecksums) {
  const std::string drg = BinDir() + "drg.inx", dom = BinDir() + "dom.inx";
  const std::string drgSum = StoredChecksum(drg), domSum = StoredChecksum(dom);
  struct {
    std::string Input, Example, Format;
    std::vector<std::string> More;
    std::string CommandLineRow;  // the raw CSV line; NAME stands for the input file
    std::string ChecksumOf;      // the label of the checksums on the report page
  } cases[] = {
      // A blank in the name: the argument quoted whole, the CSV field too.
      {"sample file.dat",
       "sample.dat",
       "MS",
       {"-language=D"},
       "provenance;command line;\"kormil -hide=1 \"\"-infile=NAME\"\" -informat=MS -cw=6.0 "
       "-grouper=1.8 -language=D -summary=S -report=R\";",
       "Pr&#252;fsumme von "},
      {"sample.spi",
       "sample.spi",
       "DRG",
       {"-language=F"},
       "provenance;command line;kormil -hide=1 -infile=NAME -informat=DRG -cw=6.0 -grouper=1.8 "
       "-language=F -summary=S -report=R;",
       "Somme de contr&#244;le de "},
      // An argument with a control byte is shown with it escaped.
      {"sample.dat",
       "sample.dat",
       "MS",
       {"-remark=a\x01"},
       "provenance;command line;kormil -hide=1 -infile=NAME -informat=MS -cw=6.0 -grouper=1.8 "
       "-remark=a\\x01 -summary=S -report=R;",
       "Pr&#252;fsumme von "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    TTempDir dir("kormil-provenance");
    const std::string input = dir / c.Input, summary = dir / "s.csv", report = dir / "r.html";
    const std::string bytes = ReadFileBytes(SourceDir() + "/data/examples/" + c.Example);
    WriteFileBytes(input, bytes);
    SetFixedTime(input);
    std::vector<std::string> argv = {BinDir() + "kormil",     "-hide=1", "-infile=" + input,
                                     "-informat=" + c.Format, "-cw=6.0", "-grouper=1.8"};
    argv.insert(argv.end(), c.More.begin(), c.More.end());
    const std::string resultName = input.substr(0, input.rfind('.')) + "_drg.txt";
    ASSERT_EQ(RunProgram(argv, dir.Path()).ExitCode, 0);
    const std::string plainResult = ReadFileBytes(resultName);
    argv.push_back("-summary=" + summary);
    argv.push_back("-report=" + report);
    const TRunResult r = RunProgram(argv, dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_TRUE(ReadFileBytes(resultName) == plainResult) << "the result file changed";

    const std::string text = ReadFileBytes(summary);
    std::string commandLine = c.CommandLineRow;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"NAME", input},
                                   {"-summary=S", "-summary=" + summary},
                                   {"-report=R", "-report=" + report}})
      commandLine.replace(commandLine.find(from), from.size(), to);
    EXPECT_NE(text.find("\r\n" + commandLine + "\r\n"), std::string::npos) << text;
    const std::map<std::string, std::string> expected = {
        {"input file size", std::to_string(bytes.size())},
        {"input file modified", kFixedTime},
        {"drg.inx", drg},
        {"drg.inx checksum", drgSum},
        {"dom.inx", dom},
        {"dom.inx checksum", domSum},
        {"grouper program", BinDir() + "kormil-grouper"},
        {"grouper program size",
         std::to_string(std::filesystem::file_size(BinDir() + "kormil-grouper"))},
        {"grouper program modified", ModifiedUtc(BinDir() + "kormil-grouper")},
        {"grouper dictionaries", BinDir()}};
    EXPECT_EQ(ProvenanceRows(text), expected);
    // The rows before them are those of a summary without them.
    EXPECT_TRUE(text.find("\r\nquality;COST_WEIGHT_ZERO;") < text.find("\r\nprovenance;"));

    const std::map<std::string, std::string> facts = Facts(ReadFileBytes(report));
    EXPECT_EQ(facts.at(c.ChecksumOf + "drg.inx"), drgSum);
    EXPECT_EQ(facts.at(c.ChecksumOf + "dom.inx"), domSum);
  }
}

// An input changed after 2262, past the clock of std::filesystem, keeps both
// rows: its size, and the time the system tells, in the summary and on the
// report page alike.
TEST(Provenance, InputChangedAfter2262KeepsItsSizeAndTime) {
  TTempDir dir("kormil-provenance");
  const std::string input = dir / "x.spi", summary = dir / "s.csv", report = dir / "r.html";
  const std::string bytes = ReadFileBytes(SourceDir() + "/data/examples/sample.spi");
  WriteFileBytes(input, bytes);
  const timespec at[2] = {{10413792000, 0}, {10413792000, 0}};  // 2300-01-01T00:00:00Z
  ASSERT_EQ(utimensat(AT_FDCWD, input.c_str(), at, 0), 0);
  const TRunResult r =
      RunProgram({BinDir() + "kormil", "-infile=" + input, "-informat=DRG", "-cw=6.0",
                  "-grouper=1.8", "-summary=" + summary, "-report=" + report},
                 dir.Path());
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::map<std::string, std::string> rows = ProvenanceRows(ReadFileBytes(summary));
  EXPECT_EQ(rows.at("input file size"), std::to_string(bytes.size()));
  EXPECT_EQ(rows.at("input file modified"), "2300-01-01T00:00:00Z");
  const std::map<std::string, std::string> facts = Facts(ReadFileBytes(report));
  std::string shownSize = facts.at("Gr&#246;sse der Eingabedatei (Bytes)");  // "13'856"
  std::erase(shownSize, '\'');
  EXPECT_EQ(shownSize, std::to_string(bytes.size()));
  EXPECT_EQ(facts.at("Letzte &#196;nderung der Eingabedatei (UTC)"), "2300-01-01T00:00:00Z");
}

// The summary and the report name the grouper a run called, and warn when
// it is the stand-in, found by its dictionary whatever the program's name
// or folder; a run that calls none names none.
TEST(Provenance, SummaryNamesTheGrouperAndWarnsOfTheStandIn) {
  TTempDir dir("kormil-provenance");
  MakeProgramDir(dir.Path(), {"", "", "", ""});
  for (const char* name : {"drg.inx", "dom.inx"})
    std::filesystem::copy_file(BinDir() + name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  // The stand-in installed as another grouper, its dictionaries in
  // "common/config/".
  const std::string grp = dir / "grp/";
  std::filesystem::create_directories(grp + "common/config");
  std::filesystem::copy_file(BinDir() + "kormil-grouper", grp + "grouper");
  for (const char* name : {"swissin.dic", "swissout.dic"})
    std::filesystem::copy_file(BinDir() + name, grp + "common/config/" + name);
  std::filesystem::copy_file(FAKE_GROUPER, dir / "other-grouper");
  WriteFileBytes(dir / "sample.spi", ReadFileBytes(SourceDir() + "/data/examples/sample.spi"));
  WriteFileBytes(dir / "sample.gro", "");
  const std::string warning =
      "\"the grouper \"\"PROGRAM\"\" is the stand-in shipped with Kormilan (its dictionaries "
      "are the stand-in's): its groups are made up for tests, not for production\"";
  struct {
    std::string Name, Ini, Extra;
    std::string Program, Dictionaries;  // empty: no grouper called
    bool StandIn;
  } cases[] = {
      {"the stand-in beside kormil", "Path=.\r\nAppName=kormil-grouper", "-keep=0",
       dir / "kormil-grouper", dir.Path(), true},
      {"the stand-in as another grouper", "Path=" + grp + "\r\nAppName=grouper", "-keep=0",
       grp + "grouper", grp + "common/config/", true},
      {"a grouper of its own", "Path=.\r\nAppName=other-grouper", "-keep=0", dir / "other-grouper",
       dir.Path(), false},
      {"no grouper called", "Path=.\r\nAppName=kormil-grouper", "-no3m=1", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\r\n" + c.Ini + "\r\n");
    // The grouper of its own comes with a dictionary of its own.
    if (!c.StandIn)
      WriteFileBytes(dir / "swissin.dic", "# another grouper's dictionary\r\n");
    else
      std::filesystem::copy_file(BinDir() + "swissin.dic", dir / "swissin.dic",
                                 std::filesystem::copy_options::overwrite_existing);
    const TRunResult r = RunProgram(
        {dir / "kormil", "-infile=" + dir / "sample.spi", "-informat=DRG", "-cw=6.0",
         "-grouper=1.8", c.Extra, "-summary=" + dir / "s.csv", "-report=" + dir / "r.html"},
        dir.Path());
    const std::string summary = ReadFileBytes(dir / "s.csv");
    const std::map<std::string, std::string> rows = ProvenanceRows(summary);
    EXPECT_EQ(rows.at("grouper program"), c.Program);
    EXPECT_EQ(rows.at("grouper dictionaries"), c.Dictionaries);
    EXPECT_EQ(rows.at("grouper program size"),
              c.Program.empty() ? "" : std::to_string(std::filesystem::file_size(c.Program)));
    std::string warningRow = warning;
    warningRow.replace(warningRow.find("PROGRAM"), 7, c.Program);
    EXPECT_EQ(summary.find("\r\nrun;grouper warning;" + warningRow + ";\r\n") != std::string::npos,
              c.StandIn)
        << summary;
    EXPECT_EQ(r.Stderr.find("kormil: warning: the grouper \"" + c.Program + "\" is the stand-in") !=
                  std::string::npos,
              c.StandIn)
        << r.Stderr;
    const std::map<std::string, std::string> facts = Facts(ReadFileBytes(dir / "r.html"));
    EXPECT_EQ(facts.at("Grouper-Programm"), c.Program);
    EXPECT_EQ(facts.contains("Warnung zum Grouper"), c.StandIn);
  }
}
