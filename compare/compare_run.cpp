#include "compare/compare_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/file_facts.h"
#include "common/file_messages.h"
#include "common/message_output.h"
#include "common/number_format.h"
#include "common/option_names.h"
#include "common/run_settings.h"
#include "common/text_file.h"
#include "common/text_helpers.h"
#include "compare/changes_file.h"
#include "compare/compare_report.h"
#include "compare/compare_sums.h"
#include "compare/result_line.h"
#include "compare/summary_file.h"
#include "results/run_provenance.h"

namespace {

constexpr std::string_view kProgram = "kormil-compare";

void WriteOut(FILE* to, const std::string& text) { WriteMessageText(to, text); }

std::string Quoted(std::string_view name) {
  std::string q = "\"";
  q.append(name);
  q += '"';
  return q;
}

// The result files read side by side. Each reader names its file in the
// messages as `Role` ("old" or "new").
// The versions "cost-weight/grouper" of the lines of one side, each once,
// in the order of their first line. The lines of one run share one pair;
// more than kMaxPairs are told as "...".
class TVersionsSeen {
 public:
  void Note(const TResultLineFields& f) {
    for (const auto& [cw, grouper] : Seen)
      if (cw == f.CwVersion && grouper == f.GrouperVersion) return;
    if (Seen.size() < kMaxPairs)
      Seen.emplace_back(f.CwVersion, f.GrouperVersion);
    else
      More = true;
  }
  // "6.0/1.8", "5.1/1.8, 6.0/1.8"; empty without lines. Bytes below 32 or
  // above 126 are shown as "\xNN".
  std::string Text() const {
    std::string text =
        CommaJoined(Seen, [](const auto& pair) { return pair.first + "/" + pair.second; });
    if (More) text += ", ...";
    return ShownBytes(text);
  }

 private:
  static constexpr std::size_t kMaxPairs = 8;
  std::vector<std::pair<std::string, std::string>> Seen;
  bool More = false;
};

struct TSide {
  std::string_view Role;
  const std::string& Name;
  TLineReader Reader;
  TVersionsSeen Versions;
  bool ToldOfMoreFields = false;  // the warning of a line of more fields was given
};

// Runs `read`, a call of a reader; a read error or a lone CR it throws (with
// the file and line named) becomes the fault returned, empty when none.
template <class Read>
std::string ReadFault(Read&& read) {
  try {
    read();
    return {};
  } catch (const TKormilError& e) {
    return e.what();
  }
}

// "the new result file "b.txt", line 7"
std::string LinePlace(const TSide& side, std::int64_t line) {
  return "the " + std::string(side.Role) + " result file " + Quoted(side.Name) + ", line " +
         FormatInteger(line);
}

// Picks the fields of `line` of `side`; the fault when it is no result line.
// The first line of a side that holds more fields than this version reads
// (one a later version wrote) is told of on standard error.
std::string ReadFields(TSide& side, std::string_view line, std::int64_t lineNumber,
                       TResultLineFields& fields) {
  int separators = 0;
  if (ReadResultLine(line, fields, separators)) {
    if (separators > kResultFieldCount && !side.ToldOfMoreFields) {
      side.ToldOfMoreFields = true;
      const std::string known = FormatInteger(kResultFieldCount);
      WriteMessageLine(
          stderr, std::string(kProgram) + ": warning: " + LinePlace(side, lineNumber) + " holds " +
                      FormatInteger(separators) + " fields, more than the " + known +
                      " this version reads; what follows field " + known + " is not read");
    }
    return {};
  }
  const std::string place = LinePlace(side, lineNumber) + " is not a result line: ";
  if (line.empty()) return place + "it is empty";
  if (line.back() != '|')
    return place + "it does not end with \"|\" (" + FormatInteger(separators) + " \"|\" in it)";
  return place + FormatInteger(separators) + " fields instead of " +
         FormatInteger(kResultFieldCount) + ", each followed by \"|\"";
}

// The fault of files of different length, after `pairs` line pairs: counts
// the rest of the longer file.
std::string SurplusFault(TSide& longer, const TSide& shorter, std::int64_t pairs) {
  std::int64_t surplus = 0;
  const std::string fault = ReadFault([&] {
    for (; !longer.Reader.AtEnd(); ++surplus) longer.Reader.ReadLine();
  });
  if (!fault.empty()) return fault;
  return "the " + std::string(longer.Role) + " result file has " + FormatInteger(surplus) +
         (surplus == 1 ? " line" : " lines") + " more than the " + std::string(shorter.Role) +
         " one (" + FormatInteger(pairs + surplus) + " against " + FormatInteger(pairs) +
         "); the " + FormatInteger(pairs) + " line pairs of both were compared";
}

// Compares the line pairs of `o` and `n` into `sums`, and writes the line of
// each changed case to `changes` (when given). Returns the fault that
// stopped the comparison, empty when both files ended together. Throws what
// writing `changes` throws.
std::string CompareLines(TSide& o, TSide& n, TCompareSums& sums, TLineWriter* changes) {
  std::string changeLine;
  // Every sum is one of a part of the weights of a side, and the reports
  // subtract the old sums from the new: while the magnitudes of each side's
  // weights add up to no more than half the range, no sum and no difference
  // overflows.
  constexpr std::int64_t kSumLimit = std::numeric_limits<std::int64_t>::max() / 2;
  std::int64_t magnitude[2] = {0, 0};
  for (std::int64_t lineNumber = 1;; ++lineNumber) {
    bool oldEnd = false, newEnd = false;
    std::string_view oldLine, newLine;
    std::string fault = ReadFault([&] {
      oldEnd = o.Reader.AtEnd();
      newEnd = n.Reader.AtEnd();
      if (oldEnd || newEnd) return;
      oldLine = o.Reader.ReadLine();
      newLine = n.Reader.ReadLine();
    });
    if (!fault.empty()) return fault;
    if (oldEnd && newEnd) return {};
    if (oldEnd) return SurplusFault(n, o, lineNumber - 1);
    if (newEnd) return SurplusFault(o, n, lineNumber - 1);

    TResultLineFields oldFields, newFields;
    if (fault = ReadFields(o, oldLine, lineNumber, oldFields); !fault.empty()) return fault;
    if (fault = ReadFields(n, newLine, lineNumber, newFields); !fault.empty()) return fault;
    o.Versions.Note(oldFields);
    n.Versions.Note(newFields);
    if (!SameField(oldFields.CaseId, newFields.CaseId))
      return "line " + FormatInteger(lineNumber) + ": the case ids differ, " +
             Quoted(oldFields.CaseId) + " in the old result file and " + Quoted(newFields.CaseId) +
             " in the new one; the comparison stops there";
    const TCaseSide oldSide = CaseSide(oldFields), newSide = CaseSide(newFields);
    const TCaseSide* sides[2] = {&oldSide, &newSide};
    for (int k = 0; k < 2; ++k) {
      const std::int64_t w = sides[k]->Weight.value_or(0);
      const std::int64_t size = w < 0 ? -w : w;  // |w| < 10^15: no overflow
      if (size > kSumLimit - magnitude[k])
        return "line " + FormatInteger(lineNumber) + ": the cost weight " +
               Quoted(sides[k]->Fields->EffectiveCostWeight) + " in the " +
               (k == 0 ? "old" : "new") +
               " result file takes the sums of the cost weights past what they hold; the "
               "comparison stops there";
      magnitude[k] += size;
    }
    const unsigned kinds = ChangeKinds(oldSide, newSide);
    AddPair(sums, oldSide, newSide, kinds);
    if (kinds && changes) {
      changeLine.clear();
      AppendChangeLine(changeLine, lineNumber, oldSide, newSide);
      changes->WriteBytes(changeLine);
    }
  }
}

}  // namespace

TCompareOptions ParseCompareArgs(const std::vector<std::string>& args) {
  TCompareOptions o;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help" || arg == "-?") {
      o.Help = true;
      continue;
    }
    if (arg == "--version") {
      o.Version = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    static constexpr std::string_view kNames[] = {"-changes", "-summary", "-report", "-language"};
    const bool known = std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
    if (!known) {
      const std::string_view near = NearMissOf(name, kNames);
      throw TProgramExit{
          1, "unknown option " + Quoted(arg) +
                 (near.empty() ? "" : "; did you mean \"" + std::string(near) + "=\"?")};
    }
    if (eq == std::string::npos)
      throw TProgramExit{1, "the option " + Quoted(arg) + " needs a value: " + name + "=..."};
    if (name == "-changes") {
      o.ChangesFile = value;
    } else if (name == "-summary") {
      o.SummaryFile = value;
    } else if (name == "-report") {
      o.ReportFile = value;
    } else if (value.empty()) {
      o.Language = 0;
    } else if (value == "D" || value == "F") {
      o.Language = value[0];
    } else {
      throw TProgramExit{1, "unknown language " + Quoted(value) + ": use D or F"};
    }
  }
  if (o.Help || o.Version) return o;
  if (files.size() != 2)
    throw TProgramExit{1, files.size() < 2
                              ? "name the old and the new result file"
                              : "more than two result files named: " + Quoted(files[2])};
  o.OldFile = files[0];
  o.NewFile = files[1];
  return o;
}

std::string CompareUsage(bool brief) {
  std::string text =
      "usage: kormil-compare OLD_RESULT NEW_RESULT [-changes=FILE.csv] [-summary=FILE.csv] "
      "[-report=FILE.html] [-language=D|F]\n";
  if (brief) return text + "kormil-compare -h lists the options.\n";
  return text +
         "\n"
         "Compares two result files of kormil (runs of format MS or DRG over the same cases,\n"
         "for example under two cost-weight versions) line pair by line pair: which cases\n"
         "change group, MDC, cost weight or outlier class, and how case mix, case mix index,\n"
         "MDCs and groups move. The sums go to standard output.\n"
         "\n"
         "  -changes=FILE     one line per changed case (CSV)\n"
         "  -summary=FILE     the sums: totals, kinds of change, MDCs, group flows (CSV)\n"
         "  -report=FILE      the sums as a page with a chart per MDC and the largest flows "
         "(HTML)\n"
         "  -language=D|F     the language of the report's labels (default German)\n"
         "  -h, --help, -?    this text\n"
         "  --version         the version line\n"
         "\n"
         "Exit code 0 after a complete comparison, 1 after a fault, whose reason goes to\n"
         "standard error.\n"
         "\n"
         "Example: kormil-compare old_drg.txt new_drg.txt -changes=changes.csv "
         "-summary=sums.csv\n";
}

std::vector<TRunFile> FilesOfCompare(const TCompareOptions& o) {
  std::vector<TRunFile> files = {{"old result file", o.OldFile, false},
                                 {"new result file", o.NewFile, false}};
  if (!o.ChangesFile.empty()) files.push_back({"changes file", o.ChangesFile, true});
  if (!o.SummaryFile.empty()) files.push_back({"summary file", o.SummaryFile, true});
  if (!o.ReportFile.empty()) files.push_back({"report file", o.ReportFile, true});
  return files;
}

int RunCompare(const std::vector<std::string>& args) {
  auto fail = [](const std::string& reason) {
    WriteMessageLine(stderr, std::string(kProgram) + ": " + reason);
    return 1;
  };
  TCompareOptions opts;
  try {
    opts = ParseCompareArgs(args);
  } catch (const TProgramExit& e) {
    fail(e.Reason);
    WriteOut(stderr, CompareUsage(true));
    return e.Code;
  }
  if (opts.Help) {
    WriteOut(stdout, CompareUsage(false));
    return 0;
  }
  if (opts.Version) {
    // The version of the programs it was built with, as kormil --version says.
    WriteOut(stdout, ToolVersionLine(kProgram) + "\n");
    return 0;
  }
  // The result files are named by their role alone: the command line
  // names them by their place.
  const std::vector<TRunFile> files = FilesOfCompare(opts);
  if (const std::string clash = ClashRefusal(files, TClashWording::RoleOnly); !clash.empty())
    return fail(clash);

  TSide o{"old", opts.OldFile, {}, {}}, n{"new", opts.NewFile, {}, {}};
  for (TSide* side : {&o, &n})
    if (!side->Reader.Open(side->Name))
      return fail(CannotOpen(std::string(side->Role) + " result file", side->Name));
  // Each output is tried and locked before any of them is started.
  if (const std::string problems = FindUnwritableFiles(files); !problems.empty())
    return fail(problems);
  TOutputLocks locks;
  try {
    locks.Lock(files);
  } catch (const TProgramExit& e) {
    return fail(e.Reason);
  }
  TLineWriter changes, summary, report;  // a writer not closed removes its file
  if (!opts.ChangesFile.empty() && !changes.Create(opts.ChangesFile))
    return fail(CannotCreate("changes file", opts.ChangesFile));
  if (!opts.SummaryFile.empty() && !summary.Create(opts.SummaryFile))
    return fail(CannotCreate("summary file", opts.SummaryFile));
  if (!opts.ReportFile.empty() && !report.Create(opts.ReportFile))
    return fail(CannotCreate("report file", opts.ReportFile));

  try {
    TCompareSums sums;
    TCompareRun run;
    run.OldFile = opts.OldFile;
    run.NewFile = opts.NewFile;
    run.Language = opts.Language;
    run.CommandLine = CommandLineText("kormil-compare", args);
    run.OldFacts = FileFactsOf(opts.OldFile);
    run.NewFacts = FileFactsOf(opts.NewFile);
    if (changes.IsOpen()) changes.WriteBytes(ChangesHeader());
    run.Fault = CompareLines(o, n, sums, changes.IsOpen() ? &changes : nullptr);
    run.OldVersions = o.Versions.Text();
    run.NewVersions = n.Versions.Text();
    // The changes file first: a summary under its name vouches for it.
    if (changes.IsOpen()) changes.Close();
    if (summary.IsOpen()) {
      summary.WriteBytes(FormatCompareSummary(sums, run));
      summary.Close();
    }
    if (report.IsOpen()) {
      report.WriteBytes(FormatCompareReport(sums, run));
      report.Close();
    }
    WriteOut(stdout, FormatCompareText(sums, run));
    std::fflush(stdout);
    if (!run.Fault.empty()) return fail(run.Fault);
    return 0;
  } catch (const TKormilError& e) {
    return fail(e.what());
  }
}
