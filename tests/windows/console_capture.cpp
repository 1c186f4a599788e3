// Runs a program in a console of its own and writes what that console then
// shows, for the Windows check of what the programs' messages look like in
// a console (common/message_output.h):
//   console_capture OUT-FILE PROGRAM [ARGUMENT...]
// OUT-FILE gets the console's lines in UTF-8, each without its trailing
// blanks and ended by LF, up to the last line written, then "exit N" with
// the program's exit code. The screen is 2000 columns wide, so that no
// message is broken across lines. Needs a display under Wine (xvfb-run).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/windows_command_line.h"

namespace {

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
  out.pop_back();
  return out;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: console_capture OUT-FILE PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  // A console of our own, which the program shares.
  FreeConsole();
  if (!AllocConsole()) {
    std::fputs("console_capture: no console\n", stderr);
    return 2;
  }
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  constexpr SHORT kColumns = 2000, kRows = 200;
  SetConsoleScreenBufferSize(screen, COORD{kColumns, kRows});
  std::wstring line = Wide(WindowsCommandLine(std::vector<std::string>(argv + 2, argv + argc)));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &process)) {
    std::fputs("console_capture: cannot start the program\n", stderr);
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  std::string shown;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                &read);
    std::wstring text = row.substr(0, read);
    text.erase(text.find_last_not_of(L' ') + 1);
    if (y == info.dwCursorPosition.Y && text.empty()) break;
    shown += Utf8(text) + "\n";
  }
  shown += "exit " + std::to_string(code) + "\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(shown.data(), 1, shown.size(), out) != shown.size() ||
      std::fclose(out) != 0)
    return 2;
  return 0;
}
