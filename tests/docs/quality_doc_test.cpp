// The table of findings of results/QUALITY.md against the table kormil
// checks with (FindingKinds): one row per kind, in its order, with its code,
// severity, field and message. A kind added without its row, a row left
// behind by a renamed code, or a severity changed in one place only fails
// here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/case_quality.h"
#include "tests/support/test_support.h"

namespace {

struct TFindingRow {
  std::string Code, Severity, Field, Message;
};

// The rows of the table of the section "## The findings": the table rows
// whose first cell is a code in backquotes, with the code without them. A
// message "(as above)" is the message of the row before. A row of another
// form is kept with the whole line as its code, so that it fails.
std::vector<TFindingRow> FindingRows(const std::string& doc) {
  std::vector<TFindingRow> rows;
  bool inSection = false;
  for (const std::string& line : TextLines(doc)) {
    if (line.starts_with("## ")) inSection = line == "## The findings";
    if (!inSection || !line.starts_with("| `")) continue;
    // "| `CODE` | severity | field | when | message |"
    const std::vector<std::string> cells = SplitText(line.substr(2, line.size() - 4), " | ");
    if (cells.size() != 5 || !line.ends_with(" |") || !cells[0].ends_with("`")) {
      rows.push_back({line, {}, {}, {}});
      continue;
    }
    std::string message = cells[4];
    if (message == "(as above)" && !rows.empty()) message = rows.back().Message;
    rows.push_back({cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2], message});
  }
  return rows;
}

TEST(QualityDoc, FindingTableHoldsEveryKindInOrder) {
  const std::string doc = ReadFileBytes(SourceDir() + "results/QUALITY.md");
  ASSERT_FALSE(doc.empty());
  const std::vector<TFindingRow> rows = FindingRows(doc);
  ASSERT_EQ(rows.size(), kFindingKinds);
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    const TFindingKind& kind = FindingKinds()[k];
    SCOPED_TRACE(kind.Code);
    EXPECT_EQ(rows[k].Code, kind.Code);
    EXPECT_EQ(rows[k].Severity, kind.Error ? "error" : "warning");
    EXPECT_EQ(rows[k].Field, kind.Field);
    EXPECT_EQ(rows[k].Message, kind.Message);
  }
}

}  // namespace
