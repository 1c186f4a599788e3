// The group row of a DRG: its attributes, texts, cost weight and stay limits.
#ifndef KORMILAN_SPG_DRG_ATTRIBUTES_H
#define KORMILAN_SPG_DRG_ATTRIBUTES_H

#include <cstdint>
#include <string_view>

#include "casedata/case_record.h"

// Fills the group-row fields of `c` (GroupKind, RelatedCode[1..4], Mdc,
// MdcText, GroupText, CostWeight, MeanLos, the trim days, the two outlier
// factors, GroupMarker, RelatedText[1..4]) from the row
// GroupRowKey(cwVersion, code) (spg/group_row.h) of the DRG index `drgIndex`, where code is
// FinalGroup when `useFinalGroup` is true and GrouperDrg otherwise. The text
// columns (MdcText, GroupText, RelatedText) are read with `language`, so any
// language but 'D' takes the column after; the others with 'D'. An absent row
// leaves every one of these fields empty. Returns whether the row is there (a
// row with at least one non-empty column).
bool LoadDrgAttributes(TCaseRecord& c, std::int32_t drgIndex, std::string_view cwVersion,
                       char language, bool useFinalGroup);

// True when the DRG index `drgIndex` holds the row GroupRowKey(cwVersion, code).
bool HasGroupRow(std::int32_t drgIndex, std::string_view cwVersion, std::string_view code);

// The cost weight of that row as written (group_row::kCostWeight); empty when the row is
// absent or has none.
std::string_view GroupRowWeight(std::int32_t drgIndex, std::string_view cwVersion,
                                std::string_view code);

#endif
