// The small index pair of the fuzz targets that group cases: "drg.inx" with
// the group rows of the rule and frame test fixtures for the cost-weight
// versions 3.1 to 6.0, and "dom.inx" with their lists and tables. Built in
// the scratch directory from the fixture files of the source tree.
#ifndef KORMILAN_TESTS_FUZZ_FUZZ_INDEXES_H
#define KORMILAN_TESTS_FUZZ_FUZZ_INDEXES_H

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "lookup/index_build.h"
#include "lookup/index_reader.h"
#include "lookup/lookup.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz_indexes {

// Appends the rows of a fixture file to `rows` (first key wins), each key
// with `prefix` put in front.
inline void AddRows(std::map<std::string, std::string>& rows, const std::string& fixture,
                    const std::string& prefix) {
  std::istringstream in(ReadBytes(std::string(KORMIL_SOURCE_DIR) + "/tests/" + fixture));
  for (std::string row; std::getline(in, row);) {
    if (row.empty() || row[0] == '#') continue;
    const std::string key = prefix + row.substr(0, row.find('|'));
    rows.emplace(key, prefix + row);
  }
}

inline std::int32_t OpenIndex(const std::map<std::string, std::string>& rows,
                              const std::string& name) {
  std::string source;
  for (const auto& [key, row] : rows) source += row + "\n";
  WriteBytes(ScratchDir() + name + ".txt", source);
  std::string error;
  Check(kormil::lookup::BuildIndex(ScratchDir() + name, {ScratchDir() + name + ".txt"}, &error),
        "build the fuzz index");
  const std::int32_t handle = ReadMPIndex_Open((ScratchDir() + name).c_str());
  Check(handle != 0, "open the fuzz index");
  return handle;
}

}  // namespace fuzz_indexes

// Builds and opens the index pair; once per process.
inline TIndexHandles OpenFixtureIndexes() {
  using fuzz_indexes::AddRows;
  std::map<std::string, std::string> groups, lists;
  AddRows(groups, "spg/fixtures/fixed_list/catalogue.txt", "");
  for (const char* v : {"5.1", "6.0", "4.1"}) {
    AddRows(groups, "spg/fixtures/list_rules/groups.txt", std::string(v) + "#");
    AddRows(lists, "spg/fixtures/list_rules/lists.txt", std::string("cw") + v + "_");
  }
  AddRows(groups, "results/fixtures/groups.txt", "3.1#");
  return TIndexHandles{fuzz_indexes::OpenIndex(groups, "drg.inx"),
                       fuzz_indexes::OpenIndex(lists, "dom.inx")};
}

#endif
