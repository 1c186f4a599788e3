/*
 * Weighs one input line that already names its group, and writes its result line. The line's date
 * selects the versions, the caller may refuse them, and the weight is then computed into the case
 * record. Only after that is the result file created, written and closed, and the finding of the
 * weighing is passed to the run reports last.
 */
#include "results/facility_line.h"

#include <exception>
#include <string>

#include "casedata/medstat_input.h"
#include "common/errors.h"
#include "common/file_messages.h"
#include "common/text_file.h"
#include "results/case_quality.h"
#include "results/cost_weight.h"
#include "results/output_records.h"

void WeighFacilityLine(const TRunSettings& s, const TAutoList& autoList, TIndexHandles indexes,
                       TCaseRecord& c, TRunVersions& versions, TRunReports& reports,
                       const std::function<void(const TRunVersions&)>& checkVersions) {
  std::string text;
  if (!ReadSingleCaseLine(s, text)) throw TKormilError(CannotOpen("input file", s.Files.In));
  const TFacilityLine line = ReadFacilityLine(text);
  c.FinalGroup = line.Group;
  c.GrouperDrg = line.Group;
  c.LosDaysValue = line.LosDays;
  versions = VersionsForYear(autoList, line.Date);
  if (checkVersions) checkVersions(versions);
  // Without a cost-weight version the line would carry no weight at all.
  if (versions.CwVersion.empty())
    throw TKormilError("no cost-weight version in the auto list for the date \"" +
                       std::string(line.Date) + "\"");
  TWeighing weighing;
  // Whatever the weighing throws is rethrown as one error type that names the group, with the
  // original text at its end.
  try {
    weighing = ComputeCostWeight(c, versions.CwVersion, indexes.Drg, s.Language);
  } catch (const std::exception& e) {
    throw TKormilError("cannot compute the cost weight of group \"" + c.FinalGroup.Str() +
                       "\": " + e.what());
  }

  // The result file is created only for a line that could be computed, so a
  // failed run leaves none.
  TLineWriter out;
  if (!out.Create(s.Files.Out)) throw TKormilError(CannotCreate("result file", s.Files.Out));
  try {
    std::string result;
    AppendMedstatLine(c, versions, 0, result);
    out.WriteLine(result);
    // An empty line follows the result line.
    out.WriteLine({});
    out.Close();
    TQualityPart quality;
    quality.KeepLines = reports.WithQualityFile();
    // The line counts as record 0 and as the first record of its case, so it is counted as one
    // case.
    CheckCaseQuality(c, weighing, TGroupingRun{versions, indexes, s.Language}, TCheckScope::Weighed,
                     0, true, quality);
    reports.NoteResultRecord(c, 0, quality);
  } catch (const std::exception&) {
    // A second failure while closing is swallowed, so that the bare throw below passes on the
    // first error, the one that explains the failed run.
    try {
      out.Close();
    } catch (const std::exception&) {
    }
    throw;
  }
}
