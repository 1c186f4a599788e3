#include <string>
#include <vector>

#include "common/interrupts.h"
#include "compare/compare_run.h"

int main(int argc, char** argv) {
  // An interrupted comparison removes the files it was writing.
  InstallInterruptHandlers("kormil-compare");
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunCompare(args);
}
