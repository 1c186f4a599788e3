// Speed of kormil-compare: writes two result files of the same cases (the
// result lines of the sample run, repeated with case ids of their own), the
// second with some final groups, MDCs, weights and outlier classes changed,
// runs the built kormil-compare on them with both output files and prints
// line pairs per second and the peak memory, at a tenth of the line count
// and at the full count (the memory must not grow with the lines).
//
// Usage: bench_compare [--lines=N] [--repeat=R] [--keep]
//   --lines=N   line pairs of the large run (default 1000000)
//   --repeat=R  runs of each size; the one with the least wall time is shown
//   --keep      leave the scratch directory (its name is printed)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_run.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_compare: %s\n", what.c_str());
  std::exit(1);
}

// The fields of a result line (without its line end), each without its "|".
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find('|', start)) != std::string_view::npos; start = end + 1)
    f.emplace_back(line.substr(start, end - start));
  return f;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const auto& f : fields) line += f + "|";
  return line;
}

// Writes `lines` line pairs: the sample lines in turn, case id "B" and the
// line number; in the new file every 10th line changes its final group
// (to the group of the next sample line, with its MDC and weight), every
// 7th its weight and every 50th its outlier class.
void WriteFiles(const std::vector<std::vector<std::string>>& sample, long lines,
                const std::string& oldName, const std::string& newName) {
  std::ofstream oldFile(oldName, std::ios::binary), newFile(newName, std::ios::binary);
  std::string oldBuf, newBuf;
  for (std::size_t i = 0; i < static_cast<std::size_t>(lines); ++i) {  // main: 10 or more
    std::vector<std::string> f = sample[i % sample.size()];
    f[1].clear();
    f[1] += 'B';
    f[1] += std::to_string(i + 1);
    oldBuf += Joined(f);
    oldBuf += "\r\n";
    if (i % 10 == 3) {
      const auto& other = sample[(i + 1) % sample.size()];
      f[109] = other[109];  // MDC
      f[112] = other[112];  // final group
      f[115] = other[115];  // effective cost weight
    }
    if (i % 7 == 5) f[115] += '5';  // 0.387 -> 0.3875, empty -> 5
    if (i % 50 == 17) f[116].assign(1, f[116] == "1" ? '3' : '1');
    newBuf += Joined(f);
    newBuf += "\r\n";
    // Small pieces, so that this process stays far smaller than the
    // comparison: a spawned child starts out sharing its memory, and wait4
    // reports the child's peak including that start.
    if (oldBuf.size() > (1 << 16)) {
      oldFile << oldBuf;
      newFile << newBuf;
      oldBuf.clear();
      newBuf.clear();
    }
  }
  oldFile << oldBuf;
  newFile << newBuf;
  if (!oldFile.flush() || !newFile.flush()) Fail("cannot write the result files");
}

}  // namespace

int main(int argc, char** argv) {
  long lines = 1000000;
  int repeat = 1;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--lines=", 0) == 0)
      lines = std::atol(a.c_str() + 8);
    else if (a.rfind("--repeat=", 0) == 0)
      repeat = std::atoi(a.c_str() + 9);
    else if (a == "--keep")
      keep = true;
    else
      Fail("unknown option " + a + " (--lines=N, --repeat=R, --keep)");
  }
  if (lines < 10 || repeat < 1) Fail("--lines must be 10 or more, --repeat 1 or more");

  std::vector<std::vector<std::string>> sample;
  {
    const std::string name =
        std::string(KORMIL_SOURCE_DIR) + "/tests/data/fixtures/bfs_6.0_1.8_drg.txt";
    std::ifstream in(name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      sample.push_back(Fields(line));
      if (sample.back().size() != 126) Fail("not a result line of 126 fields in " + name);
    }
    if (sample.empty()) Fail("no result lines in " + name);
  }

  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir =
      fs::path(tmp && *tmp ? tmp : "/tmp") / ("bench_compare-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::printf("kormil-compare over result files made of the %zu sample result lines, in %s\n",
              sample.size(), dir.c_str());

  for (const long n : {lines / 10, lines}) {
    const std::string oldName = dir / "old_drg.txt", newName = dir / "new_drg.txt";
    WriteFiles(sample, n, oldName, newName);
    const double megabytes = double(fs::file_size(oldName) + fs::file_size(newName)) / 1e6;
    TChildCost best;
    for (int r = 0; r < repeat; ++r) {
      const TChildCost c = RunChild(
          {std::string(KORMIL_BIN_DIR) + "/kormil-compare", oldName, newName,
           "-changes=" + (dir / "changes.csv").string(), "-summary=" + (dir / "sums.csv").string()},
          {"", dir / "stdout.txt"});
      if (c.ExitCode != 0)
        Fail("kormil-compare failed with exit code " + std::to_string(c.ExitCode));
      if (r == 0 || c.Wall < best.Wall) best = c;
    }
    std::printf(
        "%9ld line pairs (%.0f MB read): %.3f s wall, %.0f pairs/s; %.3f s CPU, %.0f "
        "pairs/s; peak memory %.1f MB\n",
        n, megabytes, best.Wall, double(n) / best.Wall, best.Cpu, double(n) / best.Cpu,
        double(best.PeakRssKb) / 1024.0);
  }
  if (keep)
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return 0;
}
