/*
 * Holds the conversions between text and numbers to exact results. ParseInteger and ParseDecimal
 * answer refused text with an empty optional, while ToInteger and ToDecimal throw a
 * TConversionError that quotes it; FormatFixed goes the other way, from a double to text. The
 * tests share nothing but the C locale of the process, which one of them changes and has to set
 * back.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"

TEST(ParseInteger, AcceptsDecimalIntegersOnly) {
  EXPECT_EQ(ParseInteger("42"), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("+7"), 7);
  EXPECT_EQ(ParseInteger(" 30"), 30);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  // 2147483648 is one past the largest 32-bit int and must be refused, not wrapped. A blank is
  // taken in front (" 30") but not behind ("30 ").
  for (const char* bad : {"", " ", "1.5", "12a", "30 ", "2147483648", "-", "0x10", "١"})
    EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
}

TEST(ParseDecimal, UsesThePointWhateverTheLocale) {
  // A locale with a decimal comma must change nothing.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(*ParseDecimal("1.25"), 1.25);
  EXPECT_DOUBLE_EQ(*ParseDecimal("-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(*ParseDecimal("3"), 3.0);
  // Unlike ParseInteger, blanks are taken on both sides.
  EXPECT_DOUBLE_EQ(*ParseDecimal(" 2.5 "), 2.5);
  EXPECT_DOUBLE_EQ(*ParseDecimal("1e2"), 100.0);
  // "1,25" must fail as a whole instead of yielding the 1 before the comma. std::from_chars reads
  // "inf" and "nan" as numbers, so ParseDecimal has to refuse them itself.
  for (const char* bad : {"", "1,25", "abc", "inf", "nan", "1.2.3", "0x1p3"})
    EXPECT_FALSE(ParseDecimal(bad).has_value()) << bad;
  EXPECT_EQ(FormatFixed(1.5, 4), "1.5000");
  // The locale belongs to the whole process, so later tests would inherit it. The checks above are
  // EXPECTs, which do not leave the test when they fail, so this line is still reached.
  std::setlocale(LC_ALL, "C");
}

// Every decimal text, plain or not, converts to the very double that
// from_chars gives: cost weights compare and round the same either way.
TEST(ParseDecimal, AgreesBitForBitWithFromChars) {
  std::vector<std::string> texts = {"0",
                                    "0.0",
                                    "00.000",
                                    "1.",
                                    ".5",
                                    "0.1",
                                    "0.7",
                                    "2.43",
                                    "1.234",
                                    "9.999",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.000000000000001",
                                    "99999999.9999999",
                                    "4503599627370497",
                                    "12.3456789012345678",
                                    "1.0e1"};
  // The standard fixes the sequence of mt19937_64, so a fixed seed gives the same texts on every
  // run and a failure can be repeated.
  std::mt19937_64 random(20071219);
  for (int i = 0; i < 20000; ++i) {
    const std::string digits = std::to_string(random() % 1000000000000000ull);
    // The point can fall anywhere from 0 to the length: "1234" becomes ".1234" at 0, "12.34" at 2,
    // and stays without a point at 4.
    const std::size_t point = random() % (digits.size() + 1);
    texts.push_back(point == digits.size() ? digits
                                           : digits.substr(0, point) + "." + digits.substr(point));
  }
  for (const std::string& t : texts) {
    double expected = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
    const std::optional<double> got = ParseDecimal(t);
    // from_chars is the yardstick only where it takes the whole text; other texts are passed over.
    if (ec != std::errc() || end != t.data() + t.size()) continue;
    ASSERT_TRUE(got.has_value()) << t;
    // Comparing the bits allows no rounding slack, where EXPECT_DOUBLE_EQ would accept
    // neighbouring doubles.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected)) << t;
  }
}

TEST(FormatFixed, WritesExactlyTheGivenDecimals) {
  EXPECT_EQ(FormatFixed(0.813, 3), "0.813");
  EXPECT_EQ(FormatFixed(1.48, 4), "1.4800");
  EXPECT_EQ(FormatFixed(0.9, 3), "0.900");
  EXPECT_EQ(FormatFixed(-1.25, 1), "-1.2");  // nearest, ties to even
  EXPECT_EQ(FormatFixed(12345.0, 3), "12345.000");
  // A value that rounds to zero loses its minus sign: "0.000", not "-0.000".
  EXPECT_EQ(FormatFixed(-0.0001, 3), "0.000");
  EXPECT_THROW(FormatFixed(1.0 / 0.0, 3), TKormilError);
}

TEST(ToNumber, ThrowsAConversionErrorNamingTheText) {
  EXPECT_EQ(ToInteger("12"), 12);
  EXPECT_DOUBLE_EQ(ToDecimal("0.7"), 0.7);
  try {
    ToInteger("x1");
    FAIL();
  } catch (const TConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("x1"), std::string::npos);
  }
  EXPECT_THROW(ToDecimal("1,5"), TConversionError);
}

// A damaged file can put megabytes where a number belongs; the message shows
// the start of it.
TEST(ToNumber, MessageShowsTheStartOfALongText) {
  const std::string text = "12x" + std::string(1 << 20, '9');
  try {
    ToDecimal(text);
    FAIL();
  } catch (const TConversionError& e) {
    // The 40 characters are "12x" and 37 nines; comparing the whole message shows that nothing of
    // the rest gets in.
    EXPECT_EQ(std::string(e.what()),
              "'" + text.substr(0, 40) + "...' is not a valid floating point value");
  }
}
