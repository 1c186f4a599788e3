// What an interrupted run leaves behind: nothing under a final name. A run
// registers the temporary files it is writing and the child process it
// waits for; SIGINT, SIGTERM and SIGHUP then end the child with every
// process it started, remove those files, say so on standard error and end
// the program with exit code 1. A closed pipe ends no program: SIGPIPE is
// ignored, so a write to it fails (EPIPE) and is reported as a write error.
//
// Thread safety: registering and unregistering are meant for one thread at
// a time (the run's main thread); the handler may run on any thread and only
// makes async-signal-safe calls.
#ifndef KORMILAN_COMMON_INTERRUPTS_H
#define KORMILAN_COMMON_INTERRUPTS_H

#include <string>
#include <string_view>

#include "common/raw_file.h"

// Installs the handlers; `program` prefixes the message ("kormil: ...").
// Call once, before anything is registered.
void InstallInterruptHandlers(std::string_view program);

// Registers `name` to be removed on an interrupt; returns its slot, or -1
// when the table is full or the name too long (then it is not removed).
int RegisterFileToRemove(const std::string& name);
// Registers the lock file `name` that this run holds shared with other
// runs through `lock`: an interrupt removes it only when `takeAlone(lock)`
// succeeds, that is when no other run holds it any more, and never while
// one does. `takeAlone` must be async-signal-safe. The slot as above.
int RegisterSharedFileToRemove(const std::string& name, bool (*takeAlone)(TRawFile), TRawFile lock);
// Forgets the file of `slot` (-1: nothing).
void UnregisterFileToRemove(int slot);

// The child process an interrupt ends (0: none): the leader of a process
// group of its own, which EndProcessGroup ends as a whole. On Windows `job`
// is the job object (a HANDLE) the child runs in, nullptr when it has none:
// an interrupt ends the whole job (TerminateJobObject), the child with what
// it started, and waits up to a second for them to end, so that the files
// they held open can be removed.
void SetChildToEnd(long pid, void* job = nullptr);

// Ends the process group led by `group`: SIGTERM to every member, up to a
// second for the leader to end (reaped into `status` when given, else
// dropped), then SIGKILL to every member still there. Async-signal-safe.
// POSIX only: on Windows the grouper's job object ends what it started.
void EndProcessGroup(long group, int* status);

#endif
