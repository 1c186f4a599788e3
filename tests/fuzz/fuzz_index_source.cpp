// Index source text of any bytes: it parses into rows or is refused with a
// line number; every row has a key a source line can hold, and writing a row
// back as a source line reads back as the same row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/index_source.h"
#include "tests/fuzz/fuzz_support.h"

using kormil::lookup::FormatSourceRow;
using kormil::lookup::ParseSourceLine;
using kormil::lookup::ParseSourceText;
using kormil::lookup::SourceLine;
using kormil::lookup::SourceRow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<SourceRow> rows;
  std::size_t errorLine = 0;
  std::string error;
  if (!ParseSourceText(text, &rows, &errorLine, &error)) {
    Check(errorLine >= 1 && !error.empty(), "a refused text names its line and reason");
    return 0;
  }
  std::size_t lastLine = 0;
  for (const SourceRow& row : rows) {
    Check(!row.key.empty() && row.key.front() != '#', "a key a source line can hold");
    Check(row.key.find_first_of(std::string_view("|\n\r\0", 4)) == std::string::npos,
          "no separator, line end or NUL in a key");
    Check(row.cols.find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos,
          "no line end or NUL in the columns");
    Check(row.cols.empty() || row.cols.back() == '|', "columns end with \"|\"");
    Check(row.line > lastLine, "rows in text order");
    lastLine = row.line;

    const std::string line = FormatSourceRow(row.key, row.cols);
    Check(!line.empty() && line.back() == '\n', "a source line ends in LF");
    SourceRow again;
    std::string why;
    Check(ParseSourceLine(std::string_view(line).substr(0, line.size() - 1), &again, &why) ==
              SourceLine::kRow,
          "a written row reads back");
    Check(again.key == row.key && again.cols == row.cols, "as the same row");
  }
  return 0;
}
