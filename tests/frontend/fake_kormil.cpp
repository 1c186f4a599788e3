// Stand-in for kormil in the window's tests. It records how it was started
// in "kormil-args.txt" beside its input file: the line "cwd=<directory>",
// then each argument on a line of its own. Then, like kormil, it deletes the
// result file "<input>_drg.txt" and writes a new one of as many bytes as
// the first line of the input file says (none for 0 or no number); a
// second line "fail" makes it end with exit code 1 and a message.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string ResultNameFor(const std::string& in) {
  const auto slash = in.rfind('/');
  const auto dot = in.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? in.substr(0, dot) : in) + "_drg.txt";
}

}  // namespace

int main(int argc, char** argv) {
  std::string inFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-infile=", 0) == 0) inFile = arg.substr(8);
  }
  if (inFile.empty()) return 1;

  const auto slash = inFile.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : inFile.substr(0, slash + 1);
  std::ofstream record(dir + "kormil-args.txt", std::ios::binary);
  char cwd[4096] = {};
  record << "cwd=" << (::getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
  for (int i = 1; i < argc; ++i) record << argv[i] << "\n";

  const std::string out = ResultNameFor(inFile);
  std::remove(out.c_str());
  std::ifstream in(inFile, std::ios::binary);
  std::string first;
  std::getline(in, first);
  long size = 0;
  std::from_chars(first.data(), first.data() + first.size(), size);
  if (size > 0) std::ofstream(out, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
  // A second line "fail" makes the run end as a failed kormil run does.
  std::string second;
  if (std::getline(in, second) && second == "fail") {
    std::fputs("kormil: result run stopped at record 3\n", stderr);
    return 1;
  }
  return 0;
}
