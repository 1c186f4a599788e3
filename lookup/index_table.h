// An index file loaded into memory: one arena holding every row and an
// open-addressing hash table over the keys.
#ifndef KORMILAN_LOOKUP_INDEX_TABLE_H
#define KORMILAN_LOOKUP_INDEX_TABLE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/big_block.h"

namespace kormil::lookup {

class IndexTable {
 public:
  // Loads the index file at `path`. Returns nullptr with the reason in
  // `*error` when the file is missing, not an index, holds a key twice,
  // does not match its checksum or is too large for the in-memory form
  // (4 GiB of rows).
  static std::unique_ptr<IndexTable> Load(const std::string& path, std::string* error);

  IndexTable(const IndexTable&) = delete;
  IndexTable& operator=(const IndexTable&) = delete;

  // Points `*cols` at the columns of the row of `key` (columns 1..n, each
  // followed by "|") and returns true; false when the key is absent.
  bool Find(std::string_view key, std::string_view* cols) const;

  // Number of rows.
  size_t size() const { return order_.size(); }

  // The checksum the index was built with, as its file stores it
  // ("xxh64:" and 16 hexadecimal digits); empty for an index of format
  // version 1, which has none.
  const std::string& checksum() const { return checksum_; }

  // Whether any key begins with `prefix` (the empty prefix: any row).
  bool HasKeyPrefix(std::string_view prefix) const;

  // The distinct texts before the first `separator` in the keys, in byte
  // order; keys without `separator` give none. The views point into the
  // table.
  std::vector<std::string_view> KeyPrefixes(char separator) const;

  // Column `column` (from 1) of the columns `cols`; the empty text when the
  // row has fewer columns or `column` is below 1. A last column without its
  // "|" still counts.
  static std::string_view Column(std::string_view cols, int32_t column);

 private:
  // One slot of the hash table: the upper hash bits of the key and the
  // arena offset of its row plus 1 (0 marks an empty slot).
  struct Slot {
    uint32_t tag;
    uint32_t ref;
  };

  IndexTable() = default;

  // Adds the row at arena offset `offset`; false when its key is already in.
  bool Insert(uint32_t offset);

  // The key of the row at arena offset `offset`.
  std::string_view KeyAt(uint32_t offset) const;

  // Arena: per row the key length and columns length (4 bytes each, native
  // order), then the key bytes, then the column bytes.
  BigBlock arena_;
  // Hash table of mask_ + 1 slots (a power of two).
  BigBlock slot_block_;
  Slot* slots_ = nullptr;
  uint64_t mask_ = 0;
  // Arena offsets of the rows in key byte order.
  std::vector<uint32_t> order_;
  std::string checksum_;
};

}  // namespace kormil::lookup

#endif
