// The field tables of docs/result-files.md against the file they document
// beside it: the rows are the fields 1 to kResultFieldCount in order, their
// names are the columns of docs/load-result.sql, and the document shows that file
// verbatim. A field left out of the table, or a column renamed in one place
// only, fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

struct TFieldRow {
  int Number = 0;
  std::string Name;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The rows of the field tables: the table rows of the section "The result
// line of MS and DRG" whose first cell is a whole number (the member tables
// number their rows "122.1", ...), with the name of their second cell
// without its backquotes.
std::vector<TFieldRow> FieldTableRows(const std::string& doc) {
  std::vector<TFieldRow> rows;
  bool inSection = false;
  for (const std::string& line : SplitLines(doc)) {
    if (line.starts_with("## ")) inSection = line == "## The result line of MS and DRG";
    if (!inSection || !line.starts_with("| ")) continue;
    std::vector<std::string> cells;
    std::size_t start = 1;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
      cells.push_back(Trim(line.substr(start, bar - start)));
    if (cells.size() < 2 || cells[0].empty() ||
        cells[0].find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string name = cells[1];
    if (name.size() >= 2 && name.front() == '`' && name.back() == '`')
      name = name.substr(1, name.size() - 2);
    rows.push_back({std::stoi(cells[0]), name});
  }
  return rows;
}

// The column names of the CREATE TABLE of the load file, in order.
std::vector<std::string> SqlColumns(const std::string& sql) {
  std::vector<std::string> columns;
  for (const std::string& line : SplitLines(sql)) {
    const std::string suffix = line.ends_with(",") ? " TEXT," : " TEXT";
    if (line.starts_with("  ") && line.ends_with(suffix))
      columns.push_back(line.substr(2, line.size() - 2 - suffix.size()));
  }
  return columns;
}

const std::string& Doc() {
  static const std::string doc = ReadFileBytes(SourceDir() + "docs/result-files.md");
  return doc;
}
const std::string& LoadFile() {
  static const std::string sql = ReadFileBytes(SourceDir() + "docs/load-result.sql");
  return sql;
}

TEST(ResultFieldsDoc, FieldTableHoldsEveryFieldInOrder) {
  const std::vector<TFieldRow> rows = FieldTableRows(Doc());
  ASSERT_EQ(rows.size(), std::size_t(kResultFieldCount));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].Number, int(i) + 1) << "row " << i + 1 << " (" << rows[i].Name << ")";
}

TEST(ResultFieldsDoc, LoadFileColumnsAreTheFieldNamesAndLineEnd) {
  const std::vector<TFieldRow> rows = FieldTableRows(Doc());
  const std::vector<std::string> columns = SqlColumns(LoadFile());
  ASSERT_EQ(columns.size(), std::size_t(kResultFieldCount) + 1);
  EXPECT_EQ(columns.back(), "line_end");
  ASSERT_EQ(rows.size(), std::size_t(kResultFieldCount));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(columns[i], rows[i].Name) << "field " << i + 1;
}

TEST(ResultFieldsDoc, DocumentShowsTheLoadFileVerbatim) {
  ASSERT_FALSE(LoadFile().empty());
  EXPECT_NE(Doc().find("```sql\n" + LoadFile() + "```\n"), std::string::npos);
}

}  // namespace
