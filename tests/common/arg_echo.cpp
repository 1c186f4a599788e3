// A program for the tests of RunAndWait: writes its arguments after the
// first, each followed by a LF, into the file its first argument names, and
// ends with the exit code 3.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 2;
  for (int k = 2; k < argc; ++k) std::fprintf(out, "%s\n", argv[k]);
  return std::fclose(out) == 0 ? 3 : 2;
}
