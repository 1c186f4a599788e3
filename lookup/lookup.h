// Keyed index files ("drg.inx", "dom.inx"): the C interface of liblookup.
//
// An index maps a key (any bytes but NUL) to a row of columns numbered
// from 1. A handle names an index opened by ReadMPIndex_Open; handle 0 means
// the open failed, and every lookup on it yields the empty text. Handles are
// never reused, so a closed handle stays bad and yields the empty text too.
//
// Open loads the whole index into memory; lookups need no file access.
//
// Threads: a lookup (ReadMPIndex_GetIndexCol, ReadMPIndex_FindCol) only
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

// The library is built with hidden symbols; only these four functions are
// exported from liblookup.
#if defined(__GNUC__)
#define LOOKUP_API __attribute__((visibility("default")))
#else
#define LOOKUP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opens the index file at `path` and loads it for lookups.
// Returns a handle above 0, or 0 when the file is missing or not an index.
LOOKUP_API int32_t ReadMPIndex_Open(const char* path);

// Writes column `column` of the row of `key` into `buffer` (1025 bytes, owned
// by the caller) as a zero-terminated text of at most 1024 bytes; a longer
// value is cut after 1024 bytes. An absent key, an absent column (below 1 or
// beyond the row) or a bad handle give the empty text. Returns the length
// written.
LOOKUP_API int32_t ReadMPIndex_GetIndexCol(char* buffer, int32_t handle, const char* key,
                                           int32_t column);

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

#ifdef __cplusplus
}
#endif

#endif
