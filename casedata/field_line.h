// Writing a line of "|"-separated fields: the one way the case line echo,
// the result lines and the SPG input file are formatted.
#ifndef KORMILAN_CASEDATA_FIELD_LINE_H
#define KORMILAN_CASEDATA_FIELD_LINE_H

#include <string>
#include <string_view>

#include "casedata/counted_text.h"

// Appends the fields that `emit` names to `line`, each followed by its
// separator. emit(put) calls put(text) or put(text, separator) for each
// field in order; it runs twice, once to measure the line and once to write
// it in place, so a result run formats its ~150 fields per case without a
// check or a call per field.
template <typename Emit>
void AppendFields(std::string& line, Emit&& emit) {
  std::size_t size = 0;
  emit([&size](std::string_view text, char = '|') { size += text.size() + 1; });
  const std::size_t start = line.size();
  line.resize(start + size);
  char* out = line.data() + start;
  emit([&out](std::string_view text, char separator = '|') {
    CopyBytes(out, text.data(), text.size());
    out += text.size();
    *out++ = separator;
  });
}

#endif
