// bench_list_rules: times the "6.0" list-driven rules on their costliest case
// (DRG 476 with 30 procedures, every pair and every single procedure in the
// weight tables) and prints the figures.
//
//   bench_list_rules [CASES]
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/number_format.h"
#include "lookup/index_build.h"
#include "lookup/lookup.h"
#include "spg/rule_sets.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// For k from 0 to 29 this gives 7000 to 7029, four characters each, which is the width copied into
// a procedure slot below.
std::string Code(int k) { return std::to_string(7000 + k); }

// The index builder reads its input from a file, so the text goes into a temporary one beside the
// index, which is removed whether or not the build succeeds.
bool Build(const fs::path& out, const std::string& source) {
  const fs::path src = out.string() + ".src";
  if (std::FILE* f = std::fopen(src.c_str(), "wb")) {
    std::fwrite(source.data(), 1, source.size(), f);
    std::fclose(f);
  }
  std::string error;
  const bool ok = kormil::lookup::BuildIndex(out.string(), {src.string()}, &error);
  if (!ok) std::fprintf(stderr, "bench_list_rules: %s\n", error.c_str());
  fs::remove(src);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  long cases = 20000;
  // If the argument does not start with a number, from_chars leaves the default of 20000 in place.
  if (argc > 1) std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), cases);

  // The process number keeps runs at the same time out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("bench_list_rules." + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string drg, dom;
  // The weights rise with the DRG number, from 1.600 for 600 to 2.099 for 1099.
  for (int d = 600; d < 1100; ++d)
    drg += "5.1#" + std::to_string(d) + "|M||01|||||" + FormatFixed(1 + d / 1000.0, 3) + "|\n";
  int next = 600;
  for (int i = 0; i < 30; ++i) {
    const std::string d = std::to_string(next++ % 1100);
    dom += "cw6.0_Tsingproc_" + Code(i) + "||" + d + "|" + d + "|" + d + "|" + d + "|" + d + "|\n";
    for (int j = i + 1; j < 30; ++j) {
      // The remainder keeps the target within 600 to 1099, the DRGs that have a weight above: i =
      // 16 and j = 20 give 500, which wraps to 600.
      const std::string p = std::to_string(600 + (i * 30 + j) % 500);
      dom += "cw6.0_Tcbproc_" + Code(i) + "-" + Code(j) + "|||" + p + "|" + p + "|" + p + "|" + p +
             "|" + p + "|\n";
    }
  }
  if (!Build(dir / "drg.inx", drg) || !Build(dir / "dom.inx", dom)) return 1;
  const std::int32_t drgIndex = ReadMPIndex_Open((dir / "drg.inx").c_str());
  const std::int32_t domIndex = ReadMPIndex_Open((dir / "dom.inx").c_str());

  char record[1024];
  std::memset(record, ' ', sizeof record);
  for (int i = 0; i < 30; ++i) std::memcpy(record + 268 + 4 * i, Code(i).data(), 4);
  std::memcpy(record + 118, "I10", 3);

  std::string final;
  const auto start = Clock::now();
  for (long n = 0; n < cases; ++n) {
    // A new case record each round keeps one decision from reaching the next. Filling it and
    // loading the slots are part of the measured time.
    TCaseRecord c;
    c.AgeYears = "47";
    c.LosDaysValue = c.GrossLosDaysValue = 10;
    c.LosHoursValue = c.GrossLosHoursValue = 236;
    c.GrossLosDays = "10";
    c.MaxDiagnosisSeverity = "0";
    c.ProcedureFlagCount = "0";
    c.SeverityLevel = "1";
    TSpgContext ctx{c,        grouper_records::TResultRecord(record, grouper_records::kResultSize),
                    drgIndex, domIndex,
                    "6.0",    "1.8",
                    {},       {},
                    {},       {},
                    {}};
    LoadSlots(ctx);
    SetCurrentDrg(ctx, "476", "3M");
    ApplyListDrivenRules(ctx, *FindVersionProfile("6.0").ListVariant);
    // The group is kept beyond the loop so that it can be printed, which shows that the rules came
    // to a decision.
    final = c.FinalGroup.View();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("bench_list_rules: %ld cases of DRG 476 with 30 procedures (435 pairs) -> %s\n",
              cases, final.c_str());
  std::printf("  %.2f s, %.1f us per case, %.0f cases per second\n", seconds, seconds * 1e6 / cases,
              cases / seconds);
  // The indexes are closed before their files are deleted.
  ReadMPIndex_Close(drgIndex);
  ReadMPIndex_Close(domIndex);
  fs::remove_all(dir);
  return 0;
}
