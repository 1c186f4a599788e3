// Messages shared by the conversion stages.
#ifndef KORMILAN_CASEDATA_STAGE_FILES_H
#define KORMILAN_CASEDATA_STAGE_FILES_H

#include <string>
#include <string_view>

// Prints `text` on a line of its own on standard output when `visible`.
void Report(bool visible, std::string_view text);

// Prints `text` followed by `name` on a line of its own when `visible`, then
// ends the run with exit code 1 and `reason` (throws TProgramExit).
[[noreturn]] void AbortStage(bool visible, std::string_view text, std::string_view name,
                             std::string reason);

// The reasons of the stages' aborts: "cannot open the ROLE "NAME": why" and
// "cannot create the ROLE "NAME": why".
std::string CannotOpen(std::string_view role, const std::string& name);
std::string CannotCreate(std::string_view role, const std::string& name);

#endif
