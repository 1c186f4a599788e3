// The number format of the whole program: "." is the decimal point under
// every locale; conversions never go through the C locale.
#ifndef KORMILAN_COMMON_NUMBER_FORMAT_H
#define KORMILAN_COMMON_NUMBER_FORMAT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal integer: optional blanks in front, an optional sign, digits, and
// nothing after them; it must fit 32 bits. Empty or anything else: nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text);
// ParseInteger for any text; ParseInteger itself takes the usual few plain
// digits in line.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

inline std::optional<std::int32_t> ParseInteger(std::string_view text) {
  if (!text.empty() && text.size() <= 9) {  // no sign, no blank, no overflow
    std::int32_t v = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
      const unsigned d = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (d > 9) break;
      v = v * 10 + static_cast<std::int32_t>(d);
    }
    if (i == text.size()) return v;
  }
  return ParseIntegerText(text);
}

// A decimal number with "." as decimal point: optional blanks around it, an
// optional sign, digits with an optional fraction, an optional exponent.
// Empty, "," as separator, or any other text: nullopt.
std::optional<double> ParseDecimal(std::string_view text);

// The decimal text of an integer.
std::string FormatInteger(std::int64_t value);

// `value` with exactly `decimals` digits after a "." (no grouping, at least
// one digit before the point, "-" for negatives), rounded to nearest.
std::string FormatFixed(double value, int decimals);

// `number` ("-1234567.25") with `separator` between each three digits of its
// whole part ("-1'234'567.25"); a text that is not an optional "-", digits
// and an optional "." with digits stands as it is.
std::string GroupDigits(std::string_view number, std::string_view separator);

// A span of time as a clock shows it: "m:ss", or "h:mm:ss" from an hour
// on, rounded to whole seconds; less than 0 gives "0:00".
std::string ClockDuration(double seconds);

// Like ParseInteger and ParseDecimal, but a text that does not convert throws
// TConversionError naming the text.
std::int32_t ToInteger(std::string_view text);
double ToDecimal(std::string_view text);

#endif
