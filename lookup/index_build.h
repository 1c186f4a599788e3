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

// Builds the index file `out_path` from the rows of the source files
// `source_paths` (see index_source.h), with the checksum of its rows in
// meta (index_format.h). The rows are written to a new temporary file
// beside `out_path`, which replaces `out_path` only when it is complete; on
// failure the temporary file is removed and an existing `out_path` is left
// as it was. Returns false with the reason in `*error`: `out_path` is also
// a source (by name, or the same file through a link), a bad row or a key
// given twice (named by file and line), no rows without
// `options.allow_empty`, or an error reading or writing.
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
