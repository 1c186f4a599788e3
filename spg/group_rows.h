// Group rows of the DRG index, read once per key and kept for the run.
#ifndef KORMILAN_SPG_GROUP_ROWS_H
#define KORMILAN_SPG_GROUP_ROWS_H

#include <array>
#include <cstdint>
#include <string_view>

// Columns 1 to kGroupRowColumns of one row as the index holds them (language
// "D"; [0] unused). Absent keys and columns are empty.
constexpr int kGroupRowColumns = 26;
using TGroupRow = std::array<std::string_view, kGroupRowColumns + 1>;

// The row of `key` in the index `handle`. An index does not change while it
// is open and its values stay valid until it is closed, so each key is read
// from the index once and then served from memory. Memory is bounded (a
// fixed table of slots, each holding the last row of its hash), whatever the
// number of cases. The reference is valid until the next call.
const TGroupRow& GroupRow(std::int32_t handle, std::string_view key);

// Column `column` of the row of `key` (language "D"); columns beyond the
// kept ones are read from the index.
std::string_view GroupRowColumn(std::int32_t handle, std::string_view key, int column);

#endif
