#include "lookup/index_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "lookup/index_format.h"
#include "lookup/key_bytes.h"

namespace kormil::lookup {
namespace {

constexpr size_t kRowHeader = 2 * sizeof(uint32_t);

}  // namespace

std::unique_ptr<IndexTable> IndexTable::Load(const std::string& path, std::string* error) {
  IndexMeta meta;
  sqlite3* db = OpenIndexDatabase(path, error, &meta);
  if (db == nullptr) return nullptr;

  std::unique_ptr<IndexTable> table(new IndexTable());
  sqlite3_stmt* stmt = nullptr;
  // The primary key gives key byte order without a sort.
  int rc = sqlite3_prepare_v2(db, "SELECT key, cols FROM rows ORDER BY key", -1, &stmt, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) *error = IndexReadError(db, rc);
  std::vector<char> arena;
  std::vector<uint32_t> offsets;
  // Whether the arena holds the rows in strictly ascending key byte order.
  // A table made by other means may hold text keys, which SQLite sorts
  // before all blobs.
  bool in_order = true;
  while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const void* key = sqlite3_column_blob(stmt, 0);
    const size_t key_len = static_cast<size_t>(sqlite3_column_bytes(stmt, 0));
    const void* cols = sqlite3_column_blob(stmt, 1);
    const size_t cols_len = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
    const size_t offset = arena.size();
    const size_t end = offset + kRowHeader + key_len + cols_len;
    if (end > std::numeric_limits<uint32_t>::max() - 1u) {
      *error = "index too large";
      ok = false;
      break;
    }
    arena.resize(end);
    char* p = arena.data() + offset;
    const uint32_t lens[2] = {static_cast<uint32_t>(key_len), static_cast<uint32_t>(cols_len)};
    std::memcpy(p, lens, kRowHeader);
    if (key_len > 0) std::memcpy(p + kRowHeader, key, key_len);
    if (cols_len > 0) std::memcpy(p + kRowHeader + key_len, cols, cols_len);
    if (in_order && !offsets.empty()) {
      const char* previous = arena.data() + offsets.back();
      in_order = std::string_view(previous + kRowHeader, Load32(previous)) <
                 std::string_view(p + kRowHeader, key_len);
    }
    offsets.push_back(static_cast<uint32_t>(offset));
  }
  if (ok && rc != SQLITE_DONE) {
    *error = IndexReadError(db, rc);
    ok = false;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (!ok) return nullptr;

  const auto key_at = [&arena](uint32_t offset) {
    const char* row = arena.data() + offset;
    return std::string_view(row + kRowHeader, Load32(row));
  };
  if (!in_order) {
    std::sort(offsets.begin(), offsets.end(),
              [&key_at](uint32_t a, uint32_t b) { return key_at(a) < key_at(b); });
  }
  if (meta.has_checksum) {
    RowChecksum checksum;
    if (in_order && std::endian::native == std::endian::little) {
      // The arena is the checksummed stream itself: lengths, key, columns
      // of each row in key order, the lengths little-endian.
      checksum.AddStream(arena.data(), arena.size());
    } else {
      for (uint32_t offset : offsets) {
        const char* row = arena.data() + offset;
        const uint32_t key_len = Load32(row);
        checksum.AddRow(std::string_view(row + kRowHeader, key_len),
                        std::string_view(row + kRowHeader + key_len, Load32(row + 4)));
      }
    }
    if (checksum.Value() != meta.checksum) {
      *error = kChecksumMismatch;
      return nullptr;
    }
  }

  table->arena_ = BigBlock(arena.size());
  if (!arena.empty()) std::memcpy(table->arena_.data(), arena.data(), arena.size());
  std::vector<char>().swap(arena);

  // At most half the slots are used, so probe runs stay short for misses.
  size_t capacity = 16;
  while (capacity < 2 * offsets.size()) capacity *= 2;
  table->slot_block_ = BigBlock(capacity * sizeof(Slot));
  table->slots_ = reinterpret_cast<Slot*>(table->slot_block_.data());
  table->mask_ = capacity - 1;
  for (uint32_t offset : offsets) {
    if (!table->Insert(offset)) {
      *error = "duplicate key \"" + std::string(table->KeyAt(offset)) + "\"";
      return nullptr;
    }
  }
  table->order_ = std::move(offsets);
  if (meta.has_checksum) table->checksum_ = FormatChecksum(meta.checksum);
  return table;
}

std::string_view IndexTable::KeyAt(uint32_t offset) const {
  const char* row = arena_.data() + offset;
  return std::string_view(row + kRowHeader, Load32(row));
}

bool IndexTable::HasKeyPrefix(std::string_view prefix) const {
  const auto it =
      std::lower_bound(order_.begin(), order_.end(), prefix,
                       [this](uint32_t offset, std::string_view p) { return KeyAt(offset) < p; });
  return it != order_.end() && KeyAt(*it).substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> IndexTable::KeyPrefixes(char separator) const {
  // All keys that begin with one prefix and the separator lie side by side
  // in key order, so comparing with the prefix before keeps each once.
  std::vector<std::string_view> prefixes;
  for (uint32_t offset : order_) {
    const std::string_view key = KeyAt(offset);
    const size_t at = key.find(separator);
    if (at == std::string_view::npos) continue;
    const std::string_view prefix = key.substr(0, at);
    if (prefixes.empty() || prefixes.back() != prefix) prefixes.push_back(prefix);
  }
  // Key order sorts "p" + separator, which for some separators differs
  // from the order of the prefixes themselves.
  std::sort(prefixes.begin(), prefixes.end());
  return prefixes;
}

bool IndexTable::Insert(uint32_t offset) {
  const char* row = arena_.data() + offset;
  const uint32_t key_len = Load32(row);
  const char* key = row + kRowHeader;
  const uint64_t h = HashKey(key, key_len);
  const uint32_t tag = static_cast<uint32_t>(h >> 32);
  for (uint64_t i = h & mask_;; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.ref == 0) {
      slot = Slot{tag, offset + 1};
      return true;
    }
    if (slot.tag == tag) {
      const char* other = arena_.data() + slot.ref - 1;
      if (Load32(other) == key_len && SameBytes(other + kRowHeader, key, key_len)) {
        return false;
      }
    }
  }
}

bool IndexTable::Find(std::string_view key, std::string_view* cols) const {
  const uint64_t h = HashKey(key.data(), key.size());
  const uint32_t tag = static_cast<uint32_t>(h >> 32);
  const Slot* slots = slots_;
  const char* arena = arena_.data();
  for (uint64_t i = h & mask_;; i = (i + 1) & mask_) {
    const Slot slot = slots[i];
    if (slot.ref == 0) return false;
    if (slot.tag != tag) continue;
    const char* row = arena + slot.ref - 1;
    const uint32_t key_len = Load32(row);
    if (key_len == key.size() && SameBytes(row + kRowHeader, key.data(), key_len)) {
      *cols = std::string_view(row + kRowHeader + key_len, Load32(row + sizeof(uint32_t)));
      return true;
    }
  }
}

std::string_view IndexTable::Column(std::string_view cols, int32_t column) {
  if (column < 1 || cols.empty()) return {};
  const char* p = cols.data();
  const char* const end = p + cols.size();
  // Skip column - 1 bars, eight bytes at a time where the order of bytes
  // in a word allows.
  uint32_t skip = static_cast<uint32_t>(column) - 1;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kBars = 0x7C7C7C7C7C7C7C7Cull;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    while (skip > 0 && end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t x = w ^ kBars;                          // zero bytes where the bars are
      uint64_t bars = ~(((x & kLow7) + kLow7) | x | kLow7);  // high bit per bar
      // One bit per byte, so a multiply sums them (no popcount instruction
      // needed on the baseline x86-64).
      const uint32_t count = static_cast<uint32_t>(((bars >> 7) * 0x0101010101010101ull) >> 56);
      if (count < skip) {
        skip -= count;
        p += 8;
        continue;
      }
      for (uint32_t i = 1; i < skip; ++i) bars &= bars - 1;
      p += std::countr_zero(bars) / 8 + 1;
      skip = 0;
    }
  }
  for (; skip > 0 && p < end; ++p) {
    if (*p == '|') --skip;
  }
  if (skip > 0 || p == end) return {};
  const void* bar = std::memchr(p, '|', static_cast<size_t>(end - p));
  const char* stop = bar ? static_cast<const char*>(bar) : end;
  return std::string_view(p, static_cast<size_t>(stop - p));
}

}  // namespace kormil::lookup
