/*
 * Looks up the row of a DRG in a cost-weight version and gives its presence, its weight or its
 * columns copied into a case record. The three public functions share one lookup, keyed by version
 * and code. None of them throws here for an absent row.
 */
#include "spg/drg_attributes.h"

#include "spg/group_row.h"
#include "spg/index_memo.h"
#include "spg/spg_context.h"

namespace {

// The index gives an absent row as empty columns.
bool RowIsThere(const TGroupRow& row) {
  // Columns count from 1 up to and including kGroupRowColumns. One filled column is enough, so a
  // row with an empty weight still counts as there.
  for (int column = 1; column <= kGroupRowColumns; ++column)
    if (!row[column].empty()) return true;
  return false;
}

const TGroupRow& GroupRowOf(std::int32_t drgIndex, std::string_view cwVersion,
                            std::string_view code) {
  return GroupRow(drgIndex, GroupRowKey(cwVersion, code).View());
}

}  // namespace

bool HasGroupRow(std::int32_t drgIndex, std::string_view cwVersion, std::string_view code) {
  return RowIsThere(GroupRowOf(drgIndex, cwVersion, code));
}

std::string_view GroupRowWeight(std::int32_t drgIndex, std::string_view cwVersion,
                                std::string_view code) {
  // Empty for an absent row as well as for an empty weight column; HasGroupRow tells the two
  // apart.
  return GroupRowOf(drgIndex, cwVersion, code)[group_row::kCostWeight];
}

bool LoadDrgAttributes(TCaseRecord& c, std::int32_t drgIndex, std::string_view cwVersion,
                       char language, bool useFinalGroup) {
  const TGroupRow& row =
      GroupRowOf(drgIndex, cwVersion, useFinalGroup ? c.FinalGroup.View() : c.GrouperDrg.View());
  using namespace group_row;
  const auto text = [&](int column) { return row[TextColumn(column, language)]; };

  // The row is not checked first: an absent one overwrites the fields assigned here with empty
  // text, so no values of an earlier group remain, and the result is false.
  c.GroupKind = row[kKind];
  SetRelatedCode(c, 1, row[kRelatedCode1]);
  c.Mdc = row[kMdc];
  c.MdcText = text(kMdcText);
  c.GroupText = text(kGroupText);
  c.CostWeight = row[kCostWeight];
  c.MeanLos = row[kMeanLos];
  c.LowTrimDays = row[kLowTrimDays];
  c.HighTrimDays = row[kHighTrimDays];
  c.SecondHighTrimDays = row[kSecondHighTrimDays];
  c.HighOutlierFactor = row[kHighOutlierFactor];
  c.SecondHighOutlierFactor = row[kSecondHighOutlierFactor];
  c.GroupMarker = row[kMarker];
  SetRelatedText(c, 1, text(kRelatedText1));
  SetRelatedCode(c, 2, row[kRelatedCode2]);
  SetRelatedText(c, 2, text(kRelatedText2));
  SetRelatedCode(c, 3, row[kRelatedCode3]);
  SetRelatedText(c, 3, text(kRelatedText3));
  SetRelatedCode(c, 4, row[kRelatedCode4]);
  SetRelatedText(c, 4, text(kRelatedText4));
  return RowIsThere(row);
}
