// File names taken apart and joined as the platform reads them: "/" is the
// separator on Linux; on Windows "\" and "/" both are, and a name may begin
// with a drive ("C:\data", "C:data") or a share ("\\server\share"). The
// texts stay the bytes the user gave, in the system's 8-bit code page (on
// Windows no code page of several bytes a character is supported, whose
// second byte may be a "\").
//
// Thread safety: plain functions without state.
#ifndef KORMILAN_COMMON_PATH_NAMES_H
#define KORMILAN_COMMON_PATH_NAMES_H

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The separator the program writes between a directory and a name.
inline constexpr char kDirSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// The length of the directory part of `name`: everything up to, and
// including, the separator before its last component (0 when `name` has
// none). "a/b.c" gives 2; "a/" gives 2 (the last component is empty).
std::size_t LastComponentStart(std::string_view name);

// `name` up to, not including, the last "." of its last path component
// (after the last separator), followed by `extension`; a last component
// without "." gets `extension` appended. "/d/fall.dat" with ".gri" gives
// "/d/fall.gri", "/d.x/fall" gives "/d.x/fall.gri".
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// The result file of the input file `inFileName` when "-outfile" names
// none: ReplaceExtension(inFileName, "_drg.txt"). kormil writes it; the
// windows show it and open it after the run.
std::string DefaultResultFileName(std::string_view inFileName);

// The name the intermediate files of the input file `in` are derived from
// (with ReplaceExtension): `in` itself when `workDir` is empty, else the
// last component of `in` in the folder `workDir` ("/w" and "/d/x.dat" give
// "/w/x.dat"; a separator is put between them when `workDir` ends in none).
std::string IntermediateStem(std::string_view in, std::string_view workDir);

// True when `name` ends in a separator.
bool EndsInSeparator(std::string_view name);

// True when `name` has a root ("/x"; on Windows also "C:\x", "\x", "C:x" and
// "\\server\x"): such a name is not taken from another directory.
bool HasRoot(std::string_view name);

#endif
