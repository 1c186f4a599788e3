// The result run (CalculateResults) on both of its paths, over the fuzz
// index pair: the case-line layout pairs the lines of an SPG case file with
// the records of a grouper result file; the single-case layouts read the
// records of one MEDSTAT case, one per diagnosis that took its turn as
// principal diagnosis. The harness plays the grouper: each record echoes the
// code slots of its grouper input record, with fuzzed DRG, severities and
// flags behind them, and the input may drop or add a record, leave a
// trailing piece, or change one echoed byte.
//
// Whatever the bytes: no crash, no hang, a failure only as TKormilError,
// and the result file holds whole CR LF lines, one per grouped case in
// input order, up to where the run stopped; the failure says where that
// was: the record number with its case id, or the case line without a
// record. A record that echoes its case unchanged is never refused, a
// changed echo always is. Records after those of the cases, and a trailing
// piece, are left without failing the run.
//
// Input: byte 0 chooses cost-weight version, grouper version and language;
// byte 1 the layout (bits 0-1: case line, A, B, C), the MEDSTAT variant
// "1.7" (bit 2), the record count (bits 3-5: 1 one record fewer, 2 one more,
// 3 a trailing piece of byte 2 % 549 + 1 bytes, else one per input record)
// and whether an echoed byte is changed (bit 6): that of record byte 2 %
// count at position 119 + byte 3 % 270. Then the case text (SPG case lines,
// or the MEDSTAT line) up to the first NUL, then the record tails, one per
// line: positions 389 to 550 of each record (blanks where short).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "casedata/medstat_input.h"
#include "common/auto_list.h"
#include "common/errors.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/text_file.h"
#include "results/result_line_fields.h"
#include "results/result_run.h"
#include "results/run_reports.h"
#include "tests/fuzz/fuzz_indexes.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace grouper_records;

TIndexHandles Indexes;

constexpr std::size_t kEchoFrom = kEchoedSlots.Offset();
constexpr std::size_t kTailFrom = kEchoedSlots.End();  // offset of position 389
constexpr std::size_t kTailSize = kResultSize - kTailFrom;

// The lines of a case file as the run reads them: LF ends a line, a CR
// before it is dropped, a last line without LF counts, and an empty file is
// one empty case.
std::vector<std::string_view> CaseLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// The number behind `prefix` at the start of `text`, or -1.
std::int64_t NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return -1;
  text.remove_prefix(prefix.size());
  std::int64_t n = -1;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The lines of the result file; checks that it holds whole CR LF lines
// without another line end inside.
std::vector<std::string> ResultLines(const std::string& bytes) {
  Check(bytes.empty() || bytes.ends_with("\r\n"), "the result file ends with a whole line");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    Check(lines.back().find_first_of("\r\n") == std::string::npos, "no line end inside a line");
    at = end + 2;
  }
  return lines;
}

std::string_view SecondField(std::string_view line) {
  const std::size_t first = line.find('|');
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first + 1);
  return line.substr(0, line.find('|'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Indexes = OpenFixtureIndexes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static constexpr std::string_view kCwVersions[] = {"3.1", "4.1", "5.1", "6.0",
                                                     "3_1", "5.1", "6.0", "2.0"};
  static constexpr std::string_view kGrouperVersions[] = {"1.2", "1.2b", "1.3", "1.5",
                                                          "1.6", "1.7",  "1.8", ""};
  static constexpr char kLanguages[] = {0, 'D', 'F', 'X'};
  static constexpr TResultLayout kLayouts[] = {TResultLayout::CaseLine, TResultLayout::Medstat,
                                               TResultLayout::MedstatDrg,
                                               TResultLayout::DrgProfile};
  const TResultLayout layout = kLayouts[data[1] & 3];
  const bool paired = layout == TResultLayout::CaseLine;
  const int countMode = (data[1] >> 3) & 7;
  const bool damage = (data[1] & 0x40) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string_view caseText = rest.substr(0, rest.find('\0'));
  rest.remove_prefix(std::min(rest.size(), caseText.size() + 1));

  const std::string dir = ScratchDir();
  TRunSettings s;
  s.Language = kLanguages[data[0] >> 6];
  s.Files.In = s.Files.SpgIn = dir + "cases.txt";
  s.Files.GrouperIn = dir + "run.gri";
  s.Files.GrouperOut = dir + "run.gro";
  s.Files.Out = dir + "run.out";
  TRunVersions versions{std::string(kCwVersions[data[0] & 7]),
                        std::string(kGrouperVersions[(data[0] >> 3) & 7]), "", "1.0"};
  WriteBytes(s.Files.In, caseText);

  // The grouper input records of the cases, and each case's id.
  std::vector<std::string> inputRecords, caseIds;
  std::vector<std::string_view> lines;
  static TCaseRecord c;
  if (paired) {
    lines = CaseLines(caseText);
    char buffer[kRecordBufferPositions];
    for (const std::string_view line : lines) {
      ParseCaseLine(c, versions, line);
      BuildGrouperRecord(c, buffer);
      inputRecords.emplace_back(buffer, kInputSize);
      caseIds.emplace_back(c.CaseId.View());
    }
  } else {
    TAutoList autoList;
    autoList.Count = 1;
    autoList.Entries[0] = {0, 9999, versions.CwVersion, versions.GrouperVersion, "fuzz"};
    ResetCase(c, versions);
    try {
      ConvertMedstat(s, autoList, (data[1] & 4) ? kMedstatVariant17 : "", c, versions);
    } catch (const TKormilError&) {
      return 0;  // a CR without LF in the case line: the run ends before the grouper
    }
    const std::string gri = ReadBytes(s.Files.GrouperIn);
    for (std::size_t at = 0; at + kInputSize <= gri.size(); at += kInputSize)
      inputRecords.push_back(gri.substr(at, kInputSize));
    caseIds.emplace_back(c.CaseId.View());
  }

  // The grouper result file.
  std::size_t count = inputRecords.size();
  if (countMode == 1 && count > 0) --count;
  if (countMode == 2) ++count;
  std::string gro;
  for (std::size_t k = 0; k < count; ++k) {
    std::string record(kResultSize, ' ');
    const std::string& echo = inputRecords[std::min(k, inputRecords.size() - 1)];
    std::copy_n(echo.begin() + kEchoFrom, kEchoedSlots.Width, record.begin() + kEchoFrom);
    const std::string_view tail = rest.substr(0, rest.find('\n'));
    std::copy_n(tail.begin(), std::min(tail.size(), kTailSize), record.begin() + kTailFrom);
    rest.remove_prefix(std::min(rest.size(), tail.size() + 1));
    gro += record;
  }
  // The 1-based number of the record of a case whose echo was changed; 0:
  // none.
  std::size_t damaged = 0;
  if (damage && count > 0) {
    const std::size_t k = data[2] % count;
    gro[k * kResultSize + kEchoFrom + data[3] % kEchoedSlots.Width] ^= 0x41;
    if (k < inputRecords.size()) damaged = k + 1;
  }
  if (countMode == 3) gro.append(data[2] % (kResultSize - 1) + 1, 'x');
  WriteBytes(s.Files.GrouperOut, gro);
  const std::size_t records = count;

  std::string failure;
  bool failed = false;
  {
    TRunReports reports(s);
    try {
      CalculateResults(s, versions, Indexes, layout, c, reports);
    } catch (const TKormilError& e) {
      failure = e.what();
      failed = true;
    }
  }
  Check(!RegularFileExists(TempFileName(s.Files.Out)), "no temporary result file left");
  const std::vector<std::string> out = ResultLines(ReadBytes(s.Files.Out));
  const std::size_t written = out.size();

  // The first case line the run refuses when it reads it: one with a CR of
  // its own, or a BFS record ("MB|", "MN|", "MF|") given as a case line.
  std::size_t bad = 0;
  for (std::size_t k = 0; k < lines.size() && bad == 0; ++k)
    if (lines[k].find('\r') != std::string_view::npos || lines[k].starts_with("MB|") ||
        lines[k].starts_with("MN|") || lines[k].starts_with("MF|"))
      bad = k + 1;

  // Where the run stopped, as its message says.
  const std::int64_t atRecord = NumberAfter(failure, "result run stopped at record ");
  const std::int64_t atLine = NumberAfter(failure, "result run stopped at case line ");
  // A single case whose result file ends before its last record stops
  // after the records there: "the grouper result file holds R whole
  // records ... for the K grouper input records of the case".
  const std::int64_t held = paired ? -1 : NumberAfter(failure, "the grouper result file holds ");
  Check(!failed || atRecord > 0 || atLine > 0 || held >= 0, "a failure says where it stopped");
  if (atRecord > 0) {
    Check(written == std::size_t(atRecord) - 1, "the lines before the record that stopped the run");
    Check(std::size_t(atRecord) <= records, "the run stopped at a record of the file");
    Check(damaged == 0 || std::size_t(atRecord) <= damaged, "a changed echo stops the run");
    if (Contains(failure, "belongs to another case"))
      Check(std::size_t(atRecord) == damaged, "an unchanged echo is accepted");
    else if (std::size_t(atRecord) != bad)
      Check(std::size_t(atRecord) != damaged, "a changed echo is refused as another case's");
  }

  if (paired) {
    for (std::size_t k = 0; k < written; ++k) {
      Check(std::count(out[k].begin(), out[k].end(), '|') == kResultFieldCount,
            "every field of a result line");
      Check(SecondField(out[k]) == caseIds[k], "result lines in the order of their cases");
    }
    const std::size_t n = lines.size();
    if (!failed)
      Check(written == n && records >= n && bad == 0 && damaged == 0,
            "a run completes only when every case line has its record");
    if (atLine > 0)
      Check(std::size_t(atLine) == records + 1 && written == records && records < n &&
                damaged == 0 && (bad == 0 || std::size_t(atLine) <= bad),
            "the run stops at the first case line without a record");
    if (atRecord > 0) {
      Check(std::size_t(atRecord) <= n && (bad == 0 || std::size_t(atRecord) <= bad),
            "the run stops at a case line");
      const std::string caseId =
          std::size_t(atRecord) == bad ? std::string() : caseIds[std::size_t(atRecord) - 1];
      Check(failure.starts_with("result run stopped at record " + std::to_string(atRecord) +
                                " (case id \"" + caseId + "\"): "),
            "the message names the case");
      if (std::size_t(atRecord) == bad)
        Check(Contains(failure, s.Files.SpgIn + " line " + std::to_string(bad)),
              "a refused case line is named by file and line");
    }
  } else {
    // One result line per record: the full form, then the short one.
    const std::size_t full = layout == TResultLayout::Medstat      ? 16
                             : layout == TResultLayout::MedstatDrg ? 17
                                                                   : 22;
    const std::size_t brief = layout == TResultLayout::Medstat ? 3 : 4;
    for (std::size_t k = 0; k < written; ++k)
      Check(std::size_t(std::count(out[k].begin(), out[k].end(), '|')) == (k == 0 ? full : brief),
            "the fields of a result line");
    const std::size_t sent = inputRecords.size();
    Check(!failed || atLine < 0, "the single case has no case lines");
    if (!failed)
      Check(written == records && records <= sent && damaged == 0,
            "one line per record of the case");
    if (held >= 0) {
      Check(Contains(failure,
                     " for the " + std::to_string(sent) + " grouper input records of the case"),
            "the message names the records the case was sent as");
      Check(std::size_t(held) == records && records < sent && written == records &&
                (damaged == 0 || damaged > records),
            "a case short of records stops after the last of them");
    }
    if (atRecord > 0) {
      Check(std::size_t(atRecord) <= sent + 1, "records beyond the case's are refused");
      Check(failure.starts_with("result run stopped at record " + std::to_string(atRecord) +
                                " (case id \"" + caseIds[0] + "\"): "),
            "the message names the case");
    }
  }
  return 0;
}
