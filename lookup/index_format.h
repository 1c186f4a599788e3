// The on-disk form of an index file: an SQLite 3 database with a table of
// rows and a table naming the format.
//
//   CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
//   CREATE TABLE rows(key BLOB PRIMARY KEY NOT NULL, cols BLOB NOT NULL) WITHOUT ROWID;
//
// meta holds:
//   format    "kormilan-index"
//   version   "2" (written now) or "1" (indexes built before checksums)
//   checksum  "xxh64:" and 16 lowercase hexadecimal digits; required in
//             version 2, absent in version 1
//
// The checksum is XXH64 with seed 0 (the 64-bit xxHash) of one byte stream
// made of every row in ascending key byte order (memcmp order, a key that
// is the beginning of another first; SQLite's "ORDER BY key" on the BLOB
// keys), each row laid out as
//
//   key length   4 bytes, unsigned, little-endian
//   cols length  4 bytes, unsigned, little-endian
//   key          the bytes of `key`
//   cols         the bytes of `cols`
//
// An index without rows has the checksum of the empty stream,
// "xxh64:ef46db3751d8e999". A reader verifies the checksum whenever meta
// holds one; an index of version 1 has none and is read unverified.
#ifndef KORMILAN_LOOKUP_INDEX_FORMAT_H
#define KORMILAN_LOOKUP_INDEX_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace kormil::lookup {

// Value of meta "format" in every index file.
inline constexpr char kIndexFormatName[] = "kormilan-index";
// Value of meta "version" written by kormil-index build.
inline constexpr char kIndexFormatVersion[] = "2";
// The version before checksums; still read, without verification.
inline constexpr char kIndexFormatVersionWithoutChecksum[] = "1";

// Statements that create the tables of an empty index.
inline constexpr char kCreateSchemaSql[] =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE rows(key BLOB PRIMARY KEY NOT NULL, cols BLOB NOT NULL) WITHOUT ROWID;";

// Reason given when the rows do not match the checksum.
inline constexpr char kChecksumMismatch[] =
    "checksum mismatch: the index was changed after it was built";

// The checksum of the rows, fed row by row in key byte order, or with the
// stream bytes as they stand.
class RowChecksum {
 public:
  RowChecksum();
  // Adds one row: both lengths, the key, the columns.
  void AddRow(std::string_view key, std::string_view cols);
  // Adds `size` bytes of the stream itself.
  void AddStream(const char* data, size_t size);
  // XXH64 of the stream added so far.
  uint64_t Value() const;

 private:
  uint64_t acc_[4];
  unsigned char pending_[32] = {};
  size_t pending_size_ = 0;
  uint64_t total_ = 0;
};

// The meta "checksum" text of `value`: "xxh64:" and 16 lowercase hex digits.
std::string FormatChecksum(uint64_t value);
// Reads a meta "checksum" text; false when it is not of FormatChecksum's form.
bool ParseChecksum(std::string_view text, uint64_t* value);

// What the meta table of an opened index says beyond its format.
struct IndexMeta {
  bool has_checksum = false;
  uint64_t checksum = 0;
};

// Opens the file at `path` read-only and checks that it is an index of this
// format and of a version read here, and that a version 2 index holds a
// checksum. Returns the open database (close it with sqlite3_close) with
// the checksum in `*meta`, or nullptr with the reason in `*error`; every
// reason for a file that is no index begins with "not an index file".
// Never creates a file.
sqlite3* OpenIndexDatabase(const std::string& path, std::string* error, IndexMeta* meta);

// The reason for SQLite result `rc` on `db`, in the words of the reasons
// above: "not an index file (...)", "damaged index file (...)" or "cannot
// read the index (...)".
std::string IndexReadError(sqlite3* db, int rc);

}  // namespace kormil::lookup

#endif
