// Messages shared by the conversion stages.
#ifndef KORMILAN_CASEDATA_STAGE_FILES_H
#define KORMILAN_CASEDATA_STAGE_FILES_H

#include <string>
#include <string_view>

// The reasons of the stages' aborts: CannotOpen and CannotCreate.
#include "common/file_messages.h"

// Prints `text` on a line of its own on standard output when `visible`.
void Report(bool visible, std::string_view text);

// Prints `text` followed by `name` on a line of its own when `visible`, then
// ends the run with exit code 1 and `reason` (throws TProgramExit).
[[noreturn]] void AbortStage(bool visible, std::string_view text, std::string_view name,
                             std::string reason);

#endif
