#include "casedata/case_line.h"

#include <bit>
#include <cstdint>

#include "casedata/code_mapping.h"
#include "casedata/field_line.h"
#include "common/byte_scan.h"
#include "common/errors.h"

namespace {

constexpr int kMaxSeparators = kCaseLineFieldCount;

// Finds the first kMaxSeparators separators "|" of `line`; returns how many
// there are and stores their offsets in `at`, which has room for 8 more.
// Eight bytes at a time, and the offsets of a word's separators are stored
// without a branch per separator: a case line has one every few bytes, and a
// loop that stops at each one mispredicts its end.
int FindSeparators(std::string_view line, std::uint32_t (&at)[kMaxSeparators + 8]) {
  const char* const s = line.data();
  const std::size_t n = line.size();
  int count = 0;
  std::size_t i = 0;
  if constexpr (kWordScan) {
    for (; i + 8 <= n && count < kMaxSeparators; i += 8) {
      std::uint64_t bars = MatchingBytes(s + i, '|');
      // One bit a byte: a multiply adds them up (std::popcount is a library
      // call on the baseline instruction set).
      const int found = static_cast<int>(((bars >> 7) * 0x0101010101010101ULL) >> 56);
      const auto base = static_cast<std::uint32_t>(i);
      // Slots past `found` get 8 + base and are written over later.
      for (int j = 0; j < 4; ++j) {
        at[count + j] = base + static_cast<std::uint32_t>(std::countr_zero(bars)) / 8;
        bars &= bars - 1;
      }
      if (found > 4) {
        for (int j = 4; j < 8; ++j) {
          at[count + j] = base + static_cast<std::uint32_t>(std::countr_zero(bars)) / 8;
          bars &= bars - 1;
        }
      }
      count += found;
    }
    if (count > kMaxSeparators) return kMaxSeparators;
  }
  for (; i < n && count < kMaxSeparators; ++i)
    if (s[i] == '|') at[count++] = static_cast<std::uint32_t>(i);
  return count;
}

}  // namespace

TCaseLineShape ParseCaseLine(TCaseRecord& c, const TRunVersions& v, std::string_view line) {
  ResetResultFields(c, v);
  // Fields split as SplitField splits them: the text up to the next "|",
  // which is dropped. Field k runs from the separator before it to the one
  // after it, or to the end of the line; once the line is used up every
  // further field is empty.
  std::uint32_t at[kMaxSeparators + 8];
  const int separators = FindSeparators(line, at);
  std::size_t from = 0;
  int k = 0;
  bool cut = false;
  ForEachCaseLineField(c, [&](auto& field) {
    if (k > separators) {
      field.Clear();
      return;
    }
    const std::size_t to = k < separators ? at[k] : line.size();
    cut |= to - from > field.MaxLength;
    field.SetFrom(line.data() + from, to - from, line.size() - from);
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

void AppendCaseEcho(const TCaseRecord& c, std::string& line) {
  AppendFields(line, [&c](auto&& put) {
    ForEachCaseLineField(c, [&put](const auto& field) { put(field); });
  });
}

void AppendVerbatimEcho(std::string_view caseLine, const TCaseLineShape& shape, std::string& line) {
  line.append(caseLine);
  line.append(static_cast<std::size_t>(shape.MissingSeparators), '|');
}

void CheckIsCaseLine(std::string_view line, const std::string& file, std::int64_t lineNumber) {
  const std::string_view type = line.substr(0, 3);
  if (type != "MB|" && type != "MN|" && type != "MF|") return;
  constexpr std::size_t kShown = 40;
  std::string shown = "\"";
  shown.append(line.substr(0, kShown));
  shown += '"';
  if (line.size() > kShown) shown += "...";
  throw TKormilError(file + " line " + std::to_string(lineNumber) + ": " + shown +
                     " is a BFS record, not an SPG case line; give a BFS file as -informat=MS");
}
