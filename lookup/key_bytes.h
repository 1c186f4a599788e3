// Word-at-a-time hashing and comparing of short byte strings, for the
// hash table of a loaded index.
#ifndef KORMILAN_LOOKUP_KEY_BYTES_H
#define KORMILAN_LOOKUP_KEY_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kormil::lookup {

// The 8 bytes at `p` as a word in native order; any alignment.
inline uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The 4 bytes at `p` as a word in native order; any alignment.
inline uint32_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One round of the key hash: folds word `w` into `h`.
inline uint64_t Mix(uint64_t h, uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// A fast 64-bit hash of short byte strings (keys are mostly under 32
// bytes). Reads whole words only, the last one overlapping, so that no
// byte-by-byte tail is needed; the length is part of the seed.
inline uint64_t HashKey(const char* p, size_t n) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(n) * 0xC2B2AE3D27D4EB4Full);
  const char* const end = p + n;
  if (n >= 8) {
    for (; end - p > 8; p += 8) h = Mix(h, Load64(p));
    h = Mix(h, Load64(end - 8));
  } else if (n >= 4) {
    h = Mix(h, (static_cast<uint64_t>(Load32(p)) << 32) | Load32(end - 4));
  } else if (n > 0) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    h = Mix(h, u[0] | (uint64_t{u[n / 2]} << 8) | (uint64_t{u[n - 1]} << 16));
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// Whether the `n` bytes at `a` and `b` are equal; word loads as in HashKey.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (Load64(a + i) != Load64(b + i)) return false;
    }
    return Load64(a + n - 8) == Load64(b + n - 8);
  }
  if (n >= 4) return Load32(a) == Load32(b) && Load32(a + n - 4) == Load32(b + n - 4);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace kormil::lookup

#endif
