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

// A decimal number with "." as decimal point: optional blanks around it, an
// optional sign, digits with an optional fraction, an optional exponent.
// Empty, "," as separator, or any other text: nullopt.
std::optional<double> ParseDecimal(std::string_view text);

// The decimal text of an integer.
std::string FormatInteger(std::int64_t value);

// `value` with exactly `decimals` digits after a "." (no grouping, at least
// one digit before the point, "-" for negatives), rounded to nearest.
std::string FormatFixed(double value, int decimals);

// Like ParseInteger and ParseDecimal, but a text that does not convert throws
// TConversionError naming the text.
std::int32_t ToInteger(std::string_view text);
double ToDecimal(std::string_view text);

#endif
