// Counted texts: byte strings with a fixed maximum length.
#ifndef KORMILAN_CASEDATA_COUNTED_TEXT_H
#define KORMILAN_CASEDATA_COUNTED_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Copies the `n` bytes at `src` to `dst` (not overlapping). Short copies,
// the usual case for fields and keys, are done inline in a few word moves
// instead of a library call; longer ones go to memcpy.
inline void CopyBytes(char* dst, const char* src, std::size_t n) {
  if (n >= 8) {
    if (n > 16) {
      if (n > 64) {
        std::memcpy(dst, src, n);
        return;
      }
      // 17 to 64 bytes: 16-byte moves from the front and from the back.
      char a[16], b[16], c[16], d[16];
      std::memcpy(a, src, 16);
      std::memcpy(b, src + n - 16, 16);
      if (n > 32) {
        std::memcpy(c, src + 16, 16);
        std::memcpy(d, src + n - 32, 16);
        std::memcpy(dst + 16, c, 16);
        std::memcpy(dst + n - 32, d, 16);
      }
      std::memcpy(dst, a, 16);
      std::memcpy(dst + n - 16, b, 16);
      return;
    }
    std::uint64_t a, b;  // two 8-byte words, overlapping for 9 to 15 bytes
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else if (n > 0) {
    dst[0] = src[0];
    dst[n / 2] = src[n / 2];
    dst[n - 1] = src[n - 1];
  }
}

// A text of 0 to N bytes held in place. Storing a longer value keeps its
// first N bytes. Comparisons are byte by byte (unsigned), a prefix sorting
// first.
template <std::size_t N>
class TCountedText {
  static_assert(N >= 1 && N <= 255, "counted texts hold 1 to 255 characters");

 public:
  TCountedText() = default;
  TCountedText(std::string_view v) { Set(v); }  // NOLINT: implicit by design

  static constexpr std::size_t MaxLength = N;

  // Stores `v`, cut to N bytes.
  void Set(std::string_view v) {
    Len = static_cast<std::uint8_t>(v.size() < N ? v.size() : N);
    CopyBytes(Buf, v.data(), Len);
  }
  // Stores the `n` bytes at `src`, cut to N, where `readable` >= n bytes
  // may be read at `src`. A short text with N bytes readable is copied in
  // one move of fixed size, without a branch on its length.
  void SetFrom(const char* src, std::size_t n, std::size_t readable) {
    Len = static_cast<std::uint8_t>(n < N ? n : N);
    if (N <= 16 && readable >= N)
      std::memcpy(Buf, src, N);
    else
      CopyBytes(Buf, src, Len);
  }
  TCountedText& operator=(std::string_view v) {
    Set(v);
    return *this;
  }
  void Clear() { Len = 0; }
  // Appends as much of `v` as fits.
  void Append(std::string_view v) {
    const std::size_t add = v.size() < N - Len ? v.size() : N - Len;
    CopyBytes(Buf + Len, v.data(), add);
    Len = static_cast<std::uint8_t>(Len + add);
  }

  std::string_view View() const { return std::string_view(Buf, Len); }
  operator std::string_view() const { return View(); }  // NOLINT
  std::string Str() const { return std::string(Buf, Len); }
  std::size_t size() const { return Len; }
  bool empty() const { return Len == 0; }
  // The i-th byte, 0-based; only for i < size().
  char operator[](std::size_t i) const { return Buf[i]; }

  // Short texts (codes, flags) compare in line, without a library call.
  friend bool operator==(const TCountedText& a, std::string_view b) {
    if (a.Len != b.size()) return false;
    if (b.size() > 16) return std::memcmp(a.Buf, b.data(), b.size()) == 0;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (a.Buf[i] != b[i]) return false;
    return true;
  }
  friend auto operator<=>(const TCountedText& a, std::string_view b) { return a.View() <=> b; }

 private:
  std::uint8_t Len = 0;
  char Buf[N];
};

// A run of like fields indexed from 1 (Diagnosis[1] to Diagnosis[30]).
template <typename T, int N>
struct TOneBased {
  static_assert(N > 0);
  T Items[static_cast<std::size_t>(N)];
  constexpr T& operator[](int k) { return Items[k - 1]; }
  constexpr const T& operator[](int k) const { return Items[k - 1]; }
  static constexpr int Count = N;
};

#endif
