/*
 * Rewrites the coded fields of a case record in place, using small constant tables searched row by
 * row. ParseCaseLine calls MapCodes once the fields are stored. It must run only once per reading,
 * because its results are not keys of the tables: a Sex of "01" becomes "1", and a second pass
 * would turn that into "9".
 */
#include "casedata/code_mapping.h"

#include <span>
#include <string_view>

namespace {

// One row of a code table: a whole field equal to From becomes To.
struct TCodeRow {
  std::string_view From;
  std::string_view To;
};

constexpr TCodeRow kSex[] = {{"01", "1"}, {"02", "2"}};
constexpr TCodeRow kAdmissionType[] = {
    {"01", "1"}, {"02", "2"}, {"03", "3"}, {"08", "8"}, {"09", "9"}};
// Several codes share a result: "01" and "11" both give "1", "05" and "06" both give "5".
constexpr TCodeRow kDischarge1[] = {{"01", "1"}, {"11", "1"}, {"02", "2"}, {"03", "3"},
                                    {"05", "5"}, {"06", "5"}, {"08", "8"}, {"09", "9"}};
constexpr TCodeRow kDischarge2[] = {{"01", "1"}, {"02", "2"}, {"03", "3"}, {"04", "4"},
                                    {"05", "5"}, {"06", "6"}, {"07", "7"}, {"08", "8"},
                                    {"09", "9"}, {"10", "6"}, {"16", "6"}};
constexpr TCodeRow kDischarge3[] = {{"01", "1"}, {"02", "2"}, {"03", "3"}, {"04", "4"},
                                    {"05", "5"}, {"08", "8"}, {"09", "9"}};

// The row whose From equals `value`, or null.
const TCodeRow* Find(std::span<const TCodeRow> table, std::string_view value) {
  for (const TCodeRow& row : table)
    if (row.From == value) return &row;
  return nullptr;
}

template <std::size_t N>
void MapByTable(std::span<const TCodeRow> table, TCountedText<N>& field) {
  if (const TCodeRow* row = Find(table, field)) field = row->To;
}

// The code under which an admission type is looked up.
std::string_view AdmissionTypeKey(std::string_view field) {
  // "07^03" is looked up as "03" and ends as "3"; "01^02" is looked up as "01" and ends as "1".
  const auto caret = field.find('^');
  if (caret == std::string_view::npos) return field;
  if (field.substr(caret + 1) == "03") return "03";
  return field.substr(0, caret);
}

}  // namespace

void MapCodes(TCaseRecord& c) {
  const TCodeRow* sex = Find(kSex, c.Sex);
  c.Sex = sex ? sex->To : "9";

  if (const TCodeRow* row = Find(kAdmissionType, AdmissionTypeKey(c.AdmissionType)))
    c.AdmissionType = row->To;

  // Items 1 "05" and "06" settle items 2 and 3 as well.
  const bool settlesAll = c.DischargeItem1 == "05" || c.DischargeItem1 == "06";
  // settlesAll has to be taken before this call, which turns "05" and "06" into "5", a value
  // neither test would match.
  MapByTable(kDischarge1, c.DischargeItem1);
  if (settlesAll) {
    c.DischargeItem2 = "0";
    c.DischargeItem3 = "0";
    return;
  }
  MapByTable(kDischarge2, c.DischargeItem2);
  MapByTable(kDischarge3, c.DischargeItem3);
}
