/*
 * Appends report fields and whole lines to the caller's string, leaving what it already holds in
 * place.
 */
#include "common/csv_line.h"

void AppendCsvField(std::string& out, TCsvCell cell) {
  const std::string_view text = cell.Text;
  const bool guarded = cell.FromInput && !text.empty() &&
                       std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    if (guarded) out += '\'';
    out.append(text);
    return;
  }
  out += '"';
  // The apostrophe goes inside the quotes, as part of the field: input =1;2 is written as "'=1;2".
  if (guarded) out += '\'';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

void AppendCsvLine(std::string& out, std::initializer_list<TCsvCell> fields) {
  bool first = true;
  for (const TCsvCell& field : fields) {
    if (!first) out += ';';
    first = false;
    AppendCsvField(out, field);
  }
  out += "\r\n";
}
