/*
 * Turns the bytes kormil writes on standard error into a progress record, and that record into the
 * German caption of the window. TErrorOutputSplitter cuts the bytes into lines and offers each to
 * ReadProgressLine; what that refuses goes back to the caller as a message. ProgressCaption then
 * builds its text from the record alone, so it can be called at any time between two pieces of
 * input.
 */
#include "frontend/run_progress.h"

#include <charconv>

#include "common/number_format.h"
#include "common/progress_feed.h"

namespace {

// Each stage of kormil's progress in the window's words.
struct TStageWords {
  const TProgressStage* Stage;
  const char* Name;
  const char* One;   // one unit
  const char* Many;  // more than one unit
};

const TStageWords kStageWords[] = {
    {&kConversionStage, "Umwandlung", "Fall", "F\u00e4lle"},
    {&kGrouperInputStage, "Grouper-Eingabe", "Datensatz", "Datens\u00e4tze"},
    {&kGrouperStage, "Grouper", "Datensatz", "Datens\u00e4tze"},
    {&kResultsStage, "Ergebnisse", "Fall", "F\u00e4lle"},
};

// Null for a stage without an entry; ProgressCaption then shows the stage's raw name and leaves
// out the unit.
const TStageWords* WordsOf(std::string_view stage) {
  for (const TStageWords& w : kStageWords)
    if (w.Stage->Name == stage) return &w;
  return nullptr;
}

// Splits `line` at ';' into `fields`; false when there are not exactly `n`.
template <std::size_t N>
bool SplitFields(std::string_view line, std::string_view (&fields)[N]) {
  std::size_t k = 0;
  for (;;) {
    const std::size_t semi = line.find(';');
    // Checked before the store, so a line with too many fields never writes past the array; too
    // few are caught by the comparison after the loop.
    if (k == N) return false;
    fields[k++] = line.substr(0, semi);
    if (semi == std::string_view::npos) break;
    line.remove_prefix(semi + 1);
  }
  return k == N;
}

// Accepts only a whole non-negative number: "12x", "-3", an empty text and a value too large for
// 64 bits all fail. `value` may have been changed even so.
bool ReadCount(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// "1'500'000": thousands set apart as Swiss texts do.
std::string Grouped(std::int64_t value) { return GroupDigits(FormatInteger(value), "'"); }

}  // namespace

bool ReadProgressLine(std::string_view line, TRunProgress& progress) {
  if (line == "end;complete") {
    progress.Ended = true;
    progress.Fault.clear();
    return true;
  }
  if (line.starts_with("end;failed;")) {
    progress.Ended = true;
    // 11 is the length of "end;failed;"; the reason is taken whole, so it may contain semicolons
    // itself.
    progress.Fault = line.substr(11);
    return true;
  }
  std::string_view fields[5];
  if (!line.starts_with("progress;") || !SplitFields(line, fields) || fields[1].empty())
    return false;
  // Read into locals first, so that a bad later field leaves `progress` untouched. An empty
  // EXPECTED keeps the 0 that means unknown.
  std::int64_t done = 0, expected = 0, perSecond = 0;
  if (!ReadCount(fields[2], done) || (!fields[3].empty() && !ReadCount(fields[3], expected)) ||
      !ReadCount(fields[4], perSecond))
    return false;
  progress.Stage = fields[1];
  progress.Done = done;
  progress.Expected = expected;
  progress.PerSecond = perSecond;
  return true;
}

std::string TErrorOutputSplitter::Take(std::string_view bytes, TRunProgress& progress) {
  Pending.append(bytes);
  std::string messages;
  std::size_t start = 0;
  for (std::size_t end; (end = Pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(Pending.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Appended from Pending and not from `line`, which has lost its line end.
    if (!ReadProgressLine(line, progress)) messages.append(Pending, start, end + 1 - start);
  }
  // Only after the loop, because `line` points into Pending.
  Pending.erase(0, start);
  return messages;
}

std::string TErrorOutputSplitter::Rest() {
  std::string rest;
  rest.swap(Pending);
  return rest;
}

int ProgressPercent(const TRunProgress& progress) {
  if (progress.Expected <= 0) return -1;
  if (progress.Done >= progress.Expected) return 100;
  // Rounds down, so 999 of 1000 shows 99; 100 appears only once Done reaches Expected.
  return static_cast<int>(progress.Done * 100 / progress.Expected);
}

std::string ProgressCaption(const TRunProgress& progress) {
  if (progress.Stage.empty()) return {};
  const TStageWords* words = WordsOf(progress.Stage);
  std::string text = words ? words->Name : progress.Stage;
  const int percent = ProgressPercent(progress);
  if (percent >= 0) {
    text += std::string(": ") + std::to_string(percent) + " %\n" + Grouped(progress.Done) +
            " von " + Grouped(progress.Expected);
  } else {
    text.append("\n").append(Grouped(progress.Done));
    if (words) text += std::string(" ") + (progress.Done == 1 ? words->One : words->Many);
  }
  text.append("\n").append(Grouped(progress.PerSecond)).append("/s");
  if (percent >= 0 && progress.PerSecond > 0 && progress.Done < progress.Expected) {
    // Rounds up to whole seconds: 100 units left at 30/s give (100 + 29) / 30 = 4. The condition
    // above keeps the rate from being 0 here.
    const std::int64_t left =
        (progress.Expected - progress.Done + progress.PerSecond - 1) / progress.PerSecond;
    text.append(", noch ").append(ClockDuration(double(left)));
  }
  return text;
}

std::string CancelledMessage() { return "Die Gruppierung wurde abgebrochen."; }

std::string CloseDuringRunQuestion() {
  return "Die Gruppierung l\u00e4uft noch. Soll sie abgebrochen werden?";
}
