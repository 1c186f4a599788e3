// Building an index file from source files, and writing one back as source
// rows.
#ifndef KORMILAN_LOOKUP_INDEX_BUILD_H
#define KORMILAN_LOOKUP_INDEX_BUILD_H

#include <cstdio>
#include <string>
#include <vector>

namespace kormil::lookup {

struct BuildOptions {
  // Build an index without rows from sources that hold none; refused
  // otherwise, since an empty catalogue is almost always a mistake.
  bool allow_empty = false;
};

// Writes the index of the rows of the source files `source_paths` (see
// index_source.h), with the checksum of its rows in meta (index_format.h),
// into `path`: an empty file that exists, made by the caller under a
// temporary name and given its own name by the caller once this returns
// true. Returns false with the reason in `*error`: a bad row or a key given
// twice (named by file and line), no rows without `options.allow_empty`, or
// an error reading or writing; `path` then holds what was written, for the
// caller to remove. kormil-index writes its output so, under the rule of
// the programs' outputs (clash, lock, temporary name, interrupts).
bool WriteIndex(const std::string& path, const std::vector<std::string>& source_paths,
                std::string* error, const BuildOptions& options = {});

// Builds the index file `out_path` as WriteIndex does, for the programs that
// build one in passing (tests, benchmarks, fuzz targets). The rows are
// written to a new file in a new folder beside `out_path` (its name taken
// only when it is free, so no other file is taken over), which replaces
// `out_path` only when it is complete; the folder is removed either way,
// and on failure an existing `out_path` is left as it was. Returns false
// with the reason in `*error`: `out_path` is also a source (by name, or the
// same file through a link), or any reason of WriteIndex.
bool BuildIndex(const std::string& out_path, const std::vector<std::string>& source_paths,
                std::string* error, const BuildOptions& options = {});

// Writes the rows of the index file `index_path` to `out` as source rows in
// key byte order, each ended by LF. Returns false with the reason in
// `*error`, and writes nothing, when the file is not an index, its rows do
// not match its checksum or a row cannot be written as a source row that
// reads back the same; false also when writing fails.
bool DumpIndex(const std::string& index_path, std::FILE* out, std::string* error);

}  // namespace kormil::lookup

#endif
