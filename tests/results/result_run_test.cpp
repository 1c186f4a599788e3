// The result run: kormil on an SPG case file and a hand-made grouper result
// file, compared byte for byte; the faults of mismatched or broken input;
// and the record path of the single-case formats.
#include "results/result_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "batch/input_formats.h"
#include "casedata/case_line.h"
#include "casedata/case_record.h"
#include "common/errors.h"
#include "results/output_records.h"
#include "spg/rule_sets.h"
#include "tests/support/test_index.h"

namespace {

const std::string kFixtures = "tests/results/fixtures/";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + kFixtures + name);
}

// The rows of groups.txt under every cost-weight version of the tests.
std::string GroupRows(const std::string& replace = {}, const std::string& by = {}) {
  std::istringstream rows(Fixture("groups.txt"));
  std::string source, row;
  while (std::getline(rows, row)) {
    if (row.empty() || row[0] == '#') continue;
    if (!replace.empty() && row.find(replace) != std::string::npos)
      row.replace(row.find(replace), replace.size(), by);
    for (const char* v : {"3_1", "3.1", "4.1", "5.1", "6.0"}) source += v + ("#" + row) + "\n";
  }
  return source;
}

// What the grouper left for each case of cases.spi.
struct TGrouped {
  const char *Drg, *Severities, *Flags, *Diagnosis, *Procedure;
};
const TGrouped kGrouped[] = {
    {"209", "12", "10", "I2510", "8154"},
    {"014", "4", "", "S7200", "7935"},
    {"373", " 1", "2 1", "K359", "4709"},
    {"999", "", "", "Z000", ""},
};

// The grouper result record of kGrouped[i] for a case sent with the codes
// `diagnoses` and `procedures`, which it echoes in its code slots.
std::string EchoingRecord(int i, const std::vector<std::string>& diagnoses,
                          const std::vector<std::string>& procedures) {
  const TGrouped& g = kGrouped[i];
  std::string r = BlankRecord();
  Put(r, 1, std::to_string(i + 1).append("  1 2 19500315"));  // never read
  for (std::size_t k = 0; k < diagnoses.size(); ++k) Put(r, 119 + 5 * int(k), diagnoses[k]);
  for (std::size_t k = 0; k < procedures.size(); ++k) Put(r, 269 + 4 * int(k), procedures[k]);
  Put(r, 394, g.Drg);
  Put(r, 419, g.Severities);
  Put(r, 448, g.Flags);
  return r;
}

// The records of the cases of cases.spi from case `from` on.
std::string GroupedRecords(int from, int count) {
  std::string records;
  for (int i = from; i < from + count; ++i)
    records += EchoingRecord(i, {kGrouped[i].Diagnosis}, {kGrouped[i].Procedure});
  return records;
}

// The diagnoses of a single-case run in the record of turn `k`: diagnosis
// k + 1 first, the others following in their order, wrapping around.
std::vector<std::string> Turned(std::vector<std::string> diagnoses, int k) {
  std::rotate(diagnoses.begin(), diagnoses.begin() + k, diagnoses.end());
  return diagnoses;
}

// The lines of a file, each with its line end.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i];
  return s;
}

// The list-driven rules write a trace for a plain case; the golden files of
// "6.0" hold it.
bool ListDrivenRulesWriteATrace() {
  TCaseRecord c;
  const std::string record = BlankRecord();
  TSpgContext ctx{
      c,     grouper_records::TResultRecord(record.data(), grouper_records::kResultSize),
      0,     0,
      "6.0", "1.8",
      {},    {},
      {},    {},
      {}};
  ctx.CurrentDrg = "209";
  LoadSlots(ctx);
  ApplyListDrivenRules(ctx, *FindVersionProfile("6.0").ListVariant);
  return !c.SpgTrace.empty();
}

struct TResultRun : ::testing::Test {
  TTempDir Dir{"frame-run"};
  void SetUp() override {
    // dom.inx holds lists of "6.0", whose rules read lists, though none that
    // a rule asks for.
    MakeProgramDir(Dir.Path(), {GroupRows(), "cw6.0_Lnone_x|KEY|\n", "", "header\r\n"});
    WriteFileBytes(Dir / "cases.spi", Fixture("cases.spi"));
    WriteFileBytes(Dir / "cases.gro", GroupedRecords(0, 4));
  }
  TRunResult Kormil(const std::string& cw, const std::string& grouper,
                    std::vector<std::string> more = {}) {
    std::vector<std::string> argv = {Dir / "kormil",  "-infile=" + Dir / "cases.spi",
                                     "-informat=DRG", "-no3m=",
                                     "-cw=" + cw,     "-grouper=" + grouper};
    argv.insert(argv.end(), more.begin(), more.end());
    return RunProgram(argv, Dir.Path());
  }
  std::string Result() { return ReadFileBytes(Dir / "cases_drg.txt"); }
};

struct TGoldenRun {
  const char *Cw, *Grouper, *Language, *Golden;
};

void PrintTo(const TGoldenRun& g, std::ostream* os) { *os << g.Golden; }

class TResultRunGolden : public TResultRun, public ::testing::WithParamInterface<TGoldenRun> {};

TEST_P(TResultRunGolden, WritesTheExpectedResultFile) {
  const TGoldenRun& g = GetParam();
  if (std::string_view(g.Cw).ends_with("6.0")) {
    ASSERT_TRUE(ListDrivenRulesWriteATrace()) << "the list-driven rules wrote no trace";
  }
  std::vector<std::string> more;
  if (*g.Language) more.push_back(std::string("-language=") + g.Language);
  const TRunResult r = Kormil(g.Cw, g.Grouper, more);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  // One case of the fixture reaches a group the test catalogue has no row
  // for; a hidden run that succeeds says nothing of it.
  EXPECT_EQ(r.Stderr, "");
  ExpectGolden(Result(), kFixtures + g.Golden);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, TResultRunGolden,
    ::testing::Values(TGoldenRun{"3_1", "1.8", "", "cases_cw3_1_drg.txt"},
                      TGoldenRun{"3.1", "1.8", "d", "cases_cw3.1_D_drg.txt"},
                      TGoldenRun{"4.1", "1.8", "F", "cases_cw4.1_F_drg.txt"},
                      TGoldenRun{"5.1", "1.7", "", "cases_cw5.1_drg.txt"},
                      TGoldenRun{"5.1", "1.7", "Deutsch", "cases_cw5.1_D_drg.txt"},
                      TGoldenRun{"5.1", "1.7", "french", "cases_cw5.1_F_drg.txt"},
                      TGoldenRun{"CH6.0", "1.8", "D", "cases_cw6.0_D_drg.txt"}),
    [](const auto& info) {
      std::string name = std::string(info.param.Cw) + "_" + info.param.Language;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

TEST_F(TResultRun, VisibleRunAnnouncesTheCalculation) {
  const TRunResult r = Kormil("3_1", "1.8", {"-hide=0"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, "Kormilan 6.0/1.8/10 19.12.2007\nCalculating SPG...\nKormilan terminated.\n");
  ExpectGolden(Result(), kFixtures + "cases_cw3_1_drg.txt");
}

// Changes field `n` (1-based) of a case line to `value`.
std::string WithField(const std::string& line, int n, const std::string& value) {
  std::size_t start = 0;
  for (int k = 1; k < n; ++k) start = line.find('|', start) + 1;
  const std::size_t end = line.find('|', start);
  return line.substr(0, start) + value + line.substr(end);
}

TEST_F(TResultRun, EchoOfLinesThatAreNotEchoedVerbatim) {
  // The case lines of cases.spi each end in a 106th, empty field; these
  // variants each need the echo built from the fields.
  const std::vector<std::string> lines = Lines(Fixture("cases.spi"));
  const auto strip = [](std::string l) { return l.substr(0, l.find_first_of("\r\n")); };
  const std::string variants[] = {
      WithField(strip(lines[0]), 13, ""),    // no age: the age step fills it
      WithField(strip(lines[1]), 3, "P"),    // codes mapped
      WithField(strip(lines[2]), 10, "AB"),  // record status cut to "A"
      strip(lines[3]) + "extra|",            // a 106th field
  };
  std::string spi;
  for (const std::string& v : variants) spi += v + "\r\n";
  WriteFileBytes(Dir / "cases.spi", spi);
  const TRunResult r = Kormil("5.1", "1.7");
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::vector<std::string> result = Lines(Result());
  ASSERT_EQ(result.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TCaseRecord c;
    ParseCaseLine(c, {"1.7", "5.1", "1.0"}, variants[i]);
    if (i == 0) c.AgeYears = "57";  // 2007 - 1950
    std::string echo;
    AppendCaseEcho(c, echo);
    EXPECT_EQ(result[i].substr(0, echo.size()), echo);
    EXPECT_NE(result[i].substr(0, variants[i].size()), variants[i]);
  }
}

TEST_F(TResultRun, RunStopsAtTheFirstCaseLineWithoutARecord) {
  // Four case lines; fewer records, the last one possibly cut.
  const struct {
    std::string Records;
    int Line;  // the first case line without a record
    std::string Held;
  } cases[] = {
      {GroupedRecords(0, 3).substr(0, 2 * 550 + 100), 3,
       "2 whole records and a trailing piece of 100 bytes"},
      {GroupedRecords(0, 3), 4, "3 whole records"},
      {"", 1, "0 whole records"},
  };
  const std::vector<std::string> golden = Lines(Fixture("cases_cw5.1_drg.txt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Held);
    WriteFileBytes(Dir / "cases.gro", c.Records);
    const TRunResult r = Kormil("5.1", "1.7");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: result run stopped at case line " + std::to_string(c.Line) +
                            ": the grouper result file holds " + c.Held +
                            ", none for this line or any after it\n");
    EXPECT_EQ(Result(), Join(golden, std::size_t(c.Line - 1)));
  }
}

// Once every case line has its record, more records and a trailing piece
// are not grouped: the run stands, with one warning line.
TEST_F(TResultRun, RecordsAfterTheLastCaseLineAreLeftWithAWarning) {
  const std::string records = GroupedRecords(0, 4);
  const struct {
    std::size_t Lines;
    std::string Gro, Held;
  } cases[] = {
      {2, records, "4 whole records for 2 case lines"},
      {4, records + std::string(100, ' '),
       "4 whole records and a trailing piece of 100 bytes for 4 case lines"},
      {4, records + records.substr(0, 550), "5 whole records for 4 case lines"},
  };
  const std::vector<std::string> golden = Lines(Fixture("cases_cw5.1_drg.txt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Held);
    WriteFileBytes(Dir / "cases.spi", Join(Lines(Fixture("cases.spi")), c.Lines));
    WriteFileBytes(Dir / "cases.gro", c.Gro);
    const TRunResult r = Kormil("5.1", "1.7");
    EXPECT_EQ(r.ExitCode, 0);
    // The warning, then the notice of the cases' findings, if any.
    EXPECT_TRUE(
        r.Stderr.starts_with("kormil: warning: the grouper result file holds " + c.Held +
                             "; what follows the record of the last case line was not grouped\n"))
        << r.Stderr;
    EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'),
              r.Stderr.find("findings") == std::string::npos ? 1 : 2);
    EXPECT_EQ(Result(), Join(golden, c.Lines));
  }
}

// A grouper result file left by a run over other cases, or a case line
// changed after its grouper run: the run stops at the first record that does
// not echo the codes of its case.
TEST_F(TResultRun, RecordOfAnotherCaseStopsTheRun) {
  const std::string records = GroupedRecords(0, 4);
  std::string otherProcedure = records;
  Put(otherProcedure, 2 * 550 + 269, "4710");
  // The first case line with a second diagnosis its record does not echo.
  std::vector<std::string> lines = Lines(Fixture("cases.spi"));
  lines[0] = WithField(lines[0], 31, "E119");
  const std::string addedDiagnosis = Join(lines, lines.size());
  const std::string notTheCase = "the grouper result record belongs to another case: its ";
  const struct {
    std::string Spi, Gro, Stop;
    std::size_t Kept;
  } cases[] = {
      // The records of the same four cases, each one case further on.
      {Fixture("cases.spi"), records.substr(550) + records.substr(0, 550),
       "record 1 (case id \"A-1001\"): " + notTheCase +
           "diagnosis 1 is \"S7200\", the case's is \"I2510\"",
       0},
      {Fixture("cases.spi"), otherProcedure,
       "record 3 (case id \"C-1003\"): " + notTheCase +
           "procedure 1 is \"4710\", the case's is \"4709\"",
       2},
      {addedDiagnosis, records,
       "record 1 (case id \"A-1001\"): " + notTheCase +
           "diagnosis 2 is \"\", the case's is \"E119\"",
       0},
  };
  const std::vector<std::string> golden = Lines(Fixture("cases_cw5.1_drg.txt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stop);
    WriteFileBytes(Dir / "cases.spi", c.Spi);
    WriteFileBytes(Dir / "cases.gro", c.Gro);
    const TRunResult r = RunProgram({Dir / "kormil", "-infile=" + Dir / "cases.spi",
                                     "-informat=DRG", "-no3m=1", "-cw=5.1", "-grouper=1.7"},
                                    Dir.Path());
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: result run stopped at " + c.Stop + "\n");
    EXPECT_EQ(Result(), Join(golden, c.Kept));
  }
}

TEST_F(TResultRun, BadReferenceValueStopsTheRunAfterTheWholeLinesBeforeIt) {
  BuildIndex(Dir / "drg.inx", GroupRows("|0.600|", "|0,600|"), Dir.Path());
  const TRunResult r = Kormil("5.1", "1.7");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("record 3 (case id \"C-1003\")"), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("'0,600' is not a valid floating point value"), std::string::npos)
      << r.Stderr;
  EXPECT_EQ(Result(), Join(Lines(Fixture("cases_cw5.1_drg.txt")), 2));
}

TEST_F(TResultRun, FilesThatCannotBeOpenedFailTheRun) {
  std::remove((Dir / "cases.gro").c_str());
  TRunResult r = Kormil("5.1", "1.7");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("cases.gro"), std::string::npos) << r.Stderr;
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));

  WriteFileBytes(Dir / "cases.gro", GroupedRecords(0, 4));
  r = Kormil("5.1", "1.7", {"-outfile=" + Dir / "no-such-dir/out.txt"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("no-such-dir/out.txt"), std::string::npos) << r.Stderr;

  std::remove((Dir / "cases.spi").c_str());
  r = Kormil("5.1", "1.7");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("cases.spi"), std::string::npos) << r.Stderr;
  EXPECT_TRUE(FileExists(Dir / "cases_drg.txt"));
  EXPECT_EQ(Result(), "");
}

TEST_F(TResultRun, WriteErrorFailsTheRun) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const TRunResult r = Kormil("5.1", "1.7", {"-outfile=/dev/full"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("/dev/full"), std::string::npos) << r.Stderr;
}

// The record path: one case, one result line per grouper result record. The
// case has two diagnoses and was sent as two records, one for each of them
// first.
struct TRecordPath : ::testing::Test {
  const std::vector<std::string> Diagnoses = {"I2510", "K359"};
  const std::vector<std::string> Procedures = {"8154"};
  TTempDir Dir{"frame-records"};
  void SetUp() override {
    BuildIndex(Dir / "drg.inx", GroupRows(), Dir.Path());
    BuildIndex(Dir / "dom.inx", "", Dir.Path());
  }
  // Runs the result run of `format` over `groupedBytes` for one case.
  std::string Run(const std::string& format, const std::string& groupedBytes) {
    TRunSettings s;
    s.InFormat = format;
    s.Versions = {"5.1", "1.7", "", "1.0"};
    s.Language = 'D';
    s.Files.GrouperOut = Dir / "case.gro";
    s.Files.Out = Dir / "case_drg.txt";
    TCaseRecord c;
    ResetCase(c, s.Versions);
    c.CaseId = "M-1";
    c.AdmissionDateTime = "200703051030";
    c.DischargeDateTime = "200703091415";
    for (std::size_t k = 0; k < Diagnoses.size(); ++k) c.Diagnosis[int(k) + 1] = Diagnoses[k];
    for (std::size_t k = 0; k < Procedures.size(); ++k) c.Procedure[int(k) + 1] = Procedures[k];
    WriteFileBytes(s.Files.GrouperOut, groupedBytes);
    TTestIndexes indexes(Dir.Path());
    TRunReports reports(s);
    CalculateResults(s, s.Versions, indexes.Handles(), FindInputFormat(format)->Layout, c, reports);
    return ReadFileBytes(s.Files.Out);
  }
  // Records for DRG 209 (I2510 first) and DRG 373 (K359 first).
  std::string TwoRecords() {
    return EchoingRecord(0, Turned(Diagnoses, 0), Procedures) +
           EchoingRecord(2, Turned(Diagnoses, 1), Procedures);
  }
};

TEST_F(TRecordPath, EachFormatWritesItsLayoutFullThenShort) {
  const std::string full = "M-1|5.1|1.7||05|209|Gelenkersatz|5|99|I|5.3|2|12|24|1.250|1.250|";
  const struct {
    const char* Format;
    std::string Expected;
  } cases[] = {
      {"MEDSTAT", full + "\r\n373|I|0.600|\r\n"},
      {"MEDSTAT2007", full + "\r\n373|I|0.600|\r\n"},
      {"MEDSTATDRG", full + "209|\r\n373|I|0.600|373|\r\n"},
      {"MEDSTATDRG17", full + "209|\r\n373|I|0.600|373|\r\n"},
      {"DRGPRF", full + "209|12|2|10|1|1|\r\n373|I|0.600|373|\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(Run(c.Format, TwoRecords()), c.Expected);
  }
}

// A piece shorter than a record after the records of the case is not
// grouped; the run stands, with a warning that says what was left.
TEST_F(TRecordPath, TrailingPieceIsLeftWithAWarning) {
  ::testing::internal::CaptureStderr();
  const std::string result = Run("MEDSTATDRG", TwoRecords() + std::string(549, ' '));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kormil: warning: the grouper result file holds 2 whole records and a trailing piece "
            "of 549 bytes; the trailing piece was not grouped\n");
  EXPECT_EQ(result,
            "M-1|5.1|1.7||05|209|Gelenkersatz|5|99|I|5.3|2|12|24|1.250|1.250|209|\r\n"
            "373|I|0.600|373|\r\n");
}

// kormil on a case of the single-case family, with a grouper that answers
// with records prepared by the test ("reply.gro"): records that do not
// follow the turns of the case's diagnoses, or more of them than the case
// was sent as, stop the run at the first such record.
TEST_F(TResultRun, SingleCaseRecordsFollowTheTurnsOfItsDiagnoses) {
  WriteFileBytes(Dir / "auto.txt", "header\r\n2007|2007|5.1|1.7|Lab\r\n");
  WriteFileBytes(Dir / "reply-grouper", "#!/bin/sh\ncp \"$(dirname \"$0\")/reply.gro\" \"$4\"\n");
  std::filesystem::permissions(Dir / "reply-grouper", std::filesystem::perms::owner_all);
  UseTestGrouper(Dir.Path(), "reply-grouper");
  // Three diagnoses: the case goes to the grouper as three records.
  const std::vector<std::string> diagnoses = {"I2510", "K359", "Z000"};
  std::string line = "M-1|X|1|19500315|200703051030|1||||200703091415|1|1|1|";
  for (int k = 0; k < 30; ++k) line += (k < 3 ? diagnoses[k] : "") + "|";
  line += "8154|";
  // The records of the turns `turns` with the groups 209, 373 and 999 of
  // turns 0, 1 and 2.
  const auto reply = [&](const std::vector<int>& turns) {
    const int groups[] = {0, 2, 3};
    std::string records;
    for (const int k : turns) records += EchoingRecord(groups[k], Turned(diagnoses, k), {"8154"});
    return records;
  };
  const auto run = [&](const std::vector<int>& turns) {
    WriteFileBytes(Dir / "reply.gro", reply(turns));
    return RunProgram({Dir / "kormil", "-auto", "-informat=MEDSTATDRG", "-indata=" + line,
                       "-outfile=" + Dir / "case_drg.txt"},
                      Dir.Path());
  };
  TRunResult r = run({0, 1, 2});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::vector<std::string> good = Lines(ReadFileBytes(Dir / "case_drg.txt"));
  ASSERT_EQ(good.size(), 3u);
  EXPECT_TRUE(good[0].starts_with("M-1|5.1|1.7|Lab|05|209|")) << good[0];
  EXPECT_TRUE(good[1].starts_with("373|")) << good[1];
  EXPECT_TRUE(good[2].starts_with("999|")) << good[2];

  const struct {
    std::vector<int> Turns;
    std::string Stop;
    std::size_t Kept;
    std::string Notice;  // the records before the stop reached group 999, which the
                         // test catalogue has no row for
  } cases[] = {
      {{0, 2, 1},
       "record 2 (case id \"M-1\"): the grouper result record belongs to another case: its "
       "diagnosis 1 is \"Z000\", the case's is \"K359\"",
       1,
       ""},
      {{0, 1, 2, 0},
       "record 4 (case id \"M-1\"): the grouper result file holds more records than the 3 "
       "grouper input records of the case",
       3,
       "kormil: 1 of 1 case has findings (1 error, 0 warnings); write them with "
       "-quality=FILE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stop);
    r = run(c.Turns);
    EXPECT_EQ(r.ExitCode, 1);
    // The reason first, then the notice of the findings.
    EXPECT_EQ(r.Stderr, "kormil: result run stopped at " + c.Stop + "\n" + c.Notice);
    EXPECT_EQ(ReadFileBytes(Dir / "case_drg.txt"), Join(good, c.Kept));
  }
  // Fewer records than turns: a grouper that wrote one record for three
  // would drop two turns without a word.
  r = run({0});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(
      r.Stderr.ends_with("kormil: the grouper result file holds 1 whole record for the "
                         "3 grouper input records of the case\n"))
      << r.Stderr;
  EXPECT_EQ(ReadFileBytes(Dir / "case_drg.txt"), Join(good, 1));
}

}  // namespace
