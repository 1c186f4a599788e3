// "kormil.ini": Windows INI semantics; on Linux through our own reader
// (ini_file_posix.cpp), on Windows through the system's own reader,
// GetPrivateProfileStringA (ini_file_windows.cpp). The file is 8-bit text
// (ANSI); both refuse UTF-16 text alike (ini_file.cpp).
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
// and line; UTF-16 text (as Notepad saves "Unicode") throws TKormilError
// naming the file and what it is. A UTF-8 byte-order mark is passed over.
// Windows' reader also takes a value in single quotes out of them.
std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key);

// FindIniText, with `fallback` for a missing file, section or key.
std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback);

namespace ini_file_internal {

// Throws TKormilError when `file` begins with the byte-order mark of UTF-16
// text (FF FE, or FE FF big-endian), which would read as lines of 8-bit
// text with a NUL byte or a lone CR in each: "cannot read the settings file
// "NAME": it is UTF-16 text (a byte-order mark FF FE); save it as ANSI
// (8-bit) text". A file that cannot be opened is left to the reader.
void RefuseUtf16(const std::string& file);

}  // namespace ini_file_internal

#endif
