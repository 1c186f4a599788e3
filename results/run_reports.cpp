#include "results/run_reports.h"

#include <cstdio>
#include <exception>

#include "common/errors.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/text_file.h"

TRunReports::TRunReports(const TRunSettings& s, bool showProgress) : Settings(s) {
  if (!s.Files.Summary.empty()) Summary = std::make_unique<TRunSummary>();
  if (showProgress && StandardErrorIsTerminal()) Progress = std::make_unique<TProgressLine>(stderr);
}

void TRunReports::Start() {
  const std::string& name = Settings.Files.Quality;
  if (name.empty()) return;
  // The command-line stage made sure that the quality file is no other file
  // of the run.
  if (!QualityFile.Create(name)) throw TKormilError("cannot create the quality file " + name);
  QualityFile.WriteBytes(QualityFileHeader());
}

void TRunReports::NoteResultRecord(const TCaseRecord& c, std::int32_t recordIndex,
                                   const TQualityPart& quality) {
  if (Summary) Summary->Add(c, recordIndex);
  NoteResultLines(1, nullptr, quality);
}

void TRunReports::NoteResultLines(std::int64_t lines, const TRunSummary* part,
                                  const TQualityPart& quality) {
  if (Summary && part) Summary->Merge(*part);
  Quality.Merge(quality.Counts);
  if (QualityFile.IsOpen() && !quality.Lines.empty()) QualityFile.WriteBytes(quality.Lines);
  if (Progress) {
    // The grouper result file holds one record per case.
    if (!Progress->Started())
      Progress->Start(FileSizeOf(Settings.Files.GrouperOut) / grouper_records::kResultSize);
    for (std::int64_t k = 0; k < lines; ++k) Progress->Step();
  }
}

std::string TRunReports::Finish(const TRunVersions& v, std::string_view fault) {
  if (Progress) Progress->End();
  std::string failure;
  bool qualityWritten = false;
  if (QualityFile.IsOpen()) {
    // The findings of the lines written before a failure stay.
    try {
      QualityFile.Close();
      qualityWritten = true;
    } catch (const std::exception& e) {
      failure = e.what();  // names the file
    }
  }
  if (const std::string notice =
          FindingsNotice(Quality, qualityWritten ? Settings.Files.Quality : std::string_view());
      !notice.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "kormil: %s\n", notice.c_str());
  }
  if (!Summary) return failure;
  // The command-line stage made sure that the summary file is no other file
  // of the run.
  const TRunFiles& f = Settings.Files;
  try {
    TLineWriter file;
    if (!file.Create(f.Summary))
      return failure.empty() ? "cannot create the summary file " + f.Summary : failure;
    file.WriteBytes(Summary->Format(Settings, v, fault, Quality));
    file.Close();
  } catch (const std::exception& e) {
    if (failure.empty()) failure = e.what();  // names the file
  }
  return failure;
}
