// A grouper that never finishes in time, for the tests of interrupted runs:
// it writes its process id to "<result file>.pid" (whole, by a rename) and
// then waits up to a minute without writing a result. Started under a name
// ending in "-early", it writes a piece of a result and ends at once with
// exit code 1, as a grouper that got the console's Ctrl+C does.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "-u") out = argv[i + 1];
  if (out.empty()) return 2;
  if (std::string(argv[0]).ends_with("-early")) {
    if (std::FILE* f = std::fopen(out.c_str(), "wb")) {
      std::fputs(std::string(200, 'x').c_str(), f);
      std::fclose(f);
    }
    return 1;
  }
  const std::string pidFile = out + ".pid";
  if (std::FILE* f = std::fopen((pidFile + ".part").c_str(), "wb")) {
    std::fprintf(f, "%ld", static_cast<long>(getpid()));
    std::fclose(f);
    std::rename((pidFile + ".part").c_str(), pidFile.c_str());
  }
  for (int k = 0; k < 600; ++k) usleep(100000);
  return 1;
}
