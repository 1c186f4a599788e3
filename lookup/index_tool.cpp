// kormil-index: builds index files from source rows, dumps them back and
// reads single columns.
//
//   kormil-index build [--allow-empty] OUT.inx SOURCE...
//                                          build OUT.inx from the sources
//   kormil-index dump INDEX                write the rows as source rows
//   kormil-index get INDEX KEY COLUMN      print one column of one key
//   kormil-index --help | --version
//
// build refuses sources without rows unless --allow-empty is given (it may
// stand anywhere after "build"). Its index file follows the rule of the
// programs' outputs (common/output_files.h): refused before anything is
// touched when it is one of its sources, cannot be created or is being
// built by another run; written under a temporary name beside it, which an
// interrupt removes, and renamed when complete. Errors go to standard error
// with exit code 1.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/errors.h"
#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/message_output.h"
#include "common/option_names.h"
#include "common/output_files.h"
#include "common/program_version.h"
#include "common/raw_file.h"
#include "common/text_file.h"
#include "lookup/index_build.h"
#include "lookup/lookup.h"

namespace {

constexpr char kUsage[] =
    "usage: kormil-index build [--allow-empty] OUT.inx SOURCE...\n"
    "       kormil-index dump INDEX\n"
    "       kormil-index get INDEX KEY COLUMN\n";

// The usage asked for: the commands, every option, an example.
constexpr char kHelp[] =
    "\n"
    "Builds the index files of kormil (drg.inx, dom.inx) from |-separated source\n"
    "rows, writes an index's rows back as source rows, and reads one column of\n"
    "one key.\n"
    "\n"
    "  build OUT.inx SOURCE...  build OUT.inx from the source files\n"
    "  dump INDEX               write the rows of INDEX to standard output\n"
    "  get INDEX KEY COLUMN     write column COLUMN (from 1) of the row of KEY\n"
    "  --allow-empty            build: accept sources without rows\n"
    "  -h, --help               this text\n"
    "  --version                the version line\n"
    "\n"
    "Exit code 0 after success, 1 after a fault, whose reason goes to standard\n"
    "error.\n"
    "\n"
    "Example: kormil-index build drg.inx data/catalogue/drg/*.txt\n";

int Fail(const std::string& message) {
  WriteMessageText(stderr, "kormil-index: " + message + "\n");
  return 1;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 1;
}

int Get(const char* index_path, std::string_view key, std::string_view column_text) {
  int32_t column = 0;
  const char* end = column_text.data() + column_text.size();
  const auto [ptr, ec] = std::from_chars(column_text.data(), end, column);
  if (ec != std::errc() || ptr != end)
    return Fail("bad column number \"" + std::string(column_text) + "\"");
  const int32_t handle = ReadMPIndex_Open(index_path);
  if (handle == 0)
    return Fail("cannot open the index file \"" + std::string(index_path) +
                "\": " + ReadMPIndex_LastOpenError());
  const char* value = nullptr;
  size_t len = 0;
  ReadMPIndex_FindCol(handle, key.data(), key.size(), column, &value, &len);
  std::string line(value, len);
  line.push_back('\n');
  const bool written =
      std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0;
  ReadMPIndex_Close(handle);
  return written ? 0 : Fail("write error");
}

// Builds `out` from `sources`; the exit code.
int Build(const std::string& out, const std::vector<std::string>& sources,
          const kormil::lookup::BuildOptions& options) {
  std::vector<TRunFile> files;
  for (const std::string& source : sources) files.push_back({"source file", source, false});
  files.push_back({"index file", out, true});
  // Checked before anything is read: the rename at the end would replace
  // the source with the index.
  if (const TFileClash clash = FindClash(files))
    return Fail(out + ": the output is also a source" +
                (clash.Other->Name == out ? std::string() : " (as " + clash.Other->Name + ")"));
  // An index is a database that SQLite writes in place and kormil opens by
  // name: it cannot go to a device or a pipe, and the rename at the end
  // must never replace one ("/dev/full").
  if (KindOfName(out) == TNameKind::Other)
    return Fail("cannot create the index file \"" + out +
                "\": it is a device or a pipe, not a regular file; nothing was changed");
  if (const std::string problems = FindUnwritableFiles(files); !problems.empty())
    return Fail(problems + "; nothing was changed");
  TOutputLocks locks;
  try {
    locks.Lock(files);
  } catch (const TProgramExit& e) {
    return Fail(e.Reason);
  }
  // What builds killed outright left beside it.
  RemoveStaleTempFiles(out);
  const std::string temp = TempFileName(out);
  RemoveFileName(temp);  // left by an earlier process of the same id
  // Registered before it exists: an interrupt right after it is created
  // must find it.
  const int slot = RegisterFileToRemove(temp);
  const TRawFile file = CreateNewFile(temp);
  if (file == kNoFile) {
    const std::string why = LastFileError();
    UnregisterFileToRemove(slot);
    return Fail("cannot create the index file \"" + out +
                "\": no temporary file can be created beside it (" + why + ")");
  }
  CloseFile(file);
  std::string error;
  bool ok = kormil::lookup::WriteIndex(temp, sources, &error, options);
  if (ok && !ReplaceFile(temp, out)) {
    error = out + ": " + LastFileError();
    ok = false;
  }
  if (!ok) RemoveFileName(temp);
  UnregisterFileToRemove(slot);
  return ok ? 0 : Fail(error);
}

int Main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Asked for, the usage is an answer, not a fault.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return std::fputs(kUsage, stdout) >= 0 && std::fputs(kHelp, stdout) >= 0 ? 0 : 1;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return std::puts(ToolVersionLine("kormil-index").c_str()) >= 0 ? 0 : 1;
  const std::string_view command = argv[1];
  std::string error;
  if (command == "build") {
    kormil::lookup::BuildOptions options;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i) {
      const std::string_view arg = argv[i];
      static constexpr std::string_view kOptions[] = {"--allow-empty"};
      if (arg == "--allow-empty") {
        options.allow_empty = true;
      } else if (const std::string_view near = NearMissOf(arg, kOptions); !near.empty()) {
        // A misspelt option would be taken for a source file.
        return Fail("unknown option \"" + std::string(arg) + "\"; did you mean \"" +
                    std::string(near) + "\"?");
      } else if (arg.starts_with("--")) {
        std::fprintf(stderr, "kormil-index: unknown option \"%s\"\n", argv[i]);
        return Usage();
      } else {
        paths.emplace_back(arg);
      }
    }
    if (paths.size() < 2) return Usage();
    return Build(paths[0], std::vector<std::string>(paths.begin() + 1, paths.end()), options);
  }
  if (command == "dump" && argc == 3) {
    if (!kormil::lookup::DumpIndex(argv[2], stdout, &error)) return Fail(error);
    return 0;
  }
  if (command == "get" && argc == 5) return Get(argv[2], argv[3], argv[4]);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // An interrupted build removes the index file it was writing.
  InstallInterruptHandlers("kormil-index");
  int code = 0;
  try {
    code = Main(argc, argv);
  } catch (const std::exception& e) {
    code = Fail(e.what());
  }
  // What could not be written to standard output was lost: not a success.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) && code == 0)
    code = Fail("cannot write standard output");
  return code;
}
