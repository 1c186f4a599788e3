// The SPG rules, the cost weights and the result-line writers on any grouper
// result record and any case line, over a small index of groups, lists and
// tables for the cost-weight versions 3.1 to 6.0. Whatever the bytes: no
// crash, a failure only as TKormilError (which stops a result run with its
// message), and every line written keeps its layout: kResultFieldCount "|"-ended fields
// for a case line with its results, no line end inside any line.
//
// Input: one byte choosing cost-weight version, grouper version and
// language; 550 bytes of grouper result record (blanks where it is short);
// the rest is the case line, up to its first CR or LF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "casedata/case_line.h"
#include "common/errors.h"
#include "results/cost_weight.h"
#include "results/output_records.h"
#include "results/result_line_fields.h"
#include "spg/apply_spg_rules.h"
#include "tests/fuzz/fuzz_indexes.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

TIndexHandles Indexes;

bool HasLineEnd(std::string_view line) {
  return line.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Indexes = OpenFixtureIndexes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr std::string_view kCwVersions[] = {"3.1", "4.1", "5.1", "6.0",
                                                     "3_1", "5.1", "6.0", "2.0"};
  static constexpr std::string_view kGrouperVersions[] = {"1.2", "1.2b", "1.3", "1.5",
                                                          "1.6", "1.7",  "1.8", ""};
  static constexpr char kLanguages[] = {0, 'D', 'F', 'X'};
  const std::string_view cw = kCwVersions[data[0] & 7];
  const std::string_view grouper = kGrouperVersions[(data[0] >> 3) & 7];
  const char language = kLanguages[data[0] >> 6];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  static char record[1024];
  std::fill(std::begin(record), std::end(record), ' ');
  const std::string_view bytes = rest.substr(0, 550);
  std::copy(bytes.begin(), bytes.end(), record);
  std::string_view line = rest.substr(bytes.size());
  line = line.substr(0, line.find_first_of("\r\n"));

  static TCaseRecord c;
  ParseCaseLine(c, TRunVersions{std::string(cw), std::string(grouper), "", "1.0"}, line);
  TSpgContext ctx{c,           grouper_records::TResultRecord(record, grouper_records::kResultSize),
                  Indexes.Drg, Indexes.Dom,
                  cw,          grouper,
                  {},          {},
                  {},          {},
                  {}};
  try {
    ApplySpgRules(ctx);
    ComputeCostWeight(c, cw, Indexes.Drg, language);
  } catch (const TKormilError&) {
    return 0;  // a text that is not a number: the result run stops with it
  }

  std::string result;
  AppendCaseEcho(c, result);
  AppendResultFields(c, language, result);
  Check(std::count(result.begin(), result.end(), '|') == kResultFieldCount,
        "every field of a result line");
  Check(!HasLineEnd(result), "no line end inside a result line");
  const TRunVersions versions{std::string(cw), std::string(grouper), "label", "1.0"};
  for (std::int32_t index : {0, 1}) {
    std::string a, b, p;
    AppendMedstatLine(c, versions, index, a);
    AppendMedstatDrgLine(c, versions, index, b);
    AppendDrgPrfLine(c, versions, index, p);
    Check(!HasLineEnd(a) && !HasLineEnd(b) && !HasLineEnd(p), "no line end inside a line");
  }
  return 0;
}
