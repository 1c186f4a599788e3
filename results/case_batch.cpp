#include "results/case_batch.h"

#include <exception>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "common/byte_scan.h"
#include "common/errors.h"
#include "results/output_records.h"
#include "results/run_messages.h"

void TCaseBatch::Start(std::int64_t firstRecord, bool withSummary, bool withQualityLines) {
  FirstRecord = firstRecord;
  Lines.clear();
  LineEnds.clear();
  Out.clear();
  Grouped = 0;
  FirstCaseId.clear();
  Failure.clear();
  Quality.Clear();
  Quality.KeepLines = withQualityLines;
  if (withSummary)
    Summary = std::make_unique<TRunSummary>();
  else
    Summary.reset();
}

std::string_view TCaseBatch::Line(std::size_t k) const {
  const std::size_t begin = k == 0 ? 0 : LineEnds[k - 1];
  return std::string_view(Lines).substr(begin, LineEnds[k] - begin);
}

namespace {

// Groups the case of `caseLine` with `record` and appends its result line;
// `read` turns true once the line is read into `c`. Returns what weighing
// found.
TWeighing GroupCaseLine(TCaseRecord& c, const TGroupingRun& run, std::string_view caseLine,
                        grouper_records::TResultRecord record, bool& read, std::string& out) {
  const TCaseLineShape shape = ParseCaseLine(c, run.Versions, caseLine);
  read = true;
  // A record of another case (a stale grouper result file) would give this
  // case someone else's group.
  if (const TSlotMismatch m = CompareEchoedSlots(c, record, 0, 0); m.Found)
    throw TKormilError(NotTheCasesRecord(m));
  // Of the input fields the rules only ever fill an empty AgeYears (the age
  // step); a line whose fields are otherwise as read is echoed from its own
  // bytes.
  const decltype(c.AgeYears) parsedAge = c.AgeYears;
  const TWeighing w = GroupCase(c, record, run);
  if (shape.Verbatim && c.AgeYears == parsedAge.View())
    AppendVerbatimEcho(caseLine, shape, out);
  else
    AppendCaseEcho(c, out);
  AppendResultFields(c, run.Language, out);
  out.append("\r\n", 2);
  return w;
}

}  // namespace

void GroupCaseBatch(TCaseBatch& batch, TCaseRecord& c, const TGroupingRun& run) {
  // The batch was filled on another thread: its bytes are far from this
  // processor's cache. Two cases ahead, their line and the part of their
  // record the rules read (the echoed slots to the procedure flags) are
  // fetched while this case is grouped.
  constexpr std::size_t kAhead = 2;
  using namespace grouper_records;
  constexpr std::size_t kReadFrom = kEchoedSlots.Offset();
  constexpr std::size_t kReadBytes = kProcedureFlags.End() - kEchoedSlots.Position + 1;
  for (std::size_t k = 0; k < batch.Count(); ++k) {
    if (k + kAhead < batch.Count()) {
      PrefetchBytes(batch.Record(k + kAhead).data() + kReadFrom, kReadBytes);
      const std::string_view next = batch.Line(k + kAhead);
      PrefetchBytes(next.data(), next.size());
    }
    const std::size_t whole = batch.Out.size();
    bool read = false;
    try {
      const std::int64_t record = batch.FirstRecord + std::int64_t(k);
      const TWeighing w = GroupCaseLine(c, run, batch.Line(k), batch.Record(k), read, batch.Out);
      if (k == 0) batch.FirstCaseId = c.CaseId.View();
      if (batch.Summary) batch.Summary->Add(c, 0);
      CheckCaseQuality(c, w, run, TCheckScope::Case, record, true, batch.Quality);
    } catch (const std::exception& e) {
      batch.Out.resize(whole);
      batch.Failure = StoppedAt(batch.FirstRecord + std::int64_t(k),
                                read ? c.CaseId.View() : std::string_view(), e.what());
      return;
    } catch (...) {
      batch.Out.resize(whole);
      batch.Failure = StoppedAt(batch.FirstRecord + std::int64_t(k),
                                read ? c.CaseId.View() : std::string_view(), "unknown failure");
      return;
    }
    ++batch.Grouped;
  }
}
