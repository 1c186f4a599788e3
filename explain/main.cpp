#include <cstdio>
#include <string>
#include <vector>

#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/message_output.h"
#include "explain/explain_run.h"

int main(int argc, char** argv) {
  // An interrupted run removes the report page it was writing.
  InstallInterruptHandlers("kormil-explain");
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = RunExplain(args);
  // What could not be written to standard output was lost: not a success.
  if (const std::string problem = CloseStandardOutput(); !problem.empty()) {
    WriteMessageLine(stderr, "kormil-explain: cannot write standard output: " + problem);
    code = 1;
  }
  return code;
}
