// The C interface of liblookup and ReadIndexColumn on indexes built from
// source rows.
#include "lookup/lookup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lookup/index_build.h"
#include "lookup/index_format.h"
#include "lookup/index_reader.h"
#include "tests/lookup/test_files.h"

namespace kormil::lookup {
namespace {

using test::ScratchDir;
using test::WriteBytes;

// Builds indexes from source text or plain SQL in scratch directories and checks what the C calls
// and the C++ functions beside them answer. BuildFrom gives a path, ReadMPIndex_Open turns it into
// a positive handle or 0, and lookups take that handle until ReadMPIndex_Close ends it. LookupTest
// keeps one index of kSource open for the length of a test, while the other tests open their own.
// Tests of refused files craft or alter the database first, then compare the text of
// ReadMPIndex_LastOpenError after the failed open.
const std::string kLongKey = "cw6.0_Tcbproc_12345678-87654321_and_more";  // 40 bytes
// Longer than the 1024 bytes that GetIndexCol gives out, so the cut can be seen.
const std::string kLongValue(1500, 'v');

// Besides plain rows it holds an empty column inside a row, a 40-byte key, bytes that are not
// valid UTF-8, a last column without its bar, a key with no columns and a value over the copy
// limit.
const std::string kSource =
    "6.0#637|A|Frühgeborene|Nouveau-nés|0.512|\r\n"
    "cw6.0_Lpremdc_637|KEY|\r\n"
    "6.0#638|B||third|\r\n" +
    kLongKey +
    "|long-key value|\r\n"
    "\xE9t\xE9|\xC0\xFF|last without bar\r\n"
    "nocols|\r\n"
    "big|" +
    kLongValue + "|\r\n";

// Builds an index from `source` in `dir` and returns its path.
std::string BuildFrom(const ScratchDir& dir, std::string_view name, std::string_view source,
                      const BuildOptions& options = {}) {
  const std::string src = dir.File(std::string(name) + ".src");
  const std::string inx = dir.File(std::string(name) + ".inx");
  WriteBytes(src, source);
  std::string error;
  // An ASSERT cannot be used in a function that returns a value. After a failed build the path is
  // still returned, and the caller's check of the handle then stops the test.
  EXPECT_TRUE(BuildIndex(inx, {src}, &error, options)) << error;
  return inx;
}

// GetIndexCol's text, checked to be zero-terminated at the returned length.
std::string GetCol(int32_t handle, const std::string& key, int32_t column) {
  // Room for 1024 bytes and the closing zero, plus 8 guard bytes that the call must not touch.
  char buffer[1025 + 8];
  // Filling with 'x' makes a missing zero or a write past the limit visible. A buffer of zeros
  // would hide the first.
  std::memset(buffer, 'x', sizeof buffer);
  const int32_t len = ReadMPIndex_GetIndexCol(buffer, handle, key.c_str(), column);
  EXPECT_GE(len, 0);
  EXPECT_LE(len, 1024);
  EXPECT_EQ(buffer[len], '\0');
  EXPECT_EQ(std::string_view(buffer + 1025, 8), "xxxxxxxx") << "wrote beyond 1025 bytes";
  return std::string(buffer, static_cast<size_t>(len));
}

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = ReadMPIndex_Open(BuildFrom(dir_, "main", kSource).c_str());
    // A fatal failure here keeps the test body from running. TearDown still runs and closes a
    // handle of 0, which is ignored.
    ASSERT_GT(handle_, 0);
  }
  void TearDown() override { ReadMPIndex_Close(handle_); }

  // Destroyed with the fixture, after TearDown has closed the handle, so the directory outlives
  // the open index.
  ScratchDir dir_;
  int32_t handle_ = 0;
};

TEST_F(LookupTest, ColumnsOfKeys) {
  struct Case {
    std::string key;
    int32_t column;
    std::string value;
    // Whether the key exists, not the column: 6.0#637 has no column 5, yet FindCol returns 1 for
    // it with an empty value.
    bool present;
  };
  // The misses are near ones: a key cut short, a key with one byte or a space more, the long key
  // cut to 31 bytes, and a key that runs on into the first column.
  const Case cases[] = {
      {"6.0#637", 1, "A", true},
      {"6.0#637", 2, "Frühgeborene", true},
      {"6.0#637", 3, "Nouveau-nés", true},
      {"6.0#637", 4, "0.512", true},
      {"6.0#637", 5, "", true},  // beyond the row
      {"6.0#637", 1000, "", true},
      {"6.0#637", 0, "", true},
      {"6.0#637", -1, "", true},
      {"cw6.0_Lpremdc_637", 1, "KEY", true},
      {"6.0#638", 2, "", true},  // empty column inside the row
      {"6.0#638", 3, "third", true},
      {kLongKey, 1, "long-key value", true},
      {kLongKey.substr(0, 31), 1, "", false},  // keys are not cut
      {"\xE9t\xE9", 1, "\xC0\xFF", true},
      {"\xE9t\xE9", 2, "last without bar", true},
      {"nocols", 1, "", true},
      {"6.0#63", 1, "", false},
      {"6.0#6370", 1, "", false},
      {"6.0#637 ", 1, "", false},
      {"", 1, "", false},
      {"6.0#637|A", 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key \"" + c.key + "\" column " + std::to_string(c.column));
    EXPECT_EQ(GetCol(handle_, c.key, c.column), c.value);
    const char* value = nullptr;
    // Starts at a value that no case expects, so a length left unset would be noticed.
    size_t len = 99;
    EXPECT_EQ(ReadMPIndex_FindCol(handle_, c.key.data(), c.key.size(), c.column, &value, &len),
              c.present ? 1 : 0);
    // Must hold for absent keys as well, so that a caller can form a view without looking at the
    // return value first.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string_view(value, len), c.value);
  }
}

TEST_F(LookupTest, GetIndexColCutsAt1024Bytes) {
  // The copying call cuts the 1500 bytes to 1024, while FindCol below points at the full value and
  // has no such limit.
  EXPECT_EQ(GetCol(handle_, "big", 1), kLongValue.substr(0, 1024));
  const char* value = nullptr;
  size_t len = 0;
  ASSERT_EQ(ReadMPIndex_FindCol(handle_, "big", 3, 1, &value, &len), 1);
  EXPECT_EQ(std::string_view(value, len), kLongValue);
}

TEST_F(LookupTest, ReadIndexColumnShiftsForLanguagesOtherThanD) {
  // 'D' in either case reads the column asked for, and the other letters tried read the one after
  // it: column 2 with 'F' is column 3, Nouveau-nés.
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 2, 'D'), "Frühgeborene");
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 2, 'd'), "Frühgeborene");
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 2, 'F'), "Nouveau-nés");
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 2, 'f'), "Nouveau-nés");
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 2, 'I'), "Nouveau-nés");
  // Column 4 with 'F' means column 5, which is past the row and therefore empty.
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", 4, 'F'), "");
  // Adding one to INT32_MAX would overflow a 32-bit int, so the shift must not be done blindly.
  EXPECT_EQ(ReadIndexColumn(handle_, "6.0#637", INT32_MAX, 'F'), "");
  EXPECT_EQ(ReadIndexColumn(handle_, kLongKey, 1, 'D'), "long-key value");
  EXPECT_EQ(ReadIndexColumn(handle_, "absent", 1, 'D'), "");
  EXPECT_EQ(ReadIndexColumn(0, "6.0#637", 1, 'D'), "");
}

TEST_F(LookupTest, BadAndClosedHandlesGiveTheEmptyText) {
  // The second index has the same key with another value, so an answer from the wrong index would
  // show.
  const int32_t other = ReadMPIndex_Open(BuildFrom(dir_, "other", "6.0#637|other|\n").c_str());
  ASSERT_GT(other, 0);
  ASSERT_NE(other, handle_);
  ReadMPIndex_Close(other);
  ReadMPIndex_Close(other);  // twice: ignored
  // Covers zero, negative numbers, a closed handle, one that was never given out and both ends of
  // the range, where careless index arithmetic would go wrong.
  for (int32_t bad : {0, -1, other, other + 1000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(bad);
    ReadMPIndex_Close(bad);
    EXPECT_EQ(GetCol(bad, "6.0#637", 1), "");
    EXPECT_EQ(ReadIndexColumn(bad, "6.0#637", 1, 'D'), "");
    const char* value = nullptr;
    size_t len = 99;
    EXPECT_EQ(ReadMPIndex_FindCol(bad, "6.0#637", 7, 1, &value, &len), 0);
    // A miss must reset the length, or a caller would read 99 bytes from the returned pointer.
    EXPECT_EQ(len, 0u);
  }
  // A new open never takes over the closed handle, and the first is untouched.
  const int32_t again = ReadMPIndex_Open(dir_.File("other.inx").c_str());
  EXPECT_GT(again, other);
  // The old number stays dead although the same file is open again under a new one, so whoever
  // still holds it gets nothing.
  EXPECT_EQ(GetCol(other, "6.0#637", 1), "");
  EXPECT_EQ(GetCol(again, "6.0#637", 1), "other");
  EXPECT_EQ(GetCol(handle_, "6.0#637", 1), "A");
  ReadMPIndex_Close(again);
}

TEST_F(LookupTest, TwoIndexesOpenAtOnce) {
  // Both keys here are also in the main index with other values, and 6.0#638 is left out, so each
  // answer shows which index it came from.
  const int32_t dom =
      ReadMPIndex_Open(BuildFrom(dir_, "dom", "cw6.0_Lpremdc_637|KEY2|\n6.0#637|dom|\n").c_str());
  ASSERT_GT(dom, 0);
  EXPECT_EQ(GetCol(handle_, "6.0#637", 1), "A");
  EXPECT_EQ(GetCol(dom, "6.0#637", 1), "dom");
  EXPECT_EQ(GetCol(handle_, "cw6.0_Lpremdc_637", 1), "KEY");
  EXPECT_EQ(GetCol(dom, "cw6.0_Lpremdc_637", 1), "KEY2");
  EXPECT_EQ(GetCol(dom, "6.0#638", 3), "");
  // A view into one index stays valid while another is closed.
  const std::string_view view = ReadIndexColumn(handle_, "6.0#638", 3, 'D');
  ReadMPIndex_Close(dom);
  EXPECT_EQ(view, "third");
  EXPECT_EQ(GetCol(handle_, "6.0#637", 1), "A");
}

// Rows of up to 40 columns of 0 to 20 bytes, with bytes near "|" in value,
// read back column by column.
TEST(LookupColumns, EveryColumnOfGeneratedRows) {
  // 0x7B and 0x7D lie on either side of the bar (0x7C), and 0xFC is the bar with its top bit set,
  // so a search that tests several bytes at once or drops that bit could take them for it. The bar
  // and LF are left out because they would change the columns expected.
  const char alphabet[] = {'a', '\xFC', '\x7D', '\x7B', '\xFF', '\x80', '\t', ' ', '#', '\x01'};
  // A fixed seed, with remainders in place of library distributions, gives the same rows on every
  // platform, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> rows(300);
  std::string source;
  for (size_t r = 0; r < rows.size(); ++r) {
    source += "row" + std::to_string(r) + "|";
    // Gives 0 to 40 columns. With 0 the source row is just the key and its bar.
    rows[r].resize(random() % 41);
    for (std::string& value : rows[r]) {
      value.resize(random() % 21);
      for (char& c : value) c = alphabet[random() % std::size(alphabet)];
      source += value + "|";
    }
    source += "\n";
  }
  ScratchDir dir;
  const int32_t handle = ReadMPIndex_Open(BuildFrom(dir, "gen", source).c_str());
  ASSERT_GT(handle, 0);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string key = "row" + std::to_string(r);
    // Runs from column 0 to two past the last: a row of 3 columns is asked for 0 to 5, and only 1
    // to 3 have a value. The key is found each time.
    for (int32_t column = 0; column <= static_cast<int32_t>(rows[r].size()) + 2; ++column) {
      const char* value = nullptr;
      size_t len = 0;
      ASSERT_EQ(ReadMPIndex_FindCol(handle, key.data(), key.size(), column, &value, &len), 1);
      const bool inside = column >= 1 && static_cast<size_t>(column) <= rows[r].size();
      ASSERT_EQ(std::string_view(value, len), inside ? rows[r][column - 1] : "")
          << key << " column " << column;
    }
  }
  ReadMPIndex_Close(handle);
}

// Keys of 1 to 40 bytes; a probe that differs in any one byte, or is one
// byte longer or shorter, misses.
TEST(LookupKeys, ExactMatchAtEveryLengthAndPosition) {
  std::string source;
  std::vector<std::string> keys;
  for (size_t n = 1; n <= 40; ++n) {
    std::string key;
    // The first letter depends on the length, and lengths 26 apart share their beginning: the
    // 1-byte key "B" starts the 27-byte key "BIP...". A comparison that stops early would mix
    // these up.
    for (size_t i = 0; i < n; ++i) key.push_back(static_cast<char>('A' + (i * 7 + n) % 26));
    keys.push_back(key);
    // The value is the key's length, so a hit on a key of another length gives a wrong number.
    source += key + "|" + std::to_string(n) + "|\n";
  }
  ScratchDir dir;
  const int32_t handle = ReadMPIndex_Open(BuildFrom(dir, "keys", source).c_str());
  ASSERT_GT(handle, 0);
  for (const std::string& key : keys) {
    EXPECT_EQ(GetCol(handle, key, 1), std::to_string(key.size()));
    for (size_t i = 0; i < key.size(); ++i) {
      std::string probe = key;
      // Keys hold only capital letters, so '#' differs from the byte it replaces. The second probe
      // flips the top bit alone, which a comparison on 7 bits would overlook.
      probe[i] = '#';
      EXPECT_EQ(GetCol(handle, probe, 1), "") << probe;
      probe[i] = static_cast<char>(key[i] ^ 0x80);
      EXPECT_EQ(GetCol(handle, probe, 1), "") << probe;
    }
    EXPECT_EQ(GetCol(handle, key + "A", 1), "") << key;
    // For the 1-byte key this asks for the empty key, which must miss as well.
    EXPECT_EQ(GetCol(handle, key.substr(0, key.size() - 1), 1), "") << key;
  }
  ReadMPIndex_Close(handle);
}

TEST(LookupEmptyIndex, OpensAndFindsNothing) {
  ScratchDir dir;
  // A source with only a comment has no rows, so the build needs allow_empty to produce the file.
  const int32_t handle = ReadMPIndex_Open(
      BuildFrom(dir, "empty", "# nothing\n", BuildOptions{.allow_empty = true}).c_str());
  ASSERT_GT(handle, 0);
  EXPECT_EQ(GetCol(handle, "6.0#637", 1), "");
  // The empty prefix matches any key there is, but here there is none, so the answer is false.
  EXPECT_FALSE(IndexHasKeyPrefix(handle, ""));
  // 0 means a valid index without such keys, as opposed to -1 for a bad handle. The callback may
  // be null when only the count is wanted.
  EXPECT_EQ(ReadMPIndex_KeyPrefixes(handle, '#', nullptr, nullptr), 0);
  ReadMPIndex_Close(handle);
}

// Runs SQL on a new database file.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(LookupOpen, FailsOnFilesThatAreNotIndexesWithTheReason) {
  ScratchDir dir;
  WriteBytes(dir.File("text.inx"), "6.0#637|A|\r\n");
  // SQLite takes a file of zero bytes for a valid empty database, so this one fails for its
  // missing tables.
  WriteBytes(dir.File("empty.inx"), "");
  std::filesystem::create_directory(dir.File("dir.inx"));
  MakeDatabase(dir.File("nometa.inx"), "CREATE TABLE rows(key BLOB PRIMARY KEY, cols BLOB);");
  MakeDatabase(dir.File("noformat.inx"),
               "CREATE TABLE meta(name TEXT, value TEXT);"
               "INSERT INTO meta VALUES('version','2');");
  MakeDatabase(dir.File("format.inx"),
               "CREATE TABLE meta(name TEXT, value TEXT);"
               "INSERT INTO meta VALUES('format','other'),('version','1');"
               "CREATE TABLE rows(key BLOB PRIMARY KEY, cols BLOB);");
  MakeDatabase(dir.File("version.inx"),
               "CREATE TABLE meta(name TEXT, value TEXT);"
               "INSERT INTO meta VALUES('format','kormilan-index'),('version','3');"
               "CREATE TABLE rows(key BLOB PRIMARY KEY, cols BLOB);");
  MakeDatabase(dir.File("norows.inx"),
               "CREATE TABLE meta(name TEXT, value TEXT);"
               "INSERT INTO meta VALUES('format','kormilan-index'),('version','1');");
  // Without PRIMARY KEY the table accepts x'41' twice, so the open itself must find the duplicate
  // and name it as "A". Version 1 needs no checksum, which would otherwise be the first thing
  // missing.
  MakeDatabase(dir.File("dupkey.inx"),
               "CREATE TABLE meta(name TEXT, value TEXT);"
               "INSERT INTO meta VALUES('format','kormilan-index'),('version','1');"
               "CREATE TABLE rows(key BLOB, cols BLOB);"
               "INSERT INTO rows VALUES(x'41', x'617C'), (x'41', x'627C');");
  struct Case {
    const char* name;
    std::string reason;
    bool whole;  // the whole reason, or its beginning
  };
  const Case cases[] = {
      {"missing.inx", "no such file", true},
      {"", "no such file", true},
      {"dir.inx", "it is a directory", true},
      {"text.inx", "not an index file (", false},
      {"empty.inx", "not an index file (", false},
      {"nometa.inx", "not an index file (", false},
      {"noformat.inx", "not an index file (no meta value \"format\")", true},
      {"format.inx", "not an index file (format \"other\")", true},
      {"version.inx", "unsupported index version \"3\"", true},
      {"norows.inx", "not an index file (", false},
      {"dupkey.inx", "duplicate key \"A\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty name is passed on as an empty path. Joined to the scratch directory it would name
    // the directory and test another case.
    const std::string path = *c.name ? dir.File(c.name) : std::string();
    EXPECT_EQ(ReadMPIndex_Open(path.c_str()), 0);
    const std::string reason = ReadMPIndex_LastOpenError();
    // Where whole is false, only as many characters as the expected text has are compared, so the
    // detail after the bracket is left open.
    EXPECT_EQ(c.whole ? reason : reason.substr(0, c.reason.size()), c.reason) << reason;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.inx"))) << "open created a file";
  EXPECT_EQ(ReadMPIndex_Open(nullptr), 0);
  EXPECT_STREQ(ReadMPIndex_LastOpenError(), "no file name");
}

TEST(LookupOpen, LastOpenErrorBelongsToTheThread) {
  ScratchDir dir;
  const std::string good = BuildFrom(dir, "good", "k|v|\n");
  EXPECT_EQ(ReadMPIndex_Open(dir.File("missing.inx").c_str()), 0);
  // The new thread starts with an empty reason although this one has just failed an open. Its own
  // successful open must not clear the reason kept here, which is checked after the join.
  std::thread other([&good] {
    EXPECT_STREQ(ReadMPIndex_LastOpenError(), "");
    const int32_t handle = ReadMPIndex_Open(good.c_str());
    EXPECT_GT(handle, 0);
    EXPECT_STREQ(ReadMPIndex_LastOpenError(), "");
    ReadMPIndex_Close(handle);
  });
  other.join();
  EXPECT_STREQ(ReadMPIndex_LastOpenError(), "no such file");
  const int32_t handle = ReadMPIndex_Open(good.c_str());
  EXPECT_GT(handle, 0);
  EXPECT_STREQ(ReadMPIndex_LastOpenError(), "") << "a successful open clears the reason";
  ReadMPIndex_Close(handle);
}

// Runs SQL on an existing database file.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opened without the create flag, so a wrong path fails here and does not yield a new empty
  // database.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Flips the lowest bit of the last byte of `marker`, which the file holds
// exactly once, in place.
void FlipByteOf(const std::string& path, std::string_view marker) {
  std::string bytes = test::ReadBytes(path);
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos) << marker;
  // With a second copy in the file, the changed byte might not belong to the row that is read, and
  // the test would prove nothing.
  ASSERT_EQ(at, bytes.rfind(marker)) << marker << " is in the file twice";
  // Turns the 'R' of KEYMARKER (0x52) into 'S' (0x53), for example. The length stays, so the
  // database can still be read.
  bytes[at + marker.size() - 1] ^= 1;
  WriteBytes(path, bytes);
}

// An index file is outside input: one whose schema would run SQL of its own
// (a view in place of "rows", a trigger) or whose tables are not those of an
// index is refused with the reason, and so is a file that is no regular file
// (a FIFO would hold the open up).
TEST(LookupOpen, RefusesSchemasThatRunSqlAndFilesThatAreNotRegular) {
  ScratchDir dir;
  // The recursive view never runs out of rows, so an open that queried "rows" before looking at
  // the schema would not return. The last two cases keep to plain tables but with a column too
  // many or the wrong name.
  const struct {
    const char* Sql;
    std::string Reason;
  } cases[] = {
      {"DROP TABLE rows; CREATE VIEW rows(key, cols) AS WITH RECURSIVE r(n) AS (SELECT 1 UNION "
       "ALL SELECT n + 1 FROM r) SELECT x'41', x'42' FROM r;",
       "not an index file (it holds the view \"rows\")"},
      {"CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON meta BEGIN INSERT INTO log "
       "VALUES(1); END;",
       "not an index file (it holds the trigger \"t\")"},
      {"DROP TABLE rows; CREATE TABLE rows(key BLOB PRIMARY KEY, cols BLOB, more BLOB);",
       "not an index file (table \"rows\" has the columns \"key,cols,more\")"},
      {"DROP TABLE rows; CREATE TABLE other(key BLOB, cols BLOB);",
       "not an index file (no such table: rows)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sql);
    // Built again in each round over the same path, so the changes of one case do not reach the
    // next.
    const std::string path = BuildFrom(dir, "schema", "6.0#637|A|\n");
    RunSql(path, c.Sql);
    EXPECT_EQ(ReadMPIndex_Open(path.c_str()), 0);
    EXPECT_EQ(ReadMPIndex_LastOpenError(), c.Reason);
  }
  ASSERT_EQ(::mkfifo(dir.File("fifo.inx").c_str(), 0600), 0);
  for (const std::string& path : {dir.File("fifo.inx"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadMPIndex_Open(path.c_str()), 0);
    EXPECT_STREQ(ReadMPIndex_LastOpenError(), "not an index file (not a regular file)");
  }
}

// Each marker stands here once in full, as FlipByteOf requires. The third row is the one that the
// SQL cases replace, remove or read.
const char kChecksumSource[] = "6.0#637|A|MARKERVALUE|\nKEYMARKER#1|x|\n6.0#638|B|\n";

TEST(LookupChecksum, AnIndexChangedAfterItsBuildIsNotOpened) {
  const std::string mismatch = "checksum mismatch: the index was changed after it was built";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    std::string reason;
  };
  // The SQL changes leave a well-formed database, so only the checksum can reveal them. Keys are
  // stored as blobs, and in SQLite a blob never equals a text, so without the CAST the WHERE would
  // match no row and nothing would change. The version stays as built, so a missing checksum is an
  // error here.
  const Case cases[] = {
      {"a byte of a column", [](const std::string& p) { FlipByteOf(p, "MARKERVALUE"); }, mismatch},
      {"a byte of a key", [](const std::string& p) { FlipByteOf(p, "KEYMARKER"); }, mismatch},
      {"columns replaced",
       [](const std::string& p) {
         RunSql(p, "UPDATE rows SET cols = CAST('C|' AS BLOB) WHERE key = CAST('6.0#638' AS BLOB)");
       },
       mismatch},
      {"row removed",
       [](const std::string& p) {
         RunSql(p, "DELETE FROM rows WHERE key = CAST('6.0#638' AS BLOB)");
       },
       mismatch},
      {"row added",
       [](const std::string& p) {
         RunSql(p, "INSERT INTO rows VALUES(CAST('6.0#639' AS BLOB), CAST('C|' AS BLOB))");
       },
       mismatch},
      {"checksum of other rows",
       [](const std::string& p) {
         RunSql(p, "UPDATE meta SET value = 'xxh64:0123456789abcdef' WHERE name = 'checksum'");
       },
       mismatch},
      {"checksum removed",
       [](const std::string& p) { RunSql(p, "DELETE FROM meta WHERE name = 'checksum'"); },
       "checksum missing: the index was changed after it was built"},
      {"checksum garbled",
       [](const std::string& p) {
         RunSql(p, "UPDATE meta SET value = 'xxh64:12' WHERE name = 'checksum'");
       },
       "bad checksum \"xxh64:12\": the index was changed after it was built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = BuildFrom(dir, "i", kChecksumSource);
    // Opening the index before the change shows that it was valid, so the refusal afterwards is
    // due to the change. It is closed again before the file is altered.
    const int32_t before = ReadMPIndex_Open(path.c_str());
    ASSERT_GT(before, 0);
    ReadMPIndex_Close(before);
    c.change(path);
    EXPECT_EQ(ReadMPIndex_Open(path.c_str()), 0);
    EXPECT_EQ(ReadMPIndex_LastOpenError(), c.reason);
  }
}

// Indexes built before checksums (version 1) have none and are read as
// they stand.
TEST(LookupChecksum, AnIndexWithoutChecksumOpensUnverified) {
  ScratchDir dir;
  const std::string path = BuildFrom(dir, "old", kChecksumSource);
  // Makes a version 1 index out of a new one. One row is changed too, from "B|" to "C|": the open
  // succeeds and the lookup gives "C", which shows that nothing was verified.
  RunSql(path,
         "DELETE FROM meta WHERE name = 'checksum';"
         "UPDATE meta SET value = '1' WHERE name = 'version';"
         "UPDATE rows SET cols = CAST('C|' AS BLOB) WHERE key = CAST('6.0#638' AS BLOB);");
  const int32_t handle = ReadMPIndex_Open(path.c_str());
  ASSERT_GT(handle, 0) << ReadMPIndex_LastOpenError();
  EXPECT_EQ(GetCol(handle, "6.0#638", 1), "C");
  EXPECT_EQ(GetCol(handle, "6.0#637", 2), "MARKERVALUE");
  ReadMPIndex_Close(handle);
}

// A table made by other means may hold text keys, which SQLite returns
// before all blob keys; the checksum and the key queries still follow key
// byte order.
TEST(LookupChecksum, RowsAreTakenInKeyByteOrder) {
  // The same three rows are added in two orders, and the checksum depends on the order. Sorting by
  // key in SQLite would give b#2, a#1, 0xE9#3, because b#2 is stored as text. Only the checksum in
  // byte order may be accepted.
  RowChecksum in_byte_order;
  in_byte_order.AddRow("a#1", "x|");
  in_byte_order.AddRow("b#2", "y|");
  in_byte_order.AddRow("\xE9#3", "z|");
  RowChecksum in_sqlite_order;
  in_sqlite_order.AddRow("b#2", "y|");
  in_sqlite_order.AddRow("a#1", "x|");
  in_sqlite_order.AddRow("\xE9#3", "z|");
  for (const RowChecksum* checksum : {&in_byte_order, &in_sqlite_order}) {
    ScratchDir dir;
    const std::string path = dir.File("made.inx");
    // The columns have no type, so SQLite keeps the blobs as blobs and 'b#2' as text. x'612331' is
    // "a#1" and x'787C' is "x|".
    MakeDatabase(path,
                 ("CREATE TABLE meta(name TEXT, value TEXT);"
                  "INSERT INTO meta VALUES('format','kormilan-index'),('version','2'),"
                  "('checksum','" +
                  FormatChecksum(checksum->Value()) +
                  "');"
                  "CREATE TABLE rows(key, cols);"
                  "INSERT INTO rows VALUES(x'612331', x'787C'), ('b#2', 'y|'), (x'E92333', 'z|');")
                     .c_str());
    const int32_t handle = ReadMPIndex_Open(path.c_str());
    // The loop runs over addresses, so this comparison tells which of the two checksums was
    // written into the file.
    if (checksum == &in_sqlite_order) {
      EXPECT_EQ(handle, 0);
      EXPECT_STREQ(ReadMPIndex_LastOpenError(),
                   "checksum mismatch: the index was changed after it was built");
      continue;
    }
    ASSERT_GT(handle, 0) << ReadMPIndex_LastOpenError();
    EXPECT_EQ(GetCol(handle, "b#2", 1), "y");
    // The prefixes reach the text key as well as the blob keys. A search that relied on SQLite's
    // order would look for some of them in the wrong place.
    for (const char* prefix : {"a", "b#", "\xE9", "\xE9#3"}) {
      EXPECT_TRUE(IndexHasKeyPrefix(handle, prefix)) << prefix;
    }
    EXPECT_FALSE(IndexHasKeyPrefix(handle, "c"));
    EXPECT_EQ(IndexKeyPrefixes(handle, '#'), (std::vector<std::string>{"a", "b", "\xE9"}));
    ReadMPIndex_Close(handle);
  }
}

TEST_F(LookupTest, HasKeyPrefix) {
  struct Case {
    std::string prefix;
    bool present;
  };
  // The absent prefixes fall before, between and after the keys, where a search by order meets its
  // limits. The last one holds a zero byte: taken as a C string it would shrink to "6.0" and be
  // found.
  const Case cases[] = {
      {"6.0#637", true},  // a whole key
      {"6.0#", true},
      {"6", true},
      {"bi", true},
      {"\xE9", true},  // a byte above 0x7F
      {"\xE9t\xE9", true},
      {kLongKey, true},
      {"", true},           // every key
      {"6.0#6370", false},  // longer than the key it begins with
      {kLongKey + "_", false},
      {"\xE9t\xE9\xE9", false},
      {"6.0#639", false},
      {"5.1", false},
      {"0", false},     // before every key
      {"\x7F", false},  // between the ASCII keys and "\xE9t\xE9"
      {"\xFF", false},  // after every key
      {std::string("6.0\0", 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("prefix \"" + c.prefix + "\"");
    EXPECT_EQ(IndexHasKeyPrefix(handle_, c.prefix), c.present);
    EXPECT_EQ(ReadMPIndex_HasKeyPrefix(handle_, c.prefix.data(), c.prefix.size()),
              c.present ? 1 : 0);
  }
  // A null pointer with length 0 counts as the empty prefix, which every key has. With a length
  // above 0 there is nothing to read, and the answer is no.
  EXPECT_EQ(ReadMPIndex_HasKeyPrefix(handle_, nullptr, 0), 1);
  EXPECT_EQ(ReadMPIndex_HasKeyPrefix(handle_, nullptr, 3), 0);
  for (int32_t bad : {0, -1, handle_ + 1000}) {
    EXPECT_EQ(ReadMPIndex_HasKeyPrefix(bad, "6", 1), 0);
    // The empty prefix would match in any index with rows, so false here comes from the handle
    // alone.
    EXPECT_FALSE(IndexHasKeyPrefix(bad, ""));
  }
}

TEST(LookupKeyPrefixes, DistinctTextsBeforeTheSeparatorInByteOrder) {
  ScratchDir dir;
  // The text ends at the first separator, so cw6.0_Lpremdc_637 gives "cw6.0" for '_'. The two keys
  // with 6.0# give one entry, and "nocols" has no separator and gives none.
  const int32_t handle = ReadMPIndex_Open(BuildFrom(dir, "p",
                                                    "6.0#637|A|\n"
                                                    "6.0#638|B|\n"
                                                    "5.1#209|C|\n"
                                                    "3_1#1|D|\n"
                                                    "cw6.0_Lpremdc_637|KEY|\n"
                                                    "nocols\n"
                                                    "_lead|1|\n"
                                                    "a~1|\n"
                                                    "a.b~1|\n"
                                                    "a~2|\n")
                                              .c_str());
  ASSERT_GT(handle, 0);
  struct Case {
    char separator;
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      {'#', {"3_1", "5.1", "6.0"}},
      {'_', {"", "3", "cw6.0"}},  // "_lead" gives the empty text
      // Key order puts "a.b~" before "a~"; the texts come in their own order.
      {'~', {"a", "a.b"}},
      {'|', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("separator ") + c.separator);
    EXPECT_EQ(IndexKeyPrefixes(handle, c.separator), c.prefixes);
    // Without a callback the call only counts, and the count must match the list of distinct
    // texts.
    EXPECT_EQ(ReadMPIndex_KeyPrefixes(handle, c.separator, nullptr, nullptr),
              static_cast<int32_t>(c.prefixes.size()));
  }
  int calls = 0;
  // A lambda without captures converts to the plain function pointer that the C call takes, so the
  // counter has to travel through the context pointer.
  const auto count = [](void* context, const char*, size_t) { ++*static_cast<int*>(context); };
  for (int32_t bad : {0, -1, handle + 1000}) {
    // -1 tells a bad handle from an index without matches. The C++ function returns an empty list
    // for both, so callers of that one cannot tell them apart.
    EXPECT_EQ(ReadMPIndex_KeyPrefixes(bad, '#', count, &calls), -1);
    EXPECT_TRUE(IndexKeyPrefixes(bad, '#').empty());
  }
  EXPECT_EQ(calls, 0);
  ReadMPIndex_Close(handle);
  EXPECT_EQ(ReadMPIndex_KeyPrefixes(handle, '#', count, &calls), -1);
}

TEST(LookupOpen, NullArgumentsAreHarmless) {
  ScratchDir dir;
  const int32_t handle = ReadMPIndex_Open(BuildFrom(dir, "i", "k|v|\n").c_str());
  ASSERT_GT(handle, 0);
  // Filled beforehand, so the empty text below shows that a null key still gets a closing zero
  // written.
  char buffer[1025] = "junk";
  EXPECT_EQ(ReadMPIndex_GetIndexCol(buffer, handle, nullptr, 1), 0);
  EXPECT_STREQ(buffer, "");
  // Without a buffer the length is 0, although the value "v" is one byte long.
  EXPECT_EQ(ReadMPIndex_GetIndexCol(nullptr, handle, "k", 1), 0);
  // With both result pointers null the call still says whether the key exists.
  EXPECT_EQ(ReadMPIndex_FindCol(handle, "k", 1, 1, nullptr, nullptr), 1);
  ReadMPIndex_Close(handle);
}

}  // namespace
}  // namespace kormil::lookup
