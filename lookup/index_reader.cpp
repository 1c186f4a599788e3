/*
 * Adapts the handle-based ReadMPIndex calls to string views and strings, holding no state of its
 * own.
 */
#include "lookup/index_reader.h"

#include <exception>
#include <limits>

#include "lookup/lookup.h"

std::string_view ReadIndexColumn(int32_t handle, std::string_view key, int32_t column,
                                 char language) {
  // Column 3 stays 3 for 'd' but becomes 4 for 'F'.
  if (language != 'D' && language != 'd') {
    // Adding 1 here would overflow a signed integer, which is undefined.
    if (column == std::numeric_limits<int32_t>::max()) return {};
    ++column;
  }
  // Preset so the view is empty even if the call sets neither.
  const char* value = nullptr;
  size_t len = 0;
  ReadMPIndex_FindCol(handle, key.data(), key.size(), column, &value, &len);
  return std::string_view(value, len);
}

std::string_view IndexChecksum(int32_t handle) { return ReadMPIndex_Checksum(handle); }

bool IndexHasKeyPrefix(int32_t handle, std::string_view prefix) {
  return ReadMPIndex_HasKeyPrefix(handle, prefix.data(), prefix.size()) == 1;
}

std::vector<std::string> IndexKeyPrefixes(int32_t handle, char separator) {
  struct Collected {
    std::vector<std::string> prefixes;
    std::exception_ptr failure;
  } collected;
  // The callback runs inside the library, so nothing may be thrown from it.
  const auto each = [](void* context, const char* prefix, size_t prefix_len) {
    auto* c = static_cast<Collected*>(context);
    // The callback cannot stop the walk, so after a failure it ignores the remaining prefixes.
    if (c->failure) return;
    try {
      c->prefixes.emplace_back(prefix, prefix_len);
    } catch (...) {
      c->failure = std::current_exception();
    }
  };
  if (ReadMPIndex_KeyPrefixes(handle, separator, each, &collected) < 0) return {};
  if (collected.failure) std::rethrow_exception(collected.failure);
  // A member of a local is not moved implicitly; without std::move the vector would be copied.
  return std::move(collected.prefixes);
}
