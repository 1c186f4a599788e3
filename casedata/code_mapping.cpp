#include "casedata/code_mapping.h"

#include "batch/kormilator.h"

namespace {

constexpr TCodeRow kSex[] = {{"01", "1"}, {"02", "2"}};
constexpr TCodeRow kAdmissionType[] = {
    {"01", "1"}, {"02", "2"}, {"03", "3"}, {"08", "8"}, {"09", "9"}};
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

}  // namespace

const std::span<const TCodeRow> kSexCodes = kSex;
const std::span<const TCodeRow> kAdmissionTypeCodes = kAdmissionType;
const std::span<const TCodeRow> kDischargeItem1Codes = kDischarge1;
const std::span<const TCodeRow> kDischargeItem2Codes = kDischarge2;
const std::span<const TCodeRow> kDischargeItem3Codes = kDischarge3;

std::string_view AdmissionTypeKey(std::string_view field) {
  const auto caret = field.find('^');
  if (caret == std::string_view::npos) return field;
  if (field.substr(caret + 1) == "03") return "03";
  return field.substr(0, caret);
}

void MapCodes(TCaseRecord& c) {
  const TCodeRow* sex = Find(kSexCodes, c.Sex);
  c.Sex = sex ? sex->To : "9";

  if (const TCodeRow* row = Find(kAdmissionTypeCodes, AdmissionTypeKey(c.AdmissionType)))
    c.AdmissionType = row->To;

  // Items 1 "05" and "06" settle items 2 and 3 as well.
  const bool settlesAll = c.DischargeItem1 == "05" || c.DischargeItem1 == "06";
  MapByTable(kDischargeItem1Codes, c.DischargeItem1);
  if (settlesAll) {
    c.DischargeItem2 = "0";
    c.DischargeItem3 = "0";
    return;
  }
  MapByTable(kDischargeItem2Codes, c.DischargeItem2);
  MapByTable(kDischargeItem3Codes, c.DischargeItem3);
}

void TKormilator::MapCodes() { ::MapCodes(Case); }
