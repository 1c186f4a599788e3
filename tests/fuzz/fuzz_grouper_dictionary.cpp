// Grouper dictionaries of any bytes: they load, or they are refused with a
// TGrouperError; loaded tables hold what grouping relies on (the three error
// DRGs, an accepted sex, a label for every DRG they can assign), and a record
// grouped with them gets a DRG of the output dictionary.
//
// Input: the input dictionary, a NUL byte, the output dictionary.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "grouper/dictionary.h"
#include "grouper/grouping.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string_view in = bytes.substr(0, nul);
  const std::string_view out = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
  TGrouperTables t;
  try {
    t = ParseGrouperTables("swissin.dic", in, "swissout.dic", out, "03018");
  } catch (const TGrouperError&) {
    return 0;
  }
  for (int drg : {t.InvalidDiagnosisDrg, t.InvalidSexDrg, t.InvalidDateDrg}) {
    Check(t.DrgLabels.count(drg) == 1, "error DRGs are listed");
  }
  Check(!t.Sexes.empty(), "an accepted sex");
  for (const auto& [code, row] : t.Diagnoses) {
    Check(t.DrgLabels.count(row.Drg) == 1, "diagnosis DRGs are listed");
    // A record with this principal diagnosis and each accepted sex.
    for (char sex : t.Sexes) {
      char record[kInputRecordSize];
      std::fill(std::begin(record), std::end(record), ' ');
      std::memcpy(record + 118, &code, 5);
      record[101] = sex;
      char result[kResultRecordSize];
      GroupRecord(t, record, result);
      int drg = 0;
      for (int i = 393; i < 396; ++i) drg = drg * 10 + (result[i] - '0');
      Check(t.DrgLabels.count(drg) == 1, "grouped DRG is listed");
    }
  }
  return 0;
}
