#include "batch/input_formats.h"

#include <cstdio>

#include "batch/catalogue_check.h"
#include "batch/grouper_run.h"
#include "casedata/bfs_input.h"
#include "casedata/grouper_input.h"
#include "casedata/medstat_input.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/text_helpers.h"
#include "results/facility_line.h"
#include "results/result_run.h"

namespace {

// The grouper result file holds one record per result line.
std::int64_t GroupedRecords(const TRun& r) {
  const std::int64_t size = FileSizeOf(r.Settings.Files.GrouperOut);
  return size > 0 ? size / grouper_records::kResultSize : 0;
}

void GroupResults(TRun& r) {
  r.Feed.Stage(kResultsStage, GroupedRecords(r));
  r.Reports.SetFeed(&r.Feed);
  CalculateResults(r.Settings, r.Versions, r.Indexes, r.Format.Layout, r.Case, r.Reports);
}

// The grouper run and the result run over its records. The grouper result
// file of a grouper that ended with an error code is kept only once the
// result run has passed its records.
void GroupWithGrouper(TRun& r) {
  // Said as the grouper is called: the groups of the stand-in are made up.
  if (const TGrouperFacts* grouper = r.Reports.GrouperOfRun(); grouper && grouper->StandIn) {
    std::fflush(stdout);
    std::fprintf(stderr, "kormil: warning: %s\n",
                 ShownBytes(StandInGrouperWarning(*grouper)).c_str());
  }
  TGrouperResultHold held(r.Settings.Files.GrouperOut, &r.Lock);
  r.Reports.NoteGrouperExit(RunGrouper(r.Settings, r.Versions.GrouperVersion, held, &r.Feed));
  GroupResults(r);
  held.Keep();
}

// "MS": BFS file -> SPG input file -> grouper input file -> grouper -> results.
void RunBfsFile(TRun& r) {
  const bool extended = IsExtendedBfsFile(r.Settings);
  ConvertBfsToSpg(r.Settings, extended, &r.Feed);
  WriteGrouperInput(r.Settings, &r.Feed);
  GroupWithGrouper(r);
}

// "DRG": SPG input file -> grouper input file -> grouper -> results; with
// "-no3m" the grouper result file already there is read.
void RunCaseFile(TRun& r) {
  if (!GrouperRuns(r.Settings, r.Format)) return GroupResults(r);
  WriteGrouperInput(r.Settings, &r.Feed);
  GroupWithGrouper(r);
}

// The single-case family: one case -> grouper input file (one record per
// diagnosis taking its turn as principal) -> grouper -> results.
void RunSingleCase(TRun& r, std::string_view variant) {
  // The versions of the case's row of auto.txt are checked before its
  // grouper input file is written, so that a refused case leaves none.
  ConvertMedstat(r.Settings, r.AutoList, variant, r.Case, r.Versions, [&r](const TRunVersions& v) {
    CheckCatalogueOfCase(r.Indexes, r.Settings, v);
    CheckGrouperVersionOfCase(r.Settings, v.GrouperVersion);
  });
  GroupWithGrouper(r);
}
void RunMedstat(TRun& r) { RunSingleCase(r, {}); }
void RunMedstat17(TRun& r) { RunSingleCase(r, kMedstatVariant17); }

// "MEDSTATFAC": a facility line that names its group, weighed.
void RunFacilityLine(TRun& r) {
  WeighFacilityLine(
      r.Settings, r.AutoList, r.Indexes, r.Case, r.Versions, r.Reports,
      [&r](const TRunVersions& v) { CheckCatalogueOfCase(r.Indexes, r.Settings, v); });
}

using enum TResultLayout;

constexpr TInputFormat kInputFormats[] = {
    {.Name = "MS",
     .Stages = RunBfsFile,
     .Layout = CaseLine,
     .WritesSpgInput = true,
     .RunsGrouper = true,
     .ShowsProgress = true},
    {.Name = "DRG",
     .Stages = RunCaseFile,
     .Layout = CaseLine,
     .RunsGrouper = true,
     .SkipsGrouperOnNo3m = true,
     .ShowsProgress = true},
    {.Name = "MEDSTAT",
     .Stages = RunMedstat,
     .Layout = Medstat,
     .RunsGrouper = true,
     .SingleCase = true,
     .Language = 'D'},
    {.Name = "MEDSTATDRG",
     .Stages = RunMedstat,
     .Layout = MedstatDrg,
     .RunsGrouper = true,
     .SingleCase = true,
     .Language = 'D'},
    {.Name = "MEDSTATDRG17",
     .Stages = RunMedstat17,
     .Layout = MedstatDrg,
     .RunsGrouper = true,
     .SingleCase = true,
     .Language = 'D'},
    {.Name = "MEDSTAT2007",
     .Stages = RunMedstat17,
     .Layout = Medstat,
     .RunsGrouper = true,
     .SingleCase = true,
     .Language = 'D'},
    {.Name = "DRGPRF",
     .Stages = RunMedstat17,
     .Layout = DrgProfile,
     .RunsGrouper = true,
     .SingleCase = true,
     .Language = 'D'},
    {.Name = "MEDSTATFAC",
     .Stages = RunFacilityLine,
     .Layout = Medstat,
     .SingleCase = true,
     .Language = 'D'},
};

}  // namespace

std::span<const TInputFormat> InputFormats() { return kInputFormats; }

const TInputFormat* FindInputFormat(std::string_view name) {
  for (const TInputFormat& f : kInputFormats)
    if (f.Name == name) return &f;
  return nullptr;
}

const TInputFormat& InputFormatOrNone(std::string_view name) {
  static constexpr TInputFormat kNone{};
  const TInputFormat* format = FindInputFormat(name);
  return format ? *format : kNone;
}

bool GrouperRuns(const TRunSettings& s, const TInputFormat& format) {
  return format.RunsGrouper && !(format.SkipsGrouperOnNo3m && s.NoGrouperRun);
}

std::string InputFormatNames() {
  return CommaJoined(kInputFormats, [](const TInputFormat& f) { return f.Name; });
}
