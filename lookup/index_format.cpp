/*
 * Computes the checksum that ties an index's rows to its metadata, and opens an index database
 * only after its form has been checked. RowChecksum is a streaming XXH64 with seed 0: AddRow feeds
 * each row through AddStream, which mixes whole 32-byte stripes and holds back the rest, and Value
 * finishes the hash. FormatChecksum and ParseChecksum turn that number into its meta text and
 * back. OpenIndexDatabase checks the path, then the schema, then the meta values, and hands out
 * the stored checksum; comparing it with the rows is left to the caller, since that takes a full
 * read.
 */
#include "lookup/index_format.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "lookup/native_names.h"

namespace kormil::lookup {
namespace {

// XXH64's primes.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// The 8 or 4 bytes at `p` as a little-endian number; any alignment.
inline uint64_t Le64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  // The swap makes big-endian machines read the same number, so a checksum written on one machine
  // holds on another.
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}
inline uint32_t Le32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

// Mixes eight input bytes into one lane. The arithmetic wraps modulo 2^64, which unsigned types
// guarantee.
inline uint64_t Round(uint64_t acc, uint64_t input) {
  acc += input * kPrime2;
  acc = std::rotl(acc, 31);
  return acc * kPrime1;
}

// Folds one finished lane into the hash, after passing it through Round from a zero state.
inline uint64_t MergeRound(uint64_t h, uint64_t acc) {
  h ^= Round(0, acc);
  return h * kPrime1 + kPrime4;
}

// Reads meta value `name` into `*value`. Returns SQLITE_ROW when found,
// SQLITE_DONE when absent, or the SQLite error.
int ReadMeta(sqlite3* db, const char* name, std::string* value) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text is fetched before its length, because sqlite3_column_bytes then counts the bytes of
    // that text form. Both are copied here, as the pointer dies with sqlite3_finalize.
    value->assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return rc;
}

// A meta value for a message: quoted and at most 40 bytes.
std::string Quoted(const std::string& value) {
  return "\"" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "\"";
}

}  // namespace

// The start state of XXH64 for seed 0; the last lane wraps below zero on purpose. Lane 2 holds the
// bare seed, which Value relies on for short input.
RowChecksum::RowChecksum() : acc_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void RowChecksum::AddRow(std::string_view key, std::string_view cols) {
  // Both lengths go in front of the bytes, so that moving the border between key and columns
  // changes the checksum: "ab" with "c" and "a" with "bc" would otherwise feed the same stream.
  // They are laid out low byte first by hand, so 258 becomes 02 01 00 00 on any machine.
  unsigned char lens[8];
  const uint32_t key_len = static_cast<uint32_t>(key.size());
  const uint32_t cols_len = static_cast<uint32_t>(cols.size());
  for (int i = 0; i < 4; ++i) {
    lens[i] = static_cast<unsigned char>(key_len >> (8 * i));
    lens[4 + i] = static_cast<unsigned char>(cols_len >> (8 * i));
  }
  AddStream(reinterpret_cast<const char*>(lens), sizeof lens);
  AddStream(key.data(), key.size());
  AddStream(cols.data(), cols.size());
}

void RowChecksum::AddStream(const char* data, size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const unsigned char* const end = p + size;
  total_ += size;
  // Less than a full stripe in total: it is only collected. After the 8 length bytes, a 5-byte key
  // leaves 13 pending.
  if (pending_size_ + size < 32) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (size > 0) std::memcpy(pending_ + pending_size_, p, size);
    pending_size_ += size;
    return;
  }
  if (pending_size_ > 0) {
    // The test above ensures that `size` covers this fill. With 8 pending and 60 new bytes, 24
    // complete the stripe, 32 more are mixed directly and 4 stay pending.
    const size_t fill = 32 - pending_size_;
    std::memcpy(pending_ + pending_size_, p, fill);
    p += fill;
    for (int i = 0; i < 4; ++i) acc_[i] = Round(acc_[i], Le64(pending_ + 8 * i));
    pending_size_ = 0;
  }
  uint64_t a0 = acc_[0], a1 = acc_[1], a2 = acc_[2], a3 = acc_[3];
  for (; end - p >= 32; p += 32) {
    a0 = Round(a0, Le64(p));
    a1 = Round(a1, Le64(p + 8));
    a2 = Round(a2, Le64(p + 16));
    a3 = Round(a3, Le64(p + 24));
  }
  acc_[0] = a0;
  acc_[1] = a1;
  acc_[2] = a2;
  acc_[3] = a3;
  // Always below 32 here, which keeps the pending buffer from overflowing on the next call.
  pending_size_ = static_cast<size_t>(end - p);
  if (pending_size_ > 0) std::memcpy(pending_, p, pending_size_);
}

// Works on copies of the state, so it can be asked at any point and more rows added afterwards.
uint64_t RowChecksum::Value() const {
  uint64_t h;
  // From 32 bytes on, at least one stripe has gone through the lanes; below that they still hold
  // their start values.
  if (total_ >= 32) {
    h = std::rotl(acc_[0], 1) + std::rotl(acc_[1], 7) + std::rotl(acc_[2], 12) +
        std::rotl(acc_[3], 18);
    for (uint64_t acc : acc_) h = MergeRound(h, acc);
  } else {
    h = acc_[2] + kPrime5;  // the seed
  }
  h += total_;
  const unsigned char* p = pending_;
  const unsigned char* const end = pending_ + pending_size_;
  // The pending tail goes in by steps of 8, 4 and 1 bytes: 15 bytes take one 8, one 4 and three
  // single steps.
  for (; end - p >= 8; p += 8) h = std::rotl(h ^ Round(0, Le64(p)), 27) * kPrime1 + kPrime4;
  if (end - p >= 4) {
    h = std::rotl(h ^ (uint64_t{Le32(p)} * kPrime1), 23) * kPrime2 + kPrime3;
    p += 4;
  }
  for (; p < end; ++p) h = std::rotl(h ^ (*p * kPrime5), 11) * kPrime1;
  // The final mixing spreads each input bit over the whole result.
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

std::string FormatChecksum(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "xxh64:";
  // Starts at the top four bits and keeps leading zeros, so the text has 16 digits for any value,
  // as ParseChecksum demands.
  for (int shift = 60; shift >= 0; shift -= 4) text.push_back(kDigits[(value >> shift) & 15]);
  return text;
}

// Accepts just the form FormatChecksum writes: 22 characters, lower-case digits. `*value` is left
// alone on failure.
bool ParseChecksum(std::string_view text, uint64_t* value) {
  constexpr std::string_view kPrefix = "xxh64:";
  if (text.size() != kPrefix.size() + 16 || text.substr(0, kPrefix.size()) != kPrefix) return false;
  uint64_t v = 0;
  for (char c : text.substr(kPrefix.size())) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    v = (v << 4) | static_cast<uint64_t>(digit);
  }
  *value = v;
  return true;
}

namespace {

// Empty when nothing in the schema of `db` runs SQL of its own (a view, a
// view named "rows" above all, would run its query on every lookup; a
// trigger) and the tables "meta" and "rows", where they are, have the
// columns of kCreateSchemaSql. Else the reason.
std::string SchemaProblem(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
  std::string problem;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    if ((rc = sqlite3_step(stmt)) != SQLITE_ROW) break;
    const auto text = [stmt](int k) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, k));
      return std::string(p ? p : "");
    };
    const std::string type = text(0), name = text(1);
    if (type == "view" || type == "trigger") {
      if (problem.empty())
        problem = "not an index file (it holds the " + type + " " + Quoted(name) + ")";
    }
  }
  // Anything but a completed read outranks a view or trigger already found. The message is taken
  // before sqlite3_finalize, while it still belongs to this error.
  if (rc != SQLITE_DONE) problem = IndexReadError(db, rc);
  sqlite3_finalize(stmt);
  if (!problem.empty()) return problem;
  // The columns, in order, of each table.
  const struct {
    const char* Table;
    const char* Columns;
  } expected[] = {{"meta", "name,value"}, {"rows", "key,cols"}};
  for (const auto& e : expected) {
    // The aggregate gives one row even for a missing table, with NULL in it, which becomes an
    // empty `columns` below.
    const std::string sql =
        std::string("SELECT group_concat(name) FROM pragma_table_info('") + e.Table + "')";
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::string columns;
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      columns = p ? p : "";
      // One row is all there is to read; this marks it as success for the test that follows.
      rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE) problem = IndexReadError(db, rc);
    sqlite3_finalize(stmt);
    if (!problem.empty()) return problem;
    // A missing table is reported by the reads that need it.
    if (!columns.empty() && columns != e.Columns)
      return std::string("not an index file (table \"") + e.Table + "\" has the columns " +
             Quoted(columns) + ")";
  }
  return {};
}

}  // namespace

std::string IndexReadError(sqlite3* db, int rc) {
  const std::string detail = sqlite3_errmsg(db);
  // The low byte is the primary code, so extended codes fall in with their family: 267
  // (SQLITE_CORRUPT_VTAB) becomes 11, SQLITE_CORRUPT.
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_ERROR:  // a table or column missing
      return "not an index file (" + detail + ")";
    case SQLITE_CORRUPT:
      return "damaged index file (" + detail + ")";
    default:
      return "cannot read the index (" + detail + ")";
  }
}

// On success the connection belongs to the caller, who closes it; on failure the result is null,
// with the reason in `*error`.
sqlite3* OpenIndexDatabase(const std::string& path, std::string* error, IndexMeta* meta) {
  *meta = IndexMeta();
  // SQLite would open an empty name as a private temporary database and a
  // missing file as an empty one, so the file is looked at first.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Saved at once, since later calls may change errno.
    const int e = errno;
    *error = e == ENOENT || e == ENOTDIR ? std::string("no such file")
                                         : std::generic_category().message(e);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = "it is a directory";
    return nullptr;
  }
  // A FIFO or a device would hold the open up or feed it without end.
  if (!S_ISREG(st.st_mode)) {
    *error = "not an index file (not a regular file)";
    return nullptr;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A failed open can still leave a handle that needs closing; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // The file is outside input: its schema must not run SQL of its own.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Comes before the meta reads, since a view named "meta" would run its query in them.
  if (const std::string wrong = SchemaProblem(db); !wrong.empty()) {
    *error = wrong;
    sqlite3_close(db);
    return nullptr;
  }
  std::string format;
  std::string version;
  std::string checksum;
  // Each read happens only if the one before found its value. At the end SQLITE_ROW means all
  // three are there, and SQLITE_DONE with `absent` still null means that only the checksum is
  // missing.
  const char* absent = nullptr;
  rc = ReadMeta(db, "format", &format);
  if (rc == SQLITE_DONE) absent = "format";
  if (rc == SQLITE_ROW) {
    rc = ReadMeta(db, "version", &version);
    if (rc == SQLITE_DONE) absent = "version";
  }
  if (rc == SQLITE_ROW) rc = ReadMeta(db, "checksum", &checksum);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    *error = IndexReadError(db, rc);
  } else if (absent != nullptr) {
    *error = std::string("not an index file (no meta value \"") + absent + "\")";
  } else if (format != kIndexFormatName) {
    *error = "not an index file (format " + Quoted(format) + ")";
  } else if (version != kIndexFormatVersion && version != kIndexFormatVersionWithoutChecksum) {
    *error = "unsupported index version " + Quoted(version);
  } else if (rc == SQLITE_DONE && version == kIndexFormatVersion) {
    *error = "checksum missing: the index was changed after it was built";
  } else if (rc == SQLITE_ROW && !ParseChecksum(checksum, &meta->checksum)) {
    *error = "bad checksum " + Quoted(checksum) + ": the index was changed after it was built";
  } else {
    // False only for the version without checksum; a file of that version that does carry one has
    // it parsed and reported too.
    meta->has_checksum = rc == SQLITE_ROW;
    return db;
  }
  sqlite3_close(db);
  return nullptr;
}

}  // namespace kormil::lookup
