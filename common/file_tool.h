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

// True when `name` is a regular file this process may execute.
bool ProgramFileExists(const std::string& name);

// Size in bytes of the file `name`, or -1 when it cannot be examined.
std::int64_t FileSizeOf(const std::string& name);

// True when `a` and `b` are non-empty and name one file: the same name, the
// same absolute name once "." and ".." steps are resolved, or both exist
// and are one file (the same device and inode, links followed, so a symbolic
// or hard link to a file is that file). Writing one would destroy the other.
bool SameFile(const std::string& a, const std::string& b);

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// The processors this process may run on: those of its CPU affinity (so
// "taskset -c 0 kormil" groups on one thread), at least 1.
unsigned UsableProcessors();

// The directory of the running executable, ending in "/".
std::string ProgramDirectory();

// Why the file `name` cannot be opened for reading, in words ("no such
// file", "it is a directory", "the folder /x does not exist", or the
// system's text).
std::string FileProblem(const std::string& name);

// Why the file `name` cannot be created, in words ("the folder /x is not
// writable", "it is a directory", ...).
std::string CreateProblem(const std::string& name);

// How a started program ended: by its exit code, or by a signal.
struct TProcessEnd {
  bool Signaled = false;
  int Code = 0;  // the exit code, or the number of the signal
};

// Starts the program argv[0] (a path, no search) with the arguments `argv`,
// never through a shell, and waits until it has ended. The program leads a
// process group of its own and is killed when this process dies (on Linux,
// through the parent-death signal; the programs it started then live on).
// Hidden (`show` false): its standard output goes to /dev/null; shown:
// inherited. Its standard error is always the caller's. Returns false only
// when the process could not be started, with the reason in `failure` when
// given; how it ended goes to `end` when given. `timeoutSeconds` above 0
// limits the wait: past it the program's process group gets SIGTERM and a
// second later SIGKILL, and `timedOut` (when given) turns true.
bool RunAndWait(const std::vector<std::string>& argv, bool show, std::string* failure = nullptr,
                int timeoutSeconds = 0, bool* timedOut = nullptr, TProcessEnd* end = nullptr);

// The system's name of signal `number` ("Killed", "Segmentation fault").
std::string SignalName(int number);

// Flushes and closes standard output, as the last step of a program: a full
// disk or a closed pipe must not pass as success. Empty when all went out;
// else the reason ("No space left on device").
std::string CloseStandardOutput();

// Renames `from` to `to`, replacing `to`. False on failure.
bool ReplaceFile(const std::string& from, const std::string& to);

#endif
