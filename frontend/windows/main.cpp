// Kormilator.exe: the dialog; started with "-df" it writes the command line
// of each run to kormilan.txt in the temporary directory.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>
#include <vector>

#include "frontend/window_rules.h"
#include "frontend/windows/kormilator_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
  }
  std::wstring temp(MAX_PATH + 1, L'\0');
  temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
  while (!temp.empty() && (temp.back() == L'\\' || temp.back() == L'/')) temp.pop_back();
  TDialogHooks hooks;
  hooks.CommandFile = window_rules::CommandFileFor(args, Utf8(temp), '\\');
  return RunKormilatorDialog(instance, std::move(hooks));
}
