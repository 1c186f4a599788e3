#include "common/number_format.h"

#include <gtest/gtest.h>

#include <clocale>

#include "common/errors.h"

TEST(ParseInteger, AcceptsDecimalIntegersOnly) {
  EXPECT_EQ(ParseInteger("42"), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("+7"), 7);
  EXPECT_EQ(ParseInteger(" 30"), 30);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  for (const char* bad : {"", " ", "1.5", "12a", "30 ", "2147483648", "-", "0x10", "١"})
    EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
}

TEST(ParseDecimal, UsesThePointWhateverTheLocale) {
  // A locale with a decimal comma must change nothing.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(*ParseDecimal("1.25"), 1.25);
  EXPECT_DOUBLE_EQ(*ParseDecimal("-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(*ParseDecimal("3"), 3.0);
  EXPECT_DOUBLE_EQ(*ParseDecimal(" 2.5 "), 2.5);
  EXPECT_DOUBLE_EQ(*ParseDecimal("1e2"), 100.0);
  for (const char* bad : {"", "1,25", "abc", "inf", "nan", "1.2.3", "0x1p3"})
    EXPECT_FALSE(ParseDecimal(bad).has_value()) << bad;
  EXPECT_EQ(FormatFixed(1.5, 4), "1.5000");
  std::setlocale(LC_ALL, "C");
}

TEST(FormatFixed, WritesExactlyTheGivenDecimals) {
  EXPECT_EQ(FormatFixed(0.813, 3), "0.813");
  EXPECT_EQ(FormatFixed(1.48, 4), "1.4800");
  EXPECT_EQ(FormatFixed(0.9, 3), "0.900");
  EXPECT_EQ(FormatFixed(-1.25, 1), "-1.2");  // nearest, ties to even
  EXPECT_EQ(FormatFixed(12345.0, 3), "12345.000");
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
    EXPECT_EQ(std::string(e.what()),
              "'" + text.substr(0, 40) + "...' is not a valid floating point value");
  }
}
