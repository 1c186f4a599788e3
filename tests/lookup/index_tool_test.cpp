// kormil-index run as a program on real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "lookup/index_format.h"
#include "tests/lookup/test_files.h"
#include "tests/support/test_support.h"

namespace kormil::lookup {
namespace {

using test::ReadBytes;
using test::RunResult;
using test::ScratchDir;
using test::WriteBytes;

// Runs the index tool as a separate program on files in a scratch directory and checks its exit
// code, both output streams and the files it leaves behind. Tool() puts the program's path before
// the arguments, and File() turns a short name into a path in that directory. Tests usually build
// a small index from source rows first, then act on it with dump, get or a further build. Tests of
// refused builds take a snapshot of the directory before the run and compare it afterwards, so
// sources, links and locks must be in place before the snapshot.
const std::string kTool = KORMIL_INDEX_TOOL;

class IndexToolTest : public ::testing::Test {
 protected:
  // Takes the arguments by value, so putting the program path in front changes a copy and tables
  // of cases can be passed in as they are.
  RunResult Tool(std::vector<std::string> args) {
    args.insert(args.begin(), kTool);
    return test::Run(args, dir_);
  }
  std::string File(const char* name) { return dir_.File(name); }

  // googletest makes a new fixture object for each test, so each test has its own directory and
  // names such as s.src can recur.
  ScratchDir dir_;
};

TEST_F(IndexToolTest, BuildDumpAndGet) {
  // The two sources mix CRLF and LF, a comment, a blank line, bytes above 0x7F and a last row with
  // neither closing bar nor line end. Their keys are out of order within and across the files, so
  // the dump has to show them merged and sorted.
  WriteBytes(File("drg.src"),
             "# DRG rows\r\n"
             "\r\n"
             "6.0#637|A|Fr\xFChgeborene|Nouveau-n\xE9s|0.512|\r\n"
             "6.0#B60A|B||x\r\n"
             "5.1#637|A|||last");
  WriteBytes(File("dom.src"),
             "cw6.0_Tcbproc_3961-4443|KEY2|\n"
             "\xE9\xE9|8-bit key|\n"
             "cw6.0_Lpremdc_637|KEY|\n");
  RunResult r = Tool({"build", File("all.inx"), File("drg.src"), File("dom.src")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // Rows come in byte order of the key: '5' before '6', "6.0#6" before "6.0#B" (0x36 before 0x42),
  // and 0xE9 last. Each row ends with a bar and LF, so "5.1#637|A|||last" gains a bar while its
  // empty columns stay.
  const std::string dump =
      "5.1#637|A|||last|\n"
      "6.0#637|A|Fr\xFChgeborene|Nouveau-n\xE9s|0.512|\n"
      "6.0#B60A|B||x|\n"
      "cw6.0_Lpremdc_637|KEY|\n"
      "cw6.0_Tcbproc_3961-4443|KEY2|\n"
      "\xE9\xE9|8-bit key|\n";
  r = Tool({"dump", File("all.inx")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, dump);

  // The dump builds the same index again.
  WriteBytes(File("dump.src"), r.out);
  r = Tool({"build", File("again.inx"), File("dump.src")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = Tool({"dump", File("again.inx")});
  EXPECT_EQ(r.out, dump);

  struct Get {
    std::string key;
    std::string column;
    std::string out;
  };
  // Columns count from 1 after the key, so column 4 of 6.0#637 is 0.512 and column 5 lies past the
  // row. An empty column, a column past the end and an absent key all print a bare line end with
  // exit code 0.
  const Get gets[] = {
      {"6.0#637", "3", "Nouveau-n\xE9s\n"},
      {"6.0#637", "4", "0.512\n"},
      {"6.0#637", "5", "\n"},
      {"6.0#B60A", "2", "\n"},
      {"5.1#637", "4", "last\n"},
      {"cw6.0_Tcbproc_3961-4443", "1", "KEY2\n"},
      {"\xE9\xE9", "1", "8-bit key\n"},
      {"absent", "1", "\n"},
  };
  for (const Get& g : gets) {
    SCOPED_TRACE(g.key + " " + g.column);
    r = Tool({"get", File("all.inx"), g.key, g.column});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, g.out);
  }
}

// The usage asked for is an answer (standard output, exit code 0); given
// for a wrong command line it is a fault (standard error, exit code 1).
TEST_F(IndexToolTest, HelpIsAnAnswerAndAWrongCommandAFault) {
  for (const char* help : {"--help", "-h"}) {
    const RunResult r = Tool({help});
    EXPECT_EQ(r.exit_code, 0) << help;
    // Only the beginning of the usage text is compared, so the rest of it can change without
    // touching this test.
    EXPECT_TRUE(r.out.starts_with("usage: kormil-index build")) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const RunResult wrong = Tool({"dump"});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_EQ(wrong.out, "");
  EXPECT_TRUE(wrong.err.starts_with("usage: kormil-index build")) << wrong.err;
}

TEST_F(IndexToolTest, FailedBuildLeavesNoFileAndTheOldIndexIntact) {
  WriteBytes(File("good.src"), "k|old|\n");
  ASSERT_EQ(Tool({"build", File("old.inx"), File("good.src")}).exit_code, 0);
  // The baseline for the byte comparison in the loop. It must not be empty, or the comparison
  // would say nothing about lost content.
  const std::string old_bytes = ReadBytes(File("old.inx"));
  ASSERT_FALSE(old_bytes.empty());

  WriteBytes(File("a.src"), "# first\r\nk1|a|\r\nk2|b|\r\n");
  WriteBytes(File("b.src"), "k3|c|\r\n\r\nk1|again|\r\n");
  WriteBytes(File("self.src"), "x|1|\nx|2|\n");
  // A row that begins with the bar has an empty key. The valid row before it must not reach an
  // index either.
  WriteBytes(File("bad.src"), "ok|1|\n|no key|\n");
  WriteBytes(File("empty.src"), "");
  WriteBytes(File("comments.src"), "# no rows\r\n\r\n# at all");
  struct Case {
    std::vector<std::string> sources;
    std::string message;
  };
  // Some cases fail only after good rows were read, as with a.src followed by a missing file. The
  // last two differ in wording: a single source without rows is named in the message, while
  // several are reported together.
  const Case cases[] = {
      {{File("a.src"), File("b.src")},
       File("b.src") + ":3: duplicate key \"k1\" (first in " + File("a.src") + ":2)"},
      {{File("self.src")},
       File("self.src") + ":2: duplicate key \"x\" (first in " + File("self.src") + ":1)"},
      {{File("bad.src")}, File("bad.src") + ":2: empty key"},
      {{File("a.src"), File("missing.src")},
       "cannot open the source file \"" + File("missing.src") + "\": no such file"},
      {{File("a.src"), dir_.path().string()},
       "cannot open the source file \"" + dir_.path().string() + "\": it is a directory"},
      {{File("empty.src")},
       File("empty.src") + ": no rows (an empty index is built only with --allow-empty)"},
      {{File("empty.src"), File("comments.src")},
       "no rows in the sources (an empty index is built only with --allow-empty)"},
  };
  // Taken once the sources and old.inx exist, so a name that appears later can only come from a
  // failed build.
  const std::vector<std::string> files_before = dir_.List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each failure is tried on an output that exists and on one that does not: old.inx must keep
    // its bytes, and new.inx must not show up in the listing.
    for (const char* out : {"old.inx", "new.inx"}) {
      std::vector<std::string> args = {"build", File(out)};
      args.insert(args.end(), c.sources.begin(), c.sources.end());
      const RunResult r = Tool(args);
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "kormil-index: " + c.message + "\n");
      EXPECT_EQ(dir_.List(), files_before);
      EXPECT_EQ(ReadBytes(File("old.inx")), old_bytes);
    }
  }
}

TEST_F(IndexToolTest, AnEmptyIndexIsBuiltWhenAskedFor) {
  WriteBytes(File("empty.src"), "# no rows\n");
  // The option is accepted both before the output and after the sources. The second round builds
  // over e.inx from the first, so it also replaces an empty index.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"build", "--allow-empty", File("e.inx"), File("empty.src")},
        std::vector<std::string>{"build", File("e.inx"), File("empty.src"), "--allow-empty"}}) {
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Tool({"dump", File("e.inx")}).out, "");
    EXPECT_EQ(Tool({"get", File("e.inx"), "k", "1"}).exit_code, 0);
  }
  // The option builds an index with rows as ever.
  WriteBytes(File("s.src"), "k|v|\n");
  ASSERT_EQ(Tool({"build", "--allow-empty", File("s.inx"), File("s.src")}).exit_code, 0);
  EXPECT_EQ(Tool({"get", File("s.inx"), "k", "1"}).out, "v\n");
  // A misspelt option is refused with the option meant, never read as a
  // source file.
  for (const char* typo : {"--allow-emty", "-allow-empty", "--Allow-Empty"}) {
    const RunResult r = Tool({"build", typo, File("x.inx"), File("s.src")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "kormil-index: unknown option \"" + std::string(typo) +
                         "\"; did you mean \"--allow-empty\"?\n");
    EXPECT_FALSE(std::filesystem::exists(File("x.inx")));
  }
}

TEST_F(IndexToolTest, BuildRefusesItsOutputAsASource) {
  WriteBytes(File("s.src"), "k|v|\n");
  ASSERT_EQ(Tool({"build", File("out.inx"), File("s.src")}).exit_code, 0);
  const std::string old_bytes = ReadBytes(File("out.inx"));
  // These links give out.inx other names. Comparing path texts cannot find them, and a hard link
  // has no target to resolve, so only the identity of the file shows that it is the same one.
  std::filesystem::create_directory(File("sub"));
  std::filesystem::create_symlink(File("out.inx"), File("sub/symlink.src"));
  std::filesystem::create_hard_link(File("out.inx"), File("sub/hardlink.src"));
  std::filesystem::create_directory_symlink(dir_.path(), File("dirlink"));
  const std::string out = File("out.inx");
  struct Case {
    std::string out;
    std::vector<std::string> sources;
    std::string message;
  };
  // The message starts with the output as it was typed. A source spelled the same way adds
  // nothing, while one spelled differently is added as "(as ...)", also when the link is the
  // output and the real name is the source.
  const Case cases[] = {
      {out, {out}, out + ": the output is also a source"},
      {out, {File("s.src"), out}, out + ": the output is also a source"},
      {out,
       {File("sub/../out.inx")},
       out + ": the output is also a source (as " + File("sub/../out.inx") + ")"},
      {out,
       {File("sub/symlink.src")},
       out + ": the output is also a source (as " + File("sub/symlink.src") + ")"},
      {out,
       {File("sub/hardlink.src")},
       out + ": the output is also a source (as " + File("sub/hardlink.src") + ")"},
      {out,
       {File("dirlink/out.inx")},
       out + ": the output is also a source (as " + File("dirlink/out.inx") + ")"},
      {File("sub/symlink.src"),
       {out},
       File("sub/symlink.src") + ": the output is also a source (as " + out + ")"},
      // Not there yet: refused by name before "cannot open".
      {File("new.inx"), {File("new.inx")}, File("new.inx") + ": the output is also a source"},
  };
  const std::vector<std::string> files_before = dir_.List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // With --allow-empty the lack of rows is no ground for refusal, so it cannot hide whether the
    // overlap was noticed.
    std::vector<std::string> args = {"build", "--allow-empty", c.out};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kormil-index: " + c.message + "\n");
    EXPECT_EQ(dir_.List(), files_before);
    EXPECT_EQ(ReadBytes(out), old_bytes);
    // Reading through the name would give the same bytes if a copy had replaced the link, so the
    // link itself is checked as well.
    EXPECT_TRUE(std::filesystem::is_symlink(File("sub/symlink.src")));
  }
}

// An index file that cannot be created where it is named, or that another
// build writes, is refused before anything is touched; one whose name is a
// link to another file takes the link's place.
TEST_F(IndexToolTest, BuildTriesAndLocksItsOutput) {
  WriteBytes(File("s.src"), "k|v|\n");
  WriteBytes(File("other.txt"), "someone else's");
  // The relative target is resolved from the link's own folder, so it names other.txt in the
  // scratch directory.
  std::filesystem::create_symlink("other.txt", File("link.inx"));
  // Taken before the snapshot, so that the lock file is part of it. The tool runs as another
  // process and finds the lock held, which is why the expected message carries this process's own
  // id.
  TRunLock other;  // this test process stands for a build of held.inx
  ASSERT_TRUE(other.Acquire(File("held.inx.kormil-lock")));
  const struct {
    std::string out;
    std::string err;  // after "kormil-index: ", before "; nothing was changed"
  } cases[] = {
      {File("nodir/o.inx"), "cannot create the index file \"" + File("nodir/o.inx") +
                                "\": the folder " + File("nodir") + " does not exist"},
      {File("held.inx"), "the index file \"" + File("held.inx") +
                             "\" is in use by another kormil run (process " +
                             std::to_string(getpid()) + ")"},
  };
  const std::map<std::string, std::string> before = FolderBytes(dir_.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const RunResult r = Tool({"build", c.out, File("s.src")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "kormil-index: " + c.err + "; nothing was changed\n");
    EXPECT_EQ(FolderBytes(dir_.path()), before);
  }
  // Writing through the link would turn other.txt into an index. It must keep its text, and
  // link.inx must become a regular file that answers a lookup.
  const RunResult r = Tool({"build", File("link.inx"), File("s.src")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(File("other.txt")), "someone else's");
  EXPECT_FALSE(std::filesystem::is_symlink(File("link.inx")));
  EXPECT_EQ(Tool({"get", File("link.inx"), "k", "1"}).out, "v\n");
}

// SIGTERM while the rows are written leaves the earlier index as it was,
// and neither the temporary file nor the lock file.
TEST_F(IndexToolTest, InterruptedBuildLeavesTheEarlierIndex) {
  WriteBytes(File("s.src"), "k|old|\n");
  ASSERT_EQ(Tool({"build", File("out.inx"), File("s.src")}).exit_code, 0);
  std::string rows;
  // Half a million rows keep the build busy long enough for the temporary file to be seen and the
  // signal to arrive before the end.
  for (int k = 0; k < 500000; ++k) rows += "key" + std::to_string(k) + "|value|\n";
  WriteBytes(File("big.src"), rows);
  const std::map<std::string, std::string> before = FolderBytes(dir_.path());
  // The log of standard error goes to a second directory, because a file in dir_ would show up in
  // the final comparison.
  ScratchDir logs;
  // Returns the process id, or 0 on failure. The id is needed for the signal and is also part of
  // the temporary file's name.
  const long tool =
      StartProgram({kTool, "build", File("out.inx"), File("big.src")}, logs.File("stderr"));
  ASSERT_NE(tool, 0);
  const std::string temp = dir_.File("out.inx.kormil-" + std::to_string(tool) + ".tmp");
  // The temporary file is the sign that the build has begun its output. The result is kept and
  // asserted only after the signal and the wait, so a timeout does not return from the test with
  // the program still running.
  const bool started =
      WaitUntil([&] { return std::filesystem::exists(temp); }, std::chrono::seconds(20));
  kill(static_cast<pid_t>(tool), SIGTERM);
  EXPECT_EQ(WaitForExit(tool), 1);
  ASSERT_TRUE(started) << "no temporary file";
  EXPECT_TRUE(ReadBytes(logs.File("stderr")).starts_with("kormil-index: interrupted by SIGTERM"))
      << ReadBytes(logs.File("stderr"));
  EXPECT_EQ(FolderBytes(dir_.path()), before);
}

// The checksum in meta is the one index_format.h defines, over the rows as
// SQLite gives them in key order.
TEST_F(IndexToolTest, BuildWritesTheChecksumOfItsRows) {
  // The rows are out of key order, one has no columns and one has a 70-byte value.
  WriteBytes(File("s.src"), "b|2|x|\na|1|\n\xE9|\nlong|" + std::string(70, 'L') + "|\n");
  ASSERT_EQ(Tool({"build", File("i.inx"), File("s.src")}).exit_code, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File("i.inx").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::map<std::string, std::string> meta;
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, value FROM meta", -1, &stmt, nullptr), SQLITE_OK);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    meta[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  }
  sqlite3_finalize(stmt);
  std::string stream;
  // SQLite compares blobs byte by byte, so the order is a, b, long and then 0xE9, whatever the
  // order in the source was.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, cols FROM rows ORDER BY key", -1, &stmt, nullptr),
            SQLITE_OK);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const std::string key(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                          sqlite3_column_bytes(stmt, 0));
    const int cols_len = sqlite3_column_bytes(stmt, 1);
    // SQLite returns a null pointer for a blob of length zero. The check further down keeps
    // std::string from being built on it.
    const char* cols = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    // Both lengths go in front as four bytes each, lowest byte first: key "a" with columns "1|"
    // gives 01 00 00 00, 02 00 00 00, then "a1|". Without them, key "ab" with "c|" and key "a"
    // with "bc|" would give the same stream.
    for (uint32_t len : {static_cast<uint32_t>(key.size()), static_cast<uint32_t>(cols_len)}) {
      for (int i = 0; i < 4; ++i) stream.push_back(static_cast<char>(len >> (8 * i)));
    }
    stream += key + std::string(cols ? cols : "", cols_len);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  RowChecksum checksum;
  checksum.AddStream(stream.data(), stream.size());
  // Comparing the whole map means that meta must hold these three names and no others.
  EXPECT_EQ(meta,
            (std::map<std::string, std::string>{{"checksum", FormatChecksum(checksum.Value())},
                                                {"format", "kormilan-index"},
                                                {"version", "2"}}));
}

TEST_F(IndexToolTest, DumpAndGetRefuseAChangedIndex) {
  WriteBytes(File("s.src"), "k|MARKERVALUE|\nl|2|\n");
  ASSERT_EQ(Tool({"build", File("i.inx"), File("s.src")}).exit_code, 0);
  std::string bytes = ReadBytes(File("i.inx"));
  const size_t at = bytes.find("MARKERVALUE");
  ASSERT_NE(at, std::string::npos);
  // Turns 'M' (0x4D) into 'L' (0x4C). The length and the database structure stay as they were, so
  // SQLite itself reads the file without complaint and only the checksum can tell.
  bytes[at] ^= 1;
  WriteBytes(File("i.inx"), bytes);
  // dump finds it reading the rows, get when it opens the index.
  for (const auto& [args, verb] :
       {std::pair<std::vector<std::string>, std::string>{{"dump", File("i.inx")}, "read"},
        {{"get", File("i.inx"), "l", "1"}, "open"}}) {
    const std::string message = "kormil-index: cannot " + verb + " the index file \"" +
                                File("i.inx") +
                                "\": checksum mismatch: the index was changed after it was built\n";
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "") << "nothing of a changed index is written";
    EXPECT_EQ(r.err, message);
  }
}

TEST_F(IndexToolTest, FailureAfterWritingRemovesTheTemporaryFile) {
  // The rows are written, but the result cannot take the place of a
  // directory.
  WriteBytes(File("s.src"), "k|v|\n");
  std::filesystem::create_directory(File("out.inx"));
  WriteBytes(File("out.inx/keep"), "keep");
  const RunResult r = Tool({"build", File("out.inx"), File("s.src")});
  EXPECT_EQ(r.exit_code, 1);
  // Only the path is looked for, which leaves the wording of the reason open.
  EXPECT_NE(r.err.find(File("out.inx")), std::string::npos) << r.err;
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"out.inx", "s.src"}));
  EXPECT_EQ(ReadBytes(File("out.inx/keep")), "keep");
}

TEST_F(IndexToolTest, BuildReplacesAnExistingIndex) {
  WriteBytes(File("one.src"), "k|one|\n");
  WriteBytes(File("two.src"), "k|two|\n");
  ASSERT_EQ(Tool({"build", File("x.inx"), File("one.src")}).exit_code, 0);
  ASSERT_EQ(Tool({"build", File("x.inx"), File("two.src")}).exit_code, 0);
  EXPECT_EQ(Tool({"get", File("x.inx"), "k", "1"}).out, "two\n");
  // The listing also shows that a successful build leaves no temporary or lock file beside the
  // index.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"one.src", "two.src", "x.inx"}));
}

// An index made by other means may hold rows that no source row gives.
TEST_F(IndexToolTest, DumpRefusesRowsThatWouldNotReadBackTheSame) {
  // Written out as source rows, these would be skipped as a comment, read as key "a" with a column
  // "b", split over two lines, or refused for an empty key.
  const char* const bad_rows[] = {
      "x'2361'",    // "#a": would be a comment
      "x'617C62'",  // "a|b"
      "x'610A62'",  // "a" LF "b"
      "x''",        // empty key
  };
  for (const char* key : bad_rows) {
    SCOPED_TRACE(key);
    const std::string path = File("bad.inx");
    // Each round uses the same path, and CREATE TABLE would fail on the tables of the round
    // before.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Version 1 carries no checksum, so the dump gets as far as the rows. The good row "0" sorts
    // after "#a" and the empty key but before the two keys that begin with "a", so the bad row is
    // met both first and second.
    const std::string sql =
        "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES('format','kormilan-index'),('version','1');"
        "CREATE TABLE rows(key BLOB PRIMARY KEY NOT NULL, cols BLOB NOT NULL) WITHOUT ROWID;"
        "INSERT INTO rows VALUES(x'30', x'617C'), (" +
        std::string(key) + ", x'627C');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const RunResult r = Tool({"dump", path});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("cannot be written as a source row"), std::string::npos) << r.err;
  }
}

TEST_F(IndexToolTest, UsageAndInputErrors) {
  WriteBytes(File("s.src"), "k|v|\n");
  ASSERT_EQ(Tool({"build", File("i.inx"), File("s.src")}).exit_code, 0);
  // The cases cover missing and surplus arguments, an unknown command, files that are not an index
  // and bad column numbers. "1x" must not pass as 1, and 99999999999 does not fit in 32 bits, so
  // it must be refused and not wrapped round.
  const std::vector<std::string> cases[] = {
      {},
      {"frobnicate"},
      {"build"},
      {"build", File("o.inx")},
      {"dump"},
      {"dump", File("i.inx"), "extra"},
      {"dump", File("s.src")},
      {"dump", File("missing.inx")},
      {"get", File("i.inx"), "k"},
      {"get", File("i.inx"), "k", "x"},
      {"get", File("i.inx"), "k", "1x"},
      {"get", File("i.inx"), "k", ""},
      {"get", File("i.inx"), "k", "99999999999"},
      {"get", File("s.src"), "k", "1"},
      {"get", File("i.inx"), "k", "1", "extra"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += " [" + a + "]";
    SCOPED_TRACE(shown);
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(File("o.inx")));
  // sqlite3_open creates a file that is not there, so dumping a missing index must not leave an
  // empty database behind.
  EXPECT_FALSE(std::filesystem::exists(File("missing.inx")));
}

// A FIFO would hold the build up and /dev/zero would be read until memory
// runs out: a source must be a regular file.
TEST_F(IndexToolTest, BuildRefusesSourcesThatAreNoRegularFiles) {
  ASSERT_EQ(::mkfifo(File("fifo.src").c_str(), 0600), 0);
  // Both paths exist and can be opened, so a check for existence alone would let them through.
  for (const std::string& source : {File("fifo.src"), std::string("/dev/zero")}) {
    SCOPED_TRACE(source);
    const RunResult r = Tool({"build", File("o.inx"), source});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err,
              "kormil-index: cannot open the source file \"" + source + "\": not a regular file\n");
    EXPECT_FALSE(std::filesystem::exists(File("o.inx")));
  }
}

}  // namespace
}  // namespace kormil::lookup
