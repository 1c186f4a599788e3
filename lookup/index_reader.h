// Reading one column of an index row in one call.
#ifndef KORMILAN_LOOKUP_INDEX_READER_H
#define KORMILAN_LOOKUP_INDEX_READER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Returns column `column` of the row of `key` in the index `handle`
// (a handle of ReadMPIndex_Open). German texts lie in column n and French
// ones in n + 1: a `language` other than 'D' or 'd' reads column
// `column` + 1. A key, column or handle that the index does not hold
// yields the empty text. Keys of any length are looked up whole. The view
// stays valid until the handle is closed.
std::string_view ReadIndexColumn(int32_t handle, std::string_view key, int32_t column,
                                 char language);

// Whether a key of the index `handle` begins with `prefix` (the empty
// prefix: whether the index holds any row); false for a bad handle.
bool IndexHasKeyPrefix(int32_t handle, std::string_view prefix);

// The distinct texts before the first `separator` in the keys of the index
// `handle`, in byte order: the cost-weight versions of drg.inx with '#'.
// Keys without `separator` give none; a bad handle gives none. Throws
// std::bad_alloc when the texts cannot be stored.
std::vector<std::string> IndexKeyPrefixes(int32_t handle, char separator);

// The checksum stored in the index `handle` ("xxh64:..."); empty for an
// index without one (format version 1) or a bad handle. Valid until the
// handle is closed.
std::string_view IndexChecksum(int32_t handle);

// The two index files of a run, by their handles (0: not open).
struct TIndexHandles {
  int32_t Drg = 0;  // "drg.inx": group rows
  int32_t Dom = 0;  // "dom.inx": lists and tables of the rules
};

#endif
