// Reading source rows.
#include "lookup/index_source.h"

#include <gtest/gtest.h>

namespace kormil::lookup {
namespace {

// Checks how source text becomes rows and how a row becomes text again. ParseSourceLine sorts a
// single line into skipped, row or error; ParseSourceText handles a whole text, numbers its lines
// and reports the first bad one; FormatSourceRow writes a row that parses to the same columns. A
// row is a key up to the first "|" and then the columns, which end in "|" unless there are none.
TEST(IndexSource, ParsesLines) {
  struct Case {
    std::string line;
    SourceLine kind;
    std::string key;
    std::string cols;
  };
  // A "#" starts a comment only at the beginning of a line, so 6.0#637 is a key. A missing last
  // "|" is added, but "k" has no column and its columns stay empty. The last case passes its
  // length, since a string built from the literal alone would end at the zero byte.
  const Case cases[] = {
      {"", SourceLine::kSkipped, "", ""},
      {"#", SourceLine::kSkipped, "", ""},
      {"# comment|x|", SourceLine::kSkipped, "", ""},
      {"6.0#637|A|B|", SourceLine::kRow, "6.0#637", "A|B|"},
      {"6.0#637|A|B", SourceLine::kRow, "6.0#637", "A|B|"},  // last field without "|"
      {"k|a||", SourceLine::kRow, "k", "a||"},
      {"k||", SourceLine::kRow, "k", "|"},
      {"k|", SourceLine::kRow, "k", ""},
      {"k", SourceLine::kRow, "k", ""},
      {" k | a ", SourceLine::kRow, " k ", " a |"},  // never trimmed
      {"k#1|\xE9\xFF|", SourceLine::kRow, "k#1", "\xE9\xFF|"},
      {"k|a\rb|", SourceLine::kError, "", ""},  // a CR of its own
      {"# comment\r", SourceLine::kError, "", ""},
      {"|a|", SourceLine::kError, "", ""},
      {"|", SourceLine::kError, "", ""},
      {std::string("k|a\0b|", 6), SourceLine::kError, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    SourceRow row;
    std::string error;
    ASSERT_EQ(ParseSourceLine(c.line, &row, &error), c.kind);
    if (c.kind == SourceLine::kRow) {
      EXPECT_EQ(row.key, c.key);
      EXPECT_EQ(row.cols, c.cols);
    }
    if (c.kind == SourceLine::kError) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(IndexSource, SplitsTextIntoNumberedRows) {
  const std::string text =
      "# header\r\n"
      "\r\n"
      "a|1|2|\r\n"
      "\n"
      "b|x\n"
      "c|y|\r\n"
      "d|last";  // no line end
  std::vector<SourceRow> rows;
  size_t error_line = 0;
  std::string error;
  ASSERT_TRUE(ParseSourceText(text, &rows, &error_line, &error)) << error;
  // An ASSERT, because the loop below uses the row number to index two arrays of four.
  ASSERT_EQ(rows.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"a", "1|2|"}, {"b", "x|"}, {"c", "y|"}, {"d", "last|"}};
  const size_t lines[] = {3, 5, 6, 7};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, expected[i].first);
    EXPECT_EQ(rows[i].cols, expected[i].second);
    EXPECT_EQ(rows[i].line, lines[i]);
  }
}

// A text with CR-only line ends would read as one line: as one comment when
// it begins with one, every row lost. It is refused at its first CR.
TEST(IndexSource, RefusesACarriageReturnWithoutLineFeed) {
  for (const char* text : {"# rows\ra|1|\rb|2|\r", "a|1|\r\nb|2|\r\r\n"}) {
    std::vector<SourceRow> rows;
    size_t error_line = 0;
    std::string error;
    EXPECT_FALSE(ParseSourceText(text, &rows, &error_line, &error));
    EXPECT_EQ(error_line, text[0] == '#' ? 1u : 2u);
    EXPECT_EQ(error, "carriage return without line feed (lines must end in LF or CR LF)");
  }
}

TEST(IndexSource, ReportsTheLineOfTheFirstBadRow) {
  std::vector<SourceRow> rows;
  size_t error_line = 0;
  std::string error;
  EXPECT_FALSE(ParseSourceText("a|1|\r\n# x\r\n|2|\r\n|3|\r\n", &rows, &error_line, &error));
  EXPECT_EQ(error_line, 3u);
  EXPECT_EQ(error, "empty key");
}

TEST(IndexSource, FormatsRowsThatReadBackTheSame) {
  EXPECT_EQ(FormatSourceRow("k", "a|b|"), "k|a|b|\n");
  EXPECT_EQ(FormatSourceRow("k", ""), "k|\n");
  EXPECT_EQ(FormatSourceRow("k", "a|b"), "k|a|b|\n");
  // Columns "a|b" are left out here, since they would read back as "a|b|".
  for (const char* cols : {"a|b|", "", "|", "a||", "\xE9|"}) {
    std::vector<SourceRow> rows;
    size_t error_line = 0;
    std::string error;
    ASSERT_TRUE(ParseSourceText(FormatSourceRow("k", cols), &rows, &error_line, &error));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cols, cols);
  }
}

}  // namespace
}  // namespace kormil::lookup
