#include "compare/result_line.h"

#include <bit>
#include <cstdint>

#include "common/byte_scan.h"

namespace {

// Offsets of the separators in the line: ends[k] is the "|" that ends
// field k + 1.
struct TSeparators {
  std::size_t Ends[kResultFieldCount];
  int Count = 0;
};

// Notes the offsets of the first kResultFieldCount separators and counts
// them all into `total`. A word at a time: a result line of about 700 bytes
// takes some 90 word steps and one step per separator, where a library
// search per field would pay its call 126 times (bench_compare).
void FindSeparators(std::string_view line, TSeparators& s, int& total) {
  const char* p = line.data();
  const std::size_t n = line.size();
  std::size_t i = 0;
  total = 0;
  auto note = [&s, &total](std::size_t at) {
    if (s.Count < kResultFieldCount) s.Ends[s.Count++] = at;
    ++total;
  };
  if constexpr (kWordScan) {
    for (; i + 8 <= n; i += 8)
      for (std::uint64_t m = MatchingBytes(p + i, '|'); m != 0; m &= m - 1)
        note(i + std::countr_zero(m) / 8);
  }
  for (; i < n; ++i)
    if (p[i] == '|') note(i);
}

}  // namespace

bool ReadResultLine(std::string_view line, TResultLineFields& fields, int& separators) {
  TSeparators s;
  FindSeparators(line, s, separators);
  if (separators != kResultFieldCount || line.back() != '|') return false;
  // Field k (from 1) runs from the byte after separator k - 1 to separator k.
  auto field = [&line, &s](int k) {
    const std::size_t begin = k == 1 ? 0 : s.Ends[k - 2] + 1;
    return line.substr(begin, s.Ends[k - 1] - begin);
  };
  fields.CaseId = field(kCaseIdField);
  fields.Mdc = field(kMdcField);
  fields.FinalGroup = field(kFinalGroupField);
  fields.EffectiveCostWeight = field(kEffectiveCostWeightField);
  fields.OutlierClass = field(kOutlierClassField);
  fields.SpgTrace = field(kSpgTraceField);
  return true;
}
