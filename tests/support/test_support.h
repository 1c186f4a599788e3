// Helpers for tests that run the real programs on real files.
#ifndef KORMILAN_TESTS_SUPPORT_TEST_SUPPORT_H
#define KORMILAN_TESTS_SUPPORT_TEST_SUPPORT_H

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Where the build placed its programs (ending in "/") and the source tree.
std::string BinDir();
std::string SourceDir();
// The built case generator kormil-casegen (it lives with the benchmarks).
std::string CasegenProgram();

struct TRunResult {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};

// How a program is run beyond its arguments.
struct TRunOptions {
  // Largest file in bytes the program (and every program it starts) may
  // write, as on a disk that fills up: a write beyond it fails with EFBIG
  // (SIGXFSZ is ignored). Negative: no limit.
  long long FileSizeLimit = -1;
  // Standard error on a pseudo-terminal instead of a pipe; Stderr is then
  // what the terminal showed.
  bool StderrOnTerminal = false;
  // Standard output into this file instead of a pipe ("/dev/full": a full
  // disk); Stdout then stays empty.
  std::string StdoutFile = {};
  // Standard output, or standard error, into a pipe whose reading end is
  // closed before the program starts, as after `| head -1`: every write
  // fails with EPIPE (or kills by SIGPIPE a program that does not ignore
  // it). Stdout or Stderr then stays empty.
  bool StdoutClosed = false;
  bool StderrClosed = false;
};

// Runs argv[0] (a path) with `argv` in directory `cwd`, without a shell,
// and collects its output and exit code (-1 when it died of a signal).
TRunResult RunProgram(const std::vector<std::string>& argv, const std::string& cwd = ".",
                      const TRunOptions& options = {});

// Starts argv[0] (a path) with `argv` without waiting. Its standard error
// goes to the file `errorFile`; its standard output to /dev/null or, with
// `stdoutPipe`, into a pipe whose reading end the caller gets there (and
// closes once the program has ended: a pipe nobody reads holds the program
// up in its next write once it is full). The process id; 0 when it could
// not be started.
long StartProgram(const std::vector<std::string>& argv, const std::string& errorFile,
                  int* stdoutPipe = nullptr);

// Waits for the end of the process `pid` that StartProgram started: its exit
// code, or -SIGNAL when a signal ended it.
int WaitForExit(long pid);

// Asks `ready` every millisecond until it answers true (true) or `limit`
// has passed (false).
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit);

// Every entry of the folder `dir` (not below it) by name: a file as its size
// and a hash of its bytes, a link as "-> TARGET" (not followed), a folder as
// "folder", a pipe or a device as "special" (not read). Two calls give the same map when nothing in
// the folder changed.
std::map<std::string, std::string> FolderBytes(const std::string& dir);

// A fresh empty directory below the system's temporary directory, ending in
// "/"; removed with everything in it when the object goes.
class TTempDir {
 public:
  explicit TTempDir(const std::string& tag = "kormil");
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return Dir; }
  std::string operator/(const std::string& name) const { return Dir + name; }

 private:
  std::string Dir;
};

std::string ReadFileBytes(const std::string& name);  // "" when missing
void WriteFileBytes(const std::string& name, const std::string& bytes);
bool FileExists(const std::string& name);

// A program directory of its own for one test: the built kormil, liblookup,
// kormil-index, the stand-in grouper and its dictionaries (when built)
// copied into `dir`, the index files built from the given source texts (each
// a text in the index tool's row format), "kormil.ini" and "auto.txt" as given. An empty text
// for an index source builds an empty index; `ini` empty writes the default
// settings that point the grouper run at the copied stand-in grouper.
struct TProgramDirSpec {
  std::string DrgSource;
  std::string DomSource;
  std::string Ini;
  std::string AutoList;
};
void MakeProgramDir(const std::string& dir, const TProgramDirSpec& spec);
// Makes the program directory `dir` call the test grouper `program` (a file
// in `dir`) with dictionaries of its own: not the stand-in, so a run says
// nothing of it.
void UseTestGrouper(const std::string& dir, const std::string& program);
// The warning of a run that calls the stand-in grouper of the program
// directory `dir` (ending in "/"), with its line end.
std::string StandInGrouperLine(const std::string& dir, const std::string& lineEnd = "\n");

// The pieces of `text` between the separators `separator` (one more piece
// than separators; empty pieces kept).
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);
// The lines of a file's bytes without their line ends (LF or CR LF); empty
// lines left out.
std::vector<std::string> TextLines(const std::string& bytes);

// Every table of an HTML page as rows of cell texts (header row included):
// tags dropped, the references &amp; &lt; &gt; &quot; &#39; decoded, every
// other reference left as it stands.
std::vector<std::vector<std::vector<std::string>>> HtmlTables(const std::string& page);

// Golden files: compares `actual` with the golden file `golden` (a path in the
// source tree, "tests/results/fixtures/cases_drg.txt") and names the first
// line that differs. With KORMIL_REFRESH_GOLDEN=1 in the environment it
// writes `actual` over the golden file instead, for an intended change of the
// output: every golden file compared here is refreshed by that one switch;
// review the difference before committing.
void ExpectGolden(const std::string& actual, const std::string& golden);

// Builds an index file with the built kormil-index; fails the test on error.
void BuildIndex(const std::string& out, const std::string& sourceText,
                const std::string& scratchDir);

#endif
