// The two ways a run ends early.
#ifndef KORMILAN_COMMON_ERRORS_H
#define KORMILAN_COMMON_ERRORS_H

#include <stdexcept>
#include <string>

// An unexpected failure (a read or write error, a text that is not a number
// where one is computed with). Caught by the result run's guard, or else by
// the program entry, which writes its text on standard error and ends with
// exit code 1.
class TKormilError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that should have been a number.
class TConversionError : public TKormilError {
 public:
  using TKormilError::TKormilError;
};

// An expected abort: the program writes "kormil: " and `Reason` on standard
// error and ends with `Code` without the normal closing steps. A visible run
// says it on standard output too, unless the stage's own messages there
// (`Shown`: "Unknown Grouperversion: V", "Program aborted.") said it.
struct TProgramExit {
  int Code;
  std::string Reason;
  bool Shown = false;
};

#endif
