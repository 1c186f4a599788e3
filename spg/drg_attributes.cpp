#include "spg/drg_attributes.h"

#include "spg/index_memo.h"
#include "spg/spg_context.h"

namespace {

// The index gives an absent row as empty columns.
bool RowIsThere(const TGroupRow& row) {
  for (int column = 1; column <= kGroupRowColumns; ++column)
    if (!row[column].empty()) return true;
  return false;
}

const TGroupRow& GroupRowOf(std::int32_t drgIndex, std::string_view cwVersion,
                            std::string_view code) {
  TTextBuilder key;
  key.Add(cwVersion).Add("#").Add(code);
  return GroupRow(drgIndex, key.View());
}

}  // namespace

bool HasGroupRow(std::int32_t drgIndex, std::string_view cwVersion, std::string_view code) {
  return RowIsThere(GroupRowOf(drgIndex, cwVersion, code));
}

std::string_view GroupRowWeight(std::int32_t drgIndex, std::string_view cwVersion,
                                std::string_view code) {
  return GroupRowOf(drgIndex, cwVersion, code)[8];
}

bool LoadDrgAttributes(TCaseRecord& c, std::int32_t drgIndex, std::string_view cwVersion,
                       char language, bool useFinalGroup) {
  const TGroupRow& row =
      GroupRowOf(drgIndex, cwVersion, useFinalGroup ? c.FinalGroup.View() : c.GrouperDrg.View());
  // German texts lie in column n, the others in n + 1 (as ReadIndexColumn).
  const int shift = language == 'D' || language == 'd' ? 0 : 1;
  const auto col = [&](int column) { return row[column]; };
  const auto text = [&](int column) { return row[column + shift]; };

  c.GroupKind = col(1);
  SetRelatedCode(c, 1, col(2));
  c.Mdc = col(3);
  c.MdcText = text(4);
  c.GroupText = text(6);
  c.CostWeight = col(8);
  c.MeanLos = col(9);
  c.LowTrimDays = col(10);
  c.HighTrimDays = col(11);
  c.SecondHighTrimDays = col(12);
  c.HighOutlierFactor = col(13);
  c.SecondHighOutlierFactor = col(14);
  c.GroupMarker = col(15);
  SetRelatedText(c, 1, text(14));
  SetRelatedCode(c, 2, col(18));
  SetRelatedText(c, 2, text(19));
  SetRelatedCode(c, 3, col(21));
  SetRelatedText(c, 3, text(22));
  SetRelatedCode(c, 4, col(24));
  SetRelatedText(c, 4, text(25));
  return RowIsThere(row);
}
