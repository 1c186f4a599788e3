// Shared by the fuzz targets: a scratch directory of the process, file
// helpers and the check that stops a run on a broken promise.
#ifndef KORMILAN_TESTS_FUZZ_FUZZ_SUPPORT_H
#define KORMILAN_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A directory of this process below the system's temporary directory,
// ending in "/"; made on first use and removed when the process ends.
inline const std::string& ScratchDir() {
  // Never destroyed: the exit handler that removes it runs after the
  // destructors of statics made later.
  static const std::string* const dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kormil-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return new std::string(pattern + "/");
  }();
  return *dir;
}

// Writes `bytes` as a new file `name`. The old file is removed first, not
// cut to nothing: a file rewritten in place is sent to disk on close by
// some file systems (ext4), which makes each write several times slower.
inline void WriteBytes(const std::string& name, std::string_view bytes) {
  std::remove(name.c_str());
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stops the run as a crash when `ok` is false, so libFuzzer keeps the input.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

#endif
