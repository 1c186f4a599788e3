// The exported C functions of liblookup over a table of loaded indexes.
#include "lookup/lookup.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lookup/index_table.h"

namespace {

using kormil::lookup::IndexTable;

// Loaded indexes; handle h names entry h - 1. Closed entries stay as null
// so that a handle is never given out twice. Never destroyed, so a close
// from a static destructor at exit still finds the table.
std::vector<std::unique_ptr<IndexTable>>& Tables() {
  static auto* tables = new std::vector<std::unique_ptr<IndexTable>>();
  return *tables;
}

inline const IndexTable* TableOf(int32_t handle) {
  const auto& tables = Tables();
  if (handle <= 0 || static_cast<size_t>(handle) > tables.size()) return nullptr;
  return tables[static_cast<size_t>(handle) - 1].get();
}

constexpr size_t kMaxValue = 1024;

}  // namespace

extern "C" {

int32_t ReadMPIndex_Open(const char* path) {
  if (path == nullptr) return 0;
  auto& tables = Tables();
  if (tables.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  std::string error;
  std::unique_ptr<IndexTable> table;
  try {
    table = IndexTable::Load(path, &error);
    if (!table) return 0;
    tables.push_back(std::move(table));
  } catch (...) {  // out of memory: no exception may cross the C boundary
    return 0;
  }
  return static_cast<int32_t>(tables.size());
}

int32_t ReadMPIndex_GetIndexCol(char* buffer, int32_t handle, const char* key, int32_t column) {
  if (buffer == nullptr) return 0;
  const char* value = nullptr;
  size_t len = 0;
  if (key != nullptr) ReadMPIndex_FindCol(handle, key, std::strlen(key), column, &value, &len);
  len = std::min(len, kMaxValue);
  if (len > 0) std::memcpy(buffer, value, len);
  buffer[len] = '\0';
  return static_cast<int32_t>(len);
}

void ReadMPIndex_Close(int32_t handle) {
  auto& tables = Tables();
  if (handle <= 0 || static_cast<size_t>(handle) > tables.size()) return;
  tables[static_cast<size_t>(handle) - 1].reset();
}

int32_t ReadMPIndex_FindCol(int32_t handle, const char* key, size_t key_len, int32_t column,
                            const char** value, size_t* value_len) {
  std::string_view cols;
  const IndexTable* table = TableOf(handle);
  const bool found = table != nullptr && (key != nullptr || key_len == 0) &&
                     table->Find(std::string_view(key, key_len), &cols);
  const std::string_view v = found ? IndexTable::Column(cols, column) : std::string_view();
  if (value != nullptr) *value = v.empty() ? "" : v.data();
  if (value_len != nullptr) *value_len = v.size();
  return found ? 1 : 0;
}

}  // extern "C"
