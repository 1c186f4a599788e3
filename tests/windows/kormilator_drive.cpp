// A test build of the Windows dialog of Kormilator, driven from its command
// line as a user would click it:
//   kormilator_drive.exe INPUT-FILE FILTER ANSWER-FILE [MARK-FILE] [cancel]
//                        [explain=CASE-ID]
// opens INPUT-FILE as if chosen with filter FILTER (1 "*.dat", 2 "*.spi"),
// picks "deutsch", presses "Starten", writes the message that ends the run
// ("error" or "information", a line end, the text) to ANSWER-FILE and
// closes. With MARK-FILE it makes that file once the grouper stage is
// under way (for a picture of the screen taken from outside); with
// "cancel" it presses "Abbrechen" then. With "explain=CASE-ID" it then types
// the case id, presses "Fall erklären" and closes once the account is shown
// (written to ANSWER-FILE.explain.txt) or a message says why not (appended
// to ANSWER-FILE).
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/windows/kormilator_dialog.h"
#include "frontend/windows/kormilator_ids.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> args = CommandLineArguments();
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: kormilator_drive INPUT-FILE FILTER ANSWER-FILE [MARK-FILE] [cancel] "
                 "[explain=CASE-ID]\n");
    return 2;
  }
  std::string mark, explain;
  bool cancel = false;
  for (std::size_t i = 4; i < args.size(); ++i) {
    if (args[i] == "cancel")
      cancel = true;
    else if (args[i].rfind("explain=", 0) == 0)
      explain = args[i].substr(8);
    else
      mark = args[i];
  }
  bool explaining = false;
  bool marked = false, cancelled = false;
  int exitCode = 1;

  TDialogHooks hooks;
  hooks.ChooseFile = [&] { return TDialogChoice{args[1], args[2] == "2" ? 2 : 1}; };
  hooks.AskQuestion = [](const std::string&) { return true; };
  hooks.ExplainFile = args[3] + ".explain.txt";
  HWND shown = nullptr;
  hooks.OpenViewer = [&](const std::string&, bool) {
    if (explaining) PostMessageW(shown, WM_CLOSE, 0, 0);
  };
  hooks.ShowMessage = [&](bool error, const std::string& text) {
    std::ofstream(Wide(args[3]).c_str(),
                  std::ios::binary | (explaining ? std::ios::app : std::ios::trunc))
        << (explaining ? "\n" : "") << (error ? "error" : "information") << "\n"
        << text;
    exitCode = 0;
    if (!explain.empty() && !explaining) {
      explaining = true;
      SetDlgItemTextW(shown, IDC_CASEIDEDIT, Wide(explain).c_str());
      PostMessageW(GetDlgItem(shown, IDC_EXPLAINBTN), BM_CLICK, 0, 0);
      return;
    }
    PostMessageW(shown, WM_CLOSE, 0, 0);
  };
  hooks.Shown = [&](HWND dialog) {
    shown = dialog;
    PostMessageW(GetDlgItem(dialog, IDC_OPENBTN), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(dialog, IDC_LANGUAGE1), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(dialog, IDC_STARTBTN), BM_CLICK, 0, 0);
  };
  hooks.ProgressShown = [&](HWND dialog, const TRunProgress& progress) {
    if (progress.Stage != "grouper" || ProgressPercent(progress) < 40) return;
    if (!mark.empty() && !marked) {
      marked = true;
      std::ofstream(Wide(mark).c_str(), std::ios::binary) << "grouper\n";
    }
    if (cancel && !cancelled) {
      cancelled = true;
      PostMessageW(GetDlgItem(dialog, IDC_CANCELBTN), BM_CLICK, 0, 0);
    }
  };
  RunKormilatorDialog(instance, std::move(hooks));
  if (!mark.empty() && !marked) std::fprintf(stderr, "kormilator_drive: the grouper went by\n");
  return exitCode;
}
