// Keyed index files ("drg.inx", "dom.inx"): the C interface of liblookup.
//
// An index maps a key (any bytes but NUL) to a row of columns numbered
// from 1. A handle names an index opened by ReadMPIndex_Open; handle 0 means
// the open failed, and every lookup on it yields the empty text. Handles are
// never reused, so a closed handle stays bad and yields the empty text too.
//
// Open loads the whole index into memory; lookups need no file access.
//
// Open verifies the rows against the checksum the index was built with, so
// an index changed after it was built is not opened; an index built before
// checksums (format version 1) has none and opens unverified.
//
// Threads: a lookup (ReadMPIndex_GetIndexCol, ReadMPIndex_FindCol) and a
// key query (ReadMPIndex_HasKeyPrefix, ReadMPIndex_KeyPrefixes) only
// reads the loaded indexes, so any number of threads may look up at once,
// in one index or in several, each passing a buffer or outputs of its own.
// ReadMPIndex_Open and ReadMPIndex_Close change the table of loaded indexes
// (an open may move it, a close frees an index): neither may run while any
// other call of these functions runs in another thread. Open the indexes
// before the threads that look up start and close them after those have
// stopped, or guard every call with one lock. A value found stays valid
// until its index is closed, in every thread.
#ifndef KORMILAN_LOOKUP_LOOKUP_H
#define KORMILAN_LOOKUP_LOOKUP_H

#include <stddef.h>
#include <stdint.h>

// The library is built with hidden symbols; only the functions below are
// exported from liblookup (liblookup.dll on Windows, whose build defines
// LOOKUP_BUILDING; its users import them).
#if defined(_WIN32)
#if defined(LOOKUP_BUILDING)
#define LOOKUP_API __declspec(dllexport)
#else
#define LOOKUP_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define LOOKUP_API __attribute__((visibility("default")))
#else
#define LOOKUP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opens the index file at `path` and loads it for lookups.
// Returns a handle above 0, or 0 when the file is missing, is not an index,
// or does not match its checksum; ReadMPIndex_LastOpenError then says why.
LOOKUP_API int32_t ReadMPIndex_Open(const char* path);

// Why the last ReadMPIndex_Open of the calling thread returned 0: a
// zero-terminated text without the path, for example
//   "no such file"
//   "it is a directory"
//   "not an index file (...)"       (every file that is no index)
//   "unsupported index version \"3\""
//   "checksum mismatch: the index was changed after it was built"
//   "checksum missing: the index was changed after it was built"
//   "bad checksum \"...\": the index was changed after it was built"
//   "damaged index file (...)"
//   "duplicate key \"...\""
//   "no file name"                  (path NULL)
//   "out of memory"
// The empty text when that open succeeded or the thread has opened
// nothing. Each thread has its own text; it stays valid until the thread's
// next ReadMPIndex_Open and is never freed by the caller.
LOOKUP_API const char* ReadMPIndex_LastOpenError(void);

// Writes column `column` of the row of `key` into `buffer` (1025 bytes, owned
// by the caller) as a zero-terminated text of at most 1024 bytes; a longer
// value is cut after 1024 bytes. An absent key, an absent column (below 1 or
// beyond the row) or a bad handle give the empty text. Returns the length
// written.
LOOKUP_API int32_t ReadMPIndex_GetIndexCol(char* buffer, int32_t handle, const char* key,
                                           int32_t column);

// The checksum stored in the index file of `handle` and verified when it was
// opened: "xxh64:" and 16 lowercase hexadecimal digits, zero-terminated. The
// empty text for an index built before checksums (format version 1) and for
// a bad handle. Valid until the handle is closed.
LOOKUP_API const char* ReadMPIndex_Checksum(int32_t handle);

// Closes an index; a bad handle is ignored.
LOOKUP_API void ReadMPIndex_Close(int32_t handle);

// Copy-free lookup for the hot path: points `*value` at column `column` of
// the row of the `key_len` bytes at `key` and stores its length in
// `*value_len`. Returns 1 when the key is present, 0 otherwise (then the
// value is empty). A present key with an absent column returns 1 and the
// empty value. The value is not zero-terminated; the pointer stays valid
// until the handle is closed.
LOOKUP_API int32_t ReadMPIndex_FindCol(int32_t handle, const char* key, size_t key_len,
                                       int32_t column, const char** value, size_t* value_len);

// Returns 1 when a key of index `handle` begins with the `prefix_len`
// bytes at `prefix`, 0 when none does or the handle is bad. The empty
// prefix (prefix_len 0, `prefix` may be NULL) is the beginning of every
// key: 1 when the index holds any row. Answered from the loaded index in
// O(log rows).
LOOKUP_API int32_t ReadMPIndex_HasKeyPrefix(int32_t handle, const char* prefix, size_t prefix_len);

// Receives one prefix of ReadMPIndex_KeyPrefixes: `prefix_len` bytes at
// `prefix`, not zero-terminated, valid until the index is closed. It must
// return normally (no exception, no longjmp).
typedef void (*ReadMPIndex_PrefixFn)(void* context, const char* prefix, size_t prefix_len);

// The distinct texts that come before the first `separator` byte in the
// keys of index `handle`: calls `each(context, ...)` once for each, in byte
// order (shorter first where one begins another). Keys without `separator`
// give none; a key that begins with it gives the empty text. With drg.inx
// and '#' ("6.0#637") these are its cost-weight versions ("6.0"). Returns
// the number of texts, or -1 (and no call) for a bad handle or when memory
// runs out. `each` may be NULL to count only.
LOOKUP_API int32_t ReadMPIndex_KeyPrefixes(int32_t handle, char separator,
                                           ReadMPIndex_PrefixFn each, void* context);

#ifdef __cplusplus
}
#endif

#endif
