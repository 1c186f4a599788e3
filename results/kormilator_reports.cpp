// The run summary and the progress line of TKormilator.
#include <cstdio>
#include <exception>

#include "batch/kormilator.h"
#include "common/file_tool.h"
#include "common/progress_line.h"
#include "results/run_summary.h"

void TKormilator::PrepareReports() {
  if (!SummaryFileName.empty()) Summary = std::make_unique<TRunSummary>();
  // Only the case files of "MS" and "DRG" make runs long enough to follow.
  if (Visible && (InFormat == "MS" || InFormat == "DRG") && StandardErrorIsTerminal())
    Progress = std::make_unique<TProgressLine>(stderr);
}

void TKormilator::NoteResultRecord(std::int32_t recordIndex) {
  if (Summary) Summary->Add(Case, recordIndex);
  NoteResultLines(1, nullptr);
}

void TKormilator::NoteResultLines(std::int64_t lines, const TRunSummary* part) {
  if (Summary && part) Summary->Merge(*part);
  if (Progress) {
    // The grouper result file holds one record per case.
    if (!Progress->Started())
      Progress->Start(FileSizeOf(GrouperOutFileName) / kGrouperOutRecordSize);
    for (std::int64_t k = 0; k < lines; ++k) Progress->Step();
  }
}

std::string TKormilator::FinishReports(std::string_view fault) {
  if (Progress) Progress->End();
  if (!Summary) return {};
  // Never write the summary over a file the run reads or writes.
  for (const std::string* name :
       {&InFileName, &SpgInFileName, &GrouperInFileName, &GrouperOutFileName, &OutFileName}) {
    if (!name->empty() && SameFile(SummaryFileName, *name))
      return "the summary file " + SummaryFileName + " is a file of the run; no summary written";
  }
  const std::string program = std::string(kProgramName) + " " + std::string(kProgramVersion);
  const TSummaryRun run{program,  InFormat,   CwVersion,          GrouperVersion, AutoListLabel,
                        Language, InFileName, GrouperOutFileName, OutFileName};
  try {
    TLineWriter file;
    if (!file.Create(SummaryFileName)) return "cannot create the summary file " + SummaryFileName;
    file.WriteBytes(Summary->Format(run, fault));
    file.Close();
  } catch (const std::exception& e) {
    return e.what();  // names the file
  }
  return {};
}
