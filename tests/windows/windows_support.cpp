// The part of tests/support/test_support.h that the cross-built tests use,
// in portable C++: temporary directories, file bytes, index files built in
// the process, and the text helpers. Running programs and program
// directories stay with the Linux suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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

TTempDir::~TTempDir() {
  std::error_code ec;
  fs::remove_all(Dir, ec);
}

std::string ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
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

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size())
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& l : SplitText(bytes, "\n"))
    if (!l.empty() && l != "\r") lines.push_back(l.substr(0, l.size() - (l.back() == '\r')));
  return lines;
}
