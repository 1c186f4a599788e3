// The totals of a result run, written as a summary file a spreadsheet opens
// directly and drawn in the run report. The figures grow only with the
// distinct groups, MDCs, outlier classes and rule labels, never with the
// number of cases.
#ifndef KORMILAN_RESULTS_RUN_SUMMARY_H
#define KORMILAN_RESULTS_RUN_SUMMARY_H

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/code_order.h"
#include "common/run_settings.h"
#include "results/case_quality.h"
#include "results/run_provenance.h"

// The label of the SPG rule step that decided the final group, from the
// trace: the last whole step "label:code" ("^" after it) whose code is
// `finalGroup`, leaving out the closing step "FINAL-END" (also when it
// follows the "Exit" of an earlier step directly) and the severity steps
// ("Severit\xE9"). A trace without any ":" and "^" is that of the rule sets
// with fixed code lists, which write only the group code: its label is the
// trace itself. No such step (a trace cut before it): empty.
std::string_view DecidingLabel(std::string_view trace, std::string_view finalGroup);

// A case mix kept in millionths as the reports write it: four decimals, "."
// as decimal point.
std::string CaseMixText(std::int64_t millionths);
// The case mix index of the case mix `caseMix` (millionths) over `cases`,
// written as CaseMixText; empty without cases.
std::string CaseMixIndexText(std::int64_t caseMix, std::int64_t cases);

// An effective cost weight (result field 116) in millionths, as the case mix
// counts it: exact for weights of up to six decimals. Empty, not a number, or
// not below 10^9 in size: nullopt, a case without a cost weight (it adds 0).
std::optional<std::int64_t> WeightMillionths(std::string_view text);

class TRunSummary {
 public:
  // Cases and their case mix in millionths (exact for weights of up to six
  // decimals).
  struct TFigures {
    std::int64_t Cases = 0;
    std::int64_t CaseMix = 0;
  };
  using TTable = std::map<std::string, TFigures, TCodeOrder>;        // "2" before "10"
  using TLabelTable = std::map<std::string, TFigures, std::less<>>;  // by bytes
  // The stays in days (LosDaysValue) 0 to kLongStay - 1 counted one by one,
  // longer ones together in the last bin.
  static constexpr int kLongStay = 60;
  using TStayCounts = std::array<std::int64_t, kLongStay + 1>;

  // Counts one result line. Only record index 0 of a case enters the case
  // figures; the further records of a single-case run count as lines only.
  void Add(const TCaseRecord& c, std::int32_t recordIndex);
  // Adds the figures of `other`, as if its lines had been added here.
  void Merge(const TRunSummary& other);

  // The grouper ended with exit code `code` (0: nothing to tell); the run
  // section then names it.
  void NoteGrouperExit(int code) { GrouperExit = code; }

  std::int64_t Cases() const { return CaseCount; }
  std::int64_t ResultLines() const { return LineCount; }
  std::int64_t CaseMixMillionths() const { return CaseMix; }
  std::int64_t CasesWithoutWeight() const { return WithoutWeight; }
  // Cases whose effective cost weight is zero.
  std::int64_t CasesWithZeroWeight() const { return ZeroWeight; }
  std::int64_t ChangedCases() const { return Changed; }
  const TTable& GroupFigures() const { return Groups; }
  const TTable& MdcFigures() const { return Mdcs; }
  const TTable& OutlierFigures() const { return OutlierClasses; }
  const TLabelTable& ChangedByLabel() const { return ChangedBy; }
  const TStayCounts& StayCounts() const { return Stays; }
  // The stays of each final group, counted as StayCounts counts them.
  using TGroupStays = std::map<std::string, TStayCounts, TCodeOrder>;
  const TGroupStays& GroupStayCounts() const { return GroupStays; }

  // The whole summary file of the run `s` with the versions `v`, the
  // findings `quality` of its cases and where its figures came from
  // (`provenance`): lines "section;key;value;case mix" ended by CR LF
  // (layout in results/SUMMARY.md). `fault` empty: the run completed.
  std::string Format(const TRunSettings& s, const TRunVersions& v, std::string_view fault,
                     const TQualityCounts& quality, const TProvenance& provenance) const;

 private:
  template <class Table>
  static void Count(Table& table, std::string_view key, std::int64_t caseMix);
  template <class Table>
  static void MergeTable(Table& table, const Table& other);

  int GrouperExit = 0;
  std::int64_t CaseCount = 0;
  std::int64_t LineCount = 0;
  std::int64_t CaseMix = 0;
  std::int64_t WithoutWeight = 0;
  std::int64_t ZeroWeight = 0;
  std::int64_t Changed = 0;
  TTable Groups, Mdcs, OutlierClasses;
  TLabelTable ChangedBy;
  TStayCounts Stays{};
  TGroupStays GroupStays;
};

#endif
