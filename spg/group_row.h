// The group row of the DRG index (drg.inx): one row for each group of a
// cost-weight version's catalogue, keyed "VERSION#GROUP" ("6.0#637"). Every
// reader of a group row names its key and its columns from here.
#ifndef KORMILAN_SPG_GROUP_ROW_H
#define KORMILAN_SPG_GROUP_ROW_H

#include <string>
#include <string_view>

#include "spg/text_builder.h"

// Between the version and the group in a key; also what the catalogue's
// versions are listed by (IndexKeyPrefixes).
inline constexpr char kGroupRowKeySeparator = '#';

// The key of the group row of `group` in the catalogue of cost-weight
// version `version`: version + "#" + group.
inline TTextBuilder GroupRowKey(std::string_view version, std::string_view group) {
  TTextBuilder key;
  key.Add(version).Add(std::string_view(&kGroupRowKeySeparator, 1)).Add(group);
  return key;
}

// What every key of the catalogue of `version` begins with: version + "#".
inline std::string GroupRowKeyPrefix(std::string_view version) {
  return std::string(version) + kGroupRowKeySeparator;
}

// The columns of a group row (1-based, as ReadIndexColumn counts them). A
// text column holds the German text; the French (any language but "D") lies
// in the column after it.
namespace group_row {
inline constexpr int kKind = 1;                      // "M" medical, "P" procedural
inline constexpr int kRelatedCode1 = 2;              // first related code
inline constexpr int kMdc = 3;                       // the group's MDC
inline constexpr int kMdcText = 4;                   // text
inline constexpr int kGroupText = 6;                 // text
inline constexpr int kCostWeight = 8;                // decimal text, "." as separator
inline constexpr int kMeanLos = 9;                   // mean stay in days
inline constexpr int kLowTrimDays = 10;              // lower trim point in days
inline constexpr int kHighTrimDays = 11;             // upper trim point in days
inline constexpr int kSecondHighTrimDays = 12;       // second upper trim point
inline constexpr int kHighOutlierFactor = 13;        // factor of the high-outlier formula
inline constexpr int kSecondHighOutlierFactor = 14;  // factor of the second stage
inline constexpr int kMarker = 15;                   // one character
// The text of the first related code starts in the column of the second
// outlier factor (its French one in the marker's), as the catalogue has it.
inline constexpr int kRelatedText1 = 14;  // text
inline constexpr int kRelatedCode2 = 18;
inline constexpr int kRelatedText2 = 19;  // text
inline constexpr int kRelatedCode3 = 21;
inline constexpr int kRelatedText3 = 22;  // text
inline constexpr int kRelatedCode4 = 24;
inline constexpr int kRelatedText4 = 25;  // text
// The last column a reader uses (the French of kRelatedText4).
inline constexpr int kLastColumn = 26;

// The column of text column `textColumn` in `language` (upper case, as the
// run holds it): the German one for "D", the one after it for any other
// letter and for none.
constexpr int TextColumn(int textColumn, char language) {
  return language == 'D' ? textColumn : textColumn + 1;
}
}  // namespace group_row

#endif
