#include "common/path_names.h"

namespace fs = std::filesystem;

std::size_t LastComponentStart(std::string_view name) {
  if (EndsInSeparator(name)) return name.size();
  return name.size() - fs::path(name).filename().string().size();
}

bool EndsInSeparator(std::string_view name) {
  return !name.empty() && fs::path(name.substr(name.size() - 1)).has_root_directory();
}

bool HasRoot(std::string_view name) { return fs::path(name).has_root_path(); }
