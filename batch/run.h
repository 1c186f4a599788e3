// The program body of kormil.
#ifndef KORMILAN_BATCH_RUN_H
#define KORMILAN_BATCH_RUN_H

#include <string>
#include <vector>

// Reads the command line `args` (without the program name), runs the stages
// of the input format and returns the exit code: 0 after a run, 1 after an
// abort or a fault (reported on standard error). `programDir` overrides the
// program directory (tests); empty: the directory of the executable.
int RunKormil(const std::vector<std::string>& args, std::string programDir = std::string());

#endif
