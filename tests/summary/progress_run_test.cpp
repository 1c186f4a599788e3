// The progress line: on standard error when that is a terminal and the run
// is visible, nowhere else.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Runs `argv` with standard error on a pseudo-terminal and standard output
// on a pipe; Stderr is what the terminal showed.
TRunResult RunUnderTerminal(const std::vector<std::string>& argv, const std::string& cwd) {
  TRunResult r;
  int master, slave, out[2];
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || pipe(out) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(slave, 2);
    close(out[0]);
    close(out[1]);
    close(slave);
    close(master);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  close(slave);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {master, POLLIN, 0}};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {  // a terminal whose other side is closed reads as EIO
        close(fds[i].fd);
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

struct TProgress : ::testing::Test {
  TTempDir Dir{"kormil-progress"};
  std::string Input = Dir / "sample.dat";
  void SetUp() override {
    WriteFileBytes(Input, ReadFileBytes(SourceDir() + "/data/examples/sample.dat"));
  }
  std::vector<std::string> Argv(const std::string& hide) {
    return {BinDir() + "kormil", "-hide=" + hide, "-infile=" + Input,
            "-informat=MS",      "-cw=6.0",       "-grouper=1.8"};
  }
  std::string Result() { return ReadFileBytes(Dir / "sample_drg.txt"); }
};

TEST_F(TProgress, VisibleRunOnATerminalShowsOneLineUpdatedInPlace) {
  const TRunResult plain = RunProgram(Argv("0"), Dir.Path());
  ASSERT_EQ(plain.ExitCode, 0);
  EXPECT_EQ(plain.Stderr, "");  // no terminal: no progress
  const std::string result = Result();

  const TRunResult shown = RunUnderTerminal(Argv("0"), Dir.Path());
  ASSERT_EQ(shown.ExitCode, 0) << shown.Stderr;
  // Updates, each starting with "\r", the closing one with all 65 cases, then
  // the line end (the terminal shows it as CR LF).
  EXPECT_TRUE(std::regex_match(
      shown.Stderr,
      std::regex("(\rkormil: [^\r\n]*)*\rkormil: 65 cases in [0-9:]+, [0-9]+ cases/s\r\n")))
      << shown.Stderr;
  EXPECT_EQ(shown.Stdout, plain.Stdout);
  EXPECT_TRUE(Result() == result);
}

TEST_F(TProgress, HiddenRunShowsNothingOnATerminal) {
  const TRunResult r = RunUnderTerminal(Argv("1"), Dir.Path());
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stdout, "");
  EXPECT_EQ(r.Stderr, "");
}

}  // namespace
