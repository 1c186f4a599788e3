// The rules both windows follow, without a window: how the end of a run is
// judged, and the file names of Windows.
#include "frontend/window_rules.h"

#include <gtest/gtest.h>

#include "common/path_names.h"
#include "frontend/run_progress.h"

namespace {

using namespace window_rules;

// Checks the rules as functions from plain values to verdicts, with outcomes written as literals
// instead of coming from a real run. JudgeRun and JudgeExplain turn the end of a program into a
// message, an error flag and what the window may offer; the remaining checks compare built
// arguments and file names with exact strings. Lines within a message are parted by \r, which the
// expected texts must keep.
TEST(JudgeRun, EachEndOfARun) {
  // Expected texts taken from the message functions check which message is chosen, not its
  // wording. The directory must be the same as the one given to JudgeRun below.
  const std::string missing = MissingResultMessage("/prog/");
  const struct {
    const char* What;
    // Filled by position, so swapped flags would still compile. Going by the rows, the three after
    // the exit code are cancelled, result present and report present.
    TRunEnd End;
    bool IsError;
    std::string Message;
    // Report needs more than a report being present: the run that failed part-way has one, but
    // exit code 1 keeps this false.
    bool Viewable, Keep, Report;
  } cases[] = {
      {"not started",
       {false, " no such file \n", -1, false, false, false, ""},
       true,
       "no such file\r\rGroupererror:\rkormil x",
       false,
       true,
       false},
      {"finished",
       {true, "", 0, false, true, false, ""},
       false,
       FinishedMessage(),
       true,
       false,
       false},
      {"finished with a report",
       {true, "", 0, false, true, true, ""},
       false,
       FinishedMessage(),
       true,
       false,
       true},
      {"failed part-way",
       {true, "", 1, false, true, true, "kormil: stopped"},
       true,
       "kormil: stopped\r\rGruppierung mit Fehler abgebrochen (Exitcode 1). \r"
       "Die Output-Datei ist unvollst\u00e4ndig.",
       true,
       false,
       false},
      {"no result",
       {true, "", 1, false, false, true, "kormil: no index"},
       false,
       "kormil: no index\r\r" + missing,
       false,
       false,
       false},
      {"no result, exit code 0",
       {true, "", 0, false, false, false, ""},
       false,
       missing,
       false,
       false,
       false},
      {"cancelled",
       {true, "", 1, true, false, true, "kormil: interrupted by SIGTERM"},
       false,
       CancelledMessage(),
       false,
       false,
       false},
      // Cancelled too late: kormil had finished.
      {"cancelled after the end",
       {true, "", 0, true, true, false, ""},
       false,
       FinishedMessage(),
       true,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TRunVerdict v = JudgeRun(c.End, "kormil x", "/prog/");
    // A missing result is not flagged as an error even with exit code 1, whereas a partial result
    // with that code is.
    EXPECT_EQ(v.IsError, c.IsError);
    // The start error arrives as " no such file \n" and must come out trimmed; only this case also
    // shows the command line.
    EXPECT_EQ(v.Message, c.Message);
    EXPECT_EQ(v.ResultViewable, c.Viewable);
    EXPECT_EQ(v.KeepResultButton, c.Keep);
    EXPECT_EQ(v.ReportReady, c.Report);
  }
}

TEST(JudgeExplain, AccountAndMessageForEachEnd) {
  const struct {
    const char* What;
    const char* StartError;
    int ExitCode;
    std::size_t Bytes;
    const char* ErrorText;
    // Show follows the output size and IsError the exit code, so both can be true: 900 bytes with
    // exit code 1 show the account together with a warning that it differs.
    bool Show, IsError;
    const char* Message;
  } cases[] = {
      {"explained", "", 0, 900, "", true, false, ""},
      {"case not found", "", 1, 0, "kormil-explain: no case \"X\"", false, true,
       "kormil-explain: no case \"X\"\r\rDer Fall kann nicht erkl\u00e4rt werden."},
      {"check failed", "", 1, 900, "kormil-explain: C03: the check fails", true, true,
       "kormil-explain: C03: the check fails\r\rDie Erkl\u00e4rung weicht von der Output-Datei "
       "ab."},
      {"not started", "no such file", -1, 0, "", false, true,
       "no such file\r\rkormil-explain konnte nicht gestartet werden."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TExplainVerdict v = JudgeExplain(c.StartError, c.ExitCode, c.Bytes, c.ErrorText);
    EXPECT_EQ(v.ShowAccount, c.Show);
    EXPECT_EQ(v.IsError, c.IsError);
    EXPECT_EQ(v.Message, c.Message);
  }
  EXPECT_EQ(ExplainArguments("/d/x_drg.txt", "C03", 0),
            std::vector<std::string>({"/d/x_drg.txt", "C03"}));
  // Language 0 adds no option, 2 adds "-language=F". The space in "C 03" needs no quoting because
  // each argument is its own element.
  EXPECT_EQ(ExplainArguments("/d/x_drg.txt", "C 03", 2),
            std::vector<std::string>({"/d/x_drg.txt", "C 03", "-language=F"}));
}

// The Windows dialog gets names with "\" from its file dialog.
TEST(ResultFileNameFor, BackslashSeparatesWhereTheSystemSaysSo) {
#ifdef _WIN32
  // The dot in "daten.2008" belongs to a directory; taking it for the start of an extension would
  // cut the path there.
  EXPECT_EQ(DefaultResultFileName("C:\\daten.2008\\faelle"), "C:\\daten.2008\\faelle_drg.txt");
  EXPECT_EQ(DefaultResultFileName("C:\\daten\\faelle.dat"), "C:\\daten\\faelle_drg.txt");
  EXPECT_EQ(ReportFileNameFor("C:\\d.x\\f_drg"), "C:\\d.x\\f_drg.html");
#else
  // On Linux "\" is a character of the name.
  EXPECT_EQ(DefaultResultFileName("/d/a.b\\c"), "/d/a_drg.txt");
#endif
  // Runs on every system, since the separator is passed in rather than taken from the platform.
  EXPECT_EQ(CommandFileFor({"Kormilator.exe", "-df"}, "C:\\Temp", '\\'), "C:\\Temp\\kormilan.txt");
}

}  // namespace
