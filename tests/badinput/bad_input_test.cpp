// Damaged files of every kind the programs read, given to kormil, the index
// tool, the stand-in grouper and the comparison: missing, empty, a directory in its place,
// binary bytes, a line of 50 MB, cut in the middle, CR-only line ends, text
// where a number is computed, and a disk that fills up while a run writes.
// Every run ends with its message and exit code, never by a signal, and
// leaves no partial line and no half-written file that looks complete; the
// files a failed run must not touch stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/run_lock.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

enum class TDamage { Missing, Empty, Directory, Binary, HugeLine, Cut, CrOnly };

std::string Fixture(const std::string& name) {
  return ReadFileBytes(SourceDir() + "tests/grouper/fixtures/" + name);
}

// `from` with every `what` replaced by `with`.
std::string Replaced(std::string from, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = from.find(what, at)) != std::string::npos; at += with.size())
    from.replace(at, what.size(), with);
  return from;
}

// 64 KiB of the same pseudo-random bytes on every run; a CR among them is
// followed by LF, so that lines of junk are read as lines.
std::string BinaryBytes() {
  std::mt19937 random(20071219);
  std::string bytes;
  while (bytes.size() < 65536) {
    const char c = static_cast<char>(random() & 0xFF);
    bytes += c;
    if (c == '\r') bytes += '\n';
  }
  return bytes;
}

// Puts the damaged form of the file `good` at `path`.
void Damage(const std::string& path, const std::string& good, TDamage damage) {
  std::error_code ec;
  fs::remove_all(path, ec);
  switch (damage) {
    case TDamage::Missing:
      return;
    case TDamage::Empty:
      return WriteFileBytes(path, "");
    case TDamage::Directory:
      fs::create_directory(path);
      return;
    case TDamage::Binary:
      return WriteFileBytes(path, BinaryBytes());
    case TDamage::HugeLine: {
      // The first line grows by 50 MB of digits; the rest stays.
      const std::size_t lf = good.find('\n');
      std::string first = good.substr(0, lf);
      if (!first.empty() && first.back() == '\r') first.pop_back();
      const std::string rest = lf == std::string::npos ? "" : good.substr(lf + 1);
      return WriteFileBytes(path, first + std::string(50 << 20, '7') + "\r\n" + rest);
    }
    case TDamage::Cut: {
      // Cut in the middle, inside a line or record rather than after one.
      std::size_t n = good.size() / 2 + 1;
      while (n < good.size() && (good[n - 1] == '\n' || good[n] == '\r' || good[n] == '\n')) ++n;
      return WriteFileBytes(path, good.substr(0, n));
    }
    case TDamage::CrOnly:
      return WriteFileBytes(path, Replaced(Replaced(good, "\r\n", "\r"), "\n", "\r"));
  }
}

const char* DamageName(TDamage d) {
  static const char* const kNames[] = {"Missing",  "Empty", "Directory", "Binary",
                                       "HugeLine", "Cut",   "CrOnly"};
  return kNames[static_cast<int>(d)];
}

// The run ended by itself with `exitCode` and said `message` (when given) on
// standard output or standard error; a failure says something.
void ExpectEnded(const TRunResult& r, int exitCode, const std::string& message) {
  ASSERT_NE(r.ExitCode, -1) << "ended by a signal; stderr: " << r.Stderr.substr(0, 2000);
  EXPECT_EQ(r.ExitCode, exitCode) << "stdout: " << r.Stdout.substr(0, 2000)
                                  << "\nstderr: " << r.Stderr.substr(0, 2000);
  const std::string said = r.Stdout + r.Stderr;
  if (!message.empty()) {
    EXPECT_NE(said.find(message), std::string::npos) << "wanted \"" << message << "\" in\n"
                                                     << said.substr(0, 2000);
  }
  if (r.ExitCode != 0) {
    EXPECT_FALSE(message.empty() && r.Stderr.empty()) << "a failure without a message";
  }
}

// A result file is absent, empty or ends with a whole line.
void ExpectWholeLines(const std::string& file) {
  if (!FileExists(file)) return;
  const std::string bytes = ReadFileBytes(file);
  EXPECT_TRUE(bytes.empty() || bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
      << file << " ends in a partial line";
}

// The names in `dir`, for checking that no temporary file is left.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Group rows of the DRGs the test dictionaries assign, under cost-weight
// version 5.2, for which no SPG rule runs.
const char kGroupRows[] =
    "5.2#89|M|R89|04|Atmung|Respiration|Pneumonie CC|Pneumonie CC|1.100|6.1|2|12|20|2.0|0.5|\n"
    "5.2#121|M|R121|05|Kreislauf|Circulatoire|Infarkt CC|Infarctus CC|1.500|8|2|16|30|2.1|0.6|\n"
    "5.2#122|M|R122|05|Kreislauf|Circulatoire|Infarkt|Infarctus|1.200|7|2|14|28|2.1|0.6|\n"
    "5.2#373|M|R373|14|Geburt|Naissance|Geburt|Accouchement|0.550|3|1|6|10|1.9|0.7|\n"
    "5.2#469|M|R469||Fehler|Erreur|Diagnose|Diagnostic|0.000|0|0|0|0|0|0|\n"
    "5.2#470|M|R470||Fehler|Erreur|Geschlecht|Sexe|0.000|0|0|0|0|0|0|\n"
    "5.2#471|M|R471||Fehler|Erreur|Datum|Date|0.000|0|0|0|0|0|0|\n"
    "5.2#483|P|R483|PRE|Prae|Pre|Tracheostomie|Tracheostomie|9.800|30|8|50|70|2.6|0.9|\n";

const char kAutoList[] = "header\r\n1990|2004|3.1|1.6|A\r\n2008|9999|6.0|1.8|E\r\n";

// A program directory of kormil with the stand-in grouper and its test
// dictionaries, an SPG case file "cases.spi" (with the grouper's results
// "cases.gro" for -no3m) and a BFS file "cases.dat".
struct TKormilDir : ::testing::Test {
  TTempDir Dir{"kormil-bad"};
  std::string Ini;
  void SetUp() override {
    // The versions of the auto list have rows in the catalogue, as a run
    // asks; only the files under test are damaged.
    MakeProgramDir(Dir.Path(), {std::string(kGroupRows) + "3.1#1|M|x|\n6.0#1|M|x|\n",
                                "cw6.0_L_x|KEY|\n", "", kAutoList});
    Ini = ReadFileBytes(Dir / "kormil.ini");
    for (const char* name : {"swissin.dic", "swissout.dic"})
      WriteFileBytes(Dir / name, Fixture(name));
    WriteFileBytes(Dir / "cases.spi", Fixture("kormil_cases.spi"));
    WriteFileBytes(Dir / "cases.gro", Fixture("kormil_cases.gro"));
    WriteFileBytes(Dir / "cases.dat", Fixture("kormil_bfs.dat"));
  }
  TRunResult Kormil(std::vector<std::string> args, const TRunOptions& options = {}) {
    args.insert(args.begin(), Dir / "kormil");
    return RunProgram(args, Dir.Path(), options);
  }
  TRunResult RunDrg(std::vector<std::string> more = {}, const TRunOptions& options = {}) {
    std::vector<std::string> args = {"-hide=0", "-infile=" + Dir / "cases.spi", "-informat=DRG",
                                     "-grouper=1.8", "-cw=5.2"};
    args.insert(args.end(), more.begin(), more.end());
    return Kormil(args, options);
  }
  TRunResult RunBfs(const TRunOptions& options = {}) {
    return Kormil(
        {"-hide=0", "-infile=" + Dir / "cases.dat", "-informat=MS", "-grouper=1.8", "-cw=5.2"},
        options);
  }
};

// One damaged file given to kormil.
struct TKormilCase {
  std::string File;  // the damaged file in the program directory
  TDamage Damage;
  int Exit;
  std::string Message;  // on standard output or standard error
};

std::string CaseName(const ::testing::TestParamInfo<TKormilCase>& info) {
  std::string name = info.param.File + "_" + DamageName(info.param.Damage);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct TKormilBadFile : TKormilDir, ::testing::WithParamInterface<TKormilCase> {};

}  // namespace

// The file is damaged, then kormil runs the input format that reads it: the
// BFS file "MS", the SPG case file and the index files "DRG", the grouper
// result file "DRG" with -no3m, "auto.txt" with -auto.
TEST_P(TKormilBadFile, EndsWithItsMessage) {
  const TKormilCase& c = GetParam();
  const std::string good = ReadFileBytes(Dir / c.File);
  Damage(Dir / c.File, good, c.Damage);
  const std::string input = c.File == "cases.dat" ? "cases.dat" : "cases.spi";
  const std::string inputBytes = ReadFileBytes(Dir / input);
  TRunResult r;
  if (c.File == "cases.dat")
    r = RunBfs();
  else if (c.File == "cases.gro")
    r = RunDrg({"-no3m="});
  else if (c.File == "auto.txt")
    r = RunDrg({"-auto"});
  else
    r = RunDrg();
  ExpectEnded(r, c.Exit, c.Message);
  const std::string result = Dir / (input.substr(0, input.size() - 4) + "_drg.txt");
  ExpectWholeLines(result);
  if (c.Exit == 0) {
    EXPECT_TRUE(FileExists(result));
  }
  if (c.File != input) {
    EXPECT_EQ(ReadFileBytes(Dir / input), inputBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TKormilBadFile,
    ::testing::Values(
        // BFS file: its values are not validated, short lines leave fields
        // empty; lines of binary bytes hold no case and are passed over, so
        // a file of them holds no MB line.
        TKormilCase{"cases.dat", TDamage::Missing, 1, "Can not open inputfile: "},
        TKormilCase{"cases.dat", TDamage::Empty, 1, "cases.dat holds no MB line"},
        TKormilCase{"cases.dat", TDamage::Directory, 1, "Can not open inputfile: "},
        TKormilCase{"cases.dat", TDamage::Binary, 1,
                    "cases.dat holds no MB line, so no case: nothing was grouped; is this a BFS "
                    "file (-informat=MS)?"},
        TKormilCase{"cases.dat", TDamage::HugeLine, 0, ""},
        TKormilCase{"cases.dat", TDamage::Cut, 0, ""},
        TKormilCase{"cases.dat", TDamage::CrOnly, 1,
                    "cases.dat line 1: carriage return without line feed"},
        // SPG case file.
        TKormilCase{"cases.spi", TDamage::Missing, 1, "Can not open inputfile: "},
        TKormilCase{"cases.spi", TDamage::Empty, 0, ""},
        TKormilCase{"cases.spi", TDamage::Directory, 1, "Can not open inputfile: "},
        TKormilCase{"cases.spi", TDamage::Binary, 0, ""},
        TKormilCase{"cases.spi", TDamage::HugeLine, 0, ""},
        TKormilCase{"cases.spi", TDamage::Cut, 0, ""},
        TKormilCase{"cases.spi", TDamage::CrOnly, 1,
                    "cases.spi line 1: carriage return without line feed"},
        // Grouper result file: records and case lines must pair up.
        TKormilCase{"cases.gro", TDamage::Missing, 1, "cannot open the grouper result file"},
        TKormilCase{"cases.gro", TDamage::Empty, 1,
                    "result run stopped at case line 1: the grouper result file holds 0 whole "
                    "records, none for this line or any after it"},
        TKormilCase{"cases.gro", TDamage::Directory, 1, "cannot open the grouper result file"},
        TKormilCase{"cases.gro", TDamage::Binary, 1,
                    "result run stopped at record 1 (case id \"C-1\"): the grouper result record "
                    "belongs to another case"},
        TKormilCase{"cases.gro", TDamage::HugeLine, 0,
                    "kormil: warning: the grouper result file holds"},
        TKormilCase{"cases.gro", TDamage::Cut, 1,
                    "result run stopped at case line 4: the grouper result file holds 3 whole "
                    "records and a trailing piece of 1 bytes, none for this line or any after it"},
        // "kormil.ini": a missing file or key gives the default grouper,
        // which is not there.
        TKormilCase{"kormil.ini", TDamage::Missing, 1, "Error calling the grouper!"},
        TKormilCase{"kormil.ini", TDamage::Empty, 1, "Error calling the grouper!"},
        TKormilCase{"kormil.ini", TDamage::Directory, 1, "Error calling the grouper!"},
        TKormilCase{"kormil.ini", TDamage::Binary, 1, "kormil.ini line"},
        // A long line is read whole: the section header stands before the digits.
        TKormilCase{"kormil.ini", TDamage::HugeLine, 0, ""},
        TKormilCase{"kormil.ini", TDamage::Cut, 1, "Error calling the grouper!"},
        TKormilCase{"kormil.ini", TDamage::CrOnly, 1,
                    "kormil.ini line 1: carriage return without line feed"},
        // "auto.txt" (-auto).
        TKormilCase{"auto.txt", TDamage::Missing, 1, "cannot open the auto list"},
        TKormilCase{"auto.txt", TDamage::Empty, 0, ""},
        TKormilCase{"auto.txt", TDamage::Directory, 1, "cannot open the auto list"},
        TKormilCase{"auto.txt", TDamage::Binary, 1, "kormil: Auto list"},
        TKormilCase{"auto.txt", TDamage::HugeLine, 0, ""},  // the header line
        TKormilCase{"auto.txt", TDamage::Cut, 0, ""},
        TKormilCase{"auto.txt", TDamage::CrOnly, 1,
                    "auto.txt line 1: carriage return without line feed"},
        // Index files.
        TKormilCase{"drg.inx", TDamage::Missing, 1, "cannot open the index file"},
        TKormilCase{"drg.inx", TDamage::Empty, 1, "cannot open the index file"},
        TKormilCase{"drg.inx", TDamage::Directory, 1, "cannot open the index file"},
        TKormilCase{"drg.inx", TDamage::Binary, 1, "cannot open the index file"},
        TKormilCase{"drg.inx", TDamage::Cut, 1, "cannot open the index file"},
        TKormilCase{"dom.inx", TDamage::Missing, 1, "cannot open the index file"},
        TKormilCase{"dom.inx", TDamage::Binary, 1, "cannot open the index file"}),
    CaseName);

// Text where a number is computed with: a year of the auto list, a cost
// weight of the DRG index, the "-timeout" value.
TEST_F(TKormilDir, TextWhereANumberIsComputed) {
  WriteFileBytes(Dir / "auto.txt", "header\r\n1990|2004|3.1|1.6|A\r\n20x8|9999|6.0|1.8|E\r\n");
  TRunResult r = RunDrg({"-auto"});
  ExpectEnded(r, 1, "auto.txt line 3: '20x8' is not a valid integer value");

  WriteFileBytes(Dir / "auto.txt", "header\r\n" + std::string(50 << 20, '9') + "|9999|6.0|\r\n");
  r = RunDrg({"-auto"});
  ExpectEnded(r, 1, "line 2: '" + std::string(40, '9') + "...' is not a valid integer value\n");
  EXPECT_LT(r.Stderr.size(), 200u);

  WriteFileBytes(Dir / "auto.txt", kAutoList);
  r = RunDrg({"-timeout=zwei"});
  ExpectEnded(r, 1, "kormil: 'zwei' is not a valid integer value");

  BuildIndex(Dir / "drg.inx", Replaced(kGroupRows, "1.100", "1,100"), Dir.Path());
  r = RunDrg();
  ExpectEnded(r, 1, "(case id \"C-1\"): '1,100' is not a valid floating point value");
  ExpectWholeLines(Dir / "cases_drg.txt");
}

// A grouper result record holding "|" where kormil reads the DRG would put a
// field of its own into the result line.
TEST_F(TKormilDir, SeparatorInAGrouperResultRecord) {
  std::string gro = Fixture("kormil_cases.gro");
  gro.replace(550 + 393, 3, "1|2");
  WriteFileBytes(Dir / "cases.gro", gro);
  const TRunResult r = RunDrg({"-no3m="});
  ExpectEnded(r, 1, "result run stopped at record 2");
  const std::string result = ReadFileBytes(Dir / "cases_drg.txt");
  EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 1);
  ExpectWholeLines(Dir / "cases_drg.txt");
}

// Every program names a file it cannot open or create the same way: the
// file's role, its name in double quotes and why, on one line of standard
// error, with exit code 1.
TEST_F(TKormilDir, FilesThatCannotBeUsedAreNamedWithTheirReason) {
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0755), 0);
  const std::string missing = Dir / "missing.txt", folder = Dir / "folder";
  const std::string compare = BinDir() + "kormil-compare", index = Dir / "kormil-index",
                    grouper = Dir / "kormil-grouper";
  const std::vector<std::string> drg = {"-informat=DRG", "-grouper=1.8", "-cw=5.2"};
  auto kormil = [&](std::vector<std::string> args) {
    args.insert(args.begin(), Dir / "kormil");
    args.insert(args.end(), drg.begin(), drg.end());
    return args;
  };
  auto grouperWith = [&](const std::string& in, const std::string& dictionary) {
    return std::vector<std::string>{
        grouper, "-i", in,     "-u", Dir / "x.gro", "-it", dictionary, "-ut", Dir / "swissout.dic",
        "-e",    "-g", "03018"};
  };
  struct {
    std::vector<std::string> Argv;
    std::string Stderr;
  } cases[] = {
      {kormil({"-infile=" + missing}),
       "kormil: cannot open the input file \"" + missing + "\": no such file\n"},
      {kormil({"-infile=" + folder}),
       "kormil: cannot open the input file \"" + folder + "\": it is a directory\n"},
      {kormil({"-infile=" + Dir / "cases.spi", "-summary=" + folder}),
       "kormil: cannot create the summary file \"" + folder +
           "\": it is a directory; nothing was changed\n"},
      {{compare, missing, Dir / "cases.spi"},
       "kormil-compare: cannot open the old result file \"" + missing + "\": no such file\n"},
      {{compare, Dir / "cases.spi", folder},
       "kormil-compare: cannot open the new result file \"" + folder + "\": it is a directory\n"},
      {{compare, Dir / "cases.spi", Dir / "cases.spi", "-summary=" + folder},
       "kormil-compare: cannot create the summary file \"" + folder + "\": it is a directory\n"},
      {{index, "build", Dir / "out.inx", missing},
       "kormil-index: cannot open the source file \"" + missing + "\": no such file\n"},
      {{index, "build", Dir / "out.inx", folder},
       "kormil-index: cannot open the source file \"" + folder + "\": it is a directory\n"},
      {{index, "get", missing, "k", "1"},
       "kormil-index: cannot open the index file \"" + missing + "\": no such file\n"},
      {{index, "dump", folder},
       "kormil-index: cannot open the index file \"" + folder + "\": it is a directory\n"},
      {grouperWith(missing, Dir / "swissin.dic"),
       "kormil-grouper: cannot open the input file \"" + missing + "\": no such file\n"},
      {grouperWith(folder, Dir / "swissin.dic"),
       "kormil-grouper: cannot open the input file \"" + folder + "\": it is a directory\n"},
      {grouperWith(Dir / "cases.gri", folder),
       "kormil-grouper: cannot open the input dictionary \"" + folder + "\": it is a directory\n"},
  };
  WriteFileBytes(Dir / "cases.gri", Fixture("kormil_cases.gri"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stderr);
    const TRunResult r = RunProgram(c.Argv, Dir.Path());
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, c.Stderr);
  }
  EXPECT_FALSE(FileExists(Dir / "out.inx"));
  EXPECT_FALSE(FileExists(Dir / "x.gro"));
}

// A "Path" of "kormil.ini" of 300 characters names the grouper's folder as
// written: the grouper there is started.
TEST_F(TKormilDir, LongGrouperPath) {
  const std::string grouperDir = Dir / (std::string(240, 'g') + "/");
  std::filesystem::create_directory(grouperDir);
  for (const char* name : {"kormil-grouper", "swissin.dic", "swissout.dic"})
    std::filesystem::copy_file(Dir / name, grouperDir + name);
  WriteFileBytes(Dir / "kormil.ini",
                 "[3MGROUPER]\r\nPath=" + grouperDir + "\r\nAppName=kormil-grouper\r\n");
  ASSERT_GT(grouperDir.size(), 260u);
  const TRunResult r = RunDrg();
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  ExpectWholeLines(Dir / "cases_drg.txt");
}

namespace {

// A file of `count` case lines made of the fixture's lines, each case with
// an id of its own.
std::string ManyCaseLines(int count) {
  const std::string fixture = Fixture("kormil_cases.spi");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < fixture.size();) {
    const std::size_t end = fixture.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(fixture.substr(at, end - at));
    at = end + 2;
  }
  std::string out;
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[i % lines.size()];
    const std::size_t bar = line.find('|');
    out += line.substr(0, bar + 1) + "C" + std::to_string(i) +
           line.substr(line.find('|', bar + 1)) + "\r\n";
  }
  return out;
}

// A BFS file of `count` cases: the fixture's cases again and again.
std::string ManyBfsCases(int count) {
  const std::string fixture = Fixture("kormil_bfs.dat");
  const std::size_t firstCase = fixture.find("MB|");
  std::string out = fixture.substr(0, firstCase);
  for (int i = 0; i < count; i += 3) out += fixture.substr(firstCase);
  return out;
}

}  // namespace

// The disk fills up while a run writes: the stage that cannot write stops
// the run with the write error, leaves none of its file behind (the result
// file keeps the whole lines written so far), and the input stays intact.
TEST_F(TKormilDir, DiskFillsUp) {
  const std::string bfs = ManyBfsCases(2000);
  WriteFileBytes(Dir / "cases.dat", bfs);
  struct TStage {
    long long Limit;
    std::string Message;
    std::string Gone;  // the file that the failing stage must not leave
  };
  // The SPG input file takes some 470 KB, the grouper input file 780 KB and
  // the grouper's result file 1.1 MB.
  for (const TStage& s : {TStage{100 << 10, "Write error on " + Dir / "cases.txt", "cases.txt"},
                          TStage{600 << 10, "Write error on " + Dir / "cases.gri", "cases.gri"},
                          TStage{900 << 10, "cannot open the grouper result file", "cases.gro"}}) {
    SCOPED_TRACE(s.Gone);
    const TRunResult r = RunBfs({s.Limit});
    ExpectEnded(r, 1, s.Message);
    EXPECT_FALSE(FileExists(Dir / s.Gone));
    EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
    EXPECT_EQ(ReadFileBytes(Dir / "cases.dat"), bfs);
  }

  // The result run: its file keeps the whole lines it wrote.
  WriteFileBytes(Dir / "cases.spi", ManyCaseLines(2000));
  ASSERT_EQ(RunDrg().ExitCode, 0);
  const TRunResult r = RunDrg({"-no3m="}, {300 << 10});
  ExpectEnded(r, 1, "Write error on " + Dir / "cases_drg.txt");
  EXPECT_GT(fs::file_size(Dir / "cases_drg.txt"), 0u);
  ExpectWholeLines(Dir / "cases_drg.txt");
}

namespace {

// One damaged file given to the index tool or the stand-in grouper.
struct TToolCase {
  TDamage Damage;
  int Exit;
  std::string Message;
};

std::string ToolCaseName(const ::testing::TestParamInfo<TToolCase>& info) {
  return DamageName(info.param.Damage);
}

// A directory with an earlier index "out.inx", a source "rows.txt", the
// grouper's dictionaries, an input file "cases.gri" and an earlier result
// "cases.gro".
struct TToolDir : ::testing::Test {
  TTempDir Dir{"kormil-bad"};
  std::string OldIndex, OldResult;
  void SetUp() override {
    WriteFileBytes(Dir / "rows.txt", std::string("# rows\r\n") + kGroupRows);
    BuildIndex(Dir / "out.inx", "old|row|\n", Dir.Path());
    OldIndex = ReadFileBytes(Dir / "out.inx");
    for (const char* name : {"swissin.dic", "swissout.dic"})
      WriteFileBytes(Dir / name, Fixture(name));
    WriteFileBytes(Dir / "cases.gri", Fixture("kormil_cases.gri"));
    OldResult = "an earlier result";
    WriteFileBytes(Dir / "cases.gro", OldResult);
  }
  TRunResult IndexTool(const std::vector<std::string>& args, const TRunOptions& options = {}) {
    std::vector<std::string> argv = {BinDir() + "kormil-index"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path(), options);
  }
  TRunResult Grouper(const TRunOptions& options = {}) {
    return RunProgram(
        {BinDir() + "kormil-grouper", "-i", Dir / "cases.gri", "-u", Dir / "cases.gro", "-it",
         Dir / "swissin.dic", "-ut", Dir / "swissout.dic", "-e", "-g", "03018"},
        Dir.Path(), options);
  }
  // A failed run left the earlier outputs and no temporary file.
  void ExpectEarlierOutputs(const std::vector<std::string>& names) {
    EXPECT_EQ(ReadFileBytes(Dir / "out.inx"), OldIndex);
    EXPECT_EQ(ReadFileBytes(Dir / "cases.gro"), OldResult);
    EXPECT_EQ(Names(Dir.Path()), names);
  }
};

const std::vector<std::string> kToolFiles = {"cases.gri", "cases.gro",   "out.inx",
                                             "rows.txt",  "swissin.dic", "swissout.dic"};

struct TIndexSource : TToolDir, ::testing::WithParamInterface<TToolCase> {};
struct TIndexFile : TToolDir, ::testing::WithParamInterface<TToolCase> {};
struct TGrouperDictionary : TToolDir, ::testing::WithParamInterface<TToolCase> {};
struct TGrouperInput : TToolDir, ::testing::WithParamInterface<TToolCase> {};

}  // namespace

TEST_P(TIndexSource, BuildEndsWithItsMessage) {
  const TToolCase& c = GetParam();
  Damage(Dir / "rows.txt", ReadFileBytes(Dir / "rows.txt"), c.Damage);
  const TRunResult r = IndexTool({"build", Dir / "out.inx", Dir / "rows.txt"});
  ExpectEnded(r, c.Exit, c.Message);
  std::vector<std::string> names = kToolFiles;
  if (c.Damage == TDamage::Missing) names.erase(std::find(names.begin(), names.end(), "rows.txt"));
  if (c.Exit != 0) ExpectEarlierOutputs(names);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, TIndexSource,
    ::testing::Values(TToolCase{TDamage::Missing, 1, "rows.txt\": no such file"},
                      // An empty source is refused unless --allow-empty says so.
                      TToolCase{TDamage::Empty, 1, "no rows"},
                      TToolCase{TDamage::Directory, 1, "rows.txt\": it is a directory"},
                      TToolCase{TDamage::Binary, 1, "kormil-index: "},
                      TToolCase{TDamage::HugeLine, 0, ""}, TToolCase{TDamage::Cut, 0, ""},
                      TToolCase{TDamage::CrOnly, 1,
                                "rows.txt:1: carriage return without line feed"}),
    ToolCaseName);

TEST_P(TIndexFile, DumpAndGetEndWithTheirMessage) {
  const TToolCase& c = GetParam();
  Damage(Dir / "out.inx", OldIndex, c.Damage);
  ExpectEnded(IndexTool({"dump", Dir / "out.inx"}), c.Exit, c.Message);
  ExpectEnded(IndexTool({"get", Dir / "out.inx", "old", "1"}), c.Exit, c.Message);
}

INSTANTIATE_TEST_SUITE_P(Damages, TIndexFile,
                         ::testing::Values(TToolCase{TDamage::Missing, 1, "kormil-index: "},
                                           TToolCase{TDamage::Empty, 1, "kormil-index: "},
                                           TToolCase{TDamage::Directory, 1, "kormil-index: "},
                                           TToolCase{TDamage::Binary, 1, "kormil-index: "},
                                           TToolCase{TDamage::Cut, 1, "kormil-index: "}),
                         ToolCaseName);

TEST_P(TGrouperDictionary, GrouperEndsWithItsMessage) {
  const TToolCase& c = GetParam();
  Damage(Dir / "swissin.dic", ReadFileBytes(Dir / "swissin.dic"), c.Damage);
  const TRunResult r = Grouper();
  ExpectEnded(r, c.Exit, c.Message);
  std::vector<std::string> names = kToolFiles;
  if (c.Damage == TDamage::Missing)
    names.erase(std::find(names.begin(), names.end(), "swissin.dic"));
  if (c.Exit != 0) ExpectEarlierOutputs(names);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, TGrouperDictionary,
    ::testing::Values(TToolCase{TDamage::Missing, 1, "cannot open the input dictionary"},
                      TToolCase{TDamage::Empty, 1, "has no section [03018]"},
                      TToolCase{TDamage::Directory, 1, "\": it is a directory"},
                      TToolCase{TDamage::Binary, 1, "kormil-grouper: "},
                      TToolCase{TDamage::HugeLine, 0, ""},  // a comment line
                      TToolCase{TDamage::Cut, 1, "kormil-grouper: "},
                      TToolCase{TDamage::CrOnly, 1, "has no section [03018]"}),
    ToolCaseName);

TEST_P(TGrouperInput, GrouperEndsWithItsMessage) {
  const TToolCase& c = GetParam();
  Damage(Dir / "cases.gri", ReadFileBytes(Dir / "cases.gri"), c.Damage);
  const TRunResult r = Grouper();
  ExpectEnded(r, c.Exit, c.Message);
  std::vector<std::string> names = kToolFiles;
  if (c.Damage == TDamage::Missing) names.erase(names.begin());
  if (c.Exit != 0) ExpectEarlierOutputs(names);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, TGrouperInput,
    ::testing::Values(TToolCase{TDamage::Missing, 1, "cannot open the input file"},
                      TToolCase{TDamage::Empty, 0, ""},
                      TToolCase{TDamage::Directory, 1, "\": it is a directory"},
                      TToolCase{TDamage::Binary, 1, "not a multiple of the record size 390"},
                      TToolCase{TDamage::HugeLine, 1, "not a multiple of the record size 390"},
                      TToolCase{TDamage::Cut, 1, "not a multiple of the record size 390"},
                      TToolCase{TDamage::CrOnly, 1, "not a multiple of the record size 390"}),
    ToolCaseName);

// A grouper dictionary with text where a number belongs.
TEST_F(TToolDir, GrouperDictionaryWithTextForANumber) {
  WriteFileBytes(Dir / "swissin.dic",
                 Replaced(Fixture("swissin.dic"), "DX|J189|04|90||", "DX|J189|04|9x||"));
  ExpectEnded(Grouper(), 1, "field 3 must be 1 to 3 digits");
  ExpectEarlierOutputs(kToolFiles);
}

// The disk fills up while the index tool or the grouper writes: the earlier
// output stays and no temporary file is left.
TEST_F(TToolDir, DiskFillsUp) {
  std::string rows;
  for (int i = 0; i < 20000; ++i)
    rows += "key" + std::to_string(i) + "|" + std::string(40, 'v') + "|\n";
  WriteFileBytes(Dir / "rows.txt", rows);
  ExpectEnded(IndexTool({"build", Dir / "out.inx", Dir / "rows.txt"}, {100 << 10}), 1,
              "kormil-index: ");

  std::string gri;
  const std::string fixture = Fixture("kormil_cases.gri");
  while (gri.size() < (800u << 10)) gri += fixture;
  WriteFileBytes(Dir / "cases.gri", gri);
  ExpectEnded(Grouper({300 << 10}), 1, "kormil-grouper: write error on");
  ExpectEarlierOutputs(kToolFiles);
}

namespace {

// The first `count` lines of `text`.
std::string FirstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

}  // namespace

// Cases are grouped a thousand or so at a time on several threads: a fault
// deep in a large file still stops the run at its own record, and the
// result file holds exactly the lines before it.
TEST_F(TKormilDir, FaultsDeepInALargeFile) {
  const std::string cases = ManyCaseLines(3000);
  WriteFileBytes(Dir / "cases.spi", cases);
  ASSERT_EQ(RunDrg().ExitCode, 0);
  const std::string gro = ReadFileBytes(Dir / "cases.gro");
  const std::string good = ReadFileBytes(Dir / "cases_drg.txt");
  ASSERT_EQ(gro.size(), 3000u * 550);
  ASSERT_EQ(FirstLines(good, 3000), good);

  // A damaged record.
  std::string damaged = gro;
  damaged.replace(2499 * 550 + 393, 3, "1|2");
  WriteFileBytes(Dir / "cases.gro", damaged);
  TRunResult r = RunDrg({"-no3m="});
  ExpectEnded(r, 1, "result run stopped at record 2500 (case id \"C2499\"): the grouper result");
  EXPECT_EQ(ReadFileBytes(Dir / "cases_drg.txt"), FirstLines(good, 2499));

  // A case line that cannot be read.
  WriteFileBytes(Dir / "cases.gro", gro);
  std::string spi = cases;
  spi.erase(FirstLines(cases, 1700).size() - 1, 1);  // line 1700 ends in a lone CR
  WriteFileBytes(Dir / "cases.spi", spi);
  r = RunDrg({"-no3m="});
  ExpectEnded(r, 1,
              "result run stopped at record 1700 (case id \"\"): " + Dir / "cases.spi" +
                  " line 1700: carriage return without line feed");
  EXPECT_EQ(ReadFileBytes(Dir / "cases_drg.txt"), FirstLines(good, 1699));

  // Records for only some of the cases, ending inside a batch or with one
  // (1024 cases): the run stops at the first case line without a record.
  WriteFileBytes(Dir / "cases.spi", cases);
  for (const int records : {1500, 1024}) {
    SCOPED_TRACE(records);
    WriteFileBytes(Dir / "cases.gro", gro.substr(0, std::size_t(records) * 550));
    r = RunDrg({"-no3m="});
    ExpectEnded(r, 1,
                "result run stopped at case line " + std::to_string(records + 1) +
                    ": the grouper result file holds " + std::to_string(records) +
                    " whole records, none for this line or any after it");
    EXPECT_EQ(ReadFileBytes(Dir / "cases_drg.txt"), FirstLines(good, records));
  }

  // The summary counts every case of every batch once.
  WriteFileBytes(Dir / "cases.gro", gro);
  r = RunDrg({"-no3m=", "-summary=" + Dir / "summary.csv"});
  ExpectEnded(r, 0, "");
  EXPECT_EQ(ReadFileBytes(Dir / "cases_drg.txt"), good);
  const std::string summary = ReadFileBytes(Dir / "summary.csv");
  EXPECT_NE(summary.find("total;cases;3000;\r\ntotal;result lines;3000;\r\n"), std::string::npos)
      << summary;
}

namespace {

// A grouper in the program directory: a script that runs `body` (the
// arguments of kormil's call in "$@", the result file in "$4").
void UseScriptGrouper(const TKormilDir& d, const std::string& body) {
  WriteFileBytes(d.Dir / "script-grouper", "#!/bin/sh\n" + body);
  fs::permissions(d.Dir / "script-grouper", fs::perms::owner_all);
  WriteFileBytes(d.Dir / "kormil.ini",
                 "[3MGROUPER]\r\nPath=" + d.Dir.Path() + "\r\nAppName=script-grouper\r\n");
}

}  // namespace

// A damaged MB line (all its fields under the record type "mB", or behind a
// blank) and a file of another kind lost a case or grouped an empty one with
// exit code 0: now the conversion stops at the line, says what it looks
// like, and nothing is grouped. Bytes of the line reach the terminal as
// \xNN.
TEST_F(TKormilDir, BfsLinesThatWouldLoseACase) {
  const std::string bfs = ReadFileBytes(Dir / "cases.dat");
  const struct {
    std::string Input;
    std::string Message;
  } cases[] = {
      {Replaced(bfs, "\nMB|612345678X|10001|04|FALL-2|", "\nmB|\x1B[2J|10001|04|FALL-2|"),
       "cases.dat line 5: \"mB|\\x1B[2J|10001|04|FALL-2|A|||||2|19800000\"... is a damaged MB "
       "line: it holds the fields of a whole MB line (at least 50) under another record type, so "
       "its case would be lost"},
      {Replaced(bfs, "\nMB|612345678X|10001|04|FALL-2|", "\n MB|612345678X|10001|04|FALL-2|"),
       "cases.dat line 5: \" MB|612345678X|10001|04|FALL-2|A|||||2|1\"... is a damaged MB line: "
       "blanks or tabs come before its record type"},
      {Fixture("kormil_cases.spi"),
       "cases.dat line 1: \"DRG|C-1|B||Kormilan_6.0/1.8/10||||C-1|A|\"... holds the fields of a "
       "whole MB line (at least 50) under another record type; it looks like an SPG case line: "
       "give such a file as -informat=DRG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    WriteFileBytes(Dir / "cases.dat", c.Input);
    const TRunResult r = RunBfs();
    ExpectEnded(r, 1, c.Message);
    EXPECT_EQ(r.Stderr.find('\x1B'), std::string::npos);
    for (const char* left : {"cases.txt", "cases.gri", "cases_drg.txt"})
      EXPECT_FALSE(FileExists(Dir / left)) << left;
  }
}

// The grouper's end: an exit code other than 0 is told (and kept in the
// summary) while its records still pair with the cases; a grouper killed by
// a signal fails the run and leaves no result file.
TEST_F(TKormilDir, TheGroupersEndIsRead) {
  UseScriptGrouper(*this, "\"$(dirname \"$0\")/kormil-grouper\" \"$@\"\nexit 3\n");
  TRunResult r = RunDrg({"-summary=" + Dir / "s.csv"});
  ExpectEnded(r, 0, "");
  EXPECT_NE(r.Stderr.find("kormil: the grouper ended with exit code 3\n"), std::string::npos)
      << r.Stderr;
  EXPECT_NE(ReadFileBytes(Dir / "s.csv").find("run;grouper exit code;3;\r\n"), std::string::npos);

  UseScriptGrouper(*this, "\"$(dirname \"$0\")/kormil-grouper\" \"$@\"\nkill -KILL $$\n");
  r = RunDrg();
  ExpectEnded(r, 1,
              "kormil: the grouper was ended by signal 9 (Killed); its result file was removed");
  EXPECT_FALSE(FileExists(Dir / "cases.gro"));
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));

  // Exit code and a short result file: the reason names both.
  UseScriptGrouper(*this, ": > \"$4\"\nexit 3\n");
  r = RunDrg();
  ExpectEnded(r, 1,
              "its result file \"" + Dir / "cases.gro" +
                  "\" holds 0 bytes (the grouper ended with exit code 3)");
}

// A grouper started through a wrapper that leaves a helper behind: past
// "-timeout" the whole process group is ended, so nothing writes the result
// file after kormil has ended and released its lock.
TEST_F(TKormilDir, TimeoutEndsWhatTheGrouperStarted) {
  UseScriptGrouper(*this, "(sleep 2; echo late > \"$4.late\") &\nsleep 30\n");
  const TRunResult r = RunDrg({"-timeout=1"});
  ExpectEnded(r, 1, "the grouper did not finish within 1 seconds (-timeout); it was ended");
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_FALSE(FileExists(Dir / "cases.gro.late"));
}

// The grouper version is checked with the command line, once the old result
// file is gone and before any file is written, "-no3m" included; the
// grouper program of "kormil.ini" with the later checks, before any stage
// writes a file.
TEST_F(TKormilDir, GrouperVersionAndProgramCheckedFirst) {
  const std::string gro = ReadFileBytes(Dir / "cases.gro");
  WriteFileBytes(Dir / "cases_drg.txt", "old result\r\n");
  TRunResult r = Kormil(
      {"-infile=" + Dir / "cases.spi", "-informat=DRG", "-grouper=18", "-no3m=1", "-cw=5.2"});
  ExpectEnded(r, 1, "kormil: unknown grouper version \"18\" (-grouper): use one of 1.2, 1.2b");
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
  WriteFileBytes(Dir / "cases_drg.txt", "old result\r\n");
  r = Kormil(
      {"-hide=0", "-infile=" + Dir / "cases.dat", "-informat=MS", "-grouper=1.9", "-cw=5.2"});
  ExpectEnded(r, 1, "Unknown Grouperversion: 1.9\nProgram aborted.\n");
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
  for (const char* left : {"cases.txt", "cases.gri"}) EXPECT_FALSE(FileExists(Dir / left)) << left;
  WriteFileBytes(Dir / "cases_drg.txt", "old result\r\n");
  WriteFileBytes(Dir / "kormil.ini", "[3MGROUPER]\r\nPath=" + Dir / "nowhere" + "\r\n");
  r = RunBfs();
  ExpectEnded(r, 1, "Error calling the grouper!\nProgram aborted.\n");
  EXPECT_NE(r.Stderr.find("the folder " + Dir / "nowhere" + " does not exist"), std::string::npos);
  for (const char* left : {"cases.txt", "cases.gri"}) EXPECT_FALSE(FileExists(Dir / left)) << left;
  EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
  EXPECT_EQ(ReadFileBytes(Dir / "cases.gro"), gro);
}

// "kormil.ini" saved by Notepad as "Unicode" (UTF-16 with a byte-order
// mark) is read as its 8-bit text is: the run groups alike. Cut short by a
// byte, it is refused for what it is, not for its first CR.
TEST_F(TKormilDir, SettingsFileInUtf16) {
  const TRunResult ansi = RunDrg();
  ExpectEnded(ansi, 0, "");
  const std::string result = ReadFileBytes(Dir / "cases_drg.txt");
  std::string text = "\xFF\xFE";
  for (const char c : Ini) text += std::string{c, '\0'};
  WriteFileBytes(Dir / "kormil.ini", text);
  const TRunResult unicode = RunDrg();
  ExpectEnded(unicode, 0, "");
  EXPECT_EQ(unicode.Stdout, ansi.Stdout);
  EXPECT_EQ(ReadFileBytes(Dir / "cases_drg.txt"), result);

  fs::remove(Dir / "cases.gri");
  WriteFileBytes(Dir / "kormil.ini", text.substr(0, text.size() - 1));
  const TRunResult r = RunDrg();
  ExpectEnded(r, 1, "");
  EXPECT_EQ(r.Stderr, "kormil: cannot read the settings file \"" + Dir / "kormil.ini" +
                          "\": it is UTF-16 text (a byte-order mark FF FE) of an odd number of "
                          "bytes\n");
  EXPECT_FALSE(FileExists(Dir / "cases.gri"));
}

// An index file that is a FIFO would hold the run up.
TEST_F(TKormilDir, IndexFileThatIsAFifo) {
  fs::remove(Dir / "drg.inx");
  ASSERT_EQ(::mkfifo((Dir / "drg.inx").c_str(), 0600), 0);
  ExpectEnded(RunDrg(), 1,
              "cannot open the index file \"" + Dir / "drg.inx" +
                  "\": not an index file (not a regular file)");
}

// Two runs on different inputs writing the same summary, quality, report or
// progress file: the second is refused while the first holds the file's
// lock.
TEST_F(TKormilDir, SecondRunOnTheSameReportFilesIsRefused) {
  for (const std::string option : {"-summary=", "-quality=", "-report=", "-progress="}) {
    SCOPED_TRACE(option);
    const std::string file = Dir / "shared.out";
    TRunLock first;
    ASSERT_TRUE(first.Acquire(file + ".kormil-lock"));
    const TRunResult r = RunDrg({option + file});
    ExpectEnded(r, 1,
                "file \"" + file + "\" is in use by another kormil run (process " +
                    std::to_string(::getpid()) + "); nothing was changed");
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(Dir / "cases_drg.txt"));
  }
}

// A visible run whose standard output cannot be written fails.
TEST_F(TKormilDir, FullStandardOutput) {
  TRunOptions full;
  full.StdoutFile = "/dev/full";
  ExpectEnded(RunDrg({}, full), 1, "kormil: cannot write standard output: ");
}
