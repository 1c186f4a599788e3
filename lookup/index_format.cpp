#include "lookup/index_format.h"

#include <sqlite3.h>

#include <string_view>

namespace kormil::lookup {
namespace {

// Reads meta value `name` into `*value`; false when absent or on an error.
bool ReadMeta(sqlite3* db, const char* name, std::string* value, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  bool found = false;
  sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    value->assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    found = true;
  } else if (rc == SQLITE_DONE) {
    *error = std::string("no meta value \"") + name + "\"";
  } else {
    *error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return found;
}

}  // namespace

sqlite3* OpenIndexDatabase(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  std::string format;
  std::string version;
  if (!ReadMeta(db, "format", &format, error) || !ReadMeta(db, "version", &version, error)) {
    sqlite3_close(db);
    return nullptr;
  }
  if (format != kIndexFormatName) {
    *error = "not an index file (format \"" + format + "\")";
    sqlite3_close(db);
    return nullptr;
  }
  if (version != kIndexFormatVersion) {
    *error = "unsupported index version \"" + version + "\"";
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

}  // namespace kormil::lookup
