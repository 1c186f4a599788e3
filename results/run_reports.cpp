#include "results/run_reports.h"

#include <cstdio>
#include <ctime>
#include <exception>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/message_output.h"
#include "common/text_file.h"
#include "results/run_report.h"
#include "spg/group_row.h"
#include "spg/index_memo.h"

namespace {

// The local time now as "2026-12-17 09:41:07".
std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (const std::tm* t = std::localtime(&now)) local = *t;
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, n);
}

// Writes `bytes` as the file `name` (the `role` names it when it cannot be
// created). Returns the failure; empty on success.
std::string WriteWholeFile(const std::string& name, std::string_view role, std::string_view bytes) {
  try {
    TLineWriter file;
    if (!file.Create(name)) return CannotCreate(role, name);
    file.WriteBytes(bytes);
    file.Close();
  } catch (const std::exception& e) {
    return e.what();  // names the file
  }
  return {};
}

}  // namespace

TRunReports::TRunReports(const TRunSettings& s, TIndexHandles indexes)
    : Settings(s),
      Indexes(indexes),
      StartedAt(LocalTimeNow()),
      Started(std::chrono::steady_clock::now()) {
  if (!s.Files.Summary.empty() || !s.Files.Report.empty())
    Summary = std::make_unique<TRunSummary>();
}

void TRunReports::Start() {
  const std::string& name = Settings.Files.Quality;
  if (name.empty()) return;
  // The command-line stage made sure that the quality file is no other file
  // of the run.
  if (!QualityFile.Create(name)) throw TKormilError(CannotCreate("quality file", name));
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
  LinesNoted += lines;
  if (Feed) Feed->Done(LinesNoted);
}

std::string TRunReports::Finish(const TRunVersions& v, std::string_view fault) {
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
  // A hidden run that succeeds says nothing: its findings are in the
  // summary and the quality file.
  const auto tellFindings = [&] {
    if (!Settings.Visible && fault.empty() && failure.empty()) return;
    if (const std::string notice =
            FindingsNotice(Quality, qualityWritten ? Settings.Files.Quality : std::string_view());
        !notice.empty()) {
      std::fflush(stdout);
      WriteMessageText(stderr, "kormil: " + notice + "\n");
    }
  };
  if (!Summary) {
    tellFindings();
    return failure;
  }
  // The command-line stage made sure that neither file is another file of
  // the run.
  const TRunFiles& f = Settings.Files;
  // A file of the run that could not be written fails the run: the files
  // written after it name that failure. The summary comes last, so that it
  // names every failure before it.
  std::string runFault(fault);
  const auto keep = [&failure, &runFault](std::string problem) {
    if (failure.empty()) failure = std::move(problem);
    if (runFault.empty()) runFault = failure;
  };
  keep({});
  const TProvenance provenance = RunProvenance(Settings, Indexes, Grouper ? &*Grouper : nullptr);
  if (!f.Report.empty()) {
    const TRunTime time{
        StartedAt,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count()};
    // The page speaks French for "F" and German for any other letter, its
    // words and its group texts alike (French in the column after the
    // German). The letter is upper case already (the command line makes it).
    const int textColumn = group_row::kGroupText + (Settings.Language == 'F' ? 1 : 0);
    const auto groupFacts = [&](std::string_view group) {
      if (Indexes.Drg == 0) return TGroupFacts{};
      const TTextBuilder key = GroupRowKey(v.CwVersion, group);
      return TGroupFacts{
          std::string(GroupRowColumn(Indexes.Drg, key.View(), textColumn)),
          std::string(GroupRowColumn(Indexes.Drg, key.View(), group_row::kLowTrimDays)),
          std::string(GroupRowColumn(Indexes.Drg, key.View(), group_row::kHighTrimDays)),
          std::string(GroupRowColumn(Indexes.Drg, key.View(), group_row::kSecondHighTrimDays)),
          std::string(GroupRowColumn(Indexes.Drg, key.View(), group_row::kMdc)),
          std::string(GroupRowColumn(Indexes.Drg, key.View(),
                                     group_row::kMdcText + textColumn - group_row::kGroupText))};
    };
    keep(WriteWholeFile(
        f.Report, "report file",
        FormatRunReport(*Summary, Quality, Settings, v, runFault, time, groupFacts, provenance)));
  }
  if (!f.Summary.empty())
    keep(WriteWholeFile(f.Summary, "summary file",
                        Summary->Format(Settings, v, runFault, Quality, provenance)));
  tellFindings();
  return failure;
}
