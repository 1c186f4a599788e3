/*
 * Checks the arguments, guards the report file, opens the catalogue, and then works in two passes:
 * one over the result file, which keeps the first line of each wanted id, and one over the ids in
 * the order given, which explains those lines. Each account goes to standard output and, when a
 * report is asked for, into an HTML page held in memory until the end. Faults before the second
 * pass end the run at once with code 1. Faults of a single case only set the exit code, so the
 * remaining ids still get their accounts.
 */
#include "explain/explain_run.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <unordered_map>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/message_output.h"
#include "common/number_format.h"
#include "common/output_files.h"
#include "common/program_version.h"
#include "common/text_file.h"
#include "explain/case_account.h"
#include "lookup/lookup.h"
#include "results/html_page.h"
#include "results/result_line_fields.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kormil-explain RESULT_FILE CASE_ID... [-report=FILE.html] [-language=D|F]\n"
    "\n"
    "Explains why each case of a result file of an MS or DRG run got its group and its\n"
    "cost weight, rule by rule, with the catalogue beside the program; the accounts go\n"
    "to standard output (and with -report to an HTML page).\n"
    "\n"
    "  RESULT_FILE       a result file of kormil (126 fields a line)\n"
    "  CASE_ID           the case id of a line (field 2); several give one account each\n"
    "  -report=FILE      the accounts also as a page (HTML)\n"
    "  -language=D|F     the language of the account and the catalogue texts (default D)\n"
    "  -h, --help, -?    this text\n"
    "  --version         the version line\n"
    "\n"
    "Exit code 0 when every case was found and its check against its line passed; 1\n"
    "when a case is missing, a line is no result line, or a check fails.\n";

// Standard output is flushed first, so that a message appears after the accounts already written
// when both streams go to the same place.
void Complain(const std::string& message) {
  std::fflush(stdout);
  WriteMessageLine(stderr, "kormil-explain: " + message);
}

void WriteOut(std::string_view bytes) { WriteMessageText(stdout, bytes); }

// The catalogue, open while the object lives.
struct TCatalogue {
  // The error text is fetched directly after each open, because it tells of the last open only and
  // the second open could replace it. A failed open does not throw: RunExplain tests the handles
  // for 0.
  explicit TCatalogue(const std::string& dir) {
    Indexes.Drg = ReadMPIndex_Open((dir + "drg.inx").c_str());
    DrgError = ReadMPIndex_LastOpenError();
    Indexes.Dom = ReadMPIndex_Open((dir + "dom.inx").c_str());
    DomError = ReadMPIndex_LastOpenError();
  }
  ~TCatalogue() {
    ReadMPIndex_Close(Indexes.Drg);
    ReadMPIndex_Close(Indexes.Dom);
  }
  // A copy would hold the same handles, and both destructors would close them.
  TCatalogue(const TCatalogue&) = delete;
  TCatalogue& operator=(const TCatalogue&) = delete;
  TIndexHandles Indexes;
  std::string DrgError, DomError;
};

// Field 2 of `line` (the case id), whatever the line's shape.
std::string_view CaseIdOf(std::string_view line) {
  // The id lies between the first two bars: in "12|4711|x" they are at 2 and 7, so substr(3, 4)
  // gives "4711". With fewer than two bars the result is empty. It is a view into the line and
  // lives no longer than the line's text.
  const std::size_t first = line.find('|');
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find('|', first + 1);
  if (second == std::string_view::npos) return {};
  return line.substr(first + 1, second - first - 1);
}

struct TFoundLine {
  // An own copy, since the accounts are made after the reader of the file is gone.
  std::string Line;
  // 0 means not found yet; both passes of RunExplain test it.
  long long Number = 0;
};

// The report page's pieces of one account.
void AddToPage(THtmlPage& page, const TCaseAccount& account, char language) {
  const std::string_view title =
      language == 'F' ? "Explication du cas " : "Erkl\xE4rung des Falls ";
  page.Heading(std::string(title) + account.CaseId);
  if (!account.CheckPassed)
    page.Fault(std::string(title) + account.CaseId + ": " + account.Difference);
  for (const TAccountSection& s : account.Sections) {
    page.Paragraph(s.Heading);
    // The lines of a table section also contain its notes, so writing all of them beside the table
    // would show the notes twice.
    if (!s.TableRows.empty()) {
      if (!s.Lines.empty()) page.Paragraph(s.Lines.front());
      page.Table(s.TableHeaders, s.TableRows, {false, false, false, false, false});
      for (const std::string& note : s.TableNotes) page.Paragraph(note);
    } else {
      for (const std::string& line : s.Lines) page.Paragraph(line);
    }
  }
}

}  // namespace

int RunExplain(const std::vector<std::string>& args, std::string programDir) {
  // These options count only when they stand alone; beside other arguments they are taken as the
  // result file or a case id.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help" || args[0] == "-?")) {
    WriteOut(kUsage);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    WriteOut(ToolVersionLine("kormil-explain") + "\n");
    return 0;
  }
  std::string resultFile, report;
  std::vector<std::string> ids;
  char language = 'D';
  // Options may stand anywhere, and the last of a repeated one wins. The first other argument is
  // the result file, the rest are ids. The numbers 8 and 10 are the lengths of "-report=" and
  // "-language="; an empty "-report=" counts as no report.
  for (const std::string& arg : args) {
    if (arg.rfind("-report=", 0) == 0) {
      report = arg.substr(8);
    } else if (arg.rfind("-language=", 0) == 0) {
      const std::string value = arg.substr(10);
      if (value != "D" && value != "F" && value != "d" && value != "f") {
        Complain("-language takes D or F, not \"" + value + "\"");
        return 1;
      }
      language = value == "F" || value == "f" ? 'F' : 'D';
    } else if (resultFile.empty()) {
      resultFile = arg;
    } else {
      ids.push_back(arg);
    }
  }
  if (resultFile.empty() || ids.empty()) {
    std::fputs(std::string(kUsage).c_str(), stderr);
    return 1;
  }

  if (programDir.empty()) programDir = ProgramDirectory();
  // The report is checked, tried and locked before anything is read or
  // written: it must not be the result file or an index file it destroys,
  // and no other run may write it meanwhile.
  TOutputLocks locks;
  if (!report.empty()) {
    // The last value is true only for the file this run writes; the other three are just read.
    const std::vector<TRunFile> files = {{"result file", resultFile, false},
                                         {"index file", programDir + "drg.inx", false},
                                         {"index file", programDir + "dom.inx", false},
                                         {"report file", report, true}};
    if (const std::string clash = ClashRefusal(files); !clash.empty()) {
      Complain(clash);
      return 1;
    }
    if (const std::string problems = FindUnwritableFiles(files); !problems.empty()) {
      Complain(problems + "; nothing was changed");
      return 1;
    }
    // The locks object is declared outside this block and before reportFile, so the lock outlasts
    // the writing of the page on every way out.
    try {
      locks.Lock(files);
    } catch (const TProgramExit& e) {
      Complain(e.Reason);
      return 1;
    }
  }

  TCatalogue catalogue(programDir);
  if (catalogue.Indexes.Drg == 0) {
    Complain(CannotOpen("index file", programDir + "drg.inx", catalogue.DrgError));
    return 1;
  }
  if (catalogue.Indexes.Dom == 0) {
    Complain(CannotOpen("index file", programDir + "dom.inx", catalogue.DomError));
    return 1;
  }

  // The first line of each id asked for.
  std::unordered_map<std::string, TFoundLine> found;
  // An id given twice shares one entry here, but the later loop runs over ids and so explains it
  // twice.
  for (const std::string& id : ids) found.emplace(id, TFoundLine{});
  try {
    TLineReader in;
    if (!in.Open(resultFile)) {
      Complain(CannotOpen("result file", resultFile));
      return 1;
    }
    while (!in.AtEnd()) {
      const std::string_view line = in.ReadLine();
      const auto it = found.find(std::string(CaseIdOf(line)));
      // Only the first line of an id is kept; later ones find Number already set.
      if (it != found.end() && it->second.Number == 0)
        it->second = {std::string(line), in.LineNumber()};
    }
  } catch (const std::exception& e) {
    Complain(e.what());
    return 1;
  }

  // The page is started before the accounts are written: until it is
  // closed it lies under a temporary name, which a failure or an interrupt
  // removes.
  TLineWriter reportFile;
  // Created only once the result file has been read, so a failure there starts no page.
  if (!report.empty() && !reportFile.Create(report)) {
    Complain(CannotCreate("report file", report));
    return 1;
  }

  int code = 0;
  bool toldOfMoreFields = false;  // of a line of more fields than this version reads
  THtmlPage page(
      language == 'F' ? "Kormilan : explication des cas" : "Kormilan: Erkl\xE4rung der F\xE4lle",
      language == 'F' ? "fr" : "de");
  bool first = true;
  for (const std::string& id : ids) {
    const TFoundLine& at = found.at(id);
    if (at.Number == 0) {
      Complain("case \"" + id + "\" is not in " + resultFile);
      code = 1;
      continue;
    }
    try {
      const TCaseAccount account =
          ExplainResultLine(at.Line, at.Number, catalogue.Indexes, language);
      if (account.LineFields > kResultFieldCount && !toldOfMoreFields) {
        toldOfMoreFields = true;
        const std::string known = FormatInteger(kResultFieldCount);
        Complain("warning: line " + FormatInteger(at.Number) + " of " + resultFile + " holds " +
                 FormatInteger(account.LineFields) + " fields, more than the " + known +
                 " this version reads; what follows field " + known + " is not read");
      }
      // Reached only when the account was made, so a missing or failing case leaves no stray empty
      // line between two accounts.
      if (!first) WriteOut("\r\n");
      first = false;
      WriteOut(AccountText(account, language));
      if (!report.empty()) AddToPage(page, account, language);
      // A failed check does not hold the account back: it is already written and on the page, and
      // only the message and the exit code tell of it.
      if (!account.CheckPassed) {
        Complain("case \"" + id + "\" (line " + FormatInteger(at.Number) + " of " + resultFile +
                 "): the check failed: " + account.Difference +
                 "; the line was not made with this catalogue and these rules");
        code = 1;
      }
    } catch (const std::exception& e) {
      Complain("case \"" + id + "\" in " + resultFile + ": " + e.what());
      code = 1;
    }
  }
  // The page is finished even when some cases failed; it then holds the accounts that could be
  // made.
  if (!report.empty()) {
    try {
      reportFile.WriteBytes(page.Finish());
      reportFile.Close();
    } catch (const std::exception& e) {
      Complain(e.what());
      return 1;
    }
  }
  return code;
}
