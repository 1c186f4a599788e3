// "kormil.ini": Windows INI semantics; on Linux through our own reader
// (ini_file_posix.cpp), on Windows through the system's own reader,
// GetPrivateProfileStringA (ini_file_windows.cpp).
#ifndef KORMILAN_COMMON_INI_FILE_H
#define KORMILAN_COMMON_INI_FILE_H

#include <optional>
#include <string>

// The value of `key` in `section` of the INI file `file`, read as Windows
// reads INI files: section and key names are matched without regard to case,
// the first occurrence counts, blanks and tabs around names and values are
// dropped (an indented line is a line of its own, never the continuation of
// the key above it), lines are read whole however long, a line starting with
// ";" or "#" is a comment, and a value enclosed in a pair of double quotes
// loses them. Nothing when the file, the section or the key is missing. A
// NUL byte or a line end of a lone CR throws TKormilError naming the file
// and line.
// Windows' reader also takes a value in single quotes out of them.
std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key);

// FindIniText, with `fallback` for a missing file, section or key.
std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback);

#endif
