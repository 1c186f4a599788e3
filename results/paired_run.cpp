// The result run over a case file and its grouper result file: the main
// thread reads batches of cases and writes their result lines in order while
// worker threads group them.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "casedata/case_line.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/number_format.h"
#include "results/case_batch.h"
#include "results/result_run.h"
#include "results/run_messages.h"
#include "spg/index_memo.h"

namespace {

// Reads the case lines with their records, a batch at a time, and counts the
// records for the final check.
class TPairedInput {
 public:
  TPairedInput(TLineReader& caseLines, TBlockReader& records)
      : CaseLines(caseLines), Records(records) {}

  // Fills `b` with the next case lines (at least one) and their records
  // (TCaseBatch::Start tells what the other two arguments keep).
  // Returns false when no line is left after them, or when reading failed:
  // then b.Failure tells why.
  bool Fill(TCaseBatch& b, bool withSummary, bool withQualityLines) {
    b.Start(Lines + 1, withSummary, withQualityLines);
    try {
      // The records of a whole batch at once; those beyond the last case
      // line are counted like the ones left in the file.
      std::size_t records = 0;
      if (!RecordsUsedUp) {
        const std::size_t want = TCaseBatch::kCases * TCaseBatch::kRecordSize;
        const std::size_t n = Records.Read(b.RecordBytes(0), want);
        records = n / TCaseBatch::kRecordSize;
        WholeRecords += std::int64_t(records);
        if (n < want) {
          RecordsUsedUp = true;
          Trailing = n % TCaseBatch::kRecordSize;
        }
      }
      do {
        // A case line without a record of its own ends the run before it:
        // no result line stands without a grouper result behind it.
        if (b.Count() >= records) {
          b.Failure = "result run stopped at case line " + FormatInteger(Lines + 1) +
                      ": the grouper result file holds " + RecordCount(WholeRecords, Trailing) +
                      ", none for this line or any after it";
          return false;
        }
        const std::string_view line = CaseLines.ReadLine();
        CheckIsCaseLine(line, CaseLines.FileName(), Lines + 1);
        b.AddLine(line);
        ++Lines;
      } while (!b.Full() && !CaseLines.AtEnd());
      return !CaseLines.AtEnd();
    } catch (const std::exception& e) {
      b.Failure = StoppedAt(Lines + 1, {}, e.what());
      return false;
    }
  }

  std::int64_t LinesRead() const { return Lines; }

  // After the last line, every one of which had its record: empty when the
  // file held nothing more, else what it held beyond them.
  std::string Surplus() {
    if (!RecordsUsedUp) {
      // Records beyond the last case line are counted, not grouped.
      char scratch[TCaseBatch::kRecordSize];
      std::size_t n;
      while ((n = Records.Read(scratch, sizeof scratch)) == sizeof scratch) ++WholeRecords;
      Trailing = n;
    }
    if (WholeRecords == Lines && Trailing == 0) return {};
    return "the grouper result file holds " + RecordCount(WholeRecords, Trailing) + " for " +
           FormatInteger(Lines) + (Lines == 1 ? " case line" : " case lines") +
           "; what follows the record of the last case line was not grouped";
  }

 private:
  TLineReader& CaseLines;
  TBlockReader& Records;
  std::int64_t Lines = 0;  // case lines read
  std::int64_t WholeRecords = 0;
  std::size_t Trailing = 0;
  bool RecordsUsedUp = false;
};

// Worker threads that group the batches of a ring in the order they are
// handed over. Batch number n lives in ring slot n % size. Destroying the
// crew lets each worker finish the batch in hand and joins it.
class TGroupingCrew {
 public:
  TGroupingCrew(std::vector<TCaseBatch>& ring, const TGroupingRun& run, unsigned workers)
      : Ring(ring), Run(run), GroupedNumber(ring.size(), -1) {
    Threads.reserve(workers);
    try {
      for (unsigned k = 0; k < workers; ++k) Threads.emplace_back([this] { Work(); });
    } catch (const std::exception& e) {
      StopAndJoin();
      throw TKormilError(std::string("cannot start the threads of the result run: ") + e.what());
    }
  }
  ~TGroupingCrew() { StopAndJoin(); }
  TGroupingCrew(const TGroupingCrew&) = delete;
  TGroupingCrew& operator=(const TGroupingCrew&) = delete;

  // Hands over the next batch, filled in its slot.
  void HandOver() {
    {
      std::lock_guard<std::mutex> lock(M);
      ++Filled;
    }
    WorkReady.notify_one();
  }

  // Waits until batch number `n` is grouped.
  void WaitGrouped(std::int64_t n) {
    std::unique_lock<std::mutex> lock(M);
    BatchDone.wait(lock, [&] { return GroupedNumber[Slot(n)] == n; });
  }

  // The ring slot of batch number `n` (from 0).
  std::size_t Slot(std::int64_t n) const { return static_cast<std::size_t>(n) % Ring.size(); }

 private:
  void Work() {
    struct TReleaseMemos {
      ~TReleaseMemos() { ReleaseIndexMemos(); }
    } releaseAtEnd;
    TCaseRecord c;
    for (;;) {
      std::int64_t n;
      {
        std::unique_lock<std::mutex> lock(M);
        WorkReady.wait(lock, [&] { return Stop || Taken < Filled; });
        if (Stop) return;
        n = Taken++;
      }
      GroupCaseBatch(Ring[Slot(n)], c, Run);
      {
        std::lock_guard<std::mutex> lock(M);
        GroupedNumber[Slot(n)] = n;
      }
      BatchDone.notify_all();
    }
  }

  void StopAndJoin() {
    {
      std::lock_guard<std::mutex> lock(M);
      Stop = true;
    }
    WorkReady.notify_all();
    for (std::thread& t : Threads) t.join();
    Threads.clear();
  }

  std::vector<TCaseBatch>& Ring;
  const TGroupingRun Run;
  std::mutex M;
  std::condition_variable WorkReady, BatchDone;
  std::int64_t Filled = 0;                  // batches handed over
  std::int64_t Taken = 0;                   // batches taken by a worker
  std::vector<std::int64_t> GroupedNumber;  // per slot: the batch last grouped there
  bool Stop = false;
  std::vector<std::thread> Threads;
};

// One worker per processor the process may use, at least one and at most
// eight.
unsigned GroupingThreads() { return std::clamp(UsableProcessors(), 1u, 8u); }

}  // namespace

std::string RunPairedCases(const TGroupingRun& run, TLineReader& caseLines,
                           TBlockReader& groupedRecords, TLineWriter& out, TRunReports& reports) {
  const unsigned workers = GroupingThreads();
  // Room for a batch in every worker's hands, one more waiting for each, and
  // one being filled or written.
  std::vector<TCaseBatch> ring(2 * workers + 2);
  TPairedInput input(caseLines, groupedRecords);
  const bool withSummary = reports.WithSummary();
  const bool withQualityLines = reports.WithQualityFile();
  TGroupingCrew crew(ring, run, workers);
  // At least one batch: an empty file counts as one empty case line.
  bool more = true;
  std::int64_t filled = 0, written = 0;
  while (more || written < filled) {
    if (more && filled - written < std::int64_t(ring.size())) {
      more = input.Fill(ring[crew.Slot(filled)], withSummary, withQualityLines);
      crew.HandOver();
      ++filled;
      continue;
    }
    crew.WaitGrouped(written);
    TCaseBatch& b = ring[crew.Slot(written)];
    ++written;
    try {
      out.WriteBytes(b.Out);
    } catch (const std::exception& e) {
      throw TKormilError(StoppedAt(b.FirstRecord, b.FirstCaseId, e.what()));
    }
    reports.NoteResultLines(std::int64_t(b.Grouped), b.Summary.get(), b.Quality);
    if (!b.Failure.empty()) throw TKormilError(b.Failure);
  }
  try {
    return input.Surplus();
  } catch (const std::exception& e) {
    throw TKormilError(StoppedAt(input.LinesRead(), {}, e.what()));
  }
}
