// The helpers of tests/support/test_support.h that need no system call of
// their own: file bytes, removing a temporary directory, splitting texts.
// Shared by the Linux suite and the cross-built tests (tests/windows).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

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
