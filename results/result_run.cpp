// The result run: one result line per grouper result record.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "batch/kormilator.h"
#include "casedata/case_line.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "results/output_records.h"

namespace {

// Where the run stopped, for the message on standard error.
std::string StoppedAt(std::int64_t record, std::string_view caseId, const char* reason) {
  std::string m = "result run stopped at record " + FormatInteger(record) + " (case id \"";
  m.append(caseId);
  m += "\"): ";
  m += reason;
  return m;
}

// "W whole records[ and a trailing piece of P bytes]".
std::string RecordCount(std::int64_t whole, std::size_t trailing) {
  std::string m = FormatInteger(whole) + (whole == 1 ? " whole record" : " whole records");
  if (trailing > 0)
    m += " and a trailing piece of " + FormatInteger(std::int64_t(trailing)) + " bytes";
  return m;
}

}  // namespace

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
  std::int64_t record = 0;  // 1-based number of the record in hand
  bool haveCase = !paired;  // Case holds the case of that record
  std::string mismatch;     // set when records and case lines differ
  try {
    if (paired) {
      std::string line;
      std::int64_t wholeRecords = 0;
      std::size_t trailing = 0;
      bool recordsUsedUp = false;
      // At least one pass: an empty file counts as one empty case line.
      do {
        ++record;
        haveCase = false;
        if (!recordsUsedUp) {
          const std::size_t n = groupedRecords.Read(RecordBuffer, kGrouperOutRecordSize);
          if (n == kGrouperOutRecordSize) {
            ++wholeRecords;
          } else {
            recordsUsedUp = true;
            trailing = n;
          }
        }
        // A case line without a record of its own is grouped with a blank
        // record, never with the bytes of an earlier case.
        if (recordsUsedUp) std::memset(RecordBuffer, ' ', kGrouperOutRecordSize);
        const std::string_view caseLine = caseLines.ReadLine();
        const TCaseLineShape shape = ::ParseCaseLine(
            Case, TResetValues{GrouperVersion, CwVersion, RecordVersionSetting}, caseLine);
        haveCase = true;
        // Of the input fields the rules only ever fill an empty AgeYears
        // (the age step); a line whose fields are otherwise as read is
        // echoed from its own bytes.
        const decltype(Case.AgeYears) parsedAge = Case.AgeYears;
        ApplySpgRules();
        ComputeCostWeight();
        line.clear();
        if (shape.Verbatim && Case.AgeYears == parsedAge.View())
          AppendVerbatimEcho(caseLine, shape, line);
        else
          WriteCaseEcho(line);
        WriteResultFields(line);
        OutFile.WriteLine(line);
        NoteResultRecord(0);
      } while (!caseLines.AtEnd());
      caseLines.Close();

      if (!recordsUsedUp) {
        // Records beyond the last case line are counted, not grouped.
        char scratch[kGrouperOutRecordSize];
        std::size_t n;
        while ((n = groupedRecords.Read(scratch, sizeof scratch)) == sizeof scratch) ++wholeRecords;
        trailing = n;
      }
      if (wholeRecords != record || trailing != 0)
        mismatch = "the grouper result file holds " + RecordCount(wholeRecords, trailing) +
                   " for " + FormatInteger(record) + (record == 1 ? " case line" : " case lines");
    } else {
      std::int32_t recordIndex = 0;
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
        mismatch = "the grouper result file holds " + RecordCount(record, n) +
                   "; the trailing piece was ignored";
    }
  } catch (const std::exception& e) {
    groupedRecords.Close();
    // The lines written whole so far stay; the run has failed either way.
    try {
      OutFile.Close();
    } catch (const std::exception&) {
    }
    throw TKormilError(
        StoppedAt(record, haveCase ? Case.CaseId.View() : std::string_view(), e.what()));
  }
  groupedRecords.Close();
  OutFile.Close();
  if (!mismatch.empty()) throw TKormilError(mismatch);
}
