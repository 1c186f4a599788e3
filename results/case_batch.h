// A batch of consecutive case lines with their grouper result records, and
// the grouping of such a batch into result lines. Batches are grouped apart
// from each other and from the files, so that several can be grouped at once
// and their lines written in order.
#ifndef KORMILAN_RESULTS_CASE_BATCH_H
#define KORMILAN_RESULTS_CASE_BATCH_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/case_record.h"
#include "common/grouper_records.h"
#include "results/case_quality.h"
#include "results/group_case.h"
#include "results/run_summary.h"

struct TCaseBatch {
  // Cases a batch holds at most.
  static constexpr std::size_t kCases = 1024;
  // Bytes of a grouper result record.
  static constexpr std::size_t kRecordSize = grouper_records::kResultSize;

  TCaseBatch() : Records(kCases * kRecordSize) {}

  // Empties the batch for the cases from record number `firstRecord` on; a
  // summary part is kept when `withSummary`, the quality file's lines when
  // `withQualityLines`.
  void Start(std::int64_t firstRecord, bool withSummary, bool withQualityLines);
  // Adds a case line; its record is the next kRecordSize bytes of Records,
  // which the caller fills before or after.
  void AddLine(std::string_view line) {
    Lines.append(line);
    LineEnds.push_back(Lines.size());
  }
  std::size_t Count() const { return LineEnds.size(); }
  bool Full() const { return Count() == kCases; }
  std::string_view Line(std::size_t k) const;
  // Record k to fill, and to read.
  char* RecordBytes(std::size_t k) { return Records.data() + k * kRecordSize; }
  grouper_records::TResultRecord Record(std::size_t k) const {
    return grouper_records::TResultRecord(Records.data() + k * kRecordSize, kRecordSize);
  }

  // ---- the cases ----
  std::int64_t FirstRecord = 1;  // 1-based record number of line 0
  std::string Lines;             // the case lines without their line ends
  std::vector<std::size_t> LineEnds;
  std::vector<char> Records;  // room for kCases records

  // ---- what grouping them gave ----
  std::string Out;          // the result lines, each ended by CR LF
  std::size_t Grouped = 0;  // lines in Out
  std::string FirstCaseId;  // case id of line 0, once it was read
  // Empty, or why the run stops after the Grouped lines of Out: a case that
  // could not be grouped, or (set when the batch was filled) a failure to
  // read the case after the last line.
  std::string Failure;
  std::unique_ptr<TRunSummary> Summary;  // the figures of the lines in Out
  TQualityPart Quality;                  // the findings of the cases in Out
};

// Groups the cases of `batch` in order, each with its record: appends their
// result lines to Out, counts them in Summary when there is one and checks
// their quality into Quality. Stops at
// the first case that fails, leaving Out with the whole lines before it and
// the message in Failure. `c` is the case record to work in. Throws nothing.
void GroupCaseBatch(TCaseBatch& batch, TCaseRecord& c, const TGroupingRun& run);

#endif
