// The CSV conventions of kormil's own report files (run summary, quality
// file, comparisons): fields separated by ";", lines ended by CR LF, and a
// field quoted only when it must be. Texts are the 8-bit bytes as they
// stand; nothing is converted or trimmed, except that a text taken from
// input (an id, a code, a file name) which begins with "=", "+", "-", "@",
// a tab or a CR gets a leading "'": a spreadsheet would otherwise run it as
// a formula. Our own texts and the numbers we compute stand as they are.
#ifndef KORMILAN_COMMON_CSV_LINE_H
#define KORMILAN_COMMON_CSV_LINE_H

#include <initializer_list>
#include <string>
#include <string_view>

// One field of a line: our own text or figure, or with CsvInput a text
// taken from input.
struct TCsvCell {
  TCsvCell(std::string_view text) : Text(text) {}
  TCsvCell(const std::string& text) : Text(text) {}
  TCsvCell(const char* text) : Text(text) {}
  std::string_view Text;
  bool FromInput = false;
};

// `text`, taken from input: a leading "=", "+", "-", "@", tab or CR gets a
// "'" in front.
inline TCsvCell CsvInput(std::string_view text) {
  TCsvCell cell(text);
  cell.FromInput = true;
  return cell;
}

// Appends one field: enclosed in double quotes, with each double quote
// inside doubled, when it holds ";", a double quote, CR or LF; otherwise its
// bytes as they stand. A cell from input that could start a formula gets a
// leading "'" first.
void AppendCsvField(std::string& out, TCsvCell cell);

// Appends `fields` separated by ";" and ended by CR LF.
void AppendCsvLine(std::string& out, std::initializer_list<TCsvCell> fields);

#endif
