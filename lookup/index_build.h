// Building an index file from source files, and writing one back as source
// rows.
#ifndef KORMILAN_LOOKUP_INDEX_BUILD_H
#define KORMILAN_LOOKUP_INDEX_BUILD_H

#include <cstdio>
#include <string>
#include <vector>

namespace kormil::lookup {

// Builds the index file `out_path` from the rows of the source files
// `source_paths` (see index_source.h). The rows are written to a new
// temporary file beside `out_path`, which replaces `out_path` only when it
// is complete; on failure the temporary file is removed and an existing
// `out_path` is left as it was. Returns false with the reason in `*error`;
// a bad row or a key given twice is named by file and line.
bool BuildIndex(const std::string& out_path, const std::vector<std::string>& source_paths,
                std::string* error);

// Writes the rows of the index file `index_path` to `out` as source rows in
// key byte order, each ended by LF. Returns false with the reason in
// `*error` when the file is not an index, a row cannot be written as a
// source row that reads back the same, or writing fails.
bool DumpIndex(const std::string& index_path, std::FILE* out, std::string* error);

}  // namespace kormil::lookup

#endif
