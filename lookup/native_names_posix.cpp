#include "lookup/native_names.h"

// A name is bytes, for the system, SQLite and the C++ library alike.

namespace kormil::lookup {

std::string SqliteFileName(const std::string& name) { return name; }

std::filesystem::path NativePath(const std::string& name) { return std::filesystem::path(name); }

std::string NameOfPath(const std::filesystem::path& path) { return path.native(); }

}  // namespace kormil::lookup
