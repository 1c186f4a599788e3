// The sums of a comparison of two result files, kept in one plain struct so
// that every report (the summary file, the text on standard output, a page
// drawn later) reads the same figures. They grow only with the distinct
// MDCs and group flows, never with the number of cases.
#ifndef KORMILAN_COMPARE_COMPARE_SUMS_H
#define KORMILAN_COMPARE_COMPARE_SUMS_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/code_order.h"
#include "compare/result_line.h"

// Cases and case mix on the old and the new side. Case mix in millionths of
// a cost weight (exact for weights of up to six decimals). Where the same
// cases are counted on both sides (totals, kinds of change, flows),
// OldCases and NewCases are equal.
struct TCompareFigures {
  std::int64_t OldCases = 0;
  std::int64_t NewCases = 0;
  std::int64_t OldCaseMix = 0;
  std::int64_t NewCaseMix = 0;
};

// The kinds of change of one case, as bits: a case may change in several.
enum TChangeKind : unsigned {
  kFinalGroupChange = 1,    // field 113 differs
  kMdcChange = 2,           // field 110 differs
  kCostWeightChange = 4,    // the effective cost weights differ in value, or
                            // only one side has one
  kOutlierClassChange = 8,  // field 117 differs
};

// A group flow: old final group, new final group.
using TFlowKey = std::pair<std::string, std::string>;
struct TFlowKeyOrder {
  bool operator()(const TFlowKey& a, const TFlowKey& b) const {
    const TCodeOrder codes;
    if (codes(a.first, b.first)) return true;
    if (codes(b.first, a.first)) return false;
    return codes(a.second, b.second);
  }
};

struct TCompareSums {
  // Every line pair compared.
  TCompareFigures Total;
  // Cases whose effective cost weight is empty or not a number (they add 0
  // to the case mix), per side.
  std::int64_t OldWithoutWeight = 0;
  std::int64_t NewWithoutWeight = 0;
  // Cases with at least one kind of change, cases with none, and the cases
  // of each kind (a case counts under each of its kinds).
  TCompareFigures Changed;
  TCompareFigures Unchanged;
  TCompareFigures FinalGroupChanged;
  TCompareFigures MdcChanged;
  TCompareFigures CostWeightChanged;
  TCompareFigures OutlierClassChanged;
  // Per MDC: the old side counts each case under its old MDC, the new side
  // under its new one.
  std::map<std::string, TCompareFigures, TCodeOrder> Mdcs;
  // Per final group, counted as the MDCs are: the gain or loss of each group.
  std::map<std::string, TCompareFigures, TCodeOrder> Groups;
  // The text of each final group, from the first line that gave one (result
  // files of runs with -language).
  std::map<std::string, std::string, TCodeOrder> GroupTexts;
  // Per flow, for the cases whose final group changed.
  std::map<TFlowKey, TCompareFigures, TFlowKeyOrder> Flows;
};

// Whether the fields `a` and `b` hold the same bytes. Fields are a few
// bytes long, where the library comparison costs more in its call than in
// comparing (it took 8 % of the comparison's time, bench_compare).
inline bool SameField(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// One side of a case as the comparison counts it.
struct TCaseSide {
  const TResultLineFields* Fields = nullptr;
  std::optional<std::int64_t> Weight;  // millionths; nullopt: no weight
};

// The side of a case read from `fields` (kept by pointer; it must outlive
// the result).
TCaseSide CaseSide(const TResultLineFields& fields);

// The kinds of change (TChangeKind bits) between the two sides of a case; 0:
// unchanged. Weights compare by value: "0.5" and "0.500" are the same.
unsigned ChangeKinds(const TCaseSide& oldSide, const TCaseSide& newSide);

// Counts one line pair whose kinds of change are `kinds` (ChangeKinds).
void AddPair(TCompareSums& sums, const TCaseSide& oldSide, const TCaseSide& newSide,
             unsigned kinds);

// The flows in report order, largest first: more cases first, then the
// larger case-mix change in size (|new - old|), then the larger signed change,
// then by old and new group (TCodeOrder), so the order is fully determined.
std::vector<std::pair<const TFlowKey*, const TCompareFigures*>> FlowsInOrder(
    const TCompareSums& sums);

#endif
