/*
 * Builds the text of a terminal progress line and redraws it in place. Set() calls Check() only
 * after enough new units or when the count falls, and Check() draws only when 250 ms have passed
 * since the last drawing. End() draws the closing form whatever the time.
 */
#include "common/progress_line.h"

#include <cmath>

#include "common/number_format.h"

std::string ProgressText(std::string_view stage, std::string_view unit, std::int64_t done,
                         std::int64_t total, double seconds, bool finished) {
  const double rate = seconds > 0 ? double(done) / seconds : 0;
  const std::string units = " " + std::string(unit);
  const std::string perSecond = FormatInteger(std::llround(rate)) + units + "/s";
  std::string t = "kormil: " + std::string(stage) + ": " + FormatInteger(done);
  if (finished) return t + units + " in " + ClockDuration(seconds) + ", " + perSecond;
  if (total <= 0) return t + units + ", " + perSecond;
  // Division rounds down, so 100% appears only when the total is reached: 4999 of 5000 gives 99.
  const std::int64_t share = done >= total ? 100 : done * 100 / total;
  t += " of " + FormatInteger(total) + units + " (" + FormatInteger(share) + "%), " + perSecond;
  // For 1200 of 5000 units in 2 s the rate is 600, and 3800 / 600 leaves about 6.3 s.
  if (rate > 0 && done < total) t += ", " + ClockDuration(double(total - done) / rate) + " left";
  return t;
}

void TProgressLine::Start(std::string_view stage, std::string_view unit, std::int64_t total) {
  // Comes first because the closing form still needs the old stage's name, count and clock.
  End();
  IsStarted = true;
  Stage = stage;
  Unit = unit;
  Total = total;
  Done = Checked = 0;
  // The first update comes a quarter of a second in, so that what the
  // stage itself says at its start comes first.
  Begin = LastShown = std::chrono::steady_clock::now();
}

void TProgressLine::Check() {
  // Moved on even when nothing is drawn, so that the next units pass without a look at the clock.
  Checked = Done;
  if (!IsStarted) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - LastShown < std::chrono::milliseconds(250)) return;
  LastShown = now;
  Show(ProgressText(Stage, Unit, Done, Total, std::chrono::duration<double>(now - Begin).count(),
                    false));
}

void TProgressLine::End() {
  if (!IsStarted) return;
  IsStarted = false;
  const auto now = std::chrono::steady_clock::now();
  Show(ProgressText(Stage, Unit, Done, Total, std::chrono::duration<double>(now - Begin).count(),
                    true));
  std::fputc('\n', Out);
  std::fflush(Out);
  // The cursor is on a new line now, with no older text to blank out.
  Shown = 0;
}

void TProgressLine::Show(const std::string& text) {
  std::string line = "\r" + text;
  // Blanks over what is left of a longer line before.
  if (text.size() < Shown) line.append(Shown - text.size(), ' ');
  Shown = text.size();
  std::fwrite(line.data(), 1, line.size(), Out);
  std::fflush(Out);
}
