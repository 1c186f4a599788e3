#include "common/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_scan.h"

TEST(SplitField, TakesFieldsUntilTheLineIsUsedUp) {
  std::string_view line = "a|b|";
  EXPECT_EQ(SplitField(line), "a");
  EXPECT_EQ(SplitField(line), "b");
  EXPECT_EQ(line, "");
  EXPECT_EQ(SplitField(line), "");
  EXPECT_EQ(SplitField(line), "");

  std::string_view empty;
  EXPECT_EQ(SplitField(empty), "");

  std::string_view spaced = " x ||y";
  EXPECT_EQ(SplitField(spaced), " x ");
  EXPECT_EQ(SplitField(spaced), "");
  EXPECT_EQ(SplitField(spaced), "y");
}

TEST(FindByte, FindsTheFirstMatchAtEveryOffsetAmongAllByteValues) {
  // Every byte value but the one sought around it, 8-bit and NUL included:
  // a near miss such as 0xFC for "|" (0x7C) or a borrow from a 0 byte must
  // not count, whichever word and place the match falls in.
  for (const char sought : {'|', '\0', '\x80', '\xFF'}) {
    std::string filler;
    for (int b = 0; b < 256; ++b)
      if (static_cast<char>(b) != sought) filler += static_cast<char>(b);
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 17u, 40u}) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text = filler.substr(at % 200, size);
        if (at < size) text[at] = sought;
        SCOPED_TRACE(testing::Message() << int(sought) << " " << size << " " << at);
        EXPECT_EQ(FindByte(text.data(), text.size(), sought), at);
      }
    }
  }
  const std::string twice = "abcdefghij|k|";
  EXPECT_EQ(FindByte(twice.data(), twice.size(), '|'), 10u);
}

TEST(DateToDayNumber, CountsFromThe30thOfDecember1899) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"18991230", 0},         {"19000101", 2}, {"20080229", 39507},  // leap day exists
      {"20070229", -1},                                               // no such date
      {"2008022", -1},                                                // seven characters
      {"200802291230", 39507},                                        // date, hour and minute
      {"20081301", -1},                                               // month 13
      {"20080100", -1},                                               // day 0
      {"00000101", -1},                                               // year 0
      {"abcd0101", -1},        {"", -1},        {"20000229", 36585},  // divisible by 400
      {"19000229", -1},                                               // divisible by 100
      {"99991231", 2958465},                                          // the last day
      {"2007 1 2", 39084},    // blanks in front of a month or day
      {"+2000101", -620910},  // a signed year: 1 January 200
      {"2007:101", -1},       // ':' follows '9'
      {"2007/101", -1},       // '/' precedes '0'
  };
  for (const auto& c : cases) EXPECT_EQ(DateToDayNumber(c.text), c.expected) << c.text;
  EXPECT_EQ(DateToDayNumber("20070102") - DateToDayNumber("20070101"), 1);
}

TEST(HourAndMinute, ReadTheirTwoCharactersInRange) {
  EXPECT_EQ(HourOf("2007010123"), 23);
  EXPECT_EQ(HourOf("200701012459"), -1);
  EXPECT_EQ(HourOf("200701012"), -1);
  EXPECT_EQ(HourOf("20070101xx"), -1);
  EXPECT_EQ(HourOf("200701010030"), 0);
  EXPECT_EQ(MinuteOf("200701011059"), 59);
  EXPECT_EQ(MinuteOf("200701011060"), -1);
  EXPECT_EQ(MinuteOf("20070101105"), -1);
}
