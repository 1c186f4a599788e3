// Unbuffered file access by handle: the system calls under the streaming
// readers and writers of common/text_file.h. Every file is opened in binary
// mode (bytes in, bytes out: no line end is changed) and is not inherited by
// the processes the program starts.
//
// Thread safety: a handle is used by one thread at a time; LastFileError()
// is per thread.
#ifndef KORMILAN_COMMON_RAW_FILE_H
#define KORMILAN_COMMON_RAW_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// An open file; kNoFile: none.
using TRawFile = std::intptr_t;
inline constexpr TRawFile kNoFile = -1;

// Opens `name` for reading when it is a regular file. Anything else (a
// directory, a FIFO, a device) is refused: the open does not wait, even for
// a FIFO without a writer. kNoFile on failure.
TRawFile OpenRegularFile(const std::string& name);

// Opens the existing `name` for writing as it stands (a device or a pipe,
// "/dev/null"). kNoFile on failure, also for a pipe that nobody opens for
// reading within 10 seconds.
TRawFile OpenInPlace(const std::string& name);

// Creates the file `name`, which must not exist: a file, a link or anything
// else under that name makes it fail (a link is never followed). The file
// may be removed by name while it is open. kNoFile on failure.
TRawFile CreateNewFile(const std::string& name);

// CreateNewFile as a stream for writing bytes (binary mode). nullptr on
// failure, with errno EEXIST when the name exists.
std::FILE* CreateNewStream(const std::string& name);

// Reads up to `n` bytes into `dst` (again when a signal cut the call
// short); the number read, 0 at the end of the file, -1 on an error.
std::int64_t ReadFromFile(TRawFile file, char* dst, std::size_t n);

// Writes up to `n` bytes; the number written (above 0), or -1 on an error
// (0 bytes written counts as one).
std::int64_t WriteToFile(TRawFile file, const char* src, std::size_t n);

// Cuts the file to `size` bytes and sets the position there.
bool CutFile(TRawFile file, std::int64_t size);

// Closes the file; false when the system reports a failure (of a delayed
// write, say). The handle is gone either way.
bool CloseFile(TRawFile file);

// What the last failing call of this header (or of common/file_tool.h)
// in this thread failed of, in the system's words.
std::string LastFileError();

// Keeps the failure of the system call just made for LastFileError() (for
// the other platform files of common/).
void RememberFileError();

// True when the last failure LastFileError() tells of is a file that
// another program holds open without sharing it (Windows: a spreadsheet
// that has a result file open keeps it from being replaced). Never on
// POSIX, where an open file can be replaced.
bool LastFileErrorIsFileInUse();

// What a name stands for, links not followed.
enum class TNameKind { Missing, Regular, Directory, Link, Other };
TNameKind KindOfName(const std::string& name);

// Removes the file (or link) `name`; false when it could not.
bool RemoveFileName(const std::string& name);

#endif
