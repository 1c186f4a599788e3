// The result run: one result line per grouper result record.
#include <cstdio>
#include <exception>
#include <string>

#include "batch/kormilator.h"
#include "common/errors.h"
#include "results/run_messages.h"

void TKormilator::CalculateResults() {
  if (Visible) std::printf("Calculating SPG...\n");

  TBlockReader groupedRecords;
  if (!groupedRecords.Open(GrouperOutFileName))
    throw TKormilError("cannot open the grouper result file " + GrouperOutFileName);
  if (!OutFile.Create(OutFileName))
    throw TKormilError("cannot create the result file " + OutFileName);

  const bool paired = InFormat == "MS" || InFormat == "DRG";
  TLineReader caseLines;
  if (paired && !caseLines.Open(SpgInFileName)) {
    OutFile.Close();  // the result file stays, empty
    throw TKormilError("cannot open the SPG input file " + SpgInFileName);
  }
  std::string mismatch;  // set when records and case lines differ
  try {
    mismatch = paired ? RunPairedCases(caseLines, groupedRecords) : RunRecords(groupedRecords);
    caseLines.Close();
  } catch (const std::exception&) {
    groupedRecords.Close();
    // The lines written whole so far stay; the run has failed either way.
    try {
      OutFile.Close();
    } catch (const std::exception&) {
    }
    throw;
  }
  groupedRecords.Close();
  OutFile.Close();
  if (!mismatch.empty()) throw TKormilError(mismatch);
}

std::string TKormilator::RunRecords(TBlockReader& groupedRecords) {
  std::int64_t record = 0;  // 1-based number of the record in hand
  std::int32_t recordIndex = 0;
  try {
    std::size_t n;
    while ((n = groupedRecords.Read(RecordBuffer, kGrouperOutRecordSize)) ==
           kGrouperOutRecordSize) {
      ++record;
      // Every record is weighed on its own: a group without trim days
      // leaves the effective cost weight empty, never the one of the
      // record before it.
      Case.EffectiveCostWeight.Clear();
      ApplySpgRules();
      ComputeCostWeight();
      if (InFormat == "MEDSTATDRG")
        WriteMedstatDrgLine(recordIndex);
      else if (InFormat == "DRGPRF")
        WriteDrgPrfLine(recordIndex);
      else if (InFormat == "MEDSTATDRG17")
        WriteMedstatDrgLine(recordIndex);
      else
        WriteMedstatLine(recordIndex);
      NoteResultRecord(recordIndex);
      ++recordIndex;
    }
    if (n != 0)
      return "the grouper result file holds " + RecordCount(record, n) +
             "; the trailing piece was ignored";
  } catch (const std::exception& e) {
    throw TKormilError(StoppedAt(record, Case.CaseId.View(), e.what()));
  }
  return {};
}
