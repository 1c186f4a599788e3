// Time of one account of kormil-explain: groups data/examples/sample.dat with
// the built kormil under "6.0" (grouper "1.8"), then runs the built
// kormil-explain on it with the sample catalogue:
//   1. once per case for the first cases, one id a run: the time a window
//      waits for one account, process start and catalogue opening included;
//   2. once with every id of the file: the time per account once the
//      program runs.
//
// Usage: bench_explain [RUNS]   (default 20 runs of step 1)
// The files are made in a fresh directory under $TMPDIR (or /tmp) and
// removed after.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_explain: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string bin = KORMIL_BIN_DIR "/";
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-explain-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch directory");
  const std::string dir = pattern + "/";
  fs::copy_file(KORMIL_SOURCE_DIR "/data/examples/sample.dat", dir + "sample.dat");
  const TChildCost grouped = RunChild({bin + "kormil", "-infile=" + dir + "sample.dat",
                                       "-informat=MS", "-cw=6.0", "-grouper=1.8", "-language=D"},
                                      {dir, dir + "kormil.out"});
  if (grouped.ExitCode != 0) Fail("kormil failed on the sample");

  std::vector<std::string> ids;
  std::ifstream result(dir + "sample_drg.txt", std::ios::binary);
  for (std::string line; std::getline(result, line);) {
    const std::size_t a = line.find('|'), b = line.find('|', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      ids.push_back(line.substr(a + 1, b - a - 1));
  }
  if (ids.empty()) Fail("the sample's result file has no lines");

  std::vector<double> walls;
  for (int k = 0; k < runs; ++k) {
    const std::string& id = ids[static_cast<std::size_t>(k) % ids.size()];
    const TChildCost one =
        RunChild({bin + "kormil-explain", dir + "sample_drg.txt", id}, {dir, dir + "account.txt"});
    if (one.ExitCode != 0) Fail("kormil-explain failed on case " + id);
    walls.push_back(one.Wall);
  }
  std::sort(walls.begin(), walls.end());
  std::vector<std::string> all = {bin + "kormil-explain", dir + "sample_drg.txt"};
  all.insert(all.end(), ids.begin(), ids.end());
  const TChildCost every = RunChild(all, {dir, dir + "accounts.txt"});
  if (every.ExitCode != 0) Fail("kormil-explain failed on the whole file");

  std::printf("one account, one process each (%d runs): median %.4f s, slowest %.4f s\n", runs,
              walls[walls.size() / 2], walls.back());
  std::printf("%zu accounts in one process: %.4f s wall, %.5f s an account, peak %ld KiB\n",
              ids.size(), every.Wall, every.Wall / static_cast<double>(ids.size()),
              every.PeakRssKb);
  fs::remove_all(dir);
  return 0;
}
