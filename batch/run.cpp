#include "batch/run.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "batch/catalogue_check.h"
#include "batch/command_line.h"
#include "batch/grouper_run.h"
#include "batch/input_formats.h"
#include "batch/run_files.h"
#include "batch/usage.h"
#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/message_output.h"
#include "common/number_format.h"
#include "common/progress_feed.h"
#include "lookup/lookup.h"

namespace {

// The run's two index files, open while the object lives. A file that could
// not be opened has handle 0.
class TOpenIndexes {
 public:
  explicit TOpenIndexes(const std::string& programDir) : Dir(programDir) {
    Handles.Drg = ReadMPIndex_Open((Dir + "drg.inx").c_str());
    DrgError = ReadMPIndex_LastOpenError();
    Handles.Dom = ReadMPIndex_Open((Dir + "dom.inx").c_str());
    DomError = ReadMPIndex_LastOpenError();
  }
  ~TOpenIndexes() {
    ReadMPIndex_Close(Handles.Drg);
    ReadMPIndex_Close(Handles.Dom);
  }
  TOpenIndexes(const TOpenIndexes&) = delete;
  TOpenIndexes& operator=(const TOpenIndexes&) = delete;

  // Without its index files a run would write results without weights or
  // groups: throws TKormilError naming the file that could not be opened and
  // why.
  void Check() const {
    if (Handles.Drg == 0) throw TKormilError(CannotOpen("index file", Dir + "drg.inx", DrgError));
    if (Handles.Dom == 0) throw TKormilError(CannotOpen("index file", Dir + "dom.inx", DomError));
  }

  TIndexHandles Handles;

 private:
  std::string Dir;
  std::string DrgError, DomError;  // why an index did not open
};

// The reason a run failed, and a failure to write the summary, go to
// standard error; a visible run, whose messages are on standard output,
// says them there too (`onStandardOutput`).
void ReportFailure(const std::string& failure, bool onStandardOutput) {
  if (failure.empty()) return;
  if (onStandardOutput) WriteMessageLine(stdout, "kormil: " + failure);
  std::fflush(stdout);
  WriteMessageLine(stderr, "kormil: " + failure);
}

}  // namespace

int RunKormil(const std::vector<std::string>& args, std::string programDir) {
  // Help and version stand alone; among the options of a run they are
  // arguments without "=", which match no option.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help" || args[0] == "-?")) {
    std::fputs(UsageText(false).c_str(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("%s\n", VersionLine().c_str());
    return 0;
  }
  if (args.empty()) {
    std::fputs(UsageText(true).c_str(), stderr);
    return 1;
  }
  const bool visible = VisibleRun(args);
  try {
    const std::string dir = ProgramDirOrDefault(std::move(programDir));
    TOpenIndexes indexes(dir);
    // The files of the run are told apart here: a clash refuses it with
    // every file as it was.
    TRunSettings s = ReadCommandLine(args, dir);
    for (const std::string& arg : s.IgnoredArguments)
      WriteMessageLine(stderr, "kormil: warning: \"" + arg + "\" matches no option; it is ignored");
    const TInputFormat& format = InputFormatOrNone(s.InFormat);
    // A second run writing the same summary, quality, report or progress
    // file stops here, before it starts any of them.
    TReportLocks reportLocks;
    LockReportFiles(s, reportLocks);
    // The files of the run are locked, and the old result file is gone from
    // here on, with the last run's summary, quality file and report: a run
    // refused later leaves none of them behind to be taken for its own.
    TRunLock lock;
    const TPreparedFiles prepared = PrepareRunFiles(s, format, lock);
    TRunReports reports(s, indexes.Handles);
    // The refusals of the settings write nothing; their reason names what
    // went.
    try {
      CheckCommandLine(s);
      CheckGrouperVersionOfRun(s, format);
      // An output that cannot be created in its folder would be found only
      // after the whole file was grouped: each is tried before any is
      // written.
      if (const std::string problems = FindUnwritableOutputs(s); !problems.empty())
        throw TProgramExit{1, problems + "; nothing was changed"};
      if (!prepared.LockProblem.empty())
        throw TProgramExit{1, prepared.LockProblem + "; nothing was changed"};
      reports.Start();
    } catch (const TProgramExit& e) {
      throw TProgramExit{e.Code, WithRemovedOutputs(e.Reason, prepared.Removed), e.Shown};
    } catch (const TKormilError& e) {
      throw TKormilError(WithRemovedOutputs(e.what(), prepared.Removed));
    }

    TAutoList autoList;
    TRunVersions versions = s.Versions;
    TCaseRecord c;
    TProgressFeed feed;
    if (s.Visible && format.ShowsProgress && StandardErrorIsTerminal()) feed.ShowOnTerminal(stderr);
    // The summary and the progress line are finished however the run ends,
    // a refusal of the index files, the auto list or the catalogue included.
    try {
      if (!s.Files.Progress.empty() && !feed.Open(s.Files.Progress))
        throw TKormilError("cannot create the progress file \"" + s.Files.Progress +
                           "\": " + feed.Problem());
      // kormil.ini holds the grouper's settings: a run that calls no grouper
      // needs nothing of it.
      if (GrouperRuns(s, format)) ReadKormilanSettings(s);
      indexes.Check();
      if (s.AutoMode) LoadAutoList(s.ProgramDir + "auto.txt", autoList);
      if (std::optional<TGrouperFacts> grouper = CheckGrouperProgramOfRun(s, format))
        reports.NoteGrouper(std::move(*grouper));
      CheckCatalogueOfRun(indexes.Handles, s);
      if (s.Visible) std::printf("%s\n", VersionLine().c_str());
      TRun run{s, format, indexes.Handles, autoList, versions, c, reports, feed, lock};
      format.Stages(run);
    } catch (const TProgramExit& e) {
      // The summary names the same reason that goes to standard error,
      // where it comes first, before the notice of the findings.
      const std::string reason =
          !e.Reason.empty() ? e.Reason
                            : "the run was aborted (exit code " + FormatInteger(e.Code) + ")";
      feed.EndStage();
      ReportFailure(e.Reason, visible && !e.Shown);
      ReportFailure(reports.Finish(versions, reason), visible);
      feed.End(reason);
      return e.Code;
    } catch (const std::exception& e) {
      const std::string reason = *e.what() ? e.what() : "the run failed";
      feed.EndStage();
      ReportFailure(e.what(), visible);
      ReportFailure(reports.Finish(versions, reason), visible);
      feed.End(reason);
      return 1;
    }
    feed.EndStage();
    // The progress stream and the messages on standard output are outputs
    // of the run too: one that could not be written (a full disk, a reader
    // that closed its pipe) fails the run, and the summary says why.
    std::string fault = feed.Problem();
    if (fault.empty() && s.Visible) {
      if (const std::string problem = FlushStandardOutput(); !problem.empty())
        fault = "cannot write standard output: " + problem;
    }
    if (const std::string failure = reports.Finish(versions, fault);
        !fault.empty() || !failure.empty()) {
      ReportFailure(fault, visible);
      ReportFailure(failure, visible);
      feed.End(fault.empty() ? failure : fault);
      return 1;
    }
    RemoveIntermediateFiles(s, format);
    feed.End({});
    if (s.Visible) std::printf("%.*s terminated.\n", int(kProgramName.size()), kProgramName.data());
    std::fflush(stdout);
    return 0;
  } catch (const TProgramExit& e) {
    ReportFailure(e.Reason, visible && !e.Shown);
    std::fflush(stdout);
    return e.Code;
  } catch (const std::exception& e) {
    ReportFailure(e.what(), visible);
    std::fflush(stdout);
    return 1;
  }
}
