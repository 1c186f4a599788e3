// Files and processes. The platform calls of the programs live in common/,
// each concern behind one header with a POSIX and a Windows implementation
// (<name>_posix.cpp, <name>_windows.cpp): this one, common/raw_file.h (file
// handles), common/interrupts.h, common/run_lock.h, common/ini_file.h and
// common/file_facts.h.
// The rest of the programs is portable C++.
#ifndef KORMILAN_COMMON_FILE_TOOL_H
#define KORMILAN_COMMON_FILE_TOOL_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Removes `name` when it is a regular file or a link (never a directory or a
// device). Any failure is ignored. On Windows a file that another program
// holds open without sharing its deletion stays.
void DeleteFileIfExists(const std::string& name);

// True when `name` exists and is a regular file (links followed).
bool RegularFileExists(const std::string& name);

// True when `name` is a regular file this process may execute.
bool ProgramFileExists(const std::string& name);

// The file that starting the program `name` runs: `name` itself, or on
// Windows `name` with ".exe" when the system adds it (a name without an
// extension that is no file).
std::string StartedProgramFile(const std::string& name);

// Size in bytes of the file `name`, or -1 when it cannot be examined.
std::int64_t FileSizeOf(const std::string& name);

// `name` made absolute against the current directory, with "." and ".."
// steps and doubled separators resolved by text alone (links are not
// followed); `name` itself when that fails.
std::string AbsoluteFileName(const std::string& name);

// True when `a` and `b` are non-empty and name one file: the same name, the
// same absolute name once "." and ".." steps are resolved, or both exist
// and are one file (the same device and inode, links followed, so a symbolic
// or hard link to a file is that file; on Windows the same volume and file
// index). Writing one would destroy the other.
bool SameFile(const std::string& a, const std::string& b);

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// The processors this process may run on: those of its CPU affinity (so
// "taskset -c 0 kormil" groups on one thread), at least 1.
unsigned UsableProcessors();

// The directory of the running executable, ending in a separator ("/"; "\"
// on Windows).
std::string ProgramDirectory();

// The id of this process.
long CurrentProcessId();

// True when no process of id `pid` runs (a process that runs but may not be
// looked at counts as running).
bool ProcessIsGone(long pid);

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
//
// On Windows the program gets one command line in which each argument is
// quoted as the C runtime splits it again (argv[0] named without ".exe" gets
// it from the system), or `windowsCommandLine` when that is not empty, as
// it stands (converted from the ANSI code page: the program's
// GetCommandLineW shows that text); the system then finds the program from
// the first word of that line, as from the quoted one, and argv[0] must name
// the same program (POSIX starts `argv` and ignores the line). Hidden, the
// program also gets no window of its own (SW_HIDE) and its standard output
// goes to NUL. It leads a process group of its own (CREATE_NEW_PROCESS_GROUP,
// which ignores Ctrl+C), so that Ctrl+C in the console, and Ctrl+Break sent
// to this process's group, reach this process, whose interrupt handler ends
// the program (common/interrupts.h). It runs in a job object that ends with
// this process; past the time limit, or on an interrupt, the job is ended at
// once (TerminateJobObject): Windows has no polite request to end. `end`
// then holds the exit code; Signaled stays false.
// `whileWaiting`, when set, is called about ten times a second while the
// program runs.
// `onErrorText`, when set, takes the program's standard error instead of
// the caller's: it comes through a pipe and is handed over in pieces as it
// arrives, while the program runs and once more when it has ended (what
// programs it started and left running write later is not waited for).
bool RunAndWait(const std::vector<std::string>& argv, bool show, std::string* failure = nullptr,
                int timeoutSeconds = 0, bool* timedOut = nullptr, TProcessEnd* end = nullptr,
                const std::function<void()>& whileWaiting = {},
                const std::function<void(std::string_view)>& onErrorText = {},
                std::string_view windowsCommandLine = {});

// True where a started program gets one command line that it splits into
// its arguments itself (Windows): there a name holding a double quote cannot
// be passed inside double quotes. False where a program gets its arguments
// as they are (POSIX).
bool ProgramsSplitTheirCommandLine();

// The system's name of signal `number` ("Killed", "Segmentation fault").
std::string SignalName(int number);

// Flushes and closes standard output, as the last step of a program: a full
// disk or a closed pipe must not pass as success. Empty when all went out;
// else the reason ("No space left on device").
std::string CloseStandardOutput();

// Flushes standard output: empty when everything written so far went out;
// else the reason ("Broken pipe"), which the caller reports:
// CloseStandardOutput then does not report it again.
std::string FlushStandardOutput();

// Renames `from` to `to`, replacing `to` (on Windows too). False on failure,
// with LastFileError() (common/raw_file.h) saying why.
bool ReplaceFile(const std::string& from, const std::string& to);

#endif
