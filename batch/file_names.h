// Names of the files a run derives from its input file name.
#ifndef KORMILAN_BATCH_FILE_NAMES_H
#define KORMILAN_BATCH_FILE_NAMES_H

#include <string>
#include <string_view>

// `name` up to, not including, the last "." of its last path component
// (after the last separator, common/path_names.h), followed by `extension`;
// a last component without "." gets `extension` appended.
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// The name the intermediate files of the input file `in` are derived from
// (with ReplaceExtension): `in` itself when `workDir` is empty, else the
// last component of `in` in the folder `workDir` ("/w" and "/d/x.dat" give
// "/w/x.dat"; a separator is put between them when `workDir` ends in none).
std::string IntermediateStem(std::string_view in, std::string_view workDir);

#endif
