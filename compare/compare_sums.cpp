/*
 * Turns two parsed result lines into the figures of a comparison. A side pairs the line's fields
 * with its weight as an integer, the kinds of change come from comparing two sides, and both are
 * then counted into one shared struct of sums. The kinds passed to the counting must come from the
 * same two sides, because they decide which map entries are touched. Once the pairs are counted,
 * the flows can be listed by size.
 */
#include "compare/compare_sums.h"

#include <algorithm>

#include "results/run_summary.h"

TCaseSide CaseSide(const TResultLineFields& fields) {
  return TCaseSide{&fields, WeightMillionths(fields.EffectiveCostWeight)};
}

unsigned ChangeKinds(const TCaseSide& oldSide, const TCaseSide& newSide) {
  const TResultLineFields& o = *oldSide.Fields;
  const TResultLineFields& n = *newSide.Fields;
  unsigned kinds = 0;
  if (!SameField(o.FinalGroup, n.FinalGroup)) kinds |= kFinalGroupChange;
  if (!SameField(o.Mdc, n.Mdc)) kinds |= kMdcChange;
  // Compares optionals: two missing weights are equal, while a missing weight differs from a
  // weight of 0, although both add 0 to the case mix.
  if (oldSide.Weight != newSide.Weight) kinds |= kCostWeightChange;
  if (!SameField(o.OutlierClass, n.OutlierClass)) kinds |= kOutlierClassChange;
  return kinds;
}

namespace {

// Counts one case on both sides of `f`.
void CountBoth(TCompareFigures& f, std::int64_t oldWeight, std::int64_t newWeight) {
  ++f.OldCases;
  ++f.NewCases;
  f.OldCaseMix += oldWeight;
  f.NewCaseMix += newWeight;
}

// Finds the figures of `key`, or starts them at zero. The map's own key type is built only for a
// new entry, so looking up a known MDC or group by its view copies no string.
template <class Map, class Key>
TCompareFigures& Entry(Map& map, const Key& key) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(typename Map::key_type(key), TCompareFigures{}).first;
  return it->second;
}

// Notes the text of `group` from its line's group description, when the
// group has none yet and the line gives one.
void NoteGroupText(TCompareSums& sums, std::string_view group, std::string_view description) {
  if (description.empty() || sums.GroupTexts.find(group) != sums.GroupTexts.end()) return;
  // Drops one leading piece up to its "^" per pass; with "a^b^c", one pass leaves "b^c" and the
  // text is "b". A description with too few pieces notes nothing.
  for (int piece = 0; piece < kGroupTextPiece; ++piece) {
    const std::size_t caret = description.find('^');
    if (caret == std::string_view::npos) return;
    description.remove_prefix(caret + 1);
  }
  const std::string_view text = description.substr(0, description.find('^'));
  if (!text.empty()) sums.GroupTexts.emplace(std::string(group), std::string(text));
}

}  // namespace

void AddPair(TCompareSums& sums, const TCaseSide& oldSide, const TCaseSide& newSide,
             unsigned kinds) {
  const std::int64_t oldWeight = oldSide.Weight.value_or(0);
  const std::int64_t newWeight = newSide.Weight.value_or(0);
  CountBoth(sums.Total, oldWeight, newWeight);
  if (!oldSide.Weight) ++sums.OldWithoutWeight;
  if (!newSide.Weight) ++sums.NewWithoutWeight;
  CountBoth(kinds ? sums.Changed : sums.Unchanged, oldWeight, newWeight);
  if (kinds & kFinalGroupChange) {
    CountBoth(sums.FinalGroupChanged, oldWeight, newWeight);
    CountBoth(Entry(sums.Flows, TFlowKey(oldSide.Fields->FinalGroup, newSide.Fields->FinalGroup)),
              oldWeight, newWeight);
  }
  if (kinds & kMdcChange) CountBoth(sums.MdcChanged, oldWeight, newWeight);
  if (kinds & kCostWeightChange) CountBoth(sums.CostWeightChanged, oldWeight, newWeight);
  if (kinds & kOutlierClassChange) CountBoth(sums.OutlierClassChanged, oldWeight, newWeight);

  TCompareFigures& oldMdc = Entry(sums.Mdcs, oldSide.Fields->Mdc);
  ++oldMdc.OldCases;
  oldMdc.OldCaseMix += oldWeight;
  // An unchanged MDC reuses the entry just found and saves a lookup. A case moving from MDC 05 to
  // 06 raises OldCases of 05 and NewCases of 06, so each column still adds up to the total.
  TCompareFigures& newMdc = kinds & kMdcChange ? Entry(sums.Mdcs, newSide.Fields->Mdc) : oldMdc;
  ++newMdc.NewCases;
  newMdc.NewCaseMix += newWeight;

  // A group's text is looked for when the group is new to the sums, so a
  // case costs nothing more.
  const std::size_t groupsBefore = sums.Groups.size();
  TCompareFigures& oldGroup = Entry(sums.Groups, oldSide.Fields->FinalGroup);
  ++oldGroup.OldCases;
  oldGroup.OldCaseMix += oldWeight;
  TCompareFigures& newGroup =
      kinds & kFinalGroupChange ? Entry(sums.Groups, newSide.Fields->FinalGroup) : oldGroup;
  ++newGroup.NewCases;
  newGroup.NewCaseMix += newWeight;
  if (sums.Groups.size() != groupsBefore) {
    // The new side goes first: when both lines name the same group, its text is kept and the
    // second call finds it already noted.
    NoteGroupText(sums, newSide.Fields->FinalGroup, newSide.Fields->GroupDescription);
    NoteGroupText(sums, oldSide.Fields->FinalGroup, oldSide.Fields->GroupDescription);
  }
}

// The pointers lead into `sums.Flows`, so `sums` must outlive the result and keep its entries.
std::vector<std::pair<const TFlowKey*, const TCompareFigures*>> FlowsInOrder(
    const TCompareSums& sums) {
  std::vector<std::pair<const TFlowKey*, const TCompareFigures*>> flows;
  flows.reserve(sums.Flows.size());
  for (const auto& [key, figures] : sums.Flows) flows.emplace_back(&key, &figures);
  auto change = [](const TCompareFigures* f) { return f->NewCaseMix - f->OldCaseMix; };
  auto size = [&change](const TCompareFigures* f) {
    const std::int64_t c = change(f);
    return c < 0 ? -c : c;
  };
  // The map already holds them by old and new group, and the sort is stable.
  std::stable_sort(flows.begin(), flows.end(), [&](const auto& a, const auto& b) {
    // Flows of 12 cases with +1, 10 with -700 and 10 with +500 come in that order; between +500
    // and -500 at equal cases, +500 comes first.
    if (a.second->OldCases != b.second->OldCases) return a.second->OldCases > b.second->OldCases;
    if (size(a.second) != size(b.second)) return size(a.second) > size(b.second);
    return change(a.second) > change(b.second);
  });
  return flows;
}
