// The part of tests/support/test_support.h that the cross-built tests use
// beyond tests/support/test_bytes.cpp, in portable C++: the build's
// folders, temporary directories and index files built in the process.
// Running programs and program directories stay with the Linux suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "lookup/index_build.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

std::string BinDir() { return std::string(KORMIL_BIN_DIR) + "/"; }
std::string SourceDir() { return std::string(KORMIL_SOURCE_DIR) + "/"; }

TTempDir::TTempDir(const std::string& tag) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100 && Dir.empty(); ++attempt) {
    const fs::path dir =
        fs::temp_directory_path() / (tag + "-" + std::to_string(random() % 1000000));
    std::error_code ec;
    if (fs::create_directory(dir, ec)) Dir = dir.string() + "/";
  }
  if (Dir.empty()) ADD_FAILURE() << "cannot make a temporary directory";
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return fs::symlink_status(name, ec).type() != fs::file_type::not_found && !ec;
}

void BuildIndex(const std::string& out, const std::string& sourceText,
                const std::string& scratchDir) {
  const std::string source = scratchDir + "index-source.tmp";
  WriteFileBytes(source, sourceText);
  kormil::lookup::BuildOptions options;
  options.allow_empty = sourceText.find('|') == std::string::npos;
  std::string error;
  ASSERT_TRUE(kormil::lookup::BuildIndex(out, {source}, &error, options)) << error;
  fs::remove(source);
}
