// Kormilator.exe: the dialog; started with "-df" it writes the command line
// of each run to kormilan.txt in the temporary directory.
#include <windows.h>

#include <string>
#include <vector>

#include "frontend/window_rules.h"
#include "frontend/windows/kormilator_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> args = CommandLineArguments();
  std::wstring temp(MAX_PATH + 1, L'\0');
  temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
  while (!temp.empty() && (temp.back() == L'\\' || temp.back() == L'/')) temp.pop_back();
  TDialogHooks hooks;
  hooks.CommandFile = window_rules::CommandFileFor(args, Utf8(temp));
  return RunKormilatorDialog(instance, std::move(hooks));
}
