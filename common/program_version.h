// The program's name, version and date as the version lines of all programs
// show them; the name and version also fill the first two result fields of
// every case, name the producer of converted BFS cases, title the window and
// version the packages and the Windows setup (cmake/KormilVersion.cmake
// reads kProgramVersion from this file for every build). Header-only, so
// that every program can use it whatever it links.
#ifndef KORMILAN_COMMON_PROGRAM_VERSION_H
#define KORMILAN_COMMON_PROGRAM_VERSION_H

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr std::string_view kProgramName = "Kormilan";
inline constexpr std::string_view kProgramVersion = "6.0/1.8/10";
inline constexpr std::string_view kProgramDate = "19.12.2007";

namespace program_version_internal {
// `parts` joined at compile time; `Size` is the sum of their sizes.
template <std::size_t Size>
constexpr std::array<char, Size> Joined(std::initializer_list<std::string_view> parts) {
  std::array<char, Size> text{};
  std::size_t at = 0;
  for (std::string_view part : parts)
    for (char c : part) text[at++] = c;
  return text;
}
inline constexpr std::size_t kTitleSize =
    kProgramName.size() + 1 + kProgramVersion.size() + 1 + kProgramDate.size();
inline constexpr auto kTitle =
    Joined<kTitleSize>({kProgramName, " ", kProgramVersion, " ", kProgramDate});
inline constexpr std::size_t kProducerSize = kProgramName.size() + 1 + kProgramVersion.size();
inline constexpr auto kProducer = Joined<kProducerSize>({kProgramName, "_", kProgramVersion});
}  // namespace program_version_internal

// kormil's version line and the window's title: "Kormilan 6.0/1.8/10
// 19.12.2007".
inline constexpr std::string_view kProgramTitle(program_version_internal::kTitle.data(),
                                                program_version_internal::kTitleSize);

// The producer that converted BFS cases name in their case lines:
// "Kormilan_6.0/1.8/10".
inline constexpr std::string_view kBfsProducer(program_version_internal::kProducer.data(),
                                               program_version_internal::kProducerSize);

// The version line of a program other than kormil: "kormil-index Kormilan
// 6.0/1.8/10", the programs' version it was built with.
inline std::string ToolVersionLine(std::string_view tool) {
  return std::string(tool) + " " + std::string(kProgramName) + " " + std::string(kProgramVersion);
}

#endif
