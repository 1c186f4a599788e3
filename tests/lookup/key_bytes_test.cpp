// Hashing and comparing keys a word at a time.
#include "lookup/key_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace kormil::lookup {
namespace {

// Every length from 0 to 40 and every position: equal bytes compare equal,
// one changed byte compares unequal, whatever lies beyond the length.
TEST(KeyBytes, SameBytesSeesEveryByte) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string a;
    for (size_t i = 0; i < n; ++i) a.push_back(static_cast<char>('a' + i % 26));
    std::string b = a + "xyz";
    EXPECT_TRUE(SameBytes(a.data(), b.data(), n)) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string c = a;
      c[i] = static_cast<char>(c[i] ^ 0x80);
      EXPECT_FALSE(SameBytes(a.data(), c.data(), n)) << n << " at " << i;
    }
  }
}

// Keys of one shape spread over the table: no two of 100,000 short keys
// share the full hash, and the low bits spread evenly.
TEST(KeyBytes, HashTellsSimilarKeysApart) {
  std::unordered_set<uint64_t> hashes;
  std::vector<int> buckets(64);
  for (int i = 0; i < 100000; ++i) {
    const std::string key =
        i % 2 ? "6.0#" + std::to_string(i) : "cw6.0_Tcbproc_" + std::to_string(i);
    const uint64_t h = HashKey(key.data(), key.size());
    EXPECT_TRUE(hashes.insert(h).second) << key;
    ++buckets[h & 63];
  }
  for (int count : buckets) {
    EXPECT_GT(count, 100000 / 64 * 8 / 10);
    EXPECT_LT(count, 100000 / 64 * 12 / 10);
  }
  // Every byte counts, short keys included.
  for (const char* key : {"a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi"}) {
    std::string other = key;
    for (size_t i = 0; i < other.size(); ++i) {
      std::string changed = other;
      changed[i] = 'Z';
      EXPECT_NE(HashKey(changed.data(), changed.size()), HashKey(other.data(), other.size()))
          << key << " at " << i;
    }
  }
}

}  // namespace
}  // namespace kormil::lookup
