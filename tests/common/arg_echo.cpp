// A program for the tests of RunAndWait: writes its arguments after the
// first, each followed by a LF, into the file its first argument names, and
// ends with the exit code 3. Its first argument "-wait" makes it wait a
// minute instead, for the time limit.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "-wait") == 0) {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 2;
  for (int k = 2; k < argc; ++k) std::fprintf(out, "%s\n", argv[k]);
  return std::fclose(out) == 0 ? 3 : 2;
}
