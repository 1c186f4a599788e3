// An index file changed by any SQL after its build (views, triggers, other
// tables and columns): the lookup library opens it only when nothing in its
// schema runs SQL of its own and "meta" and "rows" have their columns; an
// index it opens answers lookups in bounded time.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "lookup/index_build.h"
#include "lookup/lookup.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The built index every input starts from.
const std::string& BuiltIndex() {
  static const std::string path = [] {
    const std::string source = ScratchDir() + "schema.src";
    const std::string index = ScratchDir() + "built.inx";
    WriteBytes(source, "6.0#637|A|B|\n6.0#638|C|D|\ncw6.0_L_x|KEY|\n");
    std::string error;
    Check(kormil::lookup::BuildIndex(index, {source}, &error, {}), "the seed index builds");
    return index;
  }();
  return path;
}

// Stops a statement of the fuzzer's SQL after a bounded amount of work.
int Budget(void* steps) { return ++*static_cast<int*>(steps) > 2000; }

// What the schema of the file holds, read without running any of it.
struct TSchema {
  bool RunsSql = false;  // a view or a trigger
  std::string MetaColumns, RowsColumns;
};

TSchema ReadSchema(const std::string& path) {
  TSchema schema;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return schema;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const std::string_view t = type ? type : "";
      if (t == "view" || t == "trigger") schema.RunsSql = true;
    }
  }
  sqlite3_finalize(stmt);
  for (auto [table, columns] :
       {std::pair{"meta", &schema.MetaColumns}, std::pair{"rows", &schema.RowsColumns}}) {
    const std::string sql =
        std::string("SELECT group_concat(name) FROM pragma_table_info('") + table + "')";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      *columns = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string sql(reinterpret_cast<const char*>(data), size);
  const std::string path = ScratchDir() + "changed.inx";
  std::filesystem::copy_file(BuiltIndex(), path, std::filesystem::copy_options::overwrite_existing);
  {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      int steps = 0;
      sqlite3_progress_handler(db, 1000, Budget, &steps);
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
  }
  const TSchema schema = ReadSchema(path);
  const std::int32_t handle = ReadMPIndex_Open(path.c_str());
  if (handle == 0) {
    Check(*ReadMPIndex_LastOpenError() != '\0', "a refused index says why");
    return 0;
  }
  Check(!schema.RunsSql, "no index with a view or a trigger is opened");
  Check(schema.MetaColumns == "name,value", "meta has its columns");
  Check(schema.RowsColumns == "key,cols", "rows has its columns");
  char buffer[1025];
  ReadMPIndex_GetIndexCol(buffer, handle, "6.0#637", 1);
  ReadMPIndex_Close(handle);
  return 0;
}
