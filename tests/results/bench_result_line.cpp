// Speed of writing the result fields of a case (AppendResultFields, fields
// 106 to the last): one case of the sample's form, written again and again
// into a line that keeps its memory, with the group texts (-language=D) and
// without them. Prints nanoseconds a line by the thread's CPU time, the best
// of the rounds, so that other work on the machine counts little.
//
// Usage: bench_result_line [--lines=N] [--rounds=R]
//   --lines=N   lines a round (default 5000000)
//   --rounds=R  rounds of each form (default 5)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "results/output_records.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_result_line: %s\n", what.c_str());
  std::exit(1);
}

// The number after "--name=" in `arg`.
long Count(std::string_view arg, std::size_t nameSize) {
  const long value = std::strtol(std::string(arg.substr(nameSize)).c_str(), nullptr, 10);
  if (value <= 0) Fail(std::string(arg) + " needs a number above 0");
  return value;
}

// A case as the sample's C03 line holds it (group texts of the German
// catalogue, a trace of three steps).
TCaseRecord SampleCase() {
  TCaseRecord c;
  ResetCase(c, {"6.0", "1.8", "", "1.1"});
  c.CaseId = "C03";
  c.GrouperDrg = "107";
  c.Mdc = "PRE";
  c.FshFlag = "0";
  c.FinalGroup = "920";
  c.CostWeight = "0.917";
  c.EffectiveCostWeight = "0.917";
  c.OutlierClass = "1";
  c.LosDays = "12";
  c.LosHours = "280";
  c.GroupMarker = "M";
  c.GroupKind = "O";
  c.MdcText = "Pre-MDC";
  c.GroupText = "Beatmung > 95 und < 250 Stunden mit komplexer OR-Prozedur";
  c.MeanLos = "9.1";
  c.LowTrimDays = "2";
  c.HighTrimDays = "20";
  c.SecondHighTrimDays = "30";
  c.HighOutlierFactor = "0.5";
  c.SecondHighOutlierFactor = "0.7";
  c.LosDays2 = "11";
  c.DiagnosisSeverities = "0123000000";
  c.MaxDiagnosisSeverity = "3";
  c.ProcedureFlags = "01";
  c.MaxProcedureFlag = "1";
  c.ProcedureFlagCount = "1";
  c.SpgTrace = "3M:107^no-Lpremdc:920^Exit";
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  long lines = 5000000, rounds = 5;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg.starts_with("--lines="))
      lines = Count(arg, 8);
    else if (arg.starts_with("--rounds="))
      rounds = Count(arg, 9);
    else
      Fail("unknown argument " + std::string(arg) +
           "; usage: bench_result_line [--lines=N] [--rounds=R]");
  }
  const TCaseRecord c = SampleCase();
  std::string line;
  line.reserve(4096);
  for (const char language : {'D', '\0'}) {
    double best = 0;
    std::size_t bytes = 0;
    for (long round = 0; round < rounds; ++round) {
      const double start = ThreadCpuSeconds();
      for (long i = 0; i < lines; ++i) {
        line.clear();
        AppendResultFields(c, language, line);
        asm volatile("" : : "r"(line.data()) : "memory");  // the line counts as used
      }
      const double seconds = ThreadCpuSeconds() - start;
      if (round == 0 || seconds < best) best = seconds;
      bytes = line.size();
    }
    std::printf(
        "result fields %s group texts (%zu bytes): %.1f ns a line, best of %ld rounds of %ld\n",
        language ? "with" : "without", bytes, best / static_cast<double>(lines) * 1e9, rounds,
        lines);
  }
  return 0;
}
