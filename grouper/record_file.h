// Grouping a whole grouper input file.
#ifndef KORMILAN_GROUPER_RECORD_FILE_H
#define KORMILAN_GROUPER_RECORD_FILE_H

#include <cstdint>
#include <string>

#include "grouper/grouper_tables.h"

// Reads the grouper input records of `inputFile` and writes one result
// record per input record, in order, to `resultFile`. The results go to a
// new temporary file beside `resultFile` that replaces it only when all is
// written, so a failed run leaves no result file of its own. Throws
// TGrouperError when the input file cannot be read or its size is not a
// multiple of the input record size, or on a write error. Returns the
// number of records.
std::int64_t GroupFile(const TGrouperTables& tables, const std::string& inputFile,
                       const std::string& resultFile);

#endif
