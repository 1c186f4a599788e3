// The built stand-in grouper on files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the built kormil-grouper as a process and judges it by its exit code, its output and the
// files it leaves behind. Each test works in a temporary directory that SetUp fills with the
// fixture dictionaries and cases. Group builds a full command line, and Grouper takes any argument
// list, which the usage test needs. The expected exit codes are 0 for success, 1 with a message
// for bad data and 2 with the usage text for a bad command line.
struct TGrouperProgram : ::testing::Test {
  TTempDir Dir;
  void SetUp() override {
    for (const char* name : {"swissin.dic", "swissout.dic", "cases.gri"}) {
      // copy_file without options throws if the target exists; the new Dir of each test starts
      // without these files.
      fs::copy_file(SourceDir() + "tests/grouper/fixtures/" + name, Dir / name);
    }
  }
  TRunResult Grouper(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BinDir() + "kormil-grouper"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
  TRunResult Group(const std::string& in, const std::string& out,
                   const std::string& inDictionary = "swissin.dic",
                   const std::string& code = "03018") {
    return Grouper({"-i", in, "-u", out, "-it", Dir / inDictionary, "-ut", Dir / "swissout.dic",
                    "-e", "-g", code});
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir.Path())) names.insert(e.path().filename());
    return names;
  }
};

}  // namespace

TEST_F(TGrouperProgram, GroupsTheFixtureCasesByteForByte) {
  // The result file replaces an older one of that name.
  const std::string out = Dir / "my \"cases\" 1.gro";
  WriteFileBytes(out, "old");
  const TRunResult r = Group(Dir / "cases.gri", out);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  // Success is silent: joining the two streams checks in one comparison that both are empty.
  EXPECT_EQ(r.Stdout + r.Stderr, "");
  EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(SourceDir() + "tests/grouper/fixtures/cases.gro"));
}

TEST_F(TGrouperProgram, EmptyInputGivesEmptyResult) {
  WriteFileBytes(Dir / "empty.gri", "");
  const TRunResult r = Group(Dir / "empty.gri", Dir / "empty.gro");
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_TRUE(FileExists(Dir / "empty.gro"));
  EXPECT_EQ(ReadFileBytes(Dir / "empty.gro"), "");
}

TEST_F(TGrouperProgram, FailuresLeaveNoResultFile) {
  WriteFileBytes(Dir / "bad.dic", "[03018]\r\nSEX|1|\r\nDX|J189|04|\r\n");
  // One byte too many: 7 records of 390 bytes are 2730, and the added "x" makes the 2731 of the
  // message.
  WriteFileBytes(Dir / "short.gri", ReadFileBytes(Dir / "cases.gri") + "x");
  struct Case {
    std::string in, dictionary, code, message;
  } cases[] = {
      {"cases.gri", "missing.dic", "03018",
       "cannot open the input dictionary \"" + Dir / "missing.dic" + "\": no such file"},
      {"cases.gri", "bad.dic", "03018", Dir / "bad.dic" + ":3: DX record needs 4 fields, has 2"},
      {"cases.gri", "swissin.dic", "03012",
       "unknown version code 03012: " + Dir / "swissin.dic" + " has no section [03012]"},
      {"short.gri", "swissin.dic", "03018",
       "input file " + Dir / "short.gri" +
           " holds 2731 bytes, not a multiple of the record size 390"},
      {"missing.gri", "swissin.dic", "03018",
       "cannot open the input file \"" + Dir / "missing.gri" + "\": no such file"},
  };
  // Taken after bad.dic and short.gri are written, so they do not count as leftovers. Comparing
  // the whole set of names also catches a partial or temporary file that is not called out.gro.
  const std::set<std::string> before = Files();
  for (const auto& c : cases) {
    const TRunResult r = Group(Dir / c.in, Dir / "out.gro", c.dictionary, c.code);
    EXPECT_EQ(r.ExitCode, 1) << c.message;
    EXPECT_EQ(r.Stderr, "kormil-grouper: " + c.message + "\n");
    EXPECT_EQ(Files(), before) << c.message;
  }
}

TEST_F(TGrouperProgram, UsageErrors) {
  // No arguments at all, and a call that is complete but for -e.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"-i", "cases.gri", "-u", "out.gro", "-it", "swissin.dic", "-ut", "swissout.dic", "-g",
            "03018"}}) {
    const TRunResult r = Grouper(args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Stderr.starts_with("usage: kormil-grouper -i INPUT -u RESULT")) << r.Stderr;
    EXPECT_FALSE(FileExists(Dir / "out.gro"));
  }
}
