#include "casedata/stage_files.h"

#include <cstdio>
#include <utility>

#include "common/errors.h"

void Report(bool visible, std::string_view text) {
  if (visible) std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

void AbortStage(bool visible, std::string_view text, std::string_view name, std::string reason) {
  if (visible)
    std::printf("%.*s%.*s\n", static_cast<int>(text.size()), text.data(),
                static_cast<int>(name.size()), name.data());
  throw TProgramExit{1, std::move(reason)};
}
