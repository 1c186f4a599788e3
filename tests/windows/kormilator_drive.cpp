// A test build of the Windows dialog of Kormilator, driven from its command
// line as a user would click it:
//   kormilator_drive.exe INPUT-FILE FILTER ANSWER-FILE [MARK-FILE] [cancel]
// opens INPUT-FILE as if chosen with filter FILTER (1 "*.dat", 2 "*.spi"),
// picks "deutsch", presses "Starten", writes the message that ends the run
// ("error" or "information", a line end, the text) to ANSWER-FILE and
// closes. With MARK-FILE it makes that file once the grouper stage is
// under way (for a picture of the screen taken from outside); with
// "cancel" it presses "Abbrechen" then.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/windows/kormilator_dialog.h"
#include "frontend/windows/kormilator_ids.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
  }
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: kormilator_drive INPUT-FILE FILTER ANSWER-FILE [MARK-FILE] [cancel]\n");
    return 2;
  }
  const std::string mark = args.size() > 4 && args[4] != "cancel" ? args[4] : std::string();
  const bool cancel = args.back() == "cancel";
  bool marked = false, cancelled = false;
  int exitCode = 1;

  TDialogHooks hooks;
  hooks.ChooseFile = [&] { return TDialogChoice{args[1], args[2] == "2" ? 2 : 1}; };
  hooks.OpenViewer = [](const std::string&, bool) {};
  hooks.AskQuestion = [](const std::string&) { return true; };
  HWND shown = nullptr;
  hooks.ShowMessage = [&](bool error, const std::string& text) {
    std::ofstream(Wide(args[3]).c_str(), std::ios::binary)
        << (error ? "error" : "information") << "\n"
        << text;
    exitCode = 0;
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
