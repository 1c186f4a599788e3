// bench_lookup: times opening a 200,000-row index and ReadIndexColumn over a
// seeded mix of hits and misses, and prints the figures.
//
//   bench_lookup [ROWS] [LOOKUPS]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lookup/index_build.h"
#include "lookup/index_reader.h"
#include "lookup/lookup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of this process so far, in seconds. The machine is shared,
// so the rates "on one core" count the time the benchmark actually ran.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

size_t ArgOr(int argc, char** argv, int i, size_t fallback) {
  if (i >= argc) return fallback;
  size_t v = 0;
  const std::string_view s = argv[i];
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size() && v > 0 ? v : fallback;
}

const char* const kVersions[] = {"3.1", "3_1", "4.1", "5.1", "6.0"};
const char* const kTables[] = {"Lpremdc", "Tcbproc", "Tdelic", "Tsingproc", "Tcsp", "Lproc"};

// A key of the two shapes in the indexes: "6.0#637" (DRG rows) and
// "cw6.0_Tcbproc_3961-4443" (domain rows).
std::string RandomKey(std::mt19937_64& random) {
  const char* version = kVersions[random() % std::size(kVersions)];
  if (random() % 5 == 0) {
    return std::string(version).append("#").append(std::to_string(random() % 10000));
  }
  std::string key = "cw";
  key.append(version).append("_").append(kTables[random() % std::size(kTables)]).append("_");
  key.append(std::to_string(1000 + random() % 9000));
  if (random() % 2 == 0) key.append("-").append(std::to_string(1000 + random() % 9000));
  return key;
}

std::string RandomCols(std::mt19937_64& random, bool drg) {
  std::string cols;
  const size_t n = drg ? 25 : 1 + random() % 7;
  for (size_t c = 1; c <= n; ++c) {
    if (c == 1) {
      cols.append(random() % 2 ? "KEY" : "KEY2");
    } else {
      cols.append("v").append(std::to_string(random() % 100000));
    }
    cols.append("|");
  }
  return cols;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t rows = ArgOr(argc, argv, 1, 200000);
  const size_t lookups = ArgOr(argc, argv, 2, 20000000);
  std::mt19937_64 random(20240601);

  std::unordered_set<std::string> keys;
  std::string source;
  std::vector<std::string> present;
  while (keys.size() < rows) {
    std::string key = RandomKey(random);
    if (!keys.insert(key).second) continue;
    source += key + "|" + RandomCols(random, key.find('#') != std::string::npos) + "\r\n";
    present.push_back(std::move(key));
  }

  std::error_code ec;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kormil-bench-lookup-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  const std::string src = (dir / "bench.src").string();
  const std::string inx = (dir / "bench.inx").string();
  if (std::FILE* f = std::fopen(src.c_str(), "wb")) {
    std::fwrite(source.data(), 1, source.size(), f);
    std::fclose(f);
  }
  std::string error;
  auto start = Clock::now();
  if (!kormil::lookup::BuildIndex(inx, {src}, &error)) {
    std::fprintf(stderr, "bench_lookup: %s\n", error.c_str());
    std::filesystem::remove_all(dir, ec);
    return 1;
  }
  const double build_seconds = Seconds(start);

  // Open: best of five.
  double open_seconds = 1e9;
  double open_cpu_seconds = 1e9;
  int32_t handle = 0;
  for (int i = 0; i < 5; ++i) {
    if (handle != 0) ReadMPIndex_Close(handle);
    start = Clock::now();
    const double cpu_start = CpuSeconds();
    handle = ReadMPIndex_Open(inx.c_str());
    open_cpu_seconds = std::min(open_cpu_seconds, CpuSeconds() - cpu_start);
    open_seconds = std::min(open_seconds, Seconds(start));
  }
  if (handle == 0) {
    std::fprintf(stderr, "bench_lookup: cannot open %s\n", inx.c_str());
    std::filesystem::remove_all(dir, ec);
    return 1;
  }

  // Probes: half hits, half misses of the same shapes, random columns and
  // languages. The probe keys lie side by side in one buffer, as a caller
  // builds its key in one buffer.
  const size_t kProbes = 1 << 20;
  std::string probe_bytes;
  std::vector<std::pair<size_t, size_t>> probe_spans;
  std::vector<int32_t> columns;
  std::vector<char> languages;
  for (size_t i = 0; i < kProbes; ++i) {
    std::string key;
    if (random() % 2 == 0) {
      key = present[random() % present.size()];
    } else {
      do key = RandomKey(random);
      while (keys.count(key) != 0);
    }
    probe_spans.emplace_back(probe_bytes.size(), key.size());
    probe_bytes += key;
    columns.push_back(static_cast<int32_t>(1 + random() % 25));
    languages.push_back(random() % 4 == 0 ? 'F' : 'D');
  }
  std::vector<std::string_view> probes;
  for (const auto& [offset, size] : probe_spans)
    probes.emplace_back(probe_bytes.data() + offset, size);

  // Five rounds over the same probes; the machine is shared, so the best
  // round is the figure, with the median beside it.
  constexpr int kRounds = 5;
  const size_t per_round = std::max<size_t>(lookups / kRounds, 1);
  std::vector<double> rates;
  std::vector<double> cpu_rates;
  size_t found = 0;
  size_t bytes = 0;
  for (std::size_t round = 0; round < kRounds; ++round) {
    start = Clock::now();
    const double cpu_start = CpuSeconds();
    for (size_t i = 0; i < per_round; ++i) {
      const size_t p = (round * per_round + i) & (kProbes - 1);
      const std::string_view v = ReadIndexColumn(handle, probes[p], columns[p], languages[p]);
      if (!v.empty()) ++found;
      bytes += v.size();
    }
    rates.push_back(static_cast<double>(per_round) / Seconds(start));
    cpu_rates.push_back(static_cast<double>(per_round) / (CpuSeconds() - cpu_start));
  }
  std::sort(rates.begin(), rates.end());
  std::sort(cpu_rates.begin(), cpu_rates.end());
  ReadMPIndex_Close(handle);
  std::filesystem::remove_all(dir, ec);

  std::printf("rows                      %zu\n", rows);
  std::printf("build seconds             %.3f\n", build_seconds);
  std::printf("open seconds (best of 5)  %.4f wall, %.4f processor\n", open_seconds,
              open_cpu_seconds);
  std::printf("lookups                   %zu in %d rounds (%zu non-empty, %zu bytes)\n",
              per_round * kRounds, kRounds, found, bytes);
  std::printf("lookups per second        %.0f best round, %.0f median (wall time)\n", rates.back(),
              rates[kRounds / 2]);
  std::printf("lookups per CPU second    %.0f best round, %.0f median (processor time)\n",
              cpu_rates.back(), cpu_rates[kRounds / 2]);
  return 0;
}
