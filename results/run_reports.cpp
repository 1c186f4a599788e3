#include "results/run_reports.h"

#include <cstdio>
#include <exception>

#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/text_file.h"

TRunReports::TRunReports(const TRunSettings& s, bool showProgress) : Settings(s) {
  if (!s.Files.Summary.empty()) Summary = std::make_unique<TRunSummary>();
  if (showProgress && StandardErrorIsTerminal()) Progress = std::make_unique<TProgressLine>(stderr);
}

void TRunReports::NoteResultRecord(const TCaseRecord& c, std::int32_t recordIndex) {
  if (Summary) Summary->Add(c, recordIndex);
  NoteResultLines(1, nullptr);
}

void TRunReports::NoteResultLines(std::int64_t lines, const TRunSummary* part) {
  if (Summary && part) Summary->Merge(*part);
  if (Progress) {
    // The grouper result file holds one record per case.
    if (!Progress->Started())
      Progress->Start(FileSizeOf(Settings.Files.GrouperOut) / grouper_records::kResultSize);
    for (std::int64_t k = 0; k < lines; ++k) Progress->Step();
  }
}

std::string TRunReports::Finish(const TRunVersions& v, std::string_view fault) {
  if (Progress) Progress->End();
  if (!Summary) return {};
  // The command-line stage made sure that the summary file is no other file
  // of the run.
  const TRunFiles& f = Settings.Files;
  try {
    TLineWriter file;
    if (!file.Create(f.Summary)) return "cannot create the summary file " + f.Summary;
    file.WriteBytes(Summary->Format(Settings, v, fault));
    file.Close();
  } catch (const std::exception& e) {
    return e.what();  // names the file
  }
  return {};
}
