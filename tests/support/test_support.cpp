/*
 * Runs real programs as child processes, collects what they print and how they end, and prepares
 * and compares the files such runs need. RunProgram takes a run to its end, while StartProgram,
 * WaitForExit and WaitUntil split it up for tests that act while the program is running.
 * MakeProgramDir fills a program directory, using BuildIndex, which runs the index tool through
 * RunProgram. UseTestGrouper then overwrites part of that directory, so it has to come second.
 * Directories that are put in front of file names are joined without a separator and must end in
 * "/".
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

std::string BinDir() { return std::string(KORMIL_BIN_DIR) + "/"; }
std::string SourceDir() { return std::string(KORMIL_SOURCE_DIR) + "/"; }
std::string CasegenProgram() { return KORMIL_CASEGEN; }

// Forks, rewires the child's descriptors, then reads both outputs until they end. A pipe or
// terminal that cannot be made returns the default result, with ExitCode -1 as after a signal; a
// child that fails before or in execv exits with 127.
TRunResult RunProgram(const std::vector<std::string>& argv, const std::string& cwd,
                      const TRunOptions& options) {
  TRunResult r;
  int out[2], err[2];
  if (pipe(out) != 0) return r;
  if (options.StderrOnTerminal ? openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0
                               : pipe(err) != 0)
    return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    if (!options.StdoutFile.empty()) {
      const int fd = open(options.StdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
      close(fd);
    }
    dup2(err[1], 2);
    // The reading end is closed before exec, so the program's first write already finds no reader.
    for (const auto& [closed, fd] :
         {std::pair{options.StdoutClosed, 1}, std::pair{options.StderrClosed, 2}}) {
      int nobody[2];
      if (!closed) continue;
      if (pipe(nobody) != 0) _exit(127);
      close(nobody[0]);
      dup2(nobody[1], fd);
      close(nobody[1]);
    }
    // Copies left open would survive exec; the program needs only descriptors 1 and 2.
    close(out[0]);
    close(err[0]);
    close(out[1]);
    close(err[1]);
    // This comes after StdoutFile was opened, so a relative StdoutFile is resolved in the test's
    // directory, but a relative argv[0] in `cwd`.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    if (options.FileSizeLimit >= 0) {
      // Ignored signals stay ignored across exec, in this program and in
      // the programs it starts.
      signal(SIGXFSZ, SIG_IGN);
      const rlim_t limit = static_cast<rlim_t>(options.FileSizeLimit);
      // Soft and hard limit are set alike, so that an unprivileged program cannot raise its limit
      // again.
      const rlimit r{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(127);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held these writing ends, its reads would never report the end of the output.
  close(out[1]);
  close(err[1]);
  // Both outputs are drained together: reading one to its end first could hang once the program
  // blocks on the other, full pipe.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {  // a terminal whose other side is closed reads as EIO
        close(fds[i].fd);
        // poll skips negative descriptors, so the other output can go on alone.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.Stdout : r.Stderr).append(buf, static_cast<size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

long StartProgram(const std::vector<std::string>& argv, const std::string& errorFile,
                  int* stdoutPipe) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the program; the copy that dup2 makes on standard
  // output stays open across exec.
  if (stdoutPipe && pipe2(out, O_CLOEXEC) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutPipe)
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPipe) {
    // The program must hold the last writing end, or the caller would never read an end of file.
    close(out[1]);
    *stdoutPipe = out[0];
    // The caller must check for a returned 0 first: the descriptor it was given is then already
    // closed.
    if (!started) close(out[0]);
  }
  return started ? pid : 0;
}

int WaitForExit(long pid) {
  int status = 0;
  while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
  }
  // Unlike RunProgram, this keeps the signal apart: a program ended by SIGKILL gives -9.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // `ready` is asked before the clock is looked at, so even a limit of zero asks once, and a last
  // question follows the final sleep.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::map<std::string, std::string> FolderBytes(const std::string& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    // Links are tested first because the checks below follow them: a link to a folder would be
    // listed as "folder".
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "folder";
    } else if (!entry.is_regular_file()) {
      entries[name] = "special";  // a pipe or a device is never read
    } else {
      const std::string bytes = ReadFileBytes(entry.path());
      // std::hash promises equal values only within one run of a program, so compare these maps
      // inside one test run and do not store them.
      entries[name] =
          std::to_string(bytes.size()) + "#" + std::to_string(std::hash<std::string>{}(bytes));
    }
  }
  return entries;
}

TTempDir::TTempDir(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / (tag + "-XXXXXX")).string();
  // mkdtemp replaces the six X in `pattern` itself, so the name has to be read after the call.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary directory";
  Dir = pattern + "/";
}

bool FileExists(const std::string& name) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as existing, and so does a folder.
  return lstat(name.c_str(), &st) == 0;
}

void BuildIndex(const std::string& out, const std::string& sourceText,
                const std::string& scratchDir) {
  const std::string source = scratchDir + "index-source.tmp";
  WriteFileBytes(source, sourceText);
  // Tests build empty indexes on purpose: the tool asks for it to be said.
  std::vector<std::string> argv = {BinDir() + "kormil-index", "build"};
  // Each row contains "|", so a text without one has no rows.
  if (sourceText.find('|') == std::string::npos) argv.push_back("--allow-empty");
  argv.insert(argv.end(), {out, source});
  const TRunResult r = RunProgram(argv);
  // A failure leaves only this function: MakeProgramDir would carry on, and the source text stays
  // in the scratch directory.
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  fs::remove(source);
}

void MakeProgramDir(const std::string& dir, const TProgramDirSpec& spec) {
  for (const char* name : {"kormil", "liblookup.so", "kormil-index", "kormil-grouper",
                           "kormil-explain", "swissin.dic", "swissout.dic"}) {
    // Programs that were not built are left out without failing the test.
    if (!FileExists(BinDir() + name)) continue;
    fs::copy_file(BinDir() + name, dir + name, fs::copy_options::overwrite_existing);
  }
  BuildIndex(dir + "drg.inx", spec.DrgSource, dir);
  BuildIndex(dir + "dom.inx", spec.DomSource, dir);
  const std::string ini = !spec.Ini.empty()
                              ? spec.Ini
                              : "[3MGROUPER]\r\nPath=" + dir + "\r\nAppName=kormil-grouper\r\n";
  WriteFileBytes(dir + "kormil.ini", ini);
  WriteFileBytes(dir + "auto.txt", spec.AutoList);
}

void UseTestGrouper(const std::string& dir, const std::string& program) {
  WriteFileBytes(dir + "kormil.ini",
                 "[3MGROUPER]\r\nPath=" + dir + "\r\nAppName=" + program + "\r\n");
  WriteFileBytes(dir + "swissin.dic", "# a test grouper's dictionary\r\n");
}

std::string StandInGrouperLine(const std::string& dir, const std::string& lineEnd) {
  return "kormil: warning: the grouper \"" + dir +
         "kormil-grouper\" is the stand-in shipped with Kormilan (its dictionaries are the "
         "stand-in's): its groups are made up for tests, not for production" +
         lineEnd;
}

namespace {

// The text of an element's content: tags dropped, the few references the
// figures and codes use decoded.
std::string CellText(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char ch : html) {
    // "<" is tested before the append and ">" after it, so both go with the tag: "<b>A</b> &lt; 5"
    // becomes "A < 5".
    if (ch == '<') inTag = true;
    if (!inTag) text += ch;
    if (ch == '>') inTag = false;
  }
  for (const auto& [ref, ch] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                {"&lt;", "<"},
                                {"&gt;", ">"},
                                {"&quot;", "\""},
                                {"&#39;", "'"}}) {
    for (std::size_t at; (at = text.find(ref)) != std::string::npos;)
      text.replace(at, ref.size(), ch);
  }
  return text;
}

}  // namespace

std::vector<std::vector<std::vector<std::string>>> HtmlTables(const std::string& page) {
  std::vector<std::vector<std::vector<std::string>>> tables;
  for (const std::string& piece : SplitText(page, "<table")) {
    const std::size_t end = piece.find("</table>");
    // The text ahead of the first table has no end tag and is dropped here.
    if (end == std::string::npos) continue;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : SplitText(piece.substr(0, end), "<tr")) {
      std::vector<std::string> cells;
      for (const std::string& cell : SplitText(row, "<t")) {
        // Splitting at "<t" leaves "d" or "h" in front of a cell, but thead and tbody begin with
        // the same letters and must be skipped.
        if (cell.empty() || (cell[0] != 'd' && cell[0] != 'h') || cell.starts_with("head") ||
            cell.starts_with("body"))
          continue;
        const std::size_t open = cell.find('>');
        const std::size_t close = cell.find("</t");
        // For `d class="n">5</td>`, `open` is 11 and `close` 13, which leaves the one character
        // "5".
        if (open != std::string::npos && close != std::string::npos && open < close)
          cells.push_back(CellText(cell.substr(open + 1, close - open - 1)));
      }
      if (!cells.empty()) rows.push_back(cells);
    }
    tables.push_back(rows);
  }
  return tables;
}

void ExpectGolden(const std::string& actual, const std::string& golden) {
  const std::string path = SourceDir() + golden;
  // Only the variable's presence counts, so even an empty value rewrites the file.
  if (std::getenv("KORMIL_REFRESH_GOLDEN") != nullptr) {
    WriteFileBytes(path, actual);
    return;
  }
  const std::string expected = ReadFileBytes(path);
  if (actual == expected) return;
  const std::vector<std::string> got = TextLines(actual), want = TextLines(expected);
  for (std::size_t i = 0; i < got.size() || i < want.size(); ++i) {
    const std::string g = i < got.size() ? got[i] : "(none)";
    const std::string w = i < want.size() ? want[i] : "(none)";
    if (g != w) {
      ADD_FAILURE() << golden << ": line " << i + 1 << " differs\n got: " << g << "\nwant: " << w
                    << "\n(KORMIL_REFRESH_GOLDEN=1 writes the output over it)";
      return;
    }
  }
  // Reached when the texts differ only in what TextLines removes: carriage returns at line ends,
  // empty lines or a final line feed.
  ADD_FAILURE() << golden << ": the line ends differ";
}
