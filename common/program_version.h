// The program's name, version and date as the version lines of all programs
// show them; the name and version also fill the first two result fields of
// every case. Header-only, so that every program can use it whatever it
// links.
#ifndef KORMILAN_COMMON_PROGRAM_VERSION_H
#define KORMILAN_COMMON_PROGRAM_VERSION_H

#include <string>
#include <string_view>

inline constexpr std::string_view kProgramName = "Kormilan";
inline constexpr std::string_view kProgramVersion = "6.0/1.8/10";
inline constexpr std::string_view kProgramDate = "19.12.2007";

// The version line of a program other than kormil: "kormil-index Kormilan
// 6.0/1.8/10", the programs' version it was built with.
inline std::string ToolVersionLine(std::string_view tool) {
  return std::string(tool) + " " + std::string(kProgramName) + " " + std::string(kProgramVersion);
}

#endif
