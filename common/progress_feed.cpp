/*
 * Writes the counts of a run's stages as text lines to a file or standard error, and hands the
 * same counts to a terminal line when one is set. Stage() starts the counters and clock afresh,
 * Done() may hold a count back, and WritePending() writes it before the stage is left. Out gates
 * the written lines: Put() clears it at the first failure and keeps the reason in Why, while the
 * terminal line goes on.
 */
#include "common/progress_feed.h"

#include <exception>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/number_format.h"

TProgressFeed::~TProgressFeed() {
  // The lines written stay: a run that ends without End() was interrupted.
  if (File.IsOpen()) {
    // An exception that left the destructor would end the program, so a failed close is dropped
    // here.
    try {
      File.Close();
    } catch (const std::exception&) {
    }
  }
}

bool TProgressFeed::Open(const std::string& name) {
  if (name == "-") {
    Out = true;
    return true;
  }
  if (!File.Create(name)) {
    Why = CreateProblem(name);
    return false;
  }
  try {
    File.ShowUnderName();
  } catch (const TKormilError& e) {
    Why = e.what();
    return false;
  }
  Out = true;
  return true;
}

void TProgressFeed::Put(std::string_view line) {
  if (!Out) return;
  if (File.IsOpen()) {
    try {
      File.WriteBytes(line);
      File.Flush();
      return;
    } catch (const TKormilError& e) {
      Why = e.what();  // "Write error on NAME: ..."
      File.Discard();  // the whole lines written stay under the name
    }
  } else {
    if (std::fwrite(line.data(), 1, line.size(), stderr) == line.size() && std::fflush(stderr) == 0)
      return;
    Why = "cannot write the progress to standard error: " + StreamError();
  }
  Out = false;
}

void TProgressFeed::ShowOnTerminal(std::FILE* terminal) {
  Line = std::make_unique<TProgressLine>(terminal);
}

void TProgressFeed::WritePending() {
  // Last is the count already written: with Last 1000 and Current 1040 the line for 1040 is
  // written, and a second call then writes nothing.
  if (!Name.empty() && Current >= 0 && Current != Last) Write(Current);
}

void TProgressFeed::Stage(const TProgressStage& stage, std::int64_t expected) {
  if (Line) Line->Start(stage.Name, stage.Unit, expected);
  if (!Out) return;
  // Must run before the fields change: the held-back line needs the old stage's name, expected
  // count and clock.
  WritePending();
  Name = stage.Name;
  Current = 0;
  Expected = expected;
  Last = -1;
  Begin = std::chrono::steady_clock::now();
  Write(0);
}

void TProgressFeed::Done(std::int64_t done) {
  if (Line) Line->Set(done);
  if (!Out) return;
  Current = done;
  // Last < Expected lets the target skip the wait only once: with Expected 500, Done(500) writes
  // at once, but a Done(501) after it waits out the second.
  const bool reached = Expected > 0 && done >= Expected && Last < Expected;
  if (!reached && std::chrono::steady_clock::now() - Shown < std::chrono::seconds(1)) return;
  Write(done);
}

void TProgressFeed::Write(std::int64_t done) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - Begin).count();
  const std::int64_t perSecond =
      seconds > 0 ? static_cast<std::int64_t>(static_cast<double>(done) / seconds) : 0;
  const std::string line = "progress;" + Name + ";" + FormatInteger(done) + ";" +
                           (Expected > 0 ? FormatInteger(Expected) : std::string()) + ";" +
                           FormatInteger(perSecond) + "\r\n";
  Put(line);
  Last = done;
  Shown = now;
}

void TProgressFeed::EndStage() {
  if (Line) Line->End();
  if (Out) WritePending();
}

void TProgressFeed::End(std::string_view fault) {
  EndStage();
  if (!Out) return;
  std::string line = fault.empty() ? "end;complete" : "end;failed;";
  // The reason stays on its line.
  for (const char ch : fault) line += ch == '\r' || ch == '\n' ? ' ' : ch;
  line += "\r\n";
  Put(line);
  if (File.IsOpen()) {
    try {
      File.Close();
    } catch (const TKormilError& e) {
      Why = e.what();
    }
  }
  Out = false;
}
