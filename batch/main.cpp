#include <string>
#include <vector>

#include "batch/kormilator.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunKormil(args);
}
