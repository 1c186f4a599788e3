// The memories of kormil's two indexes: the group rows of the DRG index
// (drg.inx) and the answers of the domain index (dom.inx, the lists and
// tables of the rules). The rules ask the same rows again and again, millions
// of times a run. An index does not change while it is open, so each answer
// is read from the index once and then served from memory. Each memory is a
// fixed table of slots, so it stays the same size however many cases a run
// has.
//
// Thread safety: each thread has its own memories, so calls from many
// threads at once are safe as long as no index is opened or closed meanwhile
// (lookup/lookup.h). A thread that asked frees its memories with
// ReleaseIndexMemos before it ends; the main thread's may stay to the end.
// The views handed out point into the open index, not into a memory, and
// stay valid until that index is closed. Handles are never given out twice,
// so answers kept for a closed index are never served for another one. Ask
// only about open indexes, though: the memory would still answer a closed
// handle from what it kept.
#ifndef KORMILAN_SPG_INDEX_MEMO_H
#define KORMILAN_SPG_INDEX_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spg/group_row.h"

// Columns 1 to kGroupRowColumns of one row as the index holds them (language
// "D"), by their numbers in the index. Absent keys and columns are empty.
constexpr int kGroupRowColumns = group_row::kLastColumn;
class TGroupRow {
 public:
  // REQUIRES: 0 <= column <= kGroupRowColumns (column 0 is unused: empty).
  std::string_view& operator[](int column) { return Columns[static_cast<std::size_t>(column)]; }
  std::string_view operator[](int column) const {
    return Columns[static_cast<std::size_t>(column)];
  }

 private:
  std::array<std::string_view, kGroupRowColumns + 1> Columns;  // [0] unused
};

// The row of `key` in the index `handle`, from the calling thread's memory
// (4,096 slots, two a bucket; a key of more than 40 bytes is read from the
// index every time). The reference is valid until the next call of GroupRow
// or GroupRowColumn on the same thread; its views until the index is closed.
const TGroupRow& GroupRow(std::int32_t handle, std::string_view key);

// Column `column` of the row of `key` (language "D"), as ReadIndexColumn
// gives it. Columns 1 to kGroupRowColumns come from GroupRow; columns beyond
// the kept ones are read from the index, and a column below 1 is empty. The
// view stays valid until the index is closed.
std::string_view GroupRowColumn(std::int32_t handle, std::string_view key, int column);

// Column `column` of the domain index row
// "cw" + cwVersion + "_" + name + "_" + value (language "D"), as
// ReadIndexColumn gives it, from the calling thread's memory. The memory
// holds the answers of one index and cost-weight version at a time: a
// question about another starts it afresh. Names and values of more than 16
// bytes and columns outside 0 to 255 are read from the index every time. The
// view stays valid until the index is closed.
std::string_view DomainColumn(std::int32_t handle, std::string_view cwVersion,
                              std::string_view name, std::string_view value, int column);

// Frees the calling thread's memories (a later question starts them
// afresh). Every thread but the main one calls it before it ends, or its
// memories are lost.
void ReleaseIndexMemos();

#endif
