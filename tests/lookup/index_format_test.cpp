// The checksum of the rows and its meta text.
#include "lookup/index_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kormil::lookup {
namespace {

uint64_t StreamChecksum(std::string_view bytes) {
  RowChecksum checksum;
  checksum.AddStream(bytes.data(), bytes.size());
  return checksum.Value();
}

std::string Bytes0To(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// Values of XXH64 with seed 0 as other implementations give them; the
// lengths reach every path: below 4, 8 and 32 bytes, whole and partial
// stripes.
TEST(RowChecksum, IsXxh64OfTheStream) {
  struct Case {
    std::string bytes;
    uint64_t value;
  };
  const Case cases[] = {
      {"", 0xEF46DB3751D8E999ull},
      {"a", 0xD24EC4F1A98C6E5Bull},
      {"abc", 0x44BC2CF5AD770999ull},
      {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1ull},
      {Bytes0To(100), 0x6AC1E58032166597ull},
      {Bytes0To(256), 0x1FACBE8406CD904Bull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(StreamChecksum(c.bytes), c.value);
    // Fed in two pieces at every split point, and byte by byte.
    for (size_t split = 0; split <= c.bytes.size(); ++split) {
      RowChecksum checksum;
      checksum.AddStream(c.bytes.data(), split);
      checksum.AddStream(c.bytes.data() + split, c.bytes.size() - split);
      ASSERT_EQ(checksum.Value(), c.value) << "split at " << split;
    }
    RowChecksum bytewise;
    for (char b : c.bytes) bytewise.AddStream(&b, 1);
    EXPECT_EQ(bytewise.Value(), c.value);
  }
}

TEST(RowChecksum, RowIsBothLengthsLittleEndianThenKeyThenColumns) {
  const std::string cols(300, 'c');
  RowChecksum rows;
  rows.AddRow("6.0#637", cols);
  rows.AddRow("k", "");
  const std::string stream = std::string("\x07\x00\x00\x00\x2C\x01\x00\x00", 8) + "6.0#637" + cols +
                             std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8) + "k";
  EXPECT_EQ(rows.Value(), StreamChecksum(stream));
  // The lengths keep the rows apart: the same bytes cut otherwise differ.
  RowChecksum moved;
  moved.AddRow("6.0#63", "7" + cols);
  moved.AddRow("k", "");
  EXPECT_NE(moved.Value(), rows.Value());
}

TEST(ChecksumText, FormatAndParse) {
  EXPECT_EQ(FormatChecksum(0xEF46DB3751D8E999ull), "xxh64:ef46db3751d8e999");
  EXPECT_EQ(FormatChecksum(0x0000000000000A0Bull), "xxh64:0000000000000a0b");
  for (uint64_t v : {uint64_t{0}, uint64_t{0x0123456789ABCDEF}, UINT64_MAX}) {
    uint64_t back = 1;
    ASSERT_TRUE(ParseChecksum(FormatChecksum(v), &back));
    EXPECT_EQ(back, v);
  }
  for (const char* bad : {"", "xxh64:", "xxh64:ef46db3751d8e99", "xxh64:ef46db3751d8e9990",
                          "xxh64:EF46DB3751D8E999", "xxh64:ef46db3751d8e99g", "ef46db3751d8e999",
                          "XXH64:ef46db3751d8e999", "xxh64 ef46db3751d8e999"}) {
    uint64_t value = 7;
    EXPECT_FALSE(ParseChecksum(bad, &value)) << bad;
    EXPECT_EQ(value, 7u);
  }
}

}  // namespace
}  // namespace kormil::lookup
