/*
 * Spawns a program directly from an argument vector, blocks until that one process ends, and turns
 * its exit status and resource usage into a cost record. If the spawn or the wait fails, the
 * record goes back with its defaults.
 */
#include "bench/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

TChildCost RunChild(const std::vector<std::string>& argv, const TChildPlaces& places) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The null pointer marks the end of the arguments for posix_spawn; the others borrow their text
  // from `argv`, which outlives the call.
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they are added, so a relative Stdout path is resolved inside
  // Cwd.
  if (!places.Cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, places.Cwd.c_str());
  if (!places.Stdout.empty())
    posix_spawn_file_actions_addopen(&actions, 1, places.Stdout.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  TChildCost cost;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return cost;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return cost;
  cost.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.Cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  cost.PeakRssKb = usage.ru_maxrss;
  return cost;
}
