#include "lookup/index_reader.h"

#include <limits>

#include "lookup/lookup.h"

std::string_view ReadIndexColumn(int32_t handle, std::string_view key, int32_t column,
                                 char language) {
  if (language != 'D' && language != 'd') {
    if (column == std::numeric_limits<int32_t>::max()) return {};
    ++column;
  }
  const char* value = nullptr;
  size_t len = 0;
  ReadMPIndex_FindCol(handle, key.data(), key.size(), column, &value, &len);
  return std::string_view(value, len);
}
