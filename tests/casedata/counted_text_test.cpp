// Counted texts and the short copies and comparisons they are built on.
#include "casedata/counted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every length a copy takes a different way for (none, bytes, words, 16-byte
// moves from both ends, the library), at every offset in a word: the bytes
// arrive whole and nothing around them is touched.
TEST(CopyBytes, EveryLengthArrivesWholeAndNothingElse) {
  std::string source;
  for (int i = 0; i < 200; ++i) source += static_cast<char>('!' + i % 90);
  for (std::size_t n = 0; n <= 130; ++n) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      std::vector<char> target(160, '#');
      CopyBytes(target.data() + offset, source.data() + offset, n);
      const std::string got(target.begin(), target.end());
      const std::string expected =
          std::string(offset, '#') + source.substr(offset, n) + std::string(160 - offset - n, '#');
      ASSERT_EQ(got, expected) << "length " << n << ", offset " << offset;
    }
  }
}

TEST(CountedText, KeepsItsFirstBytesAndComparesByBytes) {
  TCountedText<5> t("ABCDEFG");
  EXPECT_EQ(t.View(), "ABCDE");
  EXPECT_TRUE(t == "ABCDE");
  EXPECT_FALSE(t == "ABCD");
  EXPECT_FALSE(t == "ABCDX");
  t.SetFrom("XY|rest of the line", 2, 19);
  EXPECT_EQ(t.View(), "XY");
  t.SetFrom("LMNOPQ", 6, 6);
  EXPECT_EQ(t.View(), "LMNOP");
  t.SetFrom("Q", 1, 1);  // too little to read for the fixed move
  EXPECT_EQ(t.View(), "Q");
  TCountedText<40> long1(std::string(30, 'a') + "b"), long2(std::string(30, 'a') + "c");
  EXPECT_TRUE(long1 == std::string(30, 'a') + "b");
  EXPECT_FALSE(long2 == std::string(30, 'a') + "b");
  EXPECT_TRUE(TCountedText<3>("\xE9") < std::string_view("\xEA"));  // unsigned bytes
}

TEST(CountedText, AppendsWhatFitsAndNoMore) {
  TCountedText<8> t("ab");
  t.Append("cde");
  EXPECT_EQ(t.View(), "abcde");
  t.Append("fghij");
  EXPECT_EQ(t.View(), "abcdefgh");
  t.Append("k");
  t.Append("");
  EXPECT_EQ(t.View(), "abcdefgh");
}

}  // namespace
