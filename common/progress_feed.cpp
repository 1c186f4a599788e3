#include "common/progress_feed.h"

#include <cerrno>
#include <cstring>

#include "common/number_format.h"

TProgressFeed::~TProgressFeed() {
  if (Out && OwnsFile) std::fclose(Out);
}

bool TProgressFeed::Open(const std::string& name) {
  if (name == "-") {
    Out = stderr;
    return true;
  }
  Out = std::fopen(name.c_str(), "wb");
  if (!Out) {
    Why = std::strerror(errno);
    return false;
  }
  OwnsFile = true;
  return true;
}

void TProgressFeed::ShowOnTerminal(std::FILE* terminal) {
  Line = std::make_unique<TProgressLine>(terminal);
}

void TProgressFeed::WritePending() {
  if (!Name.empty() && Current >= 0 && Current != Last) Write(Current);
}

void TProgressFeed::Stage(const TProgressStage& stage, std::int64_t expected) {
  if (Line) Line->Start(stage.Name, stage.Unit, expected);
  if (!Out) return;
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
  std::fputs(line.c_str(), Out);
  std::fflush(Out);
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
  std::fputs(line.c_str(), Out);
  std::fflush(Out);
  if (OwnsFile) std::fclose(Out);
  Out = nullptr;
}
