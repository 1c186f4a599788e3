// Every program against the same hostile output names: the input itself, a
// file of the program directory, a link to another file, a pipe (FIFO), a
// full device, a missing folder, and a file another run is writing. Each
// output follows one rule whatever program writes it: refused before
// anything is touched (exit 1, the reason, every file as it was; kormil,
// once its files are locked, removes its old result first), or written
// without harm to anything else (a link is replaced, never followed; a pipe
// is written through); a write that fails is reported with exit code 1,
// never passed over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/run_lock.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A copy of the built program directory with the sample as the input of
// every program: its SPG case lines, its result file, and index rows.
struct THostileOutputs : ::testing::Test {
  TTempDir Dir{"kormil-hostile"};
  void SetUp() override {
    for (const char* name : {"kormil", "liblookup.so", "kormil-grouper", "kormil-compare",
                             "kormil-explain", "kormil-index", "drg.inx", "dom.inx", "kormil.ini",
                             "auto.txt", "swissin.dic", "swissout.dic"})
      fs::copy_file(BinDir() + name, Dir / name);
    // kormil.ini names the grouper's folder: here the copy's.
    WriteFileBytes(Dir / "kormil.ini",
                   "[3MGROUPER]\r\nPath=" + Dir.Path() + "\r\nAppName=kormil-grouper\r\n");
    WriteFileBytes(Dir / "sample.spi", ReadFileBytes(SourceDir() + "data/examples/sample.spi"));
    const TRunResult r = RunProgram({Dir / "kormil", "-infile=" + Dir / "sample.spi",
                                     "-informat=DRG", "-cw=6.0", "-grouper=1.8"},
                                    Dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    fs::copy_file(Dir / "sample_drg.txt", Dir / "new_drg.txt");
    WriteFileBytes(Dir / "rows.txt", "k1|a|b|\nk2|c|d|\n");
  }
};

// A program that writes one output, and the input it reads.
struct TWriter {
  const char* What;
  std::string Input;
  bool ReadsIndexes;  // the program directory's drg.inx and dom.inx
  bool IndexTool;     // kormil-index: its output is a database
  std::function<std::vector<std::string>(const std::string& out)> Argv;
};

enum class TOutcome {
  Refused,  // exit 1, the reason, every file of the folder as it was
  Cleared,  // as Refused, but kormil's old result file is gone
  Written,  // exit 0
  Failed,   // exit 1, the reason
};

}  // namespace

TEST_F(THostileOutputs, EveryProgramTreatsEveryHostileNameByOneRule) {
  const std::string d = Dir.Path();
  const std::vector<std::string> kormil = {d + "kormil", "-infile=" + d + "sample.spi",
                                           "-informat=DRG", "-cw=6.0", "-grouper=1.8"};
  const auto with = [](std::vector<std::string> argv, const std::string& arg) {
    argv.push_back(arg);
    return argv;
  };
  const TWriter writers[] = {
      {"kormil -summary", d + "sample.spi", true, false,
       [&](const std::string& out) { return with(kormil, "-summary=" + out); }},
      {"kormil -progress", d + "sample.spi", true, false,
       [&](const std::string& out) { return with(kormil, "-progress=" + out); }},
      {"kormil-compare -changes", d + "sample_drg.txt", false, false,
       [&](const std::string& out) {
         return std::vector<std::string>{d + "kormil-compare", d + "sample_drg.txt",
                                         d + "new_drg.txt", "-changes=" + out};
       }},
      {"kormil-explain -report", d + "sample_drg.txt", true, false,
       [&](const std::string& out) {
         return std::vector<std::string>{d + "kormil-explain", d + "sample_drg.txt", "C03",
                                         "-report=" + out};
       }},
      {"kormil-index build", d + "rows.txt", false, true,
       [&](const std::string& out) {
         return std::vector<std::string>{d + "kormil-index", "build", out, d + "rows.txt"};
       }},
  };
  ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
  WriteFileBytes(Dir / "victim.txt", "someone else's\n");
  fs::create_symlink(Dir / "victim.txt", Dir / "link.out");
  // This test process stands for another run that writes "held.out".
  TRunLock other;
  ASSERT_TRUE(other.Acquire(Dir / "held.out.kormil-lock"));

  for (const TWriter& w : writers) {
    const bool isIndexTool = w.IndexTool;
    const bool isKormil = std::string_view(w.What).starts_with("kormil -");
    struct {
      std::string Name;
      TOutcome Outcome;
      std::string Reason;  // a part of standard error
    } names[] = {
        {w.Input, TOutcome::Refused, isIndexTool ? "is also a source" : "nothing was changed"},
        // A file the program reads is refused; kormil-compare reads no
        // index, and building one is kormil-index's work.
        {d + "drg.inx", w.ReadsIndexes ? TOutcome::Refused : TOutcome::Written,
         "is the index file"},
        {d + "link.out", TOutcome::Written, ""},
        // An index is a database: never a pipe or a device.
        {d + "pipe", isIndexTool ? TOutcome::Refused : TOutcome::Written,
         "it is a device or a pipe"},
        {"/dev/full", isIndexTool ? TOutcome::Refused : TOutcome::Failed,
         isIndexTool ? "it is a device or a pipe" : "No space left on device"},
        {d + "nodir/out", isKormil ? TOutcome::Cleared : TOutcome::Refused,
         "the folder " + d + "nodir does not exist"},
        {d + "held.out", TOutcome::Refused, "is in use by another kormil run"},
    };
    for (const auto& n : names) {
      SCOPED_TRACE(std::string(w.What) + " " + n.Name);
      // Files the runs before left are removed, so that each run finds the
      // folder as the set-up left it.
      if (!fs::is_symlink(Dir / "link.out")) {
        fs::remove(Dir / "link.out");
        fs::create_symlink(Dir / "victim.txt", Dir / "link.out");
      }
      const std::map<std::string, std::string> before = FolderBytes(Dir.Path());
      // A pipe gets a reader that takes whatever comes.
      std::string piped;
      std::atomic<bool> drained = false;
      std::thread reader;
      const bool reads = n.Name == d + "pipe" && n.Outcome != TOutcome::Refused;
      if (reads) {
        reader = std::thread([&] {
          const int fd = ::open((Dir / "pipe").c_str(), O_RDONLY);
          char buf[65536];
          for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;)
            piped.append(buf, static_cast<std::size_t>(got));
          ::close(fd);
          drained = true;
        });
      }
      const TRunResult r = RunProgram(w.Argv(n.Name), Dir.Path());
      if (reads) {
        // A reader still waiting for a writer is let go.
        while (!drained) {
          const int release = ::open((Dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
          if (release >= 0) ::close(release);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reader.join();
        EXPECT_FALSE(piped.empty()) << r.Stderr;
      }
      EXPECT_EQ(ReadFileBytes(Dir / "victim.txt"), "someone else's\n");
      EXPECT_TRUE(fs::is_fifo(Dir / "pipe"));
      switch (n.Outcome) {
        case TOutcome::Refused:
          EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
          EXPECT_NE(r.Stderr.find(n.Reason), std::string::npos) << r.Stderr;
          EXPECT_EQ(FolderBytes(Dir.Path()), before) << r.Stderr;
          break;
        case TOutcome::Cleared: {
          EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
          EXPECT_NE(r.Stderr.find(n.Reason), std::string::npos) << r.Stderr;
          std::map<std::string, std::string> cleared = before;
          cleared.erase("sample_drg.txt");
          EXPECT_EQ(FolderBytes(Dir.Path()), cleared) << r.Stderr;
          fs::copy_file(Dir / "new_drg.txt", Dir / "sample_drg.txt");  // for the next runs
          break;
        }
        case TOutcome::Written:
          EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
          if (n.Name == d + "link.out") {
            EXPECT_FALSE(fs::is_symlink(Dir / "link.out"));
          }
          break;
        case TOutcome::Failed:
          EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
          EXPECT_NE(r.Stderr.find(n.Reason), std::string::npos) << r.Stderr;
          break;
      }
      // No run leaves a temporary file or a lock of its own behind.
      for (const auto& entry : fs::directory_iterator(Dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.find(".kormil-") != std::string::npos && name.ends_with(".tmp")) << name;
        if (name != "held.out.kormil-lock") {
          EXPECT_FALSE(name.ends_with(".kormil-lock")) << name;
        }
      }
      if (n.Name == d + "drg.inx" && n.Outcome == TOutcome::Written) {
        // Written as asked: the next runs get the catalogue back.
        fs::copy_file(BinDir() + "drg.inx", Dir / "drg.inx", fs::copy_options::overwrite_existing);
      } else {
        // The index files of the program directory stay usable.
        const TRunResult dump = RunProgram({Dir / "kormil-index", "dump", Dir / "drg.inx"}, d);
        EXPECT_EQ(dump.ExitCode, 0) << dump.Stderr;
      }
    }
  }
}
