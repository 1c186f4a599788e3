#include "common/text_helpers.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "common/byte_scan.h"
#include "common/number_format.h"

std::string_view SplitField(std::string_view& line) {
  const std::size_t bar = FindByte(line.data(), line.size(), '|');
  if (bar == line.size()) {
    const std::string_view field = line;
    line = std::string_view();
    return field;
  }
  const std::string_view field = line.substr(0, bar);
  line.remove_prefix(bar + 1);
  return field;
}

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The two-character number at 1-based position `pos`, if in [lo, hi].
std::int32_t TwoDigitsInRange(std::string_view text, std::size_t pos, int lo, int hi) {
  if (text.size() < pos + 1) return -1;
  const auto v = ParseInteger(text.substr(pos - 1, 2));
  if (!v || *v < lo || *v > hi) return -1;
  return *v;
}

}  // namespace

namespace {

// The eight bytes at `p` as the number they write when all are digits
// ("20070101" gives 20070101), else -1.
std::int64_t EightDigits(const char* p) {
  if constexpr (!kWordScan) {
    return -1;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL, kThrees = 0x3030303030303030ULL;
    // A digit is 0x3N with N + 6 still below 0x10.
    if ((w & kHigh) != kThrees || ((w + 0x0606060606060606ULL) & kHigh) != kThrees) return -1;
    std::uint64_t v = w - kThrees;  // the first digit in the lowest byte
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
    return static_cast<std::int64_t>(v);
  }
}

}  // namespace

std::int32_t DateToDayNumber(std::string_view text) {
  if (text.size() < 8) return -1;
  std::optional<std::int32_t> year, month, day;
  // Mostly eight digits, read at once; other texts go through ParseInteger,
  // which also takes blanks and signs.
  if (const std::int64_t ymd = EightDigits(text.data()); ymd >= 0) {
    year = static_cast<std::int32_t>(ymd / 10000);
    month = static_cast<std::int32_t>(ymd / 100 % 100);
    day = static_cast<std::int32_t>(ymd % 100);
  } else {
    year = ParseInteger(text.substr(0, 4));
    month = ParseInteger(text.substr(4, 2));
    day = ParseInteger(text.substr(6, 2));
  }
  if (!year || !month || !day) return -1;
  if (*year < 1 || *year > 9999 || *month < 1 || *month > 12) return -1;
  if (*day < 1 || *day > DaysInMonth(*year, *month)) return -1;
  // 30 December 1899 is day 0.
  constexpr std::int64_t kEpochShift = 25569;
  return static_cast<std::int32_t>(
      DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) +
      kEpochShift);
}

std::int32_t HourOf(std::string_view text) { return TwoDigitsInRange(text, 9, 0, 23); }

std::int32_t MinuteOf(std::string_view text) { return TwoDigitsInRange(text, 11, 0, 59); }

std::string ShownBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 32 && byte <= 126) {
      shown += ch;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}
