// The exported C functions of liblookup over a table of loaded indexes.
#include "lookup/lookup.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/index_table.h"

namespace {

using kormil::lookup::IndexTable;

// Loaded indexes; handle h names entry h - 1. Closed entries stay as null
// so that a handle is never given out twice. Never destroyed, so a close
// from a static destructor at exit still finds the table.
std::vector<std::unique_ptr<IndexTable>>& Tables() {
  // The static is built by the first call, and the language runs that initialization once even
  // when several threads make the first call together.
  static auto* tables = new std::vector<std::unique_ptr<IndexTable>>();
  return *tables;
}

inline const IndexTable* TableOf(int32_t handle) {
  const auto& tables = Tables();
  // Handle 0 has to be refused before the subtraction below, where 0 - 1 would wrap to a huge
  // index. With three entries, handles 1 to 3 pass.
  if (handle <= 0 || static_cast<size_t>(handle) > tables.size()) return nullptr;
  // A closed entry yields null here just as an unknown handle does, so callers need one test for
  // both.
  return tables[static_cast<size_t>(handle) - 1].get();
}

constexpr size_t kMaxValue = 1024;

// Why the last open in this thread failed; empty after a successful one.
thread_local char open_error[512];

void SetOpenError(std::string_view reason) {
  // Cuts the reason to 511 bytes to leave room for the zero. The fixed buffer needs no allocation,
  // so a reason can be stored even when memory has run out.
  const size_t n = std::min(reason.size(), sizeof open_error - 1);
  std::memcpy(open_error, reason.data(), n);
  open_error[n] = '\0';
}

}  // namespace

extern "C" {

int32_t ReadMPIndex_Open(const char* path) {
  if (path == nullptr) {
    SetOpenError("no file name");
    return 0;
  }
  auto& tables = Tables();
  // The size after the push becomes the handle, so it must still fit an int32_t.
  if (tables.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    SetOpenError("too many indexes opened");
    return 0;
  }
  // No exception may cross the C boundary.
  try {
    std::string error;
    std::unique_ptr<IndexTable> table = IndexTable::Load(path, &error);
    if (!table) {
      SetOpenError(error);
      return 0;
    }
    // If growing the vector throws, the entries stay as they were and the new table is freed, so
    // no handle is used up.
    tables.push_back(std::move(table));
  } catch (const std::bad_alloc&) {
    SetOpenError("out of memory");
    return 0;
  } catch (const std::exception& e) {
    SetOpenError(std::string("cannot load the index (") + e.what() + ")");
    return 0;
  } catch (...) {
    SetOpenError("cannot load the index");
    return 0;
  }
  SetOpenError("");
  // The new entry is the last one, so its handle equals the size: the first open returns 1.
  return static_cast<int32_t>(tables.size());
}

const char* ReadMPIndex_LastOpenError(void) { return open_error; }

int32_t ReadMPIndex_GetIndexCol(char* buffer, int32_t handle, const char* key, int32_t column) {
  if (buffer == nullptr) return 0;
  const char* value = nullptr;
  size_t len = 0;
  // With a null key the lookup is skipped and `len` stays 0, which ends in the empty text.
  if (key != nullptr) ReadMPIndex_FindCol(handle, key, std::strlen(key), column, &value, &len);
  // A value of 1500 bytes is cut to 1024, and its zero goes to buffer[1024], the last of the 1025
  // bytes.
  len = std::min(len, kMaxValue);
  if (len > 0) std::memcpy(buffer, value, len);
  buffer[len] = '\0';
  return static_cast<int32_t>(len);
}

const char* ReadMPIndex_Checksum(int32_t handle) {
  const IndexTable* table = TableOf(handle);
  return table == nullptr ? "" : table->checksum().c_str();
}

void ReadMPIndex_Close(int32_t handle) {
  auto& tables = Tables();
  if (handle <= 0 || static_cast<size_t>(handle) > tables.size()) return;
  // Frees the index but keeps the slot, so later handles keep their numbers. Closing the same
  // handle again resets a null pointer, which does nothing.
  tables[static_cast<size_t>(handle) - 1].reset();
}

int32_t ReadMPIndex_FindCol(int32_t handle, const char* key, size_t key_len, int32_t column,
                            const char** value, size_t* value_len) {
  std::string_view cols;
  const IndexTable* table = TableOf(handle);
  // A null key is accepted only with length 0, as the empty key. The tests run left to right, so
  // Find is reached only with a table and a usable key.
  const bool found = table != nullptr && (key != nullptr || key_len == 0) &&
                     table->Find(std::string_view(key, key_len), &cols);
  const std::string_view v = found ? IndexTable::Column(cols, column) : std::string_view();
  // An empty value points at a literal, so the caller never receives a null pointer.
  if (value != nullptr) *value = v.empty() ? "" : v.data();
  if (value_len != nullptr) *value_len = v.size();
  return found ? 1 : 0;
}

int32_t ReadMPIndex_HasKeyPrefix(int32_t handle, const char* prefix, size_t prefix_len) {
  const IndexTable* table = TableOf(handle);
  if (table == nullptr || (prefix == nullptr && prefix_len > 0)) return 0;
  return table->HasKeyPrefix(std::string_view(prefix, prefix_len)) ? 1 : 0;
}

int32_t ReadMPIndex_KeyPrefixes(int32_t handle, char separator, ReadMPIndex_PrefixFn each,
                                void* context) {
  const IndexTable* table = TableOf(handle);
  if (table == nullptr) return -1;
  std::vector<std::string_view> prefixes;
  try {
    // All prefixes are collected before the first callback, so a failure here returns -1 without a
    // call having been made.
    prefixes = table->KeyPrefixes(separator);
  } catch (...) {  // out of memory
    return -1;
  }
  if (prefixes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return -1;
  if (each != nullptr) {
    for (const std::string_view p : prefixes) each(context, p.empty() ? "" : p.data(), p.size());
  }
  return static_cast<int32_t>(prefixes.size());
}

}  // extern "C"
