// Scratch directories and files for the index tests.
#ifndef KORMILAN_TESTS_LOOKUP_TEST_FILES_H
#define KORMILAN_TESTS_LOOKUP_TEST_FILES_H

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kormil::lookup::test {

// A fresh empty directory, removed with its content on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the directory, as text.
  std::string File(std::string_view name) const;
  // Names of the files in the directory, sorted.
  std::vector<std::string> List() const;

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path`, replacing it.
void WriteBytes(const std::string& path, std::string_view bytes);
// The whole content of `path`; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// Outcome of running a program.
struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs program `argv[0]` with `argv` (no shell), its output caught in files
// of `dir`.
RunResult Run(const std::vector<std::string>& argv, const ScratchDir& dir);

}  // namespace kormil::lookup::test

#endif
