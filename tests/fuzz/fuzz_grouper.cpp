// The stand-in grouper on any grouper input records, with the sample
// dictionaries: every record gets a result record of the documented layout
// whose DRG the output dictionary lists, and the file run writes exactly
// those records (or refuses a file that is not whole records).
//
// Input: one byte choosing the version code (03016 to 03018), then the
// grouper input file.
#include <cstdint>
#include <string>
#include <string_view>

#include "grouper/dictionary.h"
#include "grouper/grouping.h"
#include "grouper/record_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const TGrouperTables* Tables[3];

bool AllBlank(const char* from, const char* to) {
  for (const char* p = from; p < to; ++p) {
    if (*p != ' ') return false;
  }
  return true;
}

// True when the slot holds a byte above the blank.
bool HasCode(const char* record, int pos, int width) {
  for (int i = 0; i < width; ++i) {
    if (static_cast<unsigned char>(record[pos - 1 + i]) > 32) return true;
  }
  return false;
}

void CheckResult(const TGrouperTables& t, const char* in, const char* out) {
  Check(AllBlank(out, out + 118), "blanks before the slots");
  Check(std::string_view(in + 118, 270) == std::string_view(out + 118, 270), "slots copied");
  Check(AllBlank(out + 388, out + 393) && AllBlank(out + 396, out + 418) &&
            AllBlank(out + 477, out + kResultRecordSize),
        "blanks around the results");
  int drg = 0;
  for (int i = 393; i < 396; ++i) {
    Check(out[i] >= '0' && out[i] <= '9', "three-digit DRG");
    drg = drg * 10 + (out[i] - '0');
  }
  Check(t.DrgLabels.count(drg) == 1, "a DRG of the output dictionary");
  for (int k = 2; k <= 30; ++k) {
    Check((out[418 + k - 2] != ' ') == HasCode(in, 119 + 5 * (k - 1), 5), "severity per code");
  }
  for (int k = 1; k <= 30; ++k) {
    Check((out[447 + k - 1] != ' ') == HasCode(in, 269 + 4 * (k - 1), 4), "flag per code");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = std::string(KORMIL_SOURCE_DIR) + "/data/grouper/";
  const char* codes[] = {"03016", "03017", "03018"};
  for (int i = 0; i < 3; ++i) {
    Tables[i] =
        new TGrouperTables(LoadGrouperTables(dir + "swissin.dic", dir + "swissout.dic", codes[i]));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TGrouperTables& t = *Tables[data[0] % 3];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::size_t records = input.size() / kInputRecordSize;
  std::string expected(records * kResultRecordSize, '\0');
  for (std::size_t i = 0; i < records; ++i) {
    const char* in = input.data() + i * kInputRecordSize;
    char* out = expected.data() + i * kResultRecordSize;
    GroupRecord(t, in, out);
    CheckResult(t, in, out);
  }

  const std::string inFile = ScratchDir() + "cases.gri";
  const std::string resultFile = ScratchDir() + "cases.gro";
  WriteBytes(inFile, input);
  WriteBytes(resultFile, "an earlier run's result");
  try {
    Check(GroupFile(t, inFile, resultFile) == static_cast<std::int64_t>(records), "record count");
    Check(input.size() % kInputRecordSize == 0, "only whole records are grouped");
    Check(ReadBytes(resultFile) == expected, "the file holds the records grouped");
  } catch (const TGrouperError&) {
    Check(input.size() % kInputRecordSize != 0, "only a partial record is refused");
    Check(ReadBytes(resultFile) == "an earlier run's result", "a refused run leaves the old file");
  }
  return 0;
}
