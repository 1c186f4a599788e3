/*
 * Assembles the usage from fixed text around the options that KormilRunOptions and
 * KormilAnswerOptions return, so the listing follows those two lists.
 */
#include "batch/usage.h"

#include "batch/options.h"
#include "common/run_settings.h"

namespace {

// The column where the options' texts start.
constexpr std::size_t kTextColumn = 20;

void AppendOptionLine(std::string& text, const TKormilOption& o) {
  std::string line = "  ";
  line += o.Name;
  if (!o.Value.empty()) {
    line += '=';
    line += o.Value;
  }
  // Pads to column 20 but keeps at least two spaces: a 13-character line gets 7, while one of 19
  // or more gets 2 and its text starts further right.
  line.append(line.size() + 2 > kTextColumn ? 2 : kTextColumn - line.size(), ' ');
  for (const char c : o.Text) {
    line += c;
    // Indents the continuation, so that whatever follows the break, the output of Values included,
    // lines up at column 20.
    if (c == '\n') line.append(kTextColumn, ' ');
  }
  if (o.Values) line += o.Values();
  text += line + "\n";
}

}  // namespace

std::string VersionLine() { return std::string(kProgramTitle); }

std::string UsageText(bool brief) {
  std::string text =
      "usage: kormil -infile=FILE -informat=FORMAT -cw=VERSION -grouper=VERSION [options]\n"
      "       kormil -indata=CASE -outfile=FILE -informat=FORMAT -auto [options]\n";
  // Returns before the option lists are walked, so the brief form calls no Values.
  if (brief) return text + "kormil -h lists the options.\n";
  text +=
      "\n"
      "Groups the cases of FILE and writes one result line per case.\n"
      "\n";
  for (const TKormilOption& o : KormilRunOptions()) AppendOptionLine(text, o);
  for (const TKormilOption& o : KormilAnswerOptions()) AppendOptionLine(text, o);
  text +=
      "\n"
      "Exit code 0 after a run, 1 after an abort or a fault, whose reason goes to\n"
      "standard error.\n"
      "\n"
      "Example: kormil -infile=cases.dat -informat=MS -cw=6.0 -grouper=1.8 -language=D\n";
  return text;
}
