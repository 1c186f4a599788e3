#include <cstdio>
#include <string>
#include <vector>

#include "batch/run.h"
#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/message_output.h"

int main(int argc, char** argv) {
  // An interrupted run ends its grouper and removes the files it was writing.
  InstallInterruptHandlers("kormil");
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = RunKormil(args);
  // What could not be written to standard output was lost: not a success.
  if (const std::string problem = CloseStandardOutput(); !problem.empty()) {
    WriteMessageLine(stderr, "kormil: cannot write standard output: " + problem);
    code = 1;
  }
  return code;
}
