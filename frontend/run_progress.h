// The progress of a kormil run as a window follows it: kormil is started
// with kProgressArgument and writes its progress lines on standard error,
// among its own messages. Plain C++ without a toolkit; texts in UTF-8.
#ifndef KORMILAN_FRONTEND_RUN_PROGRESS_H
#define KORMILAN_FRONTEND_RUN_PROGRESS_H

#include <cstdint>
#include <string>
#include <string_view>

// The argument that asks kormil for its progress on standard error.
inline constexpr const char* kProgressArgument = "-progress=-";

// What the last progress line said.
struct TRunProgress {
  std::string Stage;  // "" before the first line
  std::int64_t Done = 0;
  std::int64_t Expected = 0;  // 0: the stage does not know
  std::int64_t PerSecond = 0;
  bool Ended = false;  // the "end" line came
  std::string Fault;   // its reason, for "end;failed;REASON"
};

// Reads one line (without its line end) into `progress`: true for
// "progress;STAGE;DONE;EXPECTED;PER_SECOND", "end;complete" and
// "end;failed;REASON"; false, and `progress` unchanged, for any other line.
bool ReadProgressLine(std::string_view line, TRunProgress& progress);

// Parts kormil's standard error into progress lines and messages. Bytes come
// in pieces as the pipe gives them; a line is judged once it is whole.
class TErrorOutputSplitter {
 public:
  // Reads the whole lines of `bytes` and of what was held back before: the
  // progress lines update `progress`, every other line is returned, with its
  // line end, in order. An unfinished line is held back.
  std::string Take(std::string_view bytes, TRunProgress& progress);
  // The unfinished line held back at the end, as a message.
  std::string Rest();

 private:
  std::string Pending;
};

// The share of the stage done, 0 to 100; -1 when the stage does not know
// how many to expect.
int ProgressPercent(const TRunProgress& progress);

// The progress as the window shows it, three lines broken by "\n": the
// stage (with its share when known), the counts, the rate and the time
// left:
//   "Grouper: 8 %\n120'000 von 1'500'000\n38'000/s, noch 0:36"
//   "Umwandlung\n1'200 Fälle\n600/s"
// Empty before the first progress line.
std::string ProgressCaption(const TRunProgress& progress);

// The message after a run the user cancelled.
std::string CancelledMessage();

// The question when the window is closed during a run.
std::string CloseDuringRunQuestion();

#endif
