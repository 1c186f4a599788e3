// Throughput of the stand-in grouper: writes a grouper input file of N
// records (default one million), groups it with the built kormil-grouper and
// the sample dictionaries, and prints the time and records per second.
//   grouper_bench [N]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_tool.h"
#include "common/grouper_records.h"

namespace {

// A record with these codes, laid out as the grouper input writer does.
std::string Record(const std::vector<std::string>& dx, const std::vector<std::string>& pr,
                   char sex) {
  using namespace grouper_records;
  // Starts as all blanks, so a field or code position not filled below stays blank.
  std::string r(kInputSize, ' ');
  // Offset counts codes from 1, so dx[0] goes to Offset(1). A code overwrites only its own length:
  // "I10" replaces three blanks and shifts nothing behind it.
  for (std::size_t k = 0; k < dx.size(); ++k)
    r.replace(static_cast<std::size_t>(kDiagnoses.Offset(int(k) + 1)), dx[k].size(), dx[k]);
  for (std::size_t k = 0; k < pr.size(); ++k)
    r.replace(static_cast<std::size_t>(kProcedures.Offset(int(k) + 1)), pr[k].size(), pr[k]);
  // A whole field is replaced here, so the text must be exactly Width bytes long; any other length
  // would move every later field.
  r.replace(kAdmissionDate.Offset(), kAdmissionDate.Width, "03/02/2007");
  r.replace(kDischargeDate.Offset(), kDischargeDate.Width, "11/02/2007");
  r.replace(kBirthDate.Offset(), kBirthDate.Width, "15/06/1950");
  r[kSex.Offset()] = sex;
  r.replace(kAdmissionWeight.Offset(), kAdmissionWeight.Width, "0000");
  r[kAdmissionType.Offset()] = '1';
  r.replace(kInputLineEnd.Offset(), kInputLineEnd.Width, "\r\n");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::stol(argv[1]) : 1000000;
  const std::string bin = std::string(KORMIL_BIN_DIR) + "/";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kormil-grouper-bench";
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "bench.gri").string();
  const std::string out = (dir / "bench.gro").string();

  const std::vector<std::string> kinds = {
      Record({"J189", "E870", "I10", "E119", "D649"}, {"9672"}, '1'),
      Record({"I219", "N179", "J960", "A419"}, {"3610", "3606", "3121"}, '2'),
      Record({"O800", "D649"}, {"7469"}, '2'),
      Record({"S7200", "I10", "E119", "Z999", "R4020"}, {"8151", "7935", "9999"}, '1'),
      Record({"K358", "E870"}, {"4709", "4573"}, '1'),
      Record({"X999", "E870"}, {}, '1'),
  };
  {
    // The block closes the stream, which flushes the last records before the grouper opens the
    // file. Binary mode keeps the "\r\n" of each record as it is.
    std::ofstream f(in, std::ios::binary);
    // Cycles through the six prepared records: i = 7 gives 7 % 6 = 1, the second one.
    for (long i = 0; i < n; ++i) f << kinds[static_cast<std::size_t>(i) % kinds.size()];
  }

  // The clock starts after the input is written, so the time covers the grouper process with its
  // start-up and file access, but not the making of the records.
  const auto start = std::chrono::steady_clock::now();
  const bool started =
      RunAndWait({bin + "kormil-grouper", "-i", in, "-u", out, "-it", bin + "swissin.dic", "-ut",
                  bin + "swissout.dic", "-e", "-g", "03018"},
                 true);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The size must be read before the directory is removed with the result file in it.
  const std::int64_t size = FileSizeOf(out);
  // Removal comes before the check, so a failed run leaves no scratch files either.
  std::filesystem::remove_all(dir);
  // A run counts as good only if it wrote exactly one result record per input record, judged by
  // file size alone; the contents are not looked at.
  if (!started || size != static_cast<std::int64_t>(n) * grouper_records::kResultSize) {
    std::fprintf(stderr, "grouper_bench: the grouper run failed\n");
    return 1;
  }
  std::printf("kormil-grouper: %ld records in %.2f s, %.0f records/s\n", n, seconds,
              seconds > 0 ? static_cast<double>(n) / seconds : 0.0);
  return 0;
}
