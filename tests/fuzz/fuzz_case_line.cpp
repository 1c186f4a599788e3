// SPG case lines read from a file and written back. Whatever the bytes: the
// reader gives back exactly the lines of the file (or refuses a CR without
// LF), every line parses into a case, and the echo of a case has 105 fields
// and reads back as the same case.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/case_line.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "results/output_records.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string_view> Fields(const TCaseRecord& c) {
  std::vector<std::string_view> v;
  ForEachCaseLineField(c, [&v](const auto& field) { v.push_back(field); });
  return v;
}

// Fields 11, 18, 27, 28 and 29: rewritten by the code mapping of "P" cases,
// which is not meant to be applied twice.
bool IsMappedField(std::size_t i) { return i == 10 || i == 17 || i == 26 || i == 27 || i == 28; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = ScratchDir() + "cases.spi";
  WriteBytes(file, bytes);

  const TRunVersions values{"6.0", "1.8", "", "1.0"};
  static TCaseRecord first, again;
  std::string rebuilt;  // the lines read, each followed by LF
  TLineReader in;
  Check(in.Open(file), "open");
  try {
    while (!in.AtEnd()) {
      const std::string_view line = in.ReadLine();
      rebuilt.append(line);
      rebuilt.push_back('\n');

      const TCaseLineShape shape = ParseCaseLine(first, values, line);
      std::string echo;
      AppendCaseEcho(first, echo);
      if (shape.Verbatim) {
        std::string verbatim;
        AppendVerbatimEcho(line, shape, verbatim);
        Check(verbatim == echo, "a verbatim line echoes as itself");
      }
      Check(std::count(echo.begin(), echo.end(), '|') == kCaseLineFieldCount, "105 fields");
      ParseCaseLine(again, values, echo);
      const auto a = Fields(first), b = Fields(again);
      const bool mapped = first.CodingVariant == "P";
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(mapped && IsMappedField(i))) Check(a[i] == b[i], "echo reads back the same case");
      }
      if (!mapped) {
        std::string echo2;
        AppendCaseEcho(again, echo2);
        Check(echo2 == echo, "echo of the echo");
      }
    }
  } catch (const TKormilError&) {
    Check(bytes.find('\r') != std::string_view::npos, "only a lone CR is refused");
    return 0;
  }
  // The lines are the file with its line ends (LF or CR LF) taken away.
  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    expected.push_back(bytes[i]);
  }
  if (!expected.empty() && expected.back() != '\n') expected.push_back('\n');
  Check(rebuilt == expected, "lines rebuild the file");
  return 0;
}
