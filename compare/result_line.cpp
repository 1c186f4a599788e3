#include "compare/result_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_scan.h"

namespace {

// Separator k (from 0) is the "|" that ends field k + 1; field k runs from
// the byte after separator k - 2 to separator k - 1.
constexpr int kFieldsRead[] = {
    kCaseIdField,       kGrouperVersionField,   kMdcField,
    kCwVersionField,    kFinalGroupField,       kEffectiveCostWeightField,
    kOutlierClassField, kGroupDescriptionField, kSpgTraceField};

// For each count of separators seen so far, the next separator whose offset
// is needed (the first or last of a field read); past the last one, a count
// no line reaches.
constexpr std::array<int, kResultFieldCount + 2> NextNeeded() {
  std::array<bool, kResultFieldCount + 2> needed{};
  for (int field : kFieldsRead) {
    const auto end = static_cast<std::size_t>(field - 1);  // fields count from 1
    needed[end] = true;                                    // the separator that ends it
    if (end > 0) needed[end - 1] = true;                   // the one before it
  }
  std::array<int, kResultFieldCount + 2> next{};
  int upcoming = 1 << 30;
  for (std::size_t k = next.size(); k-- > 0;) {
    if (needed[k]) upcoming = static_cast<int>(k);
    next[k] = upcoming;
  }
  return next;
}
constexpr std::array<int, kResultFieldCount + 2> kNextNeeded = NextNeeded();

// The number of "|" in the 32 bytes at `p`: byte compares of 16 at a
// time where the compiler offers vectors (on x86-64 they are SSE2, which
// every such processor has), else the word scan of common/byte_scan.h. The
// marks of each byte position are summed (at most 4 a byte) and the 8
// sums of a word added up with one multiplication.
inline int SeparatorsIn32(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
#if defined(__GNUC__)
  typedef unsigned char TBytes __attribute__((vector_size(16)));
  typedef signed char TMarks __attribute__((vector_size(16)));
  TBytes a, b;
  std::memcpy(&a, p, 16);
  std::memcpy(&b, p + 16, 16);
  const TBytes bar = TBytes{} + static_cast<unsigned char>('|');
  const TMarks marks = -((a == bar) + (b == bar));  // 0 to 2 a byte
  std::uint64_t w[2];
  std::memcpy(w, &marks, 16);
  return static_cast<int>(((w[0] + w[1]) * kOnes) >> 56);
#else
  const std::uint64_t sum = (MatchingBytes(p, '|') >> 7) + (MatchingBytes(p + 8, '|') >> 7) +
                            (MatchingBytes(p + 16, '|') >> 7) + (MatchingBytes(p + 24, '|') >> 7);
  return static_cast<int>((sum * kOnes) >> 56);
#endif
}

// Counts the separators of `line` into `count` and notes in `ends` the
// offsets of those the fields read need (and of any other separator in the
// same 32 bytes). The separators of 32 bytes are counted at once, and only
// the few blocks that hold a needed one are taken bit by bit. Share of the
// comparison's time in bench_compare (perf, 1,000,000 line pairs): every
// separator bit by bit 51 %; std::popcount per word 54 % (a library call on
// processors without the instruction, which the build does not assume);
// the word scan of four words per block 33 %; the vectors 27 %, with a
// quarter less time in all.
void FindSeparators(std::string_view line, std::size_t (&ends)[kResultFieldCount], int& count) {
  const char* p = line.data();
  const std::size_t n = line.size();
  std::size_t i = 0;
  count = 0;
  auto note = [&ends, &count](std::size_t at) {
    if (count < kResultFieldCount) ends[count] = at;
    ++count;
  };
  if constexpr (kWordScan) {
    int next = kNextNeeded[0];
    auto noteWord = [&](std::size_t at) {
      for (std::uint64_t m = MatchingBytes(p + at, '|'); m != 0; m &= m - 1)
        note(at + static_cast<std::size_t>(std::countr_zero(m)) / 8);
    };
    for (; i + 32 <= n; i += 32) {
      const int here = SeparatorsIn32(p + i);
      if (count + here <= next) {
        count += here;
        continue;
      }
      for (std::size_t w = 0; w < 32; w += 8) noteWord(i + w);
      next = kNextNeeded[static_cast<std::size_t>(std::min(count, kResultFieldCount + 1))];
    }
    for (; i + 8 <= n; i += 8) noteWord(i);
  }
  for (; i < n; ++i)
    if (p[i] == '|') note(i);
}

}  // namespace

bool ReadResultLine(std::string_view line, TResultLineFields& fields, int& separators) {
  std::size_t ends[kResultFieldCount];
  FindSeparators(line, ends, separators);
  if (separators < kResultFieldCount || line.back() != '|') return false;
  auto field = [&line, &ends](int k) {
    const std::size_t begin = k == 1 ? 0 : ends[k - 2] + 1;
    return line.substr(begin, ends[k - 1] - begin);
  };
  fields.CaseId = field(kCaseIdField);
  fields.GrouperVersion = field(kGrouperVersionField);
  fields.Mdc = field(kMdcField);
  fields.CwVersion = field(kCwVersionField);
  fields.FinalGroup = field(kFinalGroupField);
  fields.EffectiveCostWeight = field(kEffectiveCostWeightField);
  fields.OutlierClass = field(kOutlierClassField);
  fields.GroupDescription = field(kGroupDescriptionField);
  fields.SpgTrace = field(kSpgTraceField);
  return true;
}
