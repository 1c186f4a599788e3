// The progress of a run for programs ("-progress=PATH", "-" for standard
// error): one line a second while a stage goes on, and a last line when the
// run ends, in a fixed form that a program reads without a terminal:
//
//   progress;STAGE;DONE;EXPECTED;PER_SECOND
//   end;complete
//   end;failed;REASON
//
// STAGE is "conversion" (cases of the BFS file), "grouper input" (grouper
// input records), "grouper" (grouper result records the grouper has
// written) or "results" (result lines); EXPECTED is empty when the stage
// does not know it; PER_SECOND is the stage's whole units a second so far.
// Each line ends in CR LF and is flushed at once. A run interrupted by a
// signal writes no "end" line. Not thread-safe: the main thread reports.
//
// The progress file follows the rule of every output file (TLineWriter)
// but one: it is read while the run goes on, so it gets its name at once
// instead of at the end. A link in its place is replaced, never followed;
// a device or a pipe is written as it stands. A line that cannot be
// written (a full disk, /dev/full, a reader that closed its pipe) ends the
// feed: nothing more is written, and Problem() says why, for the run to
// fail with that reason when its stages end. The feed itself never throws
// after Open, so a stage may report from anywhere, while a child runs too.
//
// The same stages can be shown to the person at a terminal as well: one
// progress line a stage (TProgressLine), named by the stage.
#ifndef KORMILAN_COMMON_PROGRESS_FEED_H
#define KORMILAN_COMMON_PROGRESS_FEED_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/progress_line.h"
#include "common/text_file.h"

// A stage of a run as its progress names it, and what it counts.
struct TProgressStage {
  std::string_view Name;
  std::string_view Unit;  // the units in words, for the terminal
};

inline constexpr TProgressStage kConversionStage{"conversion", "cases"};
inline constexpr TProgressStage kGrouperInputStage{"grouper input", "records"};
inline constexpr TProgressStage kGrouperStage{"grouper", "records"};
inline constexpr TProgressStage kResultsStage{"results", "cases"};
inline constexpr TProgressStage kProgressStages[] = {kConversionStage, kGrouperInputStage,
                                                     kGrouperStage, kResultsStage};

class TProgressFeed {
 public:
  TProgressFeed() = default;
  ~TProgressFeed();
  TProgressFeed(const TProgressFeed&) = delete;
  TProgressFeed& operator=(const TProgressFeed&) = delete;

  // Starts the feed into the file `name` (replaced), or standard error for
  // "-". False when the file cannot be created: Problem() says why.
  bool Open(const std::string& name);
  // Empty while the feed works; else why the file could not be created or
  // a line could not be written ("cannot write the progress file ...").
  const std::string& Problem() const { return Why; }
  // Shows the stages on `terminal` too, a line each.
  void ShowOnTerminal(std::FILE* terminal);
  // True when the progress goes anywhere: a stage worth watching then.
  bool IsWatched() const { return Out || Line != nullptr; }

  // A stage begins, with `expected` units (<= 0: not known); its first line
  // is written at once.
  void Stage(const TProgressStage& stage, std::int64_t expected);
  // `done` units of the stage so far; a line when a second has passed since
  // the last one, or when `done` reaches what was expected. Cheap else. The
  // last count of a stage is written when the next stage begins or the run
  // ends.
  void Done(std::int64_t done);
  // The last count of the stage, and the end of its terminal line: before
  // anything else is written on the terminal.
  void EndStage();
  // The last line: "end;complete", or "end;failed;REASON" when `fault` is
  // not empty. Nothing more is written after it.
  void End(std::string_view fault);

 private:
  void Write(std::int64_t done);
  void WritePending();
  // Writes `line` whole; on failure notes why and stops the feed.
  void Put(std::string_view line);

  bool Out = false;  // lines are written (to File, or to standard error)
  TLineWriter File;  // the progress file; not open for standard error
  std::string Why;
  std::unique_ptr<TProgressLine> Line;
  std::string Name;
  std::int64_t Expected = 0;
  std::int64_t Last = -1;     // the count of the last line
  std::int64_t Current = -1;  // the latest count
  std::chrono::steady_clock::time_point Begin, Shown;
};

#endif
