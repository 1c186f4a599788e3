// The CSV cells of the report files: quoting, and texts from input that a
// spreadsheet would run as a formula.
#include "common/csv_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvLine, TextsFromInputNeverStartAFormula) {
  const struct {
    std::string Text;
    std::string Own;    // written as our own text or figure
    std::string Input;  // written as a text from input
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"a\")", "\"=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\"",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\""},
      {"+1", "+1", "'+1"},
      {"-0.5000", "-0.5000", "'-0.5000"},
      {"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "\tx", "'\tx"},
      {"\rx", "\"\rx\"", "\"'\rx\""},
      {"a;b", "\"a;b\"", "\"a;b\""},
      {"C-1=2", "C-1=2", "C-1=2"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string line;
    AppendCsvLine(line, {c.Text, CsvInput(c.Text)});
    EXPECT_EQ(line, c.Own + ";" + c.Input + "\r\n");
  }
}

}  // namespace
