// Stand-in for kormil in the window's tests. It records how it was started
// in "kormil-args.txt" beside its input file: the line "cwd=<directory>",
// then each argument on a line of its own; and it appends "start" when it
// starts and "end" when it ends to "kormil-runs.txt" there. Then, like
// kormil, it deletes the result file "<input>_drg.txt" and writes a new one
// of as many bytes as the first line of the input file says (none for 0 or
// no number). Started with "-report=<file>", it writes "<html>report</html>"
// to that file at the end, also when it fails. Each further line of the input file asks for more:
//   "sleep <ms>"  wait that long before the result is written;
//   "flood"       write 100 KB on standard output and as many on standard
//                 error, whose last line is "kormil: flood ends here";
//   "fail"        end with exit code 1 and the line
//                 "kormil: result run stopped at record 3" on standard error.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string ResultNameFor(const std::string& in) {
  const auto slash = in.rfind('/');
  const auto dot = in.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? in.substr(0, dot) : in) + "_drg.txt";
}

long NumberIn(const std::string& text) {
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void Flood() {
  const std::string out(100 * 1024, 'o');
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  for (int line = 1; line <= 2000; ++line)
    std::fprintf(stderr, "kormil: flood line %04d of many, written to fill the pipe\n", line);
  std::fputs("kormil: flood ends here\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string inFile;
  std::string reportFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-infile=", 0) == 0) inFile = arg.substr(8);
    if (arg.rfind("-report=", 0) == 0) reportFile = arg.substr(8);
  }
  if (inFile.empty()) return 1;

  const auto slash = inFile.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : inFile.substr(0, slash + 1);
  std::ofstream record(dir + "kormil-args.txt", std::ios::binary);
  char cwd[4096] = {};
  record << "cwd=" << (::getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
  for (int i = 1; i < argc; ++i) record << argv[i] << "\n";
  record.close();
  std::ofstream(dir + "kormil-runs.txt", std::ios::binary | std::ios::app) << "start\n";

  const std::string out = ResultNameFor(inFile);
  std::remove(out.c_str());
  std::ifstream in(inFile, std::ios::binary);
  std::string line;
  std::getline(in, line);
  const long size = NumberIn(line);
  bool fail = false;
  while (std::getline(in, line)) {
    if (line.rfind("sleep ", 0) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(NumberIn(line.substr(6))));
    else if (line == "flood")
      Flood();
    else if (line == "fail")
      fail = true;
  }
  if (size > 0) std::ofstream(out, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
  if (!reportFile.empty()) std::ofstream(reportFile, std::ios::binary) << "<html>report</html>";
  if (fail) std::fputs("kormil: result run stopped at record 3\n", stderr);
  std::ofstream(dir + "kormil-runs.txt", std::ios::binary | std::ios::app) << "end\n";
  return fail ? 1 : 0;
}
