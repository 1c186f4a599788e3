// What the programs say about themselves against what README.md says: the
// option table of "Running kormil" lists kormil's options in the order of
// the program's own table, with "=" where an option takes a value, and the
// built kormil's usage shows each of them; every program answers --help
// and --version on standard output with exit code 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/options.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The backquoted names of the first cells of the option table below the
// heading "## Running kormil": "`-h`, `--help`, `-?`" gives three.
std::vector<std::string> ReadmeOptionNames(const std::string& readme) {
  std::vector<std::string> names;
  bool inSection = false, inTable = false;
  for (const std::string& line : SplitLines(readme)) {
    if (line.starts_with("## ")) inSection = line == "## Running kormil";
    if (!inSection) continue;
    if (line.starts_with("| Option |")) inTable = true;
    if (!inTable) continue;
    if (!line.starts_with("| `")) {
      if (!names.empty()) break;  // the end of the table
      continue;
    }
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
      const std::size_t close = cell.find('`', open + 1);
      names.push_back(cell.substr(open + 1, close - open - 1));
      open = cell.find('`', close + 1);
    }
  }
  return names;
}

// The names as README.md writes them: "-infile=", "-auto", "-h", "--help".
std::vector<std::string> TableOptionNames() {
  std::vector<std::string> names;
  for (const TKormilOption& o : KormilRunOptions())
    names.push_back(std::string(o.Name) + (o.Value.empty() ? "" : "="));
  for (const TKormilOption& o : KormilAnswerOptions()) {
    const std::string spellings(o.Name);
    for (std::size_t start = 0;;) {
      const std::size_t comma = spellings.find(", ", start);
      names.push_back(spellings.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
  }
  return names;
}

TEST(ProgramOptions, ReadmeTableIsKormilsOptionTable) {
  const std::string readme = ReadFileBytes(SourceDir() + "/README.md");
  EXPECT_EQ(ReadmeOptionNames(readme), TableOptionNames());

  // The usage the program writes shows each option at the start of a line.
  const TRunResult help = RunProgram({BinDir() + "kormil", "--help"});
  ASSERT_EQ(help.ExitCode, 0);
  std::vector<std::string> shown;
  for (const std::string& line : SplitLines(help.Stdout))
    if (line.starts_with("  -")) shown.push_back(line.substr(2, line.find("  ", 2) - 2));
  std::vector<std::string> expected;
  for (const TKormilOption& o : KormilRunOptions()) {
    std::string shownName(o.Name);
    if (!o.Value.empty()) shownName.append("=").append(o.Value);
    expected.push_back(shownName);
  }
  for (const TKormilOption& o : KormilAnswerOptions()) expected.emplace_back(o.Name);
  EXPECT_EQ(shown, expected) << help.Stdout;
}

// Each program: its help on standard output, naming every option, and its
// version line, both with exit code 0 and nothing on standard error.
TEST(ProgramOptions, EveryProgramAnswersHelpAndVersion) {
  struct TProgram {
    std::string Path;
    std::vector<std::string> Options;
    std::string Version;
  };
  const std::vector<TProgram> programs = {
      {BinDir() + "kormil",
       {"-infile=", "-outformat=", "-progress=", "-timeout=", "-auto"},
       "Kormilan 6.0/1.8/10 19.12.2007\n"},
      {BinDir() + "kormil-index",
       {"build", "dump", "get", "--allow-empty"},
       "kormil-index Kormilan 6.0/1.8/10\n"},
      {BinDir() + "kormil-compare",
       {"-changes=", "-summary=", "-report=", "-language="},
       "kormil-compare Kormilan 6.0/1.8/10\n"},
      {BinDir() + "kormil-explain",
       {"RESULT_FILE", "CASE_ID", "-report=", "-language="},
       "kormil-explain Kormilan 6.0/1.8/10\n"},
      {BinDir() + "kormil-grouper",
       {"-i ", "-u ", "-it ", "-ut ", "-e ", "-g "},
       "kormil-grouper Kormilan 6.0/1.8/10\n"},
      {CasegenProgram(),
       {"--format=", "--cases=", "--seed=", "--out=", "--grouper=", "--dictionaries="},
       "kormil-casegen Kormilan 6.0/1.8/10\n"},
  };
  for (const TProgram& p : programs) {
    SCOPED_TRACE(p.Path);
    const std::string name = p.Path.substr(p.Path.rfind('/') + 1);
    for (const char* ask : {"-h", "--help"}) {
      const TRunResult help = RunProgram({p.Path, ask});
      EXPECT_EQ(help.ExitCode, 0) << ask;
      EXPECT_EQ(help.Stderr, "") << ask;
      EXPECT_TRUE(help.Stdout.starts_with("usage: " + name + " ")) << help.Stdout;
      for (const std::string& option : p.Options)
        EXPECT_NE(help.Stdout.find("  " + option), std::string::npos) << option;
      EXPECT_NE(help.Stdout.find("--version"), std::string::npos);
    }
    const TRunResult version = RunProgram({p.Path, "--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stderr, "");
    EXPECT_EQ(version.Stdout, p.Version);
  }
}

}  // namespace
