// The built kormil-compare on real result files: a fixture pair in which
// every kind of change occurs, checked byte for byte against figures worked
// out by hand; damaged and refused inputs; and two real kormil runs of the
// sample file, whose sums must agree with kormil's own run summaries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + "tests/compare/fixtures/" + name);
}

TRunResult Compare(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {BinDir() + "kormil-compare"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, dir);
}

// The lines of `bytes` (CR LF or LF), without their line ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start - (end > start && bytes[end - 1] == '\r')));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// Gives the file `name` the time of last change 2026-01-02T03:04:05Z, so
// that the reports that name it are the same on every run.
void SetFixedTime(const std::string& name) {
  using namespace std::chrono;
  const sys_seconds at = sys_days(year(2026) / 1 / 2) + hours(3) + minutes(4) + seconds(5);
  std::filesystem::last_write_time(name, file_clock::from_sys(at));
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// `bytes` with `fields` added at the end of each line from line `from` on,
// before its line end (CR LF, LF or none): the lines as a later version that
// writes more fields would have them.
std::string WithFieldsAdded(const std::string& bytes, const std::string& fields, int from = 1) {
  std::string out;
  std::size_t start = 0;
  for (int line = 1; start < bytes.size(); ++line) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::size_t text = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
    out += bytes.substr(start, text - start);
    if (line >= from) out += fields;
    out += bytes.substr(text, end + 1 - text);
    start = end + 1;
  }
  return out;
}

}  // namespace

// The fixture pair: eleven cases of the sample run (6.0, grouper 1.8), old
// as written (CR LF), new changed by hand and with LF line ends, its last
// line without one. Line by line (group, MDC, weight, class; old -> new):
//    1 C01  907 -> 988,  MDC 15,  0.387,            class 1      group only
//    2 C03  920,         PRE,     0.917,            1            unchanged
//    3 C07  904,         PRE,     15.221 -> 15.3,   1            weight only
//    4 C13  902,         05,      5.195,            1 -> 3       class only
//    5 C20  940 -> 933,  11 -> 06, 5.599 -> 4.545,  1            group, MDC, weight
//    6 C47  762,         04,      1.204 -> (empty), 1            weight becomes empty
//    7 C51  183 -> 184,  06,      0.716 -> 0.8,     1            group, weight
//    8 C59  988 -> 907,  15,      0.387,            1            group only
//    9 C62  183 -> 184,  06,      0.716 -> 0.8,     1            group, weight
//   10 C63  210,         08,      9.301 -> 9.301126, 4 -> 1      weight, class
//   11 C02  908,         PRE,     0.000 -> 0,       1            unchanged (same value)
// The lines of a sums file by "section;key", each as its fields.
std::map<std::string, std::vector<std::string>> SumsRows(const std::string& bytes) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const std::string& line : TextLines(bytes)) {
    const std::vector<std::string> f = SplitText(line, ";");
    rows[f[0] + ";" + f[1]] = f;
  }
  return rows;
}

TEST(CompareRun, FixturePairByteForByte) {
  TTempDir dir("kormil-compare");
  WriteFileBytes(dir / "old_drg.txt", Fixture("old_drg.txt"));
  WriteFileBytes(dir / "new_drg.txt", Fixture("new_drg.txt"));
  SetFixedTime(dir / "old_drg.txt");
  SetFixedTime(dir / "new_drg.txt");
  const TRunResult r = Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-changes=changes.csv",
                                            "-summary=sums.csv", "-language=D"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stderr, "");

  // Differences new - old with the decimals they need; an empty weight
  // counts 0 (line 6: 0 - 1.204). Labels from the traces: "spg:907",
  // "Lcdef:902", "Lkiduri:940" / "Litic:933", "Tapcc:762", "3M:183" /
  // "Tapcc:184", "3M:210" (the severity and FINAL-END steps left out).
  EXPECT_EQ(ReadFileBytes(dir / "changes.csv"),
            CrLf({"line;case id;old final group;new final group;old MDC;new MDC;old cost weight;"
                  "new cost weight;cost weight difference;old outlier class;new outlier class;"
                  "old rule label;new rule label",
                  "1;C01;907;988;15;15;0.387;0.387;0;1;1;spg;spg",
                  "3;C07;904;904;PRE;PRE;15.221;15.3;0.079;1;1;spg;spg",
                  "4;C13;902;902;05;05;5.195;5.195;0;1;3;Lcdef;Lcdef",
                  "5;C20;940;933;11;06;5.599;4.545;-1.054;1;1;Lkiduri;Litic",
                  "6;C47;762;762;04;04;1.204;;-1.204;1;1;Tapcc;Tapcc",
                  "7;C51;183;184;06;06;0.716;0.8;0.084;1;1;3M;Tapcc",
                  "8;C59;988;907;15;15;0.387;0.387;0;1;1;spg;spg",
                  "9;C62;183;184;06;06;0.716;0.8;0.084;1;1;3M;Tapcc",
                  "10;C63;210;210;08;08;9.301;9.301126;0.000126;4;1;3M;3M"}));

  // Old case mix: 0.387 + 0.917 + 15.221 + 5.195 + 5.599 + 1.204 + 0.716
  //   + 0.387 + 0.716 + 9.301 + 0 = 39.643; index 39.643 / 11 = 3.60391.
  // New: 0.387 + 0.917 + 15.3 + 5.195 + 4.545 + 0 + 0.8 + 0.387 + 0.8
  //   + 9.301126 + 0 = 37.632126; index 3.42110. Difference -2.010874,
  //   index -2.010874 / 11 = -0.18281.
  // Kinds: changed 1,3-10 (9 cases): 39.643 - 0.917 - 0 = 38.726 ->
  //   37.632126 - 0.917 = 36.715126; group 1,5,7,8,9: 0.387 + 5.599 +
  //   0.716 + 0.387 + 0.716 = 7.805 -> 0.387 + 4.545 + 0.8 + 0.387 + 0.8 =
  //   6.919; MDC 5: 5.599 -> 4.545; weight 3,5,6,7,9,10: 15.221 + 5.599 +
  //   1.204 + 0.716 + 0.716 + 9.301 = 32.757 -> 15.3 + 4.545 + 0 + 0.8 +
  //   0.8 + 9.301126 = 30.746126; class 4,10: 5.195 + 9.301 = 14.496 ->
  //   14.496126; unchanged 2,11: 0.917 -> 0.917.
  // MDC, each side under its own MDC: 04 C47 1.204 -> 0; 05 C13 5.195;
  //   06 C51 + C62 = 1.432 -> C20 + C51 + C62 = 4.545 + 0.8 + 0.8 = 6.145
  //   (2 -> 3 cases); 08 C63 9.301 -> 9.301126; 11 C20 5.599 -> none;
  //   15 C01 + C59 = 0.774 both; PRE C03 + C07 + C02 = 16.138 -> 16.217.
  // Flows: 183 -> 184 two cases 1.432 -> 1.6 first; then the single cases
  //   by the size of their change: 940 -> 933 (-1.054), then 907 -> 988
  //   and 988 -> 907 (both 0) by their codes.
  EXPECT_EQ(ReadFileBytes(dir / "sums.csv"),
            CrLf({"section;key;value;old cases;new cases;old case mix;new case mix;"
                  "case mix difference",
                  "run;program;kormil-compare Kormilan 6.0/1.8/10;;;;;",
                  "run;old result file;old_drg.txt;;;;;",
                  "run;new result file;new_drg.txt;;;;;",
                  "run;language;D;;;;;",
                  "run;status;complete;;;;;",
                  "total;cases;;11;11;39.6430;37.6321;-2.0109",
                  "total;case mix index;;;;3.6039;3.4211;-0.1828",
                  "total;cases without a cost weight;;0;1;;;",
                  "change;changed cases;;9;9;38.7260;36.7151;-2.0109",
                  "change;final group;;5;5;7.8050;6.9190;-0.8860",
                  "change;MDC;;1;1;5.5990;4.5450;-1.0540",
                  "change;cost weight;;6;6;32.7570;30.7461;-2.0109",
                  "change;outlier class;;2;2;14.4960;14.4961;0.0001",
                  "change;unchanged cases;;2;2;0.9170;0.9170;0.0000",
                  "mdc;04;;1;1;1.2040;0.0000;-1.2040",
                  "mdc;05;;1;1;5.1950;5.1950;0.0000",
                  "mdc;06;;2;3;1.4320;6.1450;4.7130",
                  "mdc;08;;1;1;9.3010;9.3011;0.0001",
                  "mdc;11;;1;0;5.5990;0.0000;-5.5990",
                  "mdc;15;;2;2;0.7740;0.7740;0.0000",
                  "mdc;PRE;;3;3;16.1380;16.2170;0.0790",
                  "flow;183;184;2;2;1.4320;1.6000;0.1680",
                  "flow;940;933;1;1;5.5990;4.5450;-1.0540",
                  "flow;907;988;1;1;0.3870;0.3870;0.0000",
                  "flow;988;907;1;1;0.3870;0.3870;0.0000",
                  "provenance;command line;kormil-compare old_drg.txt new_drg.txt "
                  "-changes=changes.csv -summary=sums.csv -language=D;;;;;",
                  "provenance;old result file size;5444;;;;;",
                  "provenance;old result file modified;2026-01-02T03:04:05Z;;;;;",
                  "provenance;new result file size;5438;;;;;",
                  "provenance;new result file modified;2026-01-02T03:04:05Z;;;;;",
                  "provenance;old versions;6.0/1.8;;;;;",
                  "provenance;new versions;6.0/1.8;;;;;"}));

  EXPECT_EQ(r.Stdout,
            "compared 11 line pairs of old_drg.txt (old) and new_drg.txt (new)\n"
            "versions (cost weight/grouper): old: 6.0/1.8, new: 6.0/1.8\n"
            "changed cases: 9 (final group 5, MDC 1, cost weight 6, outlier class 2); "
            "unchanged: 2\n"
            "case mix: 39.6430 -> 37.6321 (-2.0109)\n"
            "case mix index: 3.6039 -> 3.4211 (-0.1828)\n"
            "largest flows (old group -> new group: cases, case mix old -> new):\n"
            "  183 -> 184: 2, 1.4320 -> 1.6000\n"
            "  940 -> 933: 1, 5.5990 -> 4.5450\n"
            "  907 -> 988: 1, 0.3870 -> 0.3870\n"
            "  988 -> 907: 1, 0.3870 -> 0.3870\n");
}

// Damaged files are compared up to the fault and reported; refused command
// lines and output files change nothing.
TEST(CompareRun, BadInputs) {
  const std::vector<std::string> old = Lines(Fixture("old_drg.txt"));
  auto first = [&old](std::size_t n) {
    return CrLf(std::vector<std::string>(old.begin(), old.begin() + n));
  };
  std::vector<std::string> cut = old;
  cut[1].erase(cut[1].rfind('|', cut[1].size() - 2) + 1);  // line 2 loses its trace
  const std::string kFields = std::to_string(kResultFieldCount);
  const std::string kFieldsShort = std::to_string(kResultFieldCount - 1);
  std::vector<std::string> lone = old;
  lone[1].insert(10, "\r");  // a line end of another system inside line 2
  std::vector<std::string> swapped = old;
  std::swap(swapped[2], swapped[3]);  // C13 before C07
  const std::string fixture = CrLf(old);
  const std::string outputs[] = {"-changes=changes.csv", "-summary=sums.csv"};

  const struct {
    const char* What;
    std::string Old, New;
    std::vector<std::string> Args;  // after the two file names
    std::string Stderr;             // after "kormil-compare: "
    // The summary's lines from "run;status" to "total;cases"; empty: the
    // run is refused and neither output file may exist.
    std::vector<std::string> Summary;
    // An output whose lock another run holds while this one starts.
    std::string Held = {};
  } cases[] = {
      {"new file longer",
       first(3),
       first(5),
       {outputs[0], outputs[1]},
       "the new result file has 2 lines more than the old one (5 against 3); the 3 line pairs "
       "of both were compared\n",
       {"run;status;failed;;;;;",
        "fault;error;\"the new result file has 2 lines more than the old one (5 against 3); the "
        "3 line pairs of both were compared\";;;;;",
        "total;cases;;3;3;16.5250;16.5250;0.0000"}},
      {"old file longer",
       first(4),
       first(3),
       {outputs[0], outputs[1]},
       "the old result file has 1 line more than the new one (4 against 3); the 3 line pairs "
       "of both were compared\n",
       {"run;status;failed;;;;;",
        "fault;error;\"the old result file has 1 line more than the new one (4 against 3); the "
        "3 line pairs of both were compared\";;;;;",
        "total;cases;;3;3;16.5250;16.5250;0.0000"}},
      {"a line of one field less",
       fixture,
       CrLf(cut),
       {outputs[0], outputs[1]},
       "the new result file \"new_drg.txt\", line 2 is not a result line: " + kFieldsShort +
           " fields instead of " + kFields + ", each followed by \"|\"\n",
       {"run;status;failed;;;;;",
        "fault;error;\"the new result file \"\"new_drg.txt\"\", line 2 is not a result line: " +
            kFieldsShort + " fields instead of " + kFields + ", each followed by \"\"|\"\"\";;;;;",
        "total;cases;;1;1;0.3870;0.3870;0.0000"}},
      {"case ids differ",
       fixture,
       CrLf(swapped),
       {outputs[0], outputs[1]},
       "line 3: the case ids differ, \"C07\" in the old result file and \"C13\" in the new one; "
       "the comparison stops there\n",
       {"run;status;failed;;;;;",
        "fault;error;\"line 3: the case ids differ, \"\"C07\"\" in the old result file and "
        "\"\"C13\"\" in the new one; the comparison stops there\";;;;;",
        "total;cases;;2;2;1.3040;1.3040;0.0000"}},
      {"old file missing",
       "",
       fixture,
       {"-changes=changes.csv"},
       "cannot open the old result file \"old_drg.txt\": no such file\n",
       {}},
      {"changes over the old file",
       fixture,
       fixture,
       {"-changes=old_drg.txt", outputs[1]},
       "the changes file \"old_drg.txt\" is the old result file; nothing was changed\n",
       {}},
      {"summary over the new file by its absolute name",
       fixture,
       fixture,
       {outputs[0], "-summary=../" + std::string("DIR") + "/new_drg.txt"},
       "the summary file \"../DIR/new_drg.txt\" is the new result file; nothing was changed\n",
       {}},
      {"summary over the new file through a link",
       fixture,
       fixture,
       {outputs[0], "-summary=link.csv"},
       "the summary file \"link.csv\" is the new result file; nothing was changed\n",
       {}},
      {"summary over the changes file",
       fixture,
       fixture,
       {"-changes=changes.csv", "-summary=./changes.csv"},
       "the summary file \"./changes.csv\" is the changes file; nothing was changed\n",
       {}},
      {"report over the summary file",
       fixture,
       fixture,
       {"-summary=sums.csv", "-report=./sums.csv"},
       "the report file \"./sums.csv\" is the summary file; nothing was changed\n",
       {}},
      {"changes in a missing folder",
       fixture,
       fixture,
       {"-changes=nodir/changes.csv", outputs[1]},
       "cannot create the changes file \"nodir/changes.csv\": the folder nodir does not exist\n",
       {}},
      {"summary that another run writes",
       fixture,
       fixture,
       {outputs[0], outputs[1]},
       "the summary file \"sums.csv\" is in use by another kormil run (process " +
           std::to_string(getpid()) + "); nothing was changed\n",
       {},
       "sums.csv"},
      {"unknown option",
       fixture,
       fixture,
       {"-page=page.html", outputs[1]},
       "unknown option \"-page=page.html\"\n" +
           std::string("usage: kormil-compare OLD_RESULT NEW_RESULT [-changes=FILE.csv] "
                       "[-summary=FILE.csv] [-report=FILE.html] [-language=D|F]\n"
                       "kormil-compare -h lists the options.\n"),
       {}},
      {"misspelt option",
       fixture,
       fixture,
       {"-sumary=s.csv", outputs[1]},
       "unknown option \"-sumary=s.csv\"; did you mean \"-summary=\"?\n" +
           std::string("usage: kormil-compare OLD_RESULT NEW_RESULT [-changes=FILE.csv] "
                       "[-summary=FILE.csv] [-report=FILE.html] [-language=D|F]\n"
                       "kormil-compare -h lists the options.\n"),
       {}},
      {"unknown language",
       fixture,
       fixture,
       {"-language=I", outputs[1]},
       "unknown language \"I\": use D or F\n" +
           std::string("usage: kormil-compare OLD_RESULT NEW_RESULT [-changes=FILE.csv] "
                       "[-summary=FILE.csv] [-report=FILE.html] [-language=D|F]\n"
                       "kormil-compare -h lists the options.\n"),
       {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTempDir dir("kormil-compare");
    const std::string dirName = std::filesystem::path(dir.Path()).parent_path().filename();
    if (!t.Old.empty()) WriteFileBytes(dir / "old_drg.txt", t.Old);
    WriteFileBytes(dir / "new_drg.txt", t.New);
    std::filesystem::create_symlink("new_drg.txt", dir / "link.csv");
    std::vector<std::string> args = {"old_drg.txt", "new_drg.txt"};
    for (std::string a : t.Args) {
      if (const std::size_t at = a.find("DIR"); at != std::string::npos) a.replace(at, 3, dirName);
      args.push_back(a);
    }
    TRunResult r;
    {
      TRunLock other;  // this test process stands for the other run
      if (!t.Held.empty()) {
        ASSERT_TRUE(other.Acquire(dir / (t.Held + ".kormil-lock")));
      }
      r = Compare(dir.Path(), args);
    }
    EXPECT_EQ(r.ExitCode, 1);
    std::string wanted = "kormil-compare: " + t.Stderr;
    if (const std::size_t at = wanted.find("DIR"); at != std::string::npos)
      wanted.replace(at, 3, dirName);
    EXPECT_EQ(r.Stderr, wanted);
    // The inputs never change.
    EXPECT_EQ(ReadFileBytes(dir / "old_drg.txt"), t.Old);
    EXPECT_EQ(ReadFileBytes(dir / "new_drg.txt"), t.New);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.csv"));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    if (t.Summary.empty()) {
      EXPECT_EQ(r.Stdout, "");
      // Neither output nor a temporary file.
      std::vector<std::string> inputs = {"link.csv", "new_drg.txt"};
      if (!t.Old.empty()) inputs.push_back("old_drg.txt");
      EXPECT_EQ(files, inputs);
      continue;
    }
    EXPECT_NE(r.Stdout, "");  // the figures of the pairs compared
    EXPECT_TRUE(FileExists(dir / "changes.csv"));
    const std::vector<std::string> summary = Lines(ReadFileBytes(dir / "sums.csv"));
    const auto status = std::find(summary.begin(), summary.end(), t.Summary.front());
    ASSERT_NE(status, summary.end());
    EXPECT_EQ(std::vector<std::string>(status, status + t.Summary.size()), t.Summary);
    EXPECT_EQ(files.size(), 5u);  // both inputs, the link and both outputs, nothing else
  }
}

// Result files of a later version, whose lines hold fields after the ones
// this version reads, compare as the lines without them: the same standard
// output, changes and summary (but for the sizes of the files), and one
// warning a file, naming its first such line.
TEST(CompareRun, LinesOfMoreFieldsCompareAsTheFieldsThisVersionReads) {
  struct TOutputs {
    TRunResult Run;
    std::string Changes, Summary;
  };
  auto compare = [](const std::string& oldBytes, const std::string& newBytes) {
    TTempDir dir("kormil-compare");
    WriteFileBytes(dir / "old_drg.txt", oldBytes);
    WriteFileBytes(dir / "new_drg.txt", newBytes);
    SetFixedTime(dir / "old_drg.txt");
    SetFixedTime(dir / "new_drg.txt");
    TOutputs out{Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-changes=changes.csv",
                                      "-summary=sums.csv"}),
                 ReadFileBytes(dir / "changes.csv"),
                 {}};
    for (const std::string& line : Lines(ReadFileBytes(dir / "sums.csv")))
      if (line.find(" result file size;") == std::string::npos) out.Summary += line + "\n";
    return out;
  };
  const std::string oldBytes = Fixture("old_drg.txt"), newBytes = Fixture("new_drg.txt");
  const TOutputs plain = compare(oldBytes, newBytes);
  ASSERT_EQ(plain.Run.ExitCode, 0);
  ASSERT_EQ(plain.Run.Stderr, "");
  auto warning = [](const std::string& side, int line, int fields) {
    const std::string known = std::to_string(kResultFieldCount);
    return "kormil-compare: warning: the " + side + " result file \"" + side + "_drg.txt\", line " +
           std::to_string(line) + " holds " + std::to_string(fields) + " fields, more than the " +
           known + " this version reads; what follows field " + known + " is not read\n";
  };
  const struct {
    const char* What;
    std::string Old, New, Stderr;
  } cases[] = {
      {"one field more in every line of both", WithFieldsAdded(oldBytes, "x|"),
       WithFieldsAdded(newBytes, "x|"),
       warning("old", 1, kResultFieldCount + 1) + warning("new", 1, kResultFieldCount + 1)},
      {"three more from line 4 of the new file", oldBytes, WithFieldsAdded(newBytes, "|x^y|z|", 4),
       warning("new", 4, kResultFieldCount + 3)},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    const TOutputs more = compare(t.Old, t.New);
    EXPECT_EQ(more.Run.ExitCode, 0);
    EXPECT_EQ(more.Run.Stderr, t.Stderr);
    EXPECT_EQ(more.Run.Stdout, plain.Run.Stdout);
    EXPECT_EQ(more.Changes, plain.Changes);
    EXPECT_EQ(more.Summary, plain.Summary);
  }
}

// An output whose name is a link to another file takes the link's place;
// the file it pointed to keeps its bytes.
TEST(CompareRun, OutputsReplaceALinkInTheirPlace) {
  TTempDir dir("kormil-compare");
  WriteFileBytes(dir / "old_drg.txt", Fixture("old_drg.txt"));
  WriteFileBytes(dir / "new_drg.txt", Fixture("new_drg.txt"));
  // Each to a file of its own: two links to one file would be one output.
  for (const std::string name : {"changes.csv", "sums.csv", "page.html"}) {
    WriteFileBytes(dir / (name + ".other"), "someone else's");
    std::filesystem::create_symlink(name + ".other", dir / name);
  }
  const TRunResult r = Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-changes=changes.csv",
                                            "-summary=sums.csv", "-report=page.html"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  for (const std::string name : {"changes.csv", "sums.csv", "page.html"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(dir / (name + ".other")), "someone else's");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / name));
    EXPECT_NE(ReadFileBytes(dir / name), "");
  }
}

// A missing argument, help, the version, and an option without a value.
TEST(CompareRun, CommandLine) {
  TTempDir dir("kormil-compare");
  const TRunResult none = Compare(dir.Path(), {});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_EQ(none.Stderr.rfind("kormil-compare: name the old and the new result file\nusage: ", 0),
            0u)
      << none.Stderr;
  const TRunResult help = Compare(dir.Path(), {"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Stdout.find("-changes=FILE"), std::string::npos);
  EXPECT_EQ(help.Stderr, "");
  const TRunResult version = Compare(dir.Path(), {"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Stdout, "kormil-compare Kormilan 6.0/1.8/10\n");
  const TRunResult bare = Compare(dir.Path(), {"a", "b", "-summary"});
  EXPECT_EQ(bare.ExitCode, 1);
  EXPECT_EQ(
      bare.Stderr.rfind("kormil-compare: the option \"-summary\" needs a value: -summary=...\n", 0),
      0u)
      << bare.Stderr;
}

// The sample file grouped under cost-weight versions 5.1 and 6.0 by the
// real kormil, each run with its own summary: each side of the comparison
// must show the case mix and the MDC figures of its run's summary.
TEST(CompareRun, SampleRunsAgreeWithTheirRunSummaries) {
  TTempDir dir("kormil-compare");
  std::map<std::string, std::string> summaries;  // version -> kormil's summary
  for (const std::string cw : {"5.1", "6.0"}) {
    WriteFileBytes(dir / ("sample_" + cw + ".dat"),
                   ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
    const TRunResult r =
        RunProgram({BinDir() + "kormil", "-infile=sample_" + cw + ".dat", "-informat=MS",
                    "-cw=" + cw, "-grouper=1.8", "-summary=summary_" + cw + ".csv"},
                   dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    summaries[cw] = ReadFileBytes(dir / ("summary_" + cw + ".csv"));
  }
  const TRunResult r = Compare(dir.Path(), {"sample_5.1_drg.txt", "sample_6.0_drg.txt",
                                            "-summary=sums.csv", "-changes=changes.csv"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

  // kormil's "total;case mix;X;" and "mdc;M;cases;case mix" against the
  // comparison's old and new columns.
  std::map<std::string, std::vector<std::string>> rows = SumsRows(ReadFileBytes(dir / "sums.csv"));
  for (const auto& [key, f] : rows) ASSERT_EQ(f.size(), 8u) << key;
  int mdcRows = 0;
  for (const auto& [cw, column] : {std::pair{std::string("5.1"), 0}, {std::string("6.0"), 1}}) {
    SCOPED_TRACE(cw);
    for (const std::string& line : Lines(summaries[cw])) {
      if (line.rfind("total;case mix;", 0) == 0) {
        EXPECT_EQ(line, "total;case mix;" + rows["total;cases"][5 + column] + ";");
      } else if (line.rfind("total;case mix index;", 0) == 0) {
        EXPECT_EQ(line, "total;case mix index;" + rows["total;case mix index"][5 + column] + ";");
      } else if (line.rfind("mdc;", 0) == 0) {
        const std::size_t keyEnd = line.find(';', 4);
        const auto& f = rows["mdc;" + line.substr(4, keyEnd - 4)];
        ASSERT_EQ(f.size(), 8u) << line;
        EXPECT_EQ(line, f[0] + ";" + f[1] + ";" + f[3 + column] + ";" + f[5 + column]);
        ++mdcRows;
      }
    }
  }
  EXPECT_GT(mdcRows, 10);
  // Every changed case has its line: the changed cases and the changes
  // file's lines after its header agree.
  EXPECT_EQ(std::to_string(Lines(ReadFileBytes(dir / "changes.csv")).size() - 1),
            rows["change;changed cases"][3]);
}

// A disk that fills up while the changes file is written: the run fails
// and leaves neither output file, nor a temporary one, behind.
TEST(CompareRun, AFullDiskLeavesNoOutputFile) {
  TTempDir dir("kormil-compare");
  WriteFileBytes(dir / "old_drg.txt", Fixture("old_drg.txt"));
  WriteFileBytes(dir / "new_drg.txt", Fixture("new_drg.txt"));
  TRunOptions full;
  full.FileSizeLimit = 400;  // the header and a line or two of the changes file
  const TRunResult r = RunProgram({BinDir() + "kormil-compare", "old_drg.txt", "new_drg.txt",
                                   "-changes=changes.csv", "-summary=sums.csv"},
                                  dir.Path(), full);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr.rfind("kormil-compare: ", 0), 0u) << r.Stderr;
  EXPECT_NE(r.Stderr.find("changes.csv"), std::string::npos) << r.Stderr;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"new_drg.txt", "old_drg.txt"}));
}

// What could not be written to standard output is a failure; so are
// weights that would carry the sums past what they hold (10,000 weights of
// 999999999.999999 once gave a negative case mix).
TEST(CompareRun, FullStandardOutputAndWeightsPastTheSums) {
  TTempDir dir("kormil-compare");
  WriteFileBytes(dir / "old_drg.txt", Fixture("old_drg.txt"));
  WriteFileBytes(dir / "new_drg.txt", Fixture("new_drg.txt"));
  TRunOptions full;
  full.StdoutFile = "/dev/full";
  TRunResult r =
      RunProgram({BinDir() + "kormil-compare", "old_drg.txt", "new_drg.txt"}, dir.Path(), full);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr.rfind("kormil-compare: cannot write standard output: ", 0), 0u) << r.Stderr;

  std::vector<std::string> fields = SplitText(Lines(Fixture("old_drg.txt"))[0], "|");
  fields[115] = "999999999.999999";  // the effective cost weight
  std::string line;
  for (std::size_t k = 0; k + 1 < fields.size(); ++k) line += fields[k] + "|";
  std::string big;
  for (int k = 0; k < 10000; ++k) big += line + "\r\n";
  WriteFileBytes(dir / "old_drg.txt", big);
  WriteFileBytes(dir / "new_drg.txt", big);
  r = Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-summary=sums.csv"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr,
            "kormil-compare: line 4612: the cost weight \"999999999.999999\" in the old result "
            "file takes the sums of the cost weights past what they hold; the comparison stops "
            "there\n");
  EXPECT_EQ(ReadFileBytes(dir / "sums.csv").find(";-"), std::string::npos);
}

// The report page of the fixture pair shows the figures of the summary
// file: the totals, and per MDC both sides and their difference; the
// labels follow the language.
TEST(CompareRun, ReportShowsTheFiguresOfTheSummaryFile) {
  TTempDir dir("kormil-compare");
  WriteFileBytes(dir / "old_drg.txt", Fixture("old_drg.txt"));
  WriteFileBytes(dir / "new_drg.txt", Fixture("new_drg.txt"));
  const TRunResult r =
      Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-summary=sums.csv", "-report=page.html"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  std::map<std::string, std::vector<std::string>> sums = SumsRows(ReadFileBytes(dir / "sums.csv"));
  const std::string page = ReadFileBytes(dir / "page.html");
  EXPECT_NE(page.find("lang=\"de\""), std::string::npos);
  std::map<std::string, std::string> facts;
  int mdcRows = 0, flowRows = 0;
  for (const auto& table : HtmlTables(page)) {
    for (const auto& row : table) {
      if (row.size() == 2) facts[row[0]] = row[1];
      if (table[0][0] == "MDC" && table[0].size() == 6 && row[0] != "MDC") {
        // MDC, old cases, new cases, old case mix, new case mix, difference
        const auto& f = sums["mdc;" + row[0]];
        ASSERT_EQ(f.size(), 8u) << row[0];
        EXPECT_EQ(row, std::vector<std::string>({row[0], f[3], f[4], f[5], f[6],
                                                 f[7].starts_with("+") ? f[7].substr(1) : f[7]}));
        ++mdcRows;
      }
      if (table[0][0] == "von" && row[0] != "von") ++flowRows;
    }
  }
  EXPECT_EQ(facts["Casemix alt"], sums["total;cases"][5]);
  EXPECT_EQ(facts["Casemix neu"], sums["total;cases"][6]);
  EXPECT_EQ(facts["F&#228;lle"], sums["total;cases"][3]);
  EXPECT_GT(mdcRows, 3);
  int flows = 0;
  for (const auto& [key, f] : sums) flows += key.starts_with("flow;");
  EXPECT_EQ(flowRows, std::min(flows, 30));

  const TRunResult french =
      Compare(dir.Path(), {"old_drg.txt", "new_drg.txt", "-language=F", "-report=page.html"});
  ASSERT_EQ(french.ExitCode, 0) << french.Stderr;
  EXPECT_NE(ReadFileBytes(dir / "page.html").find("Diff&#233;rence de casemix par MDC"),
            std::string::npos);
}

// `bytes` with fields 109 (grouper version) and 112 (cost-weight version) of
// each line set to `grouper` and `cw`; from line `from` (1 for all) on.
std::string WithVersions(const std::string& bytes, const std::string& cw,
                         const std::string& grouper, std::size_t from = 1) {
  std::string out;
  std::size_t number = 0;
  for (const std::string& line : SplitText(bytes, "\n")) {
    if (line.empty()) continue;
    std::vector<std::string> f = SplitText(line, "|");
    if (++number >= from) {
      f[108] = grouper;
      f[111] = cw;
    }
    std::string changed;
    for (std::size_t k = 0; k < f.size(); ++k) changed += (k ? "|" : "") + f[k];
    out += changed + "\n";
  }
  return out;
}

// Each side's versions come from its own result lines and are named in the
// text, the summary and the page, in the words of the page's language.
TEST(CompareRun, NamesTheVersionsOfBothSides) {
  const std::string oldBytes = Fixture("old_drg.txt"), newBytes = Fixture("new_drg.txt");
  struct {
    std::string OldFile, NewFile, Language, OldVersions, NewVersions, PageText;
  } cases[] = {
      {WithVersions(oldBytes, "5.1", "1.8"), newBytes, "", "5.1/1.8", "6.0/1.8",
       "alt: 5.1/1.8, neu: 6.0/1.8"},
      {WithVersions(oldBytes, "5.1", "1.8"), newBytes, "-language=F", "5.1/1.8", "6.0/1.8",
       "ancien: 5.1/1.8, nouveau: 6.0/1.8"},
      // A file of two runs names both pairs, in the order of their first line.
      {oldBytes, WithVersions(newBytes, "6.1", "1.9", 5), "-language=D", "6.0/1.8",
       "6.0/1.8, 6.1/1.9", "alt: 6.0/1.8, neu: 6.0/1.8, 6.1/1.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PageText);
    TTempDir dir("kormil-compare");
    WriteFileBytes(dir / "old_drg.txt", c.OldFile);
    WriteFileBytes(dir / "new_drg.txt", c.NewFile);
    std::vector<std::string> args = {"old_drg.txt", "new_drg.txt", "-summary=s.csv",
                                     "-report=page.html"};
    if (!c.Language.empty()) args.push_back(c.Language);
    const TRunResult r = Compare(dir.Path(), args);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Stdout.find("\nversions (cost weight/grouper): old: " + c.OldVersions +
                            ", new: " + c.NewVersions + "\n"),
              std::string::npos)
        << r.Stdout;
    const auto rows = SumsRows(ReadFileBytes(dir / "s.csv"));
    EXPECT_EQ(rows.at("provenance;old versions")[2], c.OldVersions);
    EXPECT_EQ(rows.at("provenance;new versions")[2], c.NewVersions);
    std::vector<std::string> shown;
    for (const auto& table : HtmlTables(ReadFileBytes(dir / "page.html")))
      for (const auto& row : table)
        if (row.size() == 2 && row[1] == c.PageText) shown.push_back(row[0]);
    // In the table of the files at the top and in the provenance at the end.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(ReadFileBytes(dir / "old_drg.txt"), c.OldFile);
  }
}
