// File names as SQLite and the C++ library take them. The programs hold a
// file name as the bytes the system gave them: on Windows in its ANSI code
// page (common/path_names.h), "C:\Users\M\xFCller" in Windows-1252. SQLite
// opens a name given in UTF-8, and the C++ library of the Windows build
// reads a narrow name as UTF-8 too, so on Windows such a name goes to
// either converted (ANSI code page to UTF-16, and on to UTF-8 for SQLite).
// On POSIX the bytes go as they are. Messages keep naming the file by the
// bytes the program was given.
//
// Thread safety: plain functions without state.
#ifndef KORMILAN_LOOKUP_NATIVE_NAMES_H
#define KORMILAN_LOOKUP_NATIVE_NAMES_H

#include <filesystem>
#include <string>

namespace kormil::lookup {

// The name to give sqlite3_open_v2 for the file `name`: its UTF-8 text.
std::string SqliteFileName(const std::string& name);

// The file `name` as a path of the C++ library (std::filesystem, and the
// streams that take a path).
std::filesystem::path NativePath(const std::string& name);

// The name of `path` in the bytes the program holds names in: the inverse
// of NativePath. On Windows a character the code page cannot hold becomes
// the code page's stand-in ("?").
std::string NameOfPath(const std::filesystem::path& path);

}  // namespace kormil::lookup

#endif
