// A grouper for the Windows check that tells how it was called: it writes
// its command line as the system hands it over (GetCommandLineW, in the
// ANSI code page, byte for byte, without a line end) into
// "command-line.txt" beside itself, then groups as kormil-grouper does, so
// that the run that called it goes on.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "grouper/arguments.h"
#include "grouper/dictionary.h"
#include "grouper/record_file.h"

namespace {

bool WriteCommandLine() {
  const wchar_t* line = GetCommandLineW();
  const int n = WideCharToMultiByte(CP_ACP, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, line, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the NUL
  std::wstring log(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, log.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  log.resize(log.find_last_of(L"\\/", length) + 1);
  log += L"command-line.txt";
  std::FILE* out = _wfopen(log.c_str(), L"wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (!WriteCommandLine()) {
    std::fputs("logging_grouper: cannot write command-line.txt\n", stderr);
    return 1;
  }
  const std::optional<TGrouperArguments> a =
      ParseGrouperArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!a) {
    std::fputs(GrouperUsage().c_str(), stderr);
    return 2;
  }
  try {
    GroupFile(LoadGrouperTables(a->InputDictionary, a->OutputDictionary, a->VersionCode),
              a->InputFile, a->ResultFile);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logging_grouper: %s\n", e.what());
    return 1;
  }
}
