#include "results/result_run.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "casedata/grouper_record.h"
#include "casedata/medstat_input.h"
#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "results/case_quality.h"
#include "results/run_messages.h"

void CalculateResults(const TRunSettings& s, const TRunVersions& v, TIndexHandles indexes,
                      TResultLayout layout, TCaseRecord& c, TRunReports& reports) {
  const TRunFiles& f = s.Files;
  if (s.Visible) std::printf("Calculating SPG...\n");

  TBlockReader groupedRecords;
  if (!groupedRecords.Open(f.GrouperOut))
    throw TKormilError(CannotOpen("grouper result file", f.GrouperOut));
  TLineWriter out;
  if (!out.Create(f.Out)) throw TKormilError(CannotCreate("result file", f.Out));

  const bool paired = layout == TResultLayout::CaseLine;
  TLineReader caseLines;
  if (paired && !caseLines.Open(f.SpgIn)) {
    out.Close();  // the result file stays, empty
    throw TKormilError(CannotOpen("SPG input file", f.SpgIn));
  }
  const TGroupingRun run{v, indexes, s.Language};
  std::string ignored;  // what the file holds after the records of the cases
  try {
    ignored = paired ? RunPairedCases(run, caseLines, groupedRecords, out, reports)
                     : RunRecords(run, layout, c, groupedRecords, out, reports);
    caseLines.Close();
  } catch (const std::exception&) {
    groupedRecords.Close();
    // The lines written whole so far stay; the run has failed either way.
    try {
      out.Close();
    } catch (const std::exception&) {
    }
    throw;
  }
  groupedRecords.Close();
  out.Close();
  // Every case has its record: more records, or a piece shorter than one,
  // are not grouped, and the run stands.
  if (!ignored.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "kormil: warning: %s\n", ignored.c_str());
  }
}

std::string RunRecords(const TGroupingRun& run, TResultLayout layout, TCaseRecord& c,
                       TBlockReader& groupedRecords, TLineWriter& out, TRunReports& reports) {
  constexpr std::size_t kRecordSize = grouper_records::kResultSize;
  char record[kRecordBufferPositions];
  std::memset(record, ' ', sizeof record);
  const grouper_records::TResultRecord result(record, kRecordSize);
  std::int64_t number = 0;  // 1-based number of the record in hand
  std::int32_t recordIndex = 0;
  std::string line;
  TQualityPart quality;
  quality.KeepLines = reports.WithQualityFile();
  // The case went to the grouper as one record per rotation of its
  // diagnoses, or as one record when none rotates.
  const int rotations = CountRotatedDiagnoses(c);
  const int sent = rotations > 0 ? rotations : 1;
  std::string fewer;  // set when records of the case are missing
  try {
    std::size_t n;
    while ((n = groupedRecords.Read(record, kRecordSize)) == kRecordSize) {
      ++number;
      if (recordIndex >= sent)
        throw TKormilError("the grouper result file holds more records than the " +
                           std::to_string(sent) + " grouper input records of the case");
      if (const TSlotMismatch m = CompareEchoedSlots(c, result, rotations, recordIndex); m.Found)
        throw TKormilError(NotTheCasesRecord(m));
      const TWeighing w = GroupCase(c, result, run);
      line.clear();
      AppendLayoutLine(layout, c, run.Versions, recordIndex, line);
      out.WriteLine(line);
      quality.Clear();
      CheckCaseQuality(c, w, run, TCheckScope::Case, recordIndex, recordIndex == 0, quality);
      reports.NoteResultRecord(c, recordIndex, quality);
      ++recordIndex;
    }
    // Each grouper input record of the case must have its result: a record
    // left out would drop one diagnosis's turn without a word.
    if (recordIndex < sent)
      fewer = "the grouper result file holds " + RecordCount(number, n) + " for the " +
              std::to_string(sent) + " grouper input records of the case";
    else if (n != 0)
      return "the grouper result file holds " + RecordCount(number, n) +
             "; the trailing piece was not grouped";
  } catch (const std::exception& e) {
    throw TKormilError(StoppedAt(number, c.CaseId.View(), e.what()));
  }
  if (!fewer.empty()) throw TKormilError(fewer);
  return {};
}
