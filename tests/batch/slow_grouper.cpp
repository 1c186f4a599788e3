// A grouper that never finishes in time, for the tests of interrupted runs:
// it writes its process id to "<result file>.pid" (whole, by a rename) and
// then waits up to a minute without writing a result.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "-u") out = argv[i + 1];
  if (out.empty()) return 2;
  const std::string pidFile = out + ".pid";
  if (std::FILE* f = std::fopen((pidFile + ".part").c_str(), "wb")) {
    std::fprintf(f, "%ld", static_cast<long>(getpid()));
    std::fclose(f);
    std::rename((pidFile + ".part").c_str(), pidFile.c_str());
  }
  for (int k = 0; k < 600; ++k) usleep(100000);
  return 1;
}
