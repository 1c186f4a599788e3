/*
 * Converts numbers to and from text through std::from_chars and std::to_chars, which ignore the
 * locale. ParseDecimal tries a short exact path first and falls back to the general one, so both
 * must give the same value for the same text. The parsers return nullopt on failure; ToInteger and
 * ToDecimal turn that into a TConversionError that quotes the text. GroupDigits works on text that
 * is already formatted.
 */
#include "common/number_format.h"

#include <charconv>
#include <cmath>

#include "common/errors.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` in quotes for a message; a long text (a damaged file may hand over
// megabytes) is cut to its first 40 bytes and "...".
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, kShown)) + "...'";
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would accept a "-" of its own, so without this check "+-5" would read as -5.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // 64 bits hold the magnitude before the sign is applied: "-2147483648" is valid although
  // 2147483648 alone does not fit 32 bits. Still longer numbers make from_chars report an error.
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

namespace {

// Plain "digits" or "digits.digits" of at most 15 digits in all (the usual
// cost weights and factors), converted exactly as from_chars does: the
// digits make an integer below 2^53 and 10^k is exact, so the one division
// is correctly rounded. Anything else: nullopt.
std::optional<double> PlainDecimal(std::string_view text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Sixteen bytes are 15 digits and a point. Sixteen digits without a point pass here and are
  // refused by the count below; `m` then stays below 10^16, well inside 64 bits.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t m = 0;
  std::size_t point = text.size();  // offset of the ".", if any
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The subtraction is unsigned, so a byte below '0' wraps to a large number and one comparison
    // covers both ends.
    const unsigned d = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (d <= 9) {
      m = m * 10 + d;
    } else if (text[i] == '.' && point == text.size() && i > 0 && i + 1 < text.size()) {
      point = i;
    } else {
      return std::nullopt;
    }
  }
  const std::size_t digits = text.size() - (point < text.size() ? 1 : 0);
  if (digits > 15) return std::nullopt;
  // For "12.50" the point is at 2, so fraction = 5 - 2 - 1 = 2 and the result is 1250 / 100 =
  // 12.5.
  const std::size_t fraction = point < text.size() ? text.size() - point - 1 : 0;
  return static_cast<double>(m) / kPowers[fraction];
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  // Tried before any trimming, so a text with blanks, a sign or an exponent takes the longer way
  // below.
  if (const std::optional<double> v = PlainDecimal(text)) return v;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits or a point must come first: no "inf", "nan" or hexadecimal.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return std::nullopt;
  double v = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // A value outside the range of double, such as "1e999", sets `ec` and is refused, as is a text
  // with anything left over, such as "1,5".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -v : v;
}

std::string FormatInteger(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and `ec` needs no test.
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, end);
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) throw TKormilError("number out of range");
  // The largest double has 309 digits before the point; with sign and point that leaves room for
  // 89 decimals. A text that does not fit throws below.
  char buf[400];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) throw TKormilError("number out of range");
  std::string s(buf, end);
  // A value that rounds to zero is written without its sign.
  if (!s.empty() && s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);
  return s;
}

std::int32_t ToInteger(std::string_view text) {
  const auto v = ParseInteger(text);
  if (!v) throw TConversionError(Quoted(text) + " is not a valid integer value");
  return *v;
}

double ToDecimal(std::string_view text) {
  const auto v = ParseDecimal(text);
  if (!v) throw TConversionError(Quoted(text) + " is not a valid floating point value");
  return *v;
}

std::string GroupDigits(std::string_view number, std::string_view separator) {
  const std::size_t start = !number.empty() && number[0] == '-' ? 1 : 0;
  std::size_t point = number.find('.');
  if (point == std::string_view::npos) point = number.size();
  const auto digits = [&](std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
      if (number[i] < '0' || number[i] > '9') return false;
    return true;
  };
  // An empty run does not count as digits, so "-", ".5" and "5." come back unchanged.
  if (!digits(start, point) || (point < number.size() && !digits(point + 1, number.size())))
    return std::string(number);
  std::string out(number.substr(0, start));
  for (std::size_t i = start; i < point; ++i) {
    // `point - i` is the number of whole digits still to write: in "1234567" separators go in
    // before offsets 1 and 4, and never in front of the first digit.
    if (i > start && (point - i) % 3 == 0) out += separator;
    out += number[i];
  }
  out += number.substr(point);
  return out;
}

std::string ClockDuration(double seconds) {
  // Rounding comes before the split into fields, so 3599.6 becomes 3600 and shows as "1:00:00",
  // not "59:60". A NaN fails the comparison and gives 0.
  const std::int64_t s = seconds > 0 ? std::int64_t(seconds + 0.5) : 0;
  auto two = [](std::int64_t v) {
    std::string t = FormatInteger(v);
    if (v < 10) t.insert(t.begin(), '0');
    return t;
  };
  if (s >= 3600) return FormatInteger(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
  return FormatInteger(s / 60) + ":" + two(s % 60);
}
