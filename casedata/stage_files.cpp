#include "casedata/stage_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/errors.h"

void Report(bool visible, std::string_view text) {
  if (visible) std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

void AbortStage(bool visible, std::string_view text, std::string_view name) {
  if (visible)
    std::printf("%.*s%.*s\n", static_cast<int>(text.size()), text.data(),
                static_cast<int>(name.size()), name.data());
  throw TProgramExit{1};
}

bool IsSameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}
