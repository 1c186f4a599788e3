#include "lookup/index_source.h"

namespace kormil::lookup {

SourceLine ParseSourceLine(std::string_view line, SourceRow* row, std::string* error) {
  // A CR of its own is a line end of another system (a file with CR-only
  // line ends reads as one line, its rows lost in a comment or a value) or
  // the mark of a file cut between CR and LF.
  if (line.find('\r') != std::string_view::npos) {
    *error = "carriage return without line feed (lines must end in LF or CR LF)";
    return SourceLine::kError;
  }
  if (line.empty() || line.front() == '#') return SourceLine::kSkipped;
  if (line.find('\0') != std::string_view::npos) {
    *error = "NUL byte in row";
    return SourceLine::kError;
  }
  const size_t bar = line.find('|');
  if (bar == 0) {
    *error = "empty key";
    return SourceLine::kError;
  }
  if (bar == std::string_view::npos) {
    row->key.assign(line);
    row->cols.clear();
    return SourceLine::kRow;
  }
  row->key.assign(line.substr(0, bar));
  row->cols.assign(line.substr(bar + 1));
  if (!row->cols.empty() && row->cols.back() != '|') row->cols.push_back('|');
  return SourceLine::kRow;
}

bool ParseSourceText(std::string_view text, std::vector<SourceRow>* rows, size_t* error_line,
                     std::string* error) {
  size_t line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    ++line_no;
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = next;
    SourceRow row;
    switch (ParseSourceLine(line, &row, error)) {
      case SourceLine::kSkipped:
        break;
      case SourceLine::kRow:
        row.line = line_no;
        rows->push_back(std::move(row));
        break;
      case SourceLine::kError:
        *error_line = line_no;
        return false;
    }
  }
  return true;
}

std::string FormatSourceRow(std::string_view key, std::string_view cols) {
  std::string out;
  out.reserve(key.size() + cols.size() + 3);
  out.append(key);
  out.push_back('|');
  out.append(cols);
  if (!cols.empty() && cols.back() != '|') out.push_back('|');
  out.push_back('\n');
  return out;
}

}  // namespace kormil::lookup
