// Throughput of the whole pipeline against the I/O floor, in one run:
//
//   1. kormil -informat=DRG -no3m=1 -cw=6.0 -grouper=1.8 over an SPG file
//      and its grouper result file (result run only), without and with
//      -quality=FILE (the quality file of its findings);
//   2. kormil -informat=MS -cw=6.0 -grouper=1.8 over a BFS file (conversion,
//      grouper input, the stand-in grouper, result run), without and with
//      -progress=FILE (a line a second of each stage, the grouper watched);
//   3. the I/O floor of 1: reading the same input files and writing a file of
//      the size of its result file with a plain read/write loop;
//   4. the peak resident set of kormil (and, for 2, of the grouper it runs)
//      at a tenth of the case count and at the full count.
//
// Usage: bench_pipeline [--cases=N] [--seed=S] [--repeat=R] [--keep]
//   N: cases of the full runs (default 1000000); the memory comparison also
//      runs both paths over N / 10 cases. R: runs of each measurement; the
//      one with the least wall time is shown (default 1). --keep leaves the
//      scratch directory in place.
//
// The cases come from the built kormil-casegen with the sample catalogue
// (drg.inx, dom.inx) and the grouper dictionaries of the build's bin
// directory; the built kormil runs from there, on files in a fresh
// directory under $TMPDIR (or /tmp). Wall and CPU time (user + system) are
// both shown: the machine may be shared, and CPU time shows what a run
// needs, wall time what it got.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_run.h"

namespace fs = std::filesystem;

namespace {

// Time and memory of one measured piece of work.
using TCost = TChildCost;

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The scratch directory, removed on failure unless kept.
std::string ScratchDir;
bool KeepScratch = false;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_pipeline: %s\n", what.c_str());
  std::error_code ignored;
  if (!ScratchDir.empty() && !KeepScratch) fs::remove_all(ScratchDir, ignored);
  std::exit(1);
}

// Runs `argv` with standard output sent to /dev/null and waits for it.
TCost Run(const std::vector<std::string>& argv) { return RunChild(argv, {"", "/dev/null"}); }

double OwnCpu() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The I/O floor: reads every byte of `inputs`, then writes `outBytes` bytes
// to `outName`, in blocks of 1 MiB, as a copy tool would.
TCost IoFloor(const std::vector<std::string>& inputs, std::uintmax_t outBytes,
              const std::string& outName) {
  static std::vector<char> block(1 << 20);
  TCost cost;
  const double cpu0 = OwnCpu();
  const auto start = std::chrono::steady_clock::now();
  for (const auto& name : inputs) {
    const int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) Fail("cannot open " + name);
    ssize_t n;
    while ((n = read(fd, block.data(), block.size())) > 0) {
    }
    close(fd);
    if (n < 0) Fail("cannot read " + name);
  }
  std::fill(block.begin(), block.end(), '\0');
  const int fd = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("cannot create " + outName);
  for (std::uintmax_t left = outBytes; left > 0;) {
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::uintmax_t>(left, block.size()));
    const ssize_t n = write(fd, block.data(), chunk);
    if (n <= 0) Fail("cannot write " + outName);
    left -= static_cast<std::uintmax_t>(n);
  }
  if (close(fd) != 0) Fail("cannot write " + outName);
  cost.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.Cpu = OwnCpu() - cpu0;
  cost.ExitCode = 0;
  fs::remove(outName);
  return cost;
}

long CountLines(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return -1;
  long lines = 0;
  static char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) lines += std::count(buf, buf + n, '\n');
  std::fclose(f);
  return lines;
}

struct TOptions {
  long Cases = 1000000;
  long Seed = 20070101;
  int Repeat = 1;
  bool Keep = false;
};

bool NumberOption(std::string_view arg, std::string_view name, long& out) {
  if (arg.substr(0, name.size()) != name) return false;
  const std::string_view v = arg.substr(name.size());
  const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || out < 1)
    Fail("bad value in " + std::string(arg));
  return true;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    long repeat = 0;
    if (NumberOption(a, "--cases=", o.Cases) || NumberOption(a, "--seed=", o.Seed)) continue;
    if (NumberOption(a, "--repeat=", repeat)) {
      o.Repeat = static_cast<int>(std::min(repeat, 100L));
      continue;
    }
    if (a == "--keep") {
      o.Keep = true;
      continue;
    }
    Fail("usage: bench_pipeline [--cases=N] [--seed=S] [--repeat=R] [--keep]");
  }
  return o;
}

// The run with the least wall time of `repeat` runs of `work`; the peak
// memory is the largest seen.
template <typename F>
TCost Best(int repeat, F work) {
  TCost best;
  long peak = 0;
  for (int i = 0; i < repeat; ++i) {
    const TCost c = work();
    if (c.ExitCode != 0) return c;
    peak = std::max(peak, c.PeakRssKb);
    if (i == 0 || c.Wall < best.Wall) best = c;
  }
  best.PeakRssKb = peak;
  return best;
}

// The files of one case count.
struct TCaseFiles {
  long Cases;
  std::string Spg, Gro, SpgResult, Bfs, BfsResult;
};

TCaseFiles MakeCases(const std::string& dir, long cases, long seed) {
  const std::string stem = dir + "cases" + std::to_string(cases);
  TCaseFiles f{cases,           stem + ".spi",      stem + ".gro", stem + "_drg.txt",
               stem + "ms.dat", stem + "ms_drg.txt"};
  const std::string common = "--cases=" + std::to_string(cases),
                    s = "--seed=" + std::to_string(seed);
  for (const auto& [format, out] :
       {std::pair<std::string, std::string>{"spg", f.Spg}, {"gro", f.Gro}, {"bfs", f.Bfs}}) {
    const TCost c = Run({KORMIL_CASEGEN, "--format=" + format, common, s, "--out=" + out});
    if (c.ExitCode != 0) Fail("kormil-casegen --format=" + format + " failed");
  }
  return f;
}

// Path 1; with a quality file when `quality` is not empty.
TCost RunResultPath(const std::string& bin, const TCaseFiles& f, int repeat,
                    const std::string& quality = {}) {
  return Best(repeat, [&] {
    fs::remove(f.SpgResult);
    std::vector<std::string> argv = {bin + "kormil", "-infile=" + f.Spg, "-informat=DRG",
                                     "-no3m=1",      "-cw=6.0",          "-grouper=1.8"};
    if (!quality.empty()) argv.push_back("-quality=" + quality);
    return Run(argv);
  });
}

// Path 2; with a progress file when `progress` is not empty.
TCost RunBfsPath(const std::string& bin, const TCaseFiles& f, int repeat,
                 const std::string& progress = {}) {
  return Best(repeat, [&] {
    fs::remove(f.BfsResult);
    std::vector<std::string> argv = {bin + "kormil", "-infile=" + f.Bfs, "-informat=MS", "-cw=6.0",
                                     "-grouper=1.8"};
    if (!progress.empty()) argv.push_back("-progress=" + progress);
    return Run(argv);
  });
}

void CheckResult(const TCost& c, const std::string& resultName, long cases, const char* what) {
  if (c.ExitCode != 0) Fail(std::string(what) + ": kormil exit code " + std::to_string(c.ExitCode));
  const long lines = CountLines(resultName);
  if (lines != cases)
    Fail(std::string(what) + ": " + std::to_string(lines) + " result lines for " +
         std::to_string(cases) + " cases");
}

void PrintRate(const char* label, long cases, const TCost& c) {
  std::printf("%-34s %8ld cases  wall %7.2f s %9.0f cases/s  cpu %7.2f s %9.0f cases/s\n", label,
              cases, c.Wall, static_cast<double>(cases) / c.Wall, c.Cpu,
              static_cast<double>(cases) / c.Cpu);
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions o = ParseOptions(argc, argv);
  const std::string bin = KORMIL_BIN_DIR "/";
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-pipeline-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch directory");
  const std::string dir = pattern + "/";
  ScratchDir = dir;
  KeepScratch = o.Keep;

  const long small = std::max(1L, o.Cases / 10);
  std::printf("bench_pipeline: %ld and %ld cases, seed %ld, best of %d, files in %s\n", small,
              o.Cases, o.Seed, o.Repeat, dir.c_str());
  std::fflush(stdout);
  const TCaseFiles smallFiles = MakeCases(dir, small, o.Seed);
  const TCaseFiles full = MakeCases(dir, o.Cases, o.Seed);

  const TCost smallDrg = RunResultPath(bin, smallFiles, o.Repeat);
  CheckResult(smallDrg, smallFiles.SpgResult, small, "DRG run");
  const TCost drg = RunResultPath(bin, full, o.Repeat);
  CheckResult(drg, full.SpgResult, o.Cases, "DRG run");
  const TCost drgQuality = RunResultPath(bin, full, o.Repeat, dir + "quality.csv");
  CheckResult(drgQuality, full.SpgResult, o.Cases, "DRG run with -quality");
  const TCost floor = Best(o.Repeat, [&] {
    return IoFloor({full.Spg, full.Gro}, fs::file_size(full.SpgResult), dir + "floor.out");
  });
  const TCost smallMs = RunBfsPath(bin, smallFiles, o.Repeat);
  CheckResult(smallMs, smallFiles.BfsResult, small, "MS run");
  const TCost ms = RunBfsPath(bin, full, o.Repeat);
  CheckResult(ms, full.BfsResult, o.Cases, "MS run");
  const TCost msProgress = RunBfsPath(bin, full, o.Repeat, dir + "progress.txt");
  CheckResult(msProgress, full.BfsResult, o.Cases, "MS run with -progress");

  std::printf("\n");
  PrintRate("1 DRG -no3m=1 -cw=6.0 -grouper=1.8", o.Cases, drg);
  PrintRate("  the same with -quality=FILE", o.Cases, drgQuality);
  std::printf("  -quality costs: wall %+.1f%%  cpu %+.1f%%  (%ld findings)\n",
              100.0 * (drgQuality.Wall / drg.Wall - 1), 100.0 * (drgQuality.Cpu / drg.Cpu - 1),
              CountLines(dir + "quality.csv") - 1);
  PrintRate("2 MS with the stand-in grouper", o.Cases, ms);
  PrintRate("  the same with -progress=FILE", o.Cases, msProgress);
  std::printf("  -progress costs: wall %+.1f%%  cpu %+.1f%%  (%ld lines)\n",
              100.0 * (msProgress.Wall / ms.Wall - 1), 100.0 * (msProgress.Cpu / ms.Cpu - 1),
              CountLines(dir + "progress.txt"));
  std::printf("3 I/O floor of 1: read %.1f MB, write %.1f MB  wall %7.2f s  cpu %7.2f s\n",
              static_cast<double>(fs::file_size(full.Spg) + fs::file_size(full.Gro)) / 1e6,
              static_cast<double>(fs::file_size(full.SpgResult)) / 1e6, floor.Wall, floor.Cpu);
  std::printf("  ratio of 1 to the floor: wall %.2f\n", drg.Wall / floor.Wall);
  const auto peak = [&](const char* label, const TCost& a, const TCost& b) {
    std::printf("4 peak RSS %-24s %8ld cases %7.1f MB  %8ld cases %7.1f MB  (%+.1f%%)\n", label,
                small, static_cast<double>(a.PeakRssKb) / 1024.0, o.Cases,
                static_cast<double>(b.PeakRssKb) / 1024.0,
                100.0 * (static_cast<double>(b.PeakRssKb) / static_cast<double>(a.PeakRssKb) - 1));
  };
  peak("1 kormil", smallDrg, drg);
  peak("2 kormil and grouper", smallMs, ms);

  if (o.Keep)
    std::printf("files kept in %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return 0;
}
