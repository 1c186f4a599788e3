// A progress line for the person at the terminal: one line on a stream that
// is rewritten in place ("\r") while a long run goes on, and ended with a
// line end when the run is over.
#ifndef KORMILAN_COMMON_PROGRESS_LINE_H
#define KORMILAN_COMMON_PROGRESS_LINE_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The text of the line (without "\r" or line end) after `done` units of
// the stage `stage` in `seconds`. `total` <= 0 means the total is not known:
// then neither the share nor the time left is shown. `finished` gives the
// closing form.
//   running, total known:   "kormil: grouper: 1200 of 5000 records (24%), 600 records/s, 0:07 left"
//   running, total unknown: "kormil: conversion: 1200 cases, 600 cases/s"
//   finished:               "kormil: results: 5000 cases in 0:09, 555 cases/s"
std::string ProgressText(std::string_view stage, std::string_view unit, std::int64_t done,
                         std::int64_t total, double seconds, bool finished);

// Writes ProgressText to `out` at most four times a second, one line per
// stage. Set() is cheap: it looks at the clock only when kCheckEvery more
// units are done.
class TProgressLine {
 public:
  static constexpr std::int64_t kCheckEvery = 64;

  explicit TProgressLine(std::FILE* out) : Out(out) {}
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // Ends the line of the stage before, if any, and starts the clock of the
  // stage `stage` counted in `unit`; `total` <= 0: unknown.
  void Start(std::string_view stage, std::string_view unit, std::int64_t total);
  // `done` units of the stage so far.
  void Set(std::int64_t done) {
    Done = done;
    if (done - Checked >= kCheckEvery || done < Checked) Check();
  }
  // When started: writes the closing form and a line end, once.
  void End();

 private:
  void Check();
  void Show(const std::string& text);

  std::FILE* Out;
  bool IsStarted = false;
  std::string Stage, Unit;
  std::int64_t Done = 0;
  std::int64_t Checked = 0;  // Done when the clock was last looked at
  std::int64_t Total = 0;
  std::size_t Shown = 0;  // length of the line on screen
  std::chrono::steady_clock::time_point Begin, LastShown;
};

#endif
