// Finding one byte value in short texts a machine word at a time, and a
// hint to fetch bytes into the cache ahead of use.
#ifndef KORMILAN_COMMON_BYTE_SCAN_H
#define KORMILAN_COMMON_BYTE_SCAN_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Whether the word scan below may be used: it numbers bytes from the low end.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

// The high bit of each byte of the 8 bytes at `s` that equals `c`, and no
// other bit; byte i is bit 8 i + 7 (on little-endian machines).
inline std::uint64_t MatchingBytes(const char* s, char c) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kOnes = 0x0101010101010101ULL;
  std::uint64_t w;
  std::memcpy(&w, s, 8);
  const std::uint64_t x = w ^ (kOnes * static_cast<unsigned char>(c));  // 0 where c was
  // (b & 0x7F) + 0x7F carries into the high bit unless the low 7 are 0, so
  // no byte disturbs its neighbour.
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The offset of the first byte `c` in the `n` bytes at `s`, or n. Made for
// texts of a few dozen bytes, where a library search costs more in the call
// than in the search.
inline std::size_t FindByte(const char* s, std::size_t n, char c) {
  std::size_t i = 0;
  if constexpr (kWordScan) {
    for (; i + 8 <= n; i += 8)
      if (const std::uint64_t m = MatchingBytes(s + i, c))
        return i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
  }
  for (; i < n; ++i)
    if (s[i] == c) return i;
  return n;
}

// Asks for the `n` bytes at `p` to be brought into the cache ahead of use.
// A hint only: nothing is read, so `p` may lie anywhere.
inline void PrefetchBytes(const char* p, std::size_t n) {
#if defined(__GNUC__)
  for (std::size_t i = 0; i < n; i += 64) __builtin_prefetch(p + i);
#else
  (void)p;
  (void)n;
#endif
}

#endif
