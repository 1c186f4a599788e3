// Files and processes. kormil's platform calls live here and in
// common/text_file.cpp (the buffered and direct file access); the rest of the
// program is portable C++.
#ifndef KORMILAN_COMMON_FILE_TOOL_H
#define KORMILAN_COMMON_FILE_TOOL_H

#include <cstdint>
#include <string>
#include <vector>

// Removes `name` when it is a regular file or a link (never a directory or a
// device). Any failure is ignored.
void DeleteFileIfExists(const std::string& name);

// True when `name` exists and is a regular file (links followed).
bool RegularFileExists(const std::string& name);

// Size in bytes of the file `name`, or -1 when it cannot be examined.
std::int64_t FileSizeOf(const std::string& name);

// True when `a` and `b` are the same non-empty name, or both exist and are
// one file (the same device and inode, links followed): creating one would
// destroy the other.
bool SameFile(const std::string& a, const std::string& b);

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// The directory of the running executable, ending in "/".
std::string ProgramDirectory();

// Starts the program argv[0] (a path, no search) with the arguments `argv`,
// never through a shell, and waits until it has ended. Hidden (`show`
// false): its standard output and error go to /dev/null; shown: inherited.
// Returns false only when the process could not be started; the exit code
// of the program is not examined.
bool RunAndWait(const std::vector<std::string>& argv, bool show);

// Renames `from` to `to`, replacing `to`. False on failure.
bool ReplaceFile(const std::string& from, const std::string& to);

#endif
