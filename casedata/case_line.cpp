#include "casedata/case_line.h"

#include <bit>
#include <cstdint>

#include "batch/kormilator.h"
#include "casedata/code_mapping.h"
#include "common/byte_scan.h"

namespace {

// Finds the first `max` separators "|" of `line`; returns how many there
// are and stores their offsets in `at`. Eight bytes at a time: a case line
// has a separator every few bytes, and a byte loop stumbles at each one.
int FindSeparators(std::string_view line, std::uint32_t* at, int max) {
  const char* const s = line.data();
  const std::size_t n = line.size();
  int count = 0;
  std::size_t i = 0;
  if constexpr (kWordScan) {
    for (; i + 8 <= n && count < max; i += 8) {
      for (std::uint64_t bars = MatchingBytes(s + i, '|'); bars != 0 && count < max;
           bars &= bars - 1)
        at[count++] = static_cast<std::uint32_t>(i + std::countr_zero(bars) / 8);
    }
  }
  for (; i < n && count < max; ++i)
    if (s[i] == '|') at[count++] = static_cast<std::uint32_t>(i);
  return count;
}

}  // namespace

TCaseLineShape ParseCaseLine(TCaseRecord& c, const TResetValues& v, std::string_view line) {
  ResetCase(c, v);
  // Fields split as SplitField splits them: the text up to the next "|",
  // which is dropped. Field k runs from the separator before it to the one
  // after it, or to the end of the line; once the line is used up every
  // further field is empty, as the reset left it.
  std::uint32_t at[kCaseLineFieldCount];
  const int separators = FindSeparators(line, at, kCaseLineFieldCount);
  std::size_t from = 0;
  int k = 0;
  bool cut = false;
  ForEachCaseLineField(c, [&](auto& field) {
    if (k > separators) return;
    const std::size_t to = k < separators ? at[k] : line.size();
    cut |= to - from > field.MaxLength;
    field.Set(std::string_view(line.data() + from, to - from));
    from = to + 1;
    ++k;
  });
  TCaseLineShape shape;
  if (c.CodingVariant == "P") {
    MapCodes(c);
    return shape;
  }
  // Verbatim unless something follows the 105th separator.
  shape.Verbatim =
      !cut && (separators < kCaseLineFieldCount || at[kCaseLineFieldCount - 1] + 1 == line.size());
  shape.MissingSeparators = kCaseLineFieldCount - separators;
  return shape;
}

void TKormilator::ParseCaseLine(std::string_view line) {
  ::ParseCaseLine(Case, TResetValues{GrouperVersion, CwVersion, RecordVersionSetting}, line);
}
