// The BFS conversion on any file: it refuses the file (and leaves no SPG
// input file) exactly when a model of the line kinds says so — a lone CR, a
// damaged MB line (without the "|" after its record type, behind blanks, or
// the fields of a whole MB line under another record type), no MB line at
// all — and otherwise writes one whole SPG case line per MB line, each of
// 105 fields, ending in CR LF, that reads back as written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/bfs_input.h"
#include "casedata/case_line.h"
#include "common/errors.h"
#include "results/output_records.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The number of lines of `bytes` (split at LF) that begin with "MB".
std::size_t MbLines(std::string_view bytes) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t lf = std::min(bytes.find('\n', pos), bytes.size());
    if (bytes.substr(pos, 2) == "MB") ++n;
    pos = lf + 1;
  }
  return n;
}

// The model: whether the conversion must refuse `bytes`. A whole MB line
// holds 50 fields (49 "|") in the basic layout and 90 (89 "|") in the
// extended one, which a second line of exactly 90 "|" marks.
bool MustRefuse(std::string_view bytes) {
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (bytes[k] == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n')) return true;
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t lf = std::min(bytes.find('\n', pos), bytes.size());
    std::string_view line = bytes.substr(pos, lf - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    pos = lf + 1;
  }
  auto bars = [](std::string_view line) { return std::count(line.begin(), line.end(), '|'); };
  const auto wholeMbBars = lines.size() > 1 && bars(lines[1]) == 90 ? 89 : 49;
  bool mb = false;
  for (const std::string_view line : lines) {
    const std::string_view type = line.substr(0, 2);
    if (type == "MB") {
      if (line.size() > 2 && line[2] != '|') return true;
      mb = true;
    } else if (type == "MN" || type == "MF") {
      // Added to the case in hand; before the first MB line passed over.
    } else {
      // Blanks or tabs before "MB", or the fields of a whole MB line under
      // another type: a damaged MB line. Anything else is passed over.
      const std::size_t start = line.find_first_not_of(" \t");
      if (start != 0 && start != std::string_view::npos && line.substr(start, 2) == "MB")
        return true;
      if (bars(line) >= wholeMbBars) return true;
    }
  }
  return !mb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TRunSettings s;
  s.Files.In = ScratchDir() + "cases.dat";
  s.Files.SpgIn = ScratchDir() + "cases.txt";
  s.Versions = {"6.0", "1.8", "", "1.0"};
  WriteBytes(s.Files.In, bytes);
  std::filesystem::remove(s.Files.SpgIn);

  const bool refuse = MustRefuse(bytes);
  try {
    ConvertBfsToSpg(s, IsExtendedBfsFile(s));
  } catch (const TKormilError&) {
    Check(refuse, "refused only as the model says");
    Check(!std::filesystem::exists(s.Files.SpgIn), "no SPG input file after a failure");
    return 0;
  }
  Check(!refuse, "converted only as the model says");

  const std::string out = ReadBytes(s.Files.SpgIn);
  Check(out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0, "ends with CR LF");
  std::size_t lines = 0;
  TCaseRecord c;
  for (std::size_t pos = 0; pos < out.size();) {
    const std::size_t end = out.find("\r\n", pos);
    Check(end != std::string::npos, "whole lines");
    const std::string_view line(out.data() + pos, end - pos);
    Check(line.find('\n') == std::string_view::npos && line.find('\r') == std::string_view::npos,
          "no line end inside a line");
    Check(std::count(line.begin(), line.end(), '|') == kCaseLineFieldCount, "105 fields");
    ParseCaseLine(c, s.Versions, line);
    std::string echo;
    AppendCaseEcho(c, echo);
    Check(echo == line, "a line reads back as written");
    ++lines;
    pos = end + 2;
  }
  Check(lines == MbLines(bytes), "one line per MB line");
  return 0;
}
