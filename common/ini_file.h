// "kormil.ini": Windows INI semantics; on Linux through our own reader
// (ini_file.cpp), on Windows through the system's own reader,
// GetPrivateProfileStringA (ini_file_windows.cpp), for a file of 8-bit
// text. A file of Unicode text, as Notepad saves it (UTF-16 behind a
// byte-order mark, or UTF-8 with or without one), is read as text of the
// code page the program works in (Windows: the ANSI code page; Linux:
// UTF-8, the bytes its names are) by our own reader on both.
#ifndef KORMILAN_COMMON_INI_FILE_H
#define KORMILAN_COMMON_INI_FILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The value of `key` in `section` of the INI file `file`, read as Windows
// reads INI files: section and key names are matched without regard to case,
// the first occurrence counts, blanks and tabs around names and values are
// dropped (an indented line is a line of its own, never the continuation of
// the key above it), lines are read whole however long, a line starting with
// ";" or "#" is a comment, and a value enclosed in a pair of double quotes
// loses them. Nothing when the file, the section or the key is missing.
//
// The file's text (ini_file_internal::DecodeSettingsBytes): UTF-16, little-
// or big-endian behind its byte-order mark; UTF-8 behind its byte-order
// mark, or without one when every byte is part of a UTF-8 character (and
// one is beyond ASCII); else 8-bit text as it stands. Unicode text is
// converted to the program's code page.
//
// Throws TKormilError naming the file: for a NUL byte or a line end of a
// lone CR (and the line), for a byte-order mark whose text does not follow
// it (UTF-16 of an odd number of bytes or with half a character, UTF-8
// with a byte that belongs to no character), and for a character the
// program's code page cannot hold (and its line: Windows only). Windows'
// reader also takes a value of 8-bit text in single quotes out of them.
std::optional<std::string> FindIniText(const std::string& file, const std::string& section,
                                       const std::string& key);

// FindIniText, with `fallback` for a missing file, section or key.
std::string ReadIniText(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& fallback);

namespace ini_file_internal {

// What the bytes of a settings file hold.
struct TDecodedSettings {
  // False: 8-bit text, to be read as it stands (the UTF-8 byte-order mark
  // aside). True: Unicode text, in `Text`.
  bool Unicode = false;
  std::u16string Text;  // without its byte-order mark
  // Why the bytes are refused ("it is UTF-16 text (a byte-order mark FF
  // FE) of an odd number of bytes"); empty when they are not.
  std::string Refusal;
};

// Tells what `bytes` hold (see FindIniText) and decodes Unicode text into
// UTF-16. Pure ASCII without a byte-order mark is 8-bit text.
TDecodedSettings DecodeSettingsBytes(std::string_view bytes);

// `text` in the code page the program works in (Windows: the ANSI code
// page, without a best fit; POSIX: UTF-8). Nothing when a character cannot
// be held, with its index into `text` in `*bad`. Platform code.
std::optional<std::string> ProgramText(std::u16string_view text, std::size_t* bad);

// The text of the settings file `file`, whose bytes are `bytes`, in the
// program's code page; `*converted` says whether it was Unicode text.
// Throws TKormilError for the refusals of FindIniText but a NUL byte and a
// lone CR.
std::string SettingsText(std::string_view bytes, const std::string& file, bool* converted);

// The value of `key` in `section` of the settings text `text` of the file
// `file`, read as FindIniText reads it; every line is checked, the ones
// behind the value too. Throws TKormilError naming `file` and the line for a
// NUL byte or a line end of a lone CR.
std::optional<std::string> FindInText(std::string_view text, const std::string& file,
                                      const std::string& section, const std::string& key);

// The bytes of the file `file`; nothing when it cannot be opened (missing,
// a directory, not a regular file). Throws TKormilError on a read error.
std::optional<std::string> ReadSettingsBytes(const std::string& file);

}  // namespace ini_file_internal

#endif
