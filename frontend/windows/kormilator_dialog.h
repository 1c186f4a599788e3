// The dialog of Kormilator on Windows, drawn by the system's own dialog
// manager: the same controls, texts and rules as the Qt window
// (frontend/window_rules.h); it only draws and reacts. kormil runs in the
// background while the dialog goes on; its progress fills the bar.
#ifndef KORMILAN_FRONTEND_WINDOWS_KORMILATOR_DIALOG_H
#define KORMILAN_FRONTEND_WINDOWS_KORMILATOR_DIALOG_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/run_progress.h"

// The chosen input file (UTF-8) and the number of its filter (1 "*.dat",
// 2 "*.spi"); an empty name means the user cancelled.
struct TDialogChoice {
  std::string FileName;
  int FilterNumber = 1;
};

// What the dialog needs from outside; members left empty take the default
// named beside them. Texts are UTF-8 and break lines with "\r".
struct TDialogHooks {
  // Default: the open-file dialog of Windows.
  std::function<TDialogChoice()> ChooseFile;
  // Opens a file without waiting: `report` true for the report page.
  // Default: Notepad for the input and result files, the default browser
  // (ShellExecuteW) for the report page.
  std::function<void(const std::string& fileName, bool report)> OpenViewer;
  // Default: a message box with OK.
  std::function<void(bool error, const std::string& text)> ShowMessage;
  // Default: a message box with Yes and No; true for Yes.
  std::function<bool(const std::string& text)> AskQuestion;
  // Called once the dialog is drawn (tests start their clicks here).
  std::function<void(HWND dialog)> Shown;
  // Called after each change of the progress shown.
  std::function<void(HWND dialog, const TRunProgress& progress)> ProgressShown;
  // When not empty, each run writes its command line to this file.
  std::string CommandFile;
  // Where the account of "Fall erklären" is written to be shown. Default:
  // ExplainFileName() in the temporary directory.
  std::string ExplainFile;
};

// Shows the dialog until it is closed; returns 0.
int RunKormilatorDialog(HINSTANCE instance, TDialogHooks hooks);

// The arguments of this program's command line, as the C runtime splits
// them (CommandLineToArgvW), in UTF-8; the program's name first.
std::vector<std::string> CommandLineArguments();

// Text conversions at the edge of the system's wide-character calls.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

#endif
