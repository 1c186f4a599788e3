/*
 * Prints stage messages for visible runs and ends a run by exception.
 */
#include "casedata/stage_files.h"

#include <cstdio>
#include <utility>

#include "common/errors.h"
#include "common/message_output.h"

void Report(bool visible, std::string_view text) {
  if (visible) WriteMessageText(stdout, std::string(text) + '\n');
}

void AbortStage(bool visible, std::string_view text, std::string_view name, std::string reason) {
  if (visible) WriteMessageText(stdout, std::string(text).append(name) + '\n');
  // Passing `visible` as Shown records whether the message already reached standard output.
  throw TProgramExit{1, std::move(reason), visible};
}
