// The program body: the run sequence and the stages of each input format.
#include <cstdio>
#include <exception>

#include "batch/kormilator.h"
#include "common/errors.h"
#include "common/number_format.h"

void TKormilator::RunStages() {
  const std::string& f = InFormat;
  if (f == "MS") {
    DetectBfsLayout();
    ConvertBfsToSpg();
    WriteGrouperInput();
    RunGrouper();
    CalculateResults();
  } else if (f == "DRG") {
    if (!NoGrouperRun) {
      WriteGrouperInput();
      RunGrouper();
    }
    CalculateResults();
  } else if (f == "MEDSTAT" || f == "MEDSTATDRG") {
    Language = 'D';
    ConvertMedstat("");
    RunGrouper();
    CalculateResults();
  } else if (f == "MEDSTATDRG17" || f == "MEDSTAT2007" || f == "DRGPRF") {
    Language = 'D';
    ConvertMedstat("1.7");
    RunGrouper();
    CalculateResults();
  } else if (f == "MEDSTATFAC") {
    Language = 'D';
    ConvertMedstatFac();
  }
  // Any other format: no stage runs.
}

namespace {

// A failure to write the summary goes to standard error.
void ReportFailure(const std::string& failure) {
  if (failure.empty()) return;
  std::fflush(stdout);
  std::fprintf(stderr, "kormil: %s\n", failure.c_str());
}

}  // namespace

int RunKormil(const std::vector<std::string>& args, std::string programDir) {
  try {
    TKormilator k(std::move(programDir));
    k.ReadCommandLine(args);
    k.PrepareReports();
    // The summary and the progress line are finished however the run ends.
    try {
      // Without its index files a run would write results without weights or
      // groups: refuse it.
      k.CheckIndexes();
      if (k.AutoMode) k.LoadAutoList();
      if (k.Visible)
        std::printf("%.*s %.*s %.*s\n", int(kProgramName.size()), kProgramName.data(),
                    int(kProgramVersion.size()), kProgramVersion.data(), int(kProgramDate.size()),
                    kProgramDate.data());
      k.RunStages();
    } catch (const TProgramExit& e) {
      ReportFailure(
          k.FinishReports("the run was aborted (exit code " + FormatInteger(e.Code) + ")"));
      throw;
    } catch (const std::exception& e) {
      ReportFailure(k.FinishReports(*e.what() ? e.what() : "the run failed"));
      throw;
    }
    if (const std::string failure = k.FinishReports({}); !failure.empty()) {
      ReportFailure(failure);
      return 1;
    }
    if (k.Visible) std::printf("%.*s terminated.\n", int(kProgramName.size()), kProgramName.data());
    std::fflush(stdout);
    return 0;
  } catch (const TProgramExit& e) {
    std::fflush(stdout);
    return e.Code;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "kormil: %s\n", e.what());
    return 1;
  }
}
