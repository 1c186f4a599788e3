// The on-disk form of an index file: an SQLite 3 database with a table of
// rows and a table naming the format.
#ifndef KORMILAN_LOOKUP_INDEX_FORMAT_H
#define KORMILAN_LOOKUP_INDEX_FORMAT_H

#include <string>

struct sqlite3;

namespace kormil::lookup {

// Value of meta "format" in every index file.
inline constexpr char kIndexFormatName[] = "kormilan-index";
// Value of meta "version"; readers accept this version only.
inline constexpr char kIndexFormatVersion[] = "1";

// Statements that create the tables of an empty index.
inline constexpr char kCreateSchemaSql[] =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE rows(key BLOB PRIMARY KEY NOT NULL, cols BLOB NOT NULL) WITHOUT ROWID;";

// Opens the file at `path` read-only and checks that it is an index of this
// format and version. Returns the open database (close it with
// sqlite3_close), or nullptr with the reason in `*error`. Never creates a
// file.
sqlite3* OpenIndexDatabase(const std::string& path, std::string* error);

}  // namespace kormil::lookup

#endif
