// The CSV conventions of kormil's own report files (run summary, quality
// file, comparisons): fields separated by ";", lines ended by CR LF, and a
// field quoted only when it must be. Texts are the 8-bit bytes as they
// stand; nothing is converted or trimmed.
#ifndef KORMILAN_COMMON_CSV_LINE_H
#define KORMILAN_COMMON_CSV_LINE_H

#include <initializer_list>
#include <string>
#include <string_view>

// Appends one field: enclosed in double quotes, with each double quote
// inside doubled, when it holds ";", a double quote, CR or LF; otherwise its
// bytes as they stand.
void AppendCsvField(std::string& out, std::string_view text);

// Appends `fields` separated by ";" and ended by CR LF.
void AppendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

#endif
