#include <string>
#include <vector>

#include "batch/run.h"
#include "common/interrupts.h"

int main(int argc, char** argv) {
  // An interrupted run ends its grouper and removes the files it was writing.
  InstallInterruptHandlers("kormil");
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunKormil(args);
}
