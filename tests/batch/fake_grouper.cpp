// A grouper for the tests of the grouper run: writes its arguments to
// "<result file>.args" (each followed by a NUL byte) and copies the bytes of
// the input file (-i) into the result file (-u); without an input file it
// writes no result file.
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  std::string in, out;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "-i") in = argv[i + 1];
    if (std::string(argv[i]) == "-u") out = argv[i + 1];
  }
  if (out.empty()) return 2;
  std::ofstream args(out + ".args", std::ios::binary);
  for (int i = 0; i < argc; ++i) args << argv[i] << '\0';
  std::ifstream input(in, std::ios::binary);
  if (!input) return 1;
  std::ofstream(out, std::ios::binary) << std::string(std::istreambuf_iterator<char>(input), {});
  return 0;
}
