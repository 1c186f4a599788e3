#include "casedata/case_line.h"

#include "batch/kormilator.h"
#include "casedata/code_mapping.h"

TCaseLineShape ParseCaseLine(TCaseRecord& c, const TResetValues& v, std::string_view line) {
  ResetCase(c, v);
  // Fields split as SplitField splits them: the text up to the next "|",
  // which is dropped. Case line fields are short, so a plain scan beats a
  // library search per field. Once the line is used up every further field
  // is empty, as the reset left it.
  const char* p = line.data();
  const char* const end = p + line.size();
  int separators = 0;
  bool cut = false;
  ForEachCaseLineField(c, [&](auto& field) {
    if (p == end) return;
    const char* q = p;
    while (q != end && *q != '|') ++q;
    const auto n = static_cast<std::size_t>(q - p);
    cut |= n > field.MaxLength;
    field.Set(std::string_view(p, n));
    if (q == end) {
      p = end;
    } else {
      p = q + 1;
      ++separators;
    }
  });
  TCaseLineShape shape;
  if (c.CodingVariant == "P") {
    MapCodes(c);
    return shape;
  }
  shape.Verbatim = !cut && p == end;
  shape.MissingSeparators = kCaseLineFieldCount - separators;
  return shape;
}

void TKormilator::ParseCaseLine(std::string_view line) {
  ::ParseCaseLine(Case, TResetValues{GrouperVersion, CwVersion, RecordVersionSetting}, line);
}
