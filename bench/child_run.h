// Running a program from a benchmark and taking its cost. Platform calls
// (posix_spawn, wait4) stay in this one unit of the benchmarks.
#ifndef KORMILAN_BENCH_CHILD_RUN_H
#define KORMILAN_BENCH_CHILD_RUN_H

#include <string>
#include <vector>

// Time and memory of one child run.
struct TChildCost {
  int ExitCode = -1;   // -1: not started, or ended by a signal
  double Wall = 0;     // seconds, wall clock
  double Cpu = 0;      // user + system seconds of the child and of the
                       // children it waited for (the grouper run by kormil)
  long PeakRssKb = 0;  // the largest resident set among them
};

// Where a child runs and where its standard output goes.
struct TChildPlaces {
  std::string Cwd;     // empty: the benchmark's own
  std::string Stdout;  // a file (created or emptied); empty: the benchmark's own
};

// Runs `argv` (argv[0] a path, no shell) and waits for it.
TChildCost RunChild(const std::vector<std::string>& argv, const TChildPlaces& places = {});

#endif
