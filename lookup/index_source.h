// Source rows of an index: the text form that kormil-index builds from and
// dumps to.
//
// A row is the key, then columns 1, 2, 3, ... each followed by "|"; a last
// column without its "|" is accepted ("k|a|b" reads as "k|a|b|"). Lines end
// in LF or CR LF (a CR anywhere else is an error); empty lines and lines
// beginning with "#" are skipped. Bytes are kept as they stand.
#ifndef KORMILAN_LOOKUP_INDEX_SOURCE_H
#define KORMILAN_LOOKUP_INDEX_SOURCE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kormil::lookup {

// One row read from a source text.
struct SourceRow {
  std::string key;   // bytes before the first "|"; never empty
  std::string cols;  // the columns, each followed by "|"; empty for no column
  size_t line = 0;   // line number in the source, from 1
};

// What one source line holds.
enum class SourceLine { kSkipped, kRow, kError };

// Parses one line without its line end. On kRow fills `row->key` and
// `row->cols`; on kError puts the reason in `*error` (an empty key, a NUL
// byte, or a CR: comment lines included).
SourceLine ParseSourceLine(std::string_view line, SourceRow* row, std::string* error);

// Parses a whole source text and appends its rows to `rows` in text order.
// Stops at the first bad line: returns false with its number in
// `*error_line` and the reason in `*error`.
bool ParseSourceText(std::string_view text, std::vector<SourceRow>* rows, size_t* error_line,
                     std::string* error);

// The source line of a row, ended by LF: key, "|", columns (a "|" added
// after a last column that lacks one).
std::string FormatSourceRow(std::string_view key, std::string_view cols);

}  // namespace kormil::lookup

#endif
