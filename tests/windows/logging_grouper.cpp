// A grouper for the Windows check that tells how it was called: it writes
// its command line as the system hands it over (GetCommandLineW, in the
// ANSI code page, byte for byte, without a line end) into
// "command-line.txt" beside itself, then groups as kormil-grouper does, so
// that the run that called it goes on. Installed as "...-early.exe" it
// leaves its result file cut after one record and a piece of the next and
// ends with exit code 1, as a grouper that got the console's Ctrl+C before
// kormil did.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/grouper_records.h"
#include "grouper/arguments.h"
#include "grouper/dictionary.h"
#include "grouper/record_file.h"

namespace {

// The name of this program's file, and the folder it lies in (with its
// separator at the end).
std::wstring ProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, name.data(), MAX_PATH);
  name.resize(length < MAX_PATH ? length : 0);
  return name;
}

bool WriteCommandLine() {
  const wchar_t* line = GetCommandLineW();
  const int n = WideCharToMultiByte(CP_ACP, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, line, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the NUL
  std::wstring log = ProgramFile();
  if (log.empty()) return false;
  log.resize(log.find_last_of(L"\\/") + 1);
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
    if (ProgramFile().ends_with(L"-early.exe")) {
      std::FILE* result = std::fopen(a->ResultFile.c_str(), "r+b");
      if (!result || _chsize_s(_fileno(result), grouper_records::kResultSize + 100) != 0) return 2;
      std::fclose(result);
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logging_grouper: %s\n", e.what());
    return 1;
  }
}
