// The labels of the steps the SPG rules write into a case's trace (result
// field 126) that other parts of kormil read back: the run summary finds the
// rule that decided a case by its step, leaving out these.
#ifndef KORMILAN_SPG_TRACE_LABELS_H
#define KORMILAN_SPG_TRACE_LABELS_H

#include <string_view>

// The first step: the grouper's DRG as the current DRG ("3M:637^").
inline constexpr std::string_view kGrouperStepLabel = "3M";
// The closing step of the list-driven sequence when no final rule fired
// ("FINAL-END:637^Exit").
inline constexpr std::string_view kClosingLabel = "FINAL-END";
// The severity step of the "6.0" rules ("Severité:2^", the é as the single
// byte 0xE9).
inline constexpr std::string_view kSeverityLabel = "Severit\xE9";

#endif
