// The built kormil in a program directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/run_lock.h"
#include "tests/support/test_support.h"

namespace {

struct TKormilRun : ::testing::Test {
  TTempDir Dir;
  void SetUp() override {
    MakeProgramDir(Dir.Path(), {"3_1#1|M|x|\n6.0#1|M|x|\n", "cw6.0_L_x|KEY|\n", "", "header\r\n"});
  }
  TRunResult Kormil(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Dir / "kormil"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Dir.Path());
  }
};

}  // namespace

TEST_F(TKormilRun, AbortsOnMissingSettingsWithTheirMessages) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, ""},
      {{"-hide=1"}, ""},
      {{"-hide=0"}, "No Inputfile spezificated!\nProgramm aborted.\n"},
      {{"-hide=0", "-infile=x.dat", "-informat=MS"},
       "No Grouper spezificated!\nProgramm aborted.\n"},
      {{"-hide=0", "-infile=x.dat", "-grouper=1.8"},
       "No Inputformat spezificated!\nProgramm aborted.\n"},
  };
  for (const auto& c : cases) {
    const TRunResult r = Kormil(c.args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, c.out);
  }
}

TEST_F(TKormilRun, UnknownFormatIsRefusedOnceTheOldResultIsGone) {
  for (const char* hide : {"-hide=0", "-hide=1"}) {
    SCOPED_TRACE(hide);
    WriteFileBytes(Dir / "x_drg.txt", "old");
    const TRunResult r = Kormil({hide, "-infile=x.dat", "-informat=NONE", "-grouper=1.8"});
    const std::string reason =
        "kormil: unknown input format \"NONE\": use one of MS, DRG, MEDSTAT, MEDSTATDRG, "
        "MEDSTATDRG17, MEDSTAT2007, DRGPRF, MEDSTATFAC; the old result file \"x_drg.txt\" was "
        "removed\n";
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, hide == std::string("-hide=0") ? reason : "");
    EXPECT_EQ(r.Stderr, reason);
    EXPECT_FALSE(FileExists(Dir / "x_drg.txt"));
  }
}

// A visible run says why it was refused on standard output too.
TEST_F(TKormilRun, RefusesToRunWithoutItsIndexFiles) {
  std::remove((Dir / "dom.inx").c_str());
  const TRunResult r = Kormil({"-hide=0", "-infile=x.spi", "-informat=DRG", "-grouper=1.8"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("dom.inx"), std::string::npos);
  EXPECT_EQ(r.Stdout, r.Stderr);
}

TEST_F(TKormilRun, BadAutoListEndsWithExitCodeOne) {
  WriteFileBytes(Dir / "auto.txt", "h\r\nabc|2000|6.0|1.8|x\r\n");
  const TRunResult r = Kormil({"-infile=x.spi", "-informat=DRG", "-grouper=1.8", "-auto"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("auto.txt"), std::string::npos);
  std::remove((Dir / "auto.txt").c_str());
  EXPECT_EQ(Kormil({"-infile=x.spi", "-informat=DRG", "-grouper=1.8", "-auto"}).ExitCode, 1);
}

TEST_F(TKormilRun, HelpAndVersion) {
  for (const char* help : {"-h", "--help", "-?"}) {
    const TRunResult r = Kormil({help});
    EXPECT_EQ(r.ExitCode, 0) << help;
    EXPECT_EQ(r.Stderr, "") << help;
    EXPECT_TRUE(r.Stdout.starts_with("usage: kormil -infile=FILE -informat=FORMAT")) << r.Stdout;
    for (const char* part : {"MEDSTATFAC", "6.0", "1.2b", "-summary=FILE", "Example: kormil "})
      EXPECT_NE(r.Stdout.find(part), std::string::npos) << part;
  }
  const TRunResult version = Kormil({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Stdout, "Kormilan 6.0/1.8/10 19.12.2007\n");
  EXPECT_EQ(version.Stderr, "");
  // Among the options of a run they match no option, and the run goes on.
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x.gro", std::string(550, ' '));
  for (const char* stray : {"-h", "--help", "-?", "--version"}) {
    const TRunResult r =
        Kormil({"-infile=x.spi", stray, "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-no3m="});
    EXPECT_EQ(r.ExitCode, 0) << stray << r.Stderr;
    EXPECT_EQ(r.Stdout, "") << stray;
    EXPECT_TRUE(r.Stderr.starts_with("kormil: warning: \"" + std::string(stray) +
                                     "\" matches no option; it is ignored\n"))
        << r.Stderr;
    EXPECT_TRUE(FileExists(Dir / "x_drg.txt")) << stray;
  }
  // The warning shows control bytes of an argument as \xNN.
  const TRunResult raw =
      Kormil({"-infile=x.spi", "-x\x1B=1", "-informat=DRG", "-cw=6.0", "-grouper=1.8", "-no3m="});
  EXPECT_TRUE(
      raw.Stderr.starts_with("kormil: warning: \"-x\\x1B=1\" matches no option; it is ignored\n"))
      << raw.Stderr;
  // No arguments: nothing on standard output, the short usage on standard error.
  const TRunResult none = Kormil({});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_EQ(none.Stdout, "");
  EXPECT_EQ(none.Stderr,
            "usage: kormil -infile=FILE -informat=FORMAT -cw=VERSION -grouper=VERSION [options]\n"
            "       kormil -indata=CASE -outfile=FILE -informat=FORMAT -auto [options]\n"
            "kormil -h lists the options.\n");
}

// Every abort says why on standard error, whether the run is hidden or not;
// a hidden run writes nothing on standard output.
TEST_F(TKormilRun, EveryAbortGivesItsReasonOnStandardError) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  ASSERT_EQ(mkdir((Dir / "locked").c_str(), 0555), 0);
  WriteFileBytes(Dir / "locked/x.spi", "DRG|C1|\r\n");
  const bool root = geteuid() == 0;  // root writes into any folder
  const std::string defaultIni = ReadFileBytes(Dir / "kormil.ini");
  struct {
    std::vector<std::string> Args;
    std::string Ini;  // "-": no kormil.ini
    std::string Reason;
  } cases[] = {
      {{"-informat=DRG", "-grouper=1.8"},
       "",
       "no input file: give -infile=FILE (or -indata=CASE for a single case)"},
      {{"-infile=x.spi", "-informat=DRG"},
       "",
       "no grouper version: give -grouper=VERSION, or -auto for the versions of auto.txt"},
      {{"-infile=x.spi", "-grouper=1.8"},
       "",
       "no input format: give -informat=FORMAT, one of MS, DRG, MEDSTAT, MEDSTATDRG, "
       "MEDSTATDRG17, MEDSTAT2007, DRGPRF, MEDSTATFAC"},
      {{"-infile=x.spi", "-informat=DRG", "-grouper=1.9"},
       "",
       "unknown grouper version \"1.9\" (-grouper): use one of 1.2, 1.2b, 1.3, 1.4, 1.5, 1.6, "
       "1.7, 1.8; nothing was changed"},
      {{"-infile=x.spi", "-informat=DRG", "-grouper=1.8"},
       "[3MGROUPER]\r\nPath=" + Dir / "nowhere" + "\r\nAppName=grouper\r\n",
       "cannot start the grouper \"" + Dir / "nowhere/grouper" + "\": the folder " +
           Dir / "nowhere" + " does not exist (set Path and AppName of [3MGROUPER] in " +
           Dir / "kormil.ini" + ")"},
      {{"-infile=x.spi", "-informat=DRG", "-grouper=1.8"},
       "-",
       "cannot start the grouper \"c:\\Programme\\3MCME\\3M CaseMix Expert/CMExpert\": the folder "
       "c:\\Programme\\3MCME\\3M CaseMix Expert does not exist (" +
           Dir / "kormil.ini is missing)"},
      {{"-infile=missing.spi", "-informat=DRG", "-grouper=1.8"},
       "",
       "cannot open the input file \"missing.spi\": no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    if (c.Ini == "-")
      std::remove((Dir / "kormil.ini").c_str());
    else
      WriteFileBytes(Dir / "kormil.ini", c.Ini.empty() ? defaultIni : c.Ini);
    const TRunResult r = Kormil(c.Args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "\n");
  }
  // A folder that is not writable stops an ordinary user (CI runs the
  // suite as one too): the result file is tried first, then the lock of
  // the intermediate files beside the input.
  if (!root) {
    const struct {
      std::vector<std::string> Args;
      std::string Reason;
    } unwritable[] = {
        {{},
         "cannot create the result file \"" + Dir / "locked/x_drg.txt" + "\": the folder " +
             Dir / "locked" + " is not writable"},
        {{"-outfile=" + Dir / "x_drg.txt"},
         "cannot lock the files of the run with \"" + Dir / "locked/x.kormil-lock" +
             "\": Permission denied"},
    };
    for (const auto& c : unwritable) {
      SCOPED_TRACE(c.Reason);
      std::vector<std::string> args = {"-infile=" + Dir / "locked/x.spi", "-informat=DRG",
                                       "-grouper=1.8"};
      args.insert(args.end(), c.Args.begin(), c.Args.end());
      const TRunResult r = Kormil(args);
      EXPECT_EQ(r.ExitCode, 1);
      EXPECT_EQ(r.Stdout, "");
      EXPECT_EQ(r.Stderr, "kormil: " + c.Reason + "; nothing was changed\n");
    }
  }
  chmod((Dir / "locked").c_str(), 0755);
}

// A file the run would write that is another file of the run stops it
// before anything is deleted, created or written.
TEST_F(TKormilRun, FileClashesChangeNothing) {
  const std::string caseLine = "DRG|C1|\r\n";
  const std::string medstat = "C1|B|1|19500101|200701011200|1||0|0|200701051200|1|1|1|J189|\r\n";
  struct {
    std::string Input, Format;
    std::vector<std::string> More;
    std::string Reason;  // with DIR for the folder
  } cases[] = {
      {"in.dat", "MS", {"-outfile=DIRin.dat"}, "the result file \"DIRin.dat\" is the input file"},
      {"in.spi", "DRG", {"-outfile=DIRin.spi"}, "the result file \"DIRin.spi\" is the input file"},
      {"in.txt",
       "MEDSTAT",
       {"-outfile=DIRin.txt", "-auto"},
       "the result file \"DIRin.txt\" is the input file"},
      {"in.txt",
       "DRGPRF",
       {"-outfile=DIRin.txt", "-auto"},
       "the result file \"DIRin.txt\" is the input file"},
      {"x.gro", "MS", {}, "the grouper result file \"DIRx.gro\" is the input file"},
      {"x.gro", "DRG", {}, "the grouper result file \"DIRx.gro\" is the input file"},
      {"b.dat", "MS", {"-outfile=DIRb.txt"}, "the result file \"DIRb.txt\" is the SPG input file"},
      {"b.dat",
       "MS",
       {"-outfile=DIRb.gri"},
       "the result file \"DIRb.gri\" is the grouper input file"},
      {"b.dat",
       "MS",
       {"-outfile=DIRb.gro"},
       "the result file \"DIRb.gro\" is the grouper result file"},
      {"in.spi", "DRG", {"-summary=DIRin.spi"}, "the summary file \"DIRin.spi\" is the input file"},
      {"in.spi",
       "DRG",
       {"-outfile=DIRsoft.txt"},
       "the result file \"DIRsoft.txt\" is the input file \"DIRin.spi\""},
      {"in.spi",
       "DRG",
       {"-outfile=DIRhard.txt"},
       "the result file \"DIRhard.txt\" is the input file \"DIRin.spi\""},
      {"x.txt",
       "MS",
       {},
       "the SPG input file \"DIRx.txt\" is the input file; give the input file another extension "
       "than \".txt\""},
      // The program directory's files are inputs of every run.
      {"in.spi", "DRG", {"-report=DIRdrg.inx"}, "the report file \"DIRdrg.inx\" is the index file"},
      {"in.spi",
       "DRG",
       {"-outfile=dom.inx"},
       "the result file \"dom.inx\" is the index file \"DIRdom.inx\""},
      {"in.spi",
       "DRG",
       {"-summary=DIRkormil.ini"},
       "the summary file \"DIRkormil.ini\" is the settings file"},
      {"in.txt",
       "MEDSTAT",
       {"-quality=DIRauto.txt", "-auto"},
       "the quality file \"DIRauto.txt\" is the auto list"},
      {"in.spi",
       "DRG",
       {"-progress=DIRdrg.inx"},
       "the progress file \"DIRdrg.inx\" is the index file"},
      {"in.spi",
       "DRG",
       {"-progress=DIRsoft.txt"},
       "the progress file \"DIRsoft.txt\" is the input file \"DIRin.spi\""},
  };
  const auto dirName = [&](std::string text) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
      text.replace(at, 3, Dir.Path());
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format + " " + c.Input + " " + (c.More.empty() ? "" : c.More[0]));
    std::filesystem::remove_all(Dir / "data");
    for (const char* name : {"in.dat", "in.spi", "in.txt", "x.gro", "b.dat", "x.txt", "b.txt",
                             "b.gri", "b.gro", "in_drg.txt", "x_drg.txt", "b_drg.txt"})
      WriteFileBytes(Dir / name, std::string(name) == "in.txt" ? medstat : caseLine);
    std::remove((Dir / "soft.txt").c_str());
    std::remove((Dir / "hard.txt").c_str());
    ASSERT_EQ(symlink((Dir / "in.spi").c_str(), (Dir / "soft.txt").c_str()), 0);
    ASSERT_EQ(link((Dir / "in.spi").c_str(), (Dir / "hard.txt").c_str()), 0);
    const std::map<std::string, std::string> before = FolderBytes(Dir.Path());
    std::vector<std::string> args = {"-infile=" + Dir / c.Input, "-informat=" + c.Format, "-cw=6.0",
                                     "-grouper=1.8"};
    for (const std::string& more : c.More) args.push_back(dirName(more));
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "kormil: " + dirName(c.Reason) + "; nothing was changed\n");
    EXPECT_EQ(FolderBytes(Dir.Path()), before);
  }
}

// Once the files of a run are told apart and locked, its old result goes,
// with the last run's summary, before any other refusal: a window or a
// script that looks for the result finds none. Only a clash, a lock held by
// another run and a command line that leaves the result unnamed keep them.
// A refused run writes no other file. A visible run says the reason on
// standard output too, unless its own message there says it.
TEST_F(TKormilRun, RefusalsAfterTheLockRemoveTheOldResult) {
  const std::string medstat = "C1|B|1|19500101|200701011200|1||0|0|200701051200|1|1|1|J189|";
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x.gro", std::string(550, ' '));
  WriteFileBytes(Dir / "held.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "one.txt", medstat + "\r\n");
  WriteFileBytes(Dir / "two.txt", medstat + "\r\n" + medstat + "\r\n");
  TRunLock other;  // this test process stands for a run on held.spi
  ASSERT_TRUE(other.Acquire(Dir / "held.kormil-lock"));
  const std::string versions = "use one of 1.2, 1.2b, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8; ";
  const std::string gone =
      "the old result file \"DIRr.txt\" and the old summary file \"DIRs.csv\" were removed";
  const std::string drg = "-informat=DRG", out = "-outfile=DIRr.txt";
  const struct {
    std::vector<std::string> Args;  // and -summary=DIRs.csv
    std::string Reason;
    bool Removed;
    std::string Shown = {};  // on standard output when visible; empty: the reason
  } cases[] = {
      {{"-infile=DIRx.spi", drg, "-grouper=1.9", out},
       "unknown grouper version \"1.9\" (-grouper): " + versions + gone,
       true,
       "Unknown Grouperversion: 1.9\nProgram aborted.\n"},
      {{"-infile=DIRx.spi", drg, "-grouper=1.9", "-no3m=", out},
       "unknown grouper version \"1.9\" (-grouper): " + versions + gone,
       true,
       "Unknown Grouperversion: 1.9\nProgram aborted.\n"},
      {{"-infile=DIRx.spi", "-informat=SPG", "-grouper=1.8", out},
       "unknown input format \"SPG\": use one of MS, DRG, MEDSTAT, MEDSTATDRG, MEDSTATDRG17, "
       "MEDSTAT2007, DRGPRF, MEDSTATFAC; " +
           gone,
       true},
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-lanugage=D", out},
       "unknown option \"-lanugage=D\"; did you mean \"-language=\"?; " + gone,
       true},
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-timeout=5s", out},
       "'5s' is not a valid integer value; " + gone,
       true},
      {{"-infile=DIRone.txt", "-informat=MEDSTAT", "-grouper=1.8", out},
       "unknown grouper version \"\" (a single case takes its versions from auto.txt: give "
       "-auto): " +
           versions + gone,
       true,
       "Unknown Grouperversion: \nProgram aborted.\n"},
      {{"-infile=DIRtwo.txt", "-informat=MEDSTAT", "-auto", out},
       "the input file \"DIRtwo.txt\" holds more than one case line; the format MEDSTAT "
       "carries one case per file; " +
           gone,
       true},
      {{"-indata=" + medstat + "\n" + medstat, "-informat=DRGPRF", "-auto", out},
       "-indata holds a line break; give the one case on one line; " + gone,
       true},
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-quality=DIRnodir/q.csv", out},
       "cannot create the quality file \"DIRnodir/q.csv\": the folder DIRnodir does not exist; " +
           gone,
       true},
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-workdir=DIRnowhere", out},
       "the work folder \"DIRnowhere\" (-workdir) does not exist; " + gone,
       true},
      // Kept: a clash, a lock another run holds, a result not named.
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-report=DIRx.spi", out},
       "the report file \"DIRx.spi\" is the input file; nothing was changed",
       false},
      {{"-infile=DIRheld.spi", drg, "-grouper=1.8", out},
       "the grouper input file \"DIRheld.gri\" is in use by another kormil run (process " +
           std::to_string(getpid()) + "); nothing was changed",
       false},
      {{"-infile=DIRx.spi", "-grouper=1.8", out},
       "no input format: give -informat=FORMAT, one of MS, DRG, MEDSTAT, MEDSTATDRG, "
       "MEDSTATDRG17, MEDSTAT2007, DRGPRF, MEDSTATFAC",
       false,
       "No Inputformat spezificated!\nProgramm aborted.\n"},
      {{"-infile=DIRx.spi", drg, "-grouper=1.8", "-outfiel=DIRr.txt"},
       "unknown option \"-outfiel=DIRr.txt\"; did you mean \"-outfile=\"?",
       false},
  };
  const auto dirName = [&](std::string text) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
      text.replace(at, 3, Dir.Path());
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[0] + " " + c.Args[2] + " " + c.Args.back());
    const std::string reason = "kormil: " + dirName(c.Reason) + "\n";
    for (const bool visible : {false, true}) {
      WriteFileBytes(Dir / "r.txt", "OLD");
      WriteFileBytes(Dir / "s.csv", "run;status;complete;\r\n");
      std::map<std::string, std::string> after = FolderBytes(Dir.Path());
      if (c.Removed) {
        after.erase("r.txt");
        after.erase("s.csv");
      }
      std::vector<std::string> args = {visible ? "-hide=0" : "-hide=1",
                                       "-summary=" + Dir / "s.csv"};
      for (const std::string& arg : c.Args) args.push_back(dirName(arg));
      const TRunResult r = Kormil(args);
      EXPECT_EQ(r.ExitCode, 1);
      EXPECT_EQ(r.Stderr, reason);
      EXPECT_EQ(r.Stdout, !visible ? "" : c.Shown.empty() ? reason : c.Shown) << visible;
      EXPECT_EQ(FolderBytes(Dir.Path()), after) << visible;
    }
  }
}

// A result file, summary, quality file or report that cannot be created in
// its folder refuses the run before any file is written, naming each such
// file and why; the old result is gone by then.
TEST_F(TKormilRun, OutputsThatCannotBeCreatedAreRefusedFirst) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x.gro", std::string(550, ' '));
  std::filesystem::create_directory(Dir / "folder");
  const std::string nodir = Dir / "nodir";
  const std::string missing = "the folder " + nodir + " does not exist";
  struct {
    std::vector<std::string> Args;
    std::string Reason;
  } cases[] = {
      {{"-outfile=" + nodir + "/r.txt"},
       "cannot create the result file \"" + nodir + "/r.txt\": " + missing},
      {{"-summary=" + nodir + "/s.csv"},
       "cannot create the summary file \"" + nodir + "/s.csv\": " + missing},
      {{"-quality=" + nodir + "/q.csv"},
       "cannot create the quality file \"" + nodir + "/q.csv\": " + missing},
      {{"-report=" + nodir + "/r.html", "-summary=" + nodir + "/s.csv"},
       "cannot create the summary file \"" + nodir + "/s.csv\": " + missing +
           "; cannot create the report file \"" + nodir + "/r.html\": " + missing},
      {{"-summary=" + Dir / "folder"},
       "cannot create the summary file \"" + Dir / "folder" + "\": it is a directory"},
  };
  const std::map<std::string, std::string> before = FolderBytes(Dir.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    WriteFileBytes(Dir / "x_drg.txt", "old");
    std::vector<std::string> args = {"-infile=" + Dir / "x.spi", "-informat=DRG", "-cw=6.0",
                                     "-grouper=1.8", "-no3m="};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TRunResult r = Kormil(args);
    EXPECT_EQ(r.ExitCode, 1);
    const bool named = c.Args[0].starts_with("-outfile=");
    EXPECT_EQ(r.Stderr,
              "kormil: " + c.Reason +
                  (named ? "; nothing was changed\n"
                         : "; the old result file \"" + Dir / "x_drg.txt" + "\" was removed\n"));
    EXPECT_EQ(FileExists(Dir / "x_drg.txt"), named);  // -outfile names another result
    std::remove((Dir / "x_drg.txt").c_str());
    EXPECT_EQ(FolderBytes(Dir.Path()), before);
  }
  // A device is written as it stands.
  const TRunResult r = Kormil({"-infile=" + Dir / "x.spi", "-informat=DRG", "-cw=6.0",
                               "-grouper=1.8", "-no3m=", "-summary=/dev/null"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
}

// An output whose name is a link to another file takes the link's place:
// the file it pointed to keeps its bytes. The progress file too, which is
// written in place while the run goes on.
TEST_F(TKormilRun, LinksInThePlaceOfOutputsAreReplacedNotFollowed) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x.gro", std::string(550, ' '));
  const char* const options[] = {"outfile", "summary", "quality", "report", "progress"};
  std::vector<std::string> args = {"-infile=" + Dir / "x.spi", "-informat=DRG", "-cw=6.0",
                                   "-grouper=1.8", "-no3m="};
  // Each to a file of its own: two links to one file would be one output.
  for (const std::string option : options) {
    WriteFileBytes(Dir / (option + ".other"), "someone else's");
    ASSERT_EQ(symlink((Dir / (option + ".other")).c_str(), (Dir / (option + ".out")).c_str()), 0);
    args.push_back("-" + option + "=" + Dir / (option + ".out"));
  }
  const TRunResult r = Kormil(args);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  for (const std::string option : options) {
    SCOPED_TRACE(option);
    EXPECT_EQ(ReadFileBytes(Dir / (option + ".other")), "someone else's");
    EXPECT_FALSE(std::filesystem::is_symlink(Dir / (option + ".out")));
    EXPECT_NE(ReadFileBytes(Dir / (option + ".out")), "");
  }
  EXPECT_TRUE(ReadFileBytes(Dir / "progress.out").ends_with("end;complete\r\n"));
}

// Two runs whose intermediate files are the same exclude each other: the
// second stops at once and names the file and the process of the first.
TEST_F(TKormilRun, RunsOnOneStemExcludeEachOther) {
  WriteFileBytes(Dir / "x.dat", "MB|1|\r\n");
  WriteFileBytes(Dir / "x_drg.txt", "old");
  TRunLock other;  // this test process stands for the first run
  ASSERT_TRUE(other.Acquire(Dir / "x.kormil-lock"));
  const std::map<std::string, std::string> before = FolderBytes(Dir.Path());
  // "x.spi" shares x.gri and x.gro with "x.dat".
  for (const char* input : {"x.dat", "x.spi"}) {
    const TRunResult r =
        Kormil({"-infile=" + Dir / input,
                input == std::string("x.dat") ? "-informat=MS" : "-informat=DRG", "-grouper=1.8"});
    EXPECT_EQ(r.ExitCode, 1);
    const std::string shared = input == std::string("x.dat")
                                   ? "the SPG input file \"" + Dir / "x.txt"
                                   : "the grouper input file \"" + Dir / "x.gri";
    EXPECT_EQ(r.Stderr, "kormil: " + shared + "\" is in use by another kormil run (process " +
                            std::to_string(getpid()) + "); nothing was changed\n");
  }
  EXPECT_EQ(FolderBytes(Dir.Path()), before);
}

// "DRG" runs with -no3m only read the input and grouper result files: they
// share them with each other (two versions compared side by side), also in
// a folder where they may not create a file; a run that writes the grouper
// files excludes them, and they exclude it.
TEST_F(TKormilRun, RunsThatOnlyReadShareTheirFiles) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  WriteFileBytes(Dir / "x.gro", std::string(550, ' '));
  const auto readingRun = [&](const std::string& folder, const std::string& cw) {
    return Kormil({"-infile=" + folder + "x.spi", "-informat=DRG", "-cw=" + cw, "-grouper=1.8",
                   "-no3m=", "-outfile=" + Dir / ("x_" + cw + ".txt")});
  };
  {
    TRunLock first;  // this test process stands for a first reading run
    ASSERT_TRUE(first.AcquireShared(Dir / "x.kormil-lock"));
    for (const char* cw : {"6.0", "3_1"}) {
      const TRunResult r = readingRun(Dir.Path(), cw);
      EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
      EXPECT_TRUE(FileExists(Dir / ("x_" + std::string(cw) + ".txt")));
    }
    // A run that would write x.gri and x.gro waits for no reader.
    const TRunResult writer = Kormil(
        {"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8", "-outfile=" + Dir / "w.txt"});
    EXPECT_EQ(writer.ExitCode, 1);
    EXPECT_EQ(writer.Stderr, "kormil: cannot lock the files of the run with \"" +
                                 Dir / "x.kormil-lock" +
                                 "\": another kormil run holds it; nothing was changed\n");
  }
  // The last reader leaves no lock file.
  EXPECT_FALSE(FileExists(Dir / "x.kormil-lock"));
  {
    TRunLock writer;  // a run that writes the grouper files
    ASSERT_TRUE(writer.Acquire(Dir / "x.kormil-lock"));
    const TRunResult r = readingRun(Dir.Path(), "6.0");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "kormil: the grouper result file \"" + Dir / "x.gro" +
                            "\" is in use by another kormil run (process " +
                            std::to_string(getpid()) + "); nothing was changed\n");
  }
  // A folder the run may not write in (root may write anywhere, so there
  // the lock file is made as usual).
  std::filesystem::create_directory(Dir / "ro");
  std::filesystem::copy_file(Dir / "x.spi", Dir / "ro/x.spi");
  std::filesystem::copy_file(Dir / "x.gro", Dir / "ro/x.gro");
  ASSERT_EQ(chmod((Dir / "ro").c_str(), 0555), 0);
  const TRunResult r = readingRun(Dir / "ro/", "6.0");
  chmod((Dir / "ro").c_str(), 0755);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_FALSE(FileExists(Dir / "ro/x.kormil-lock"));
}

// A writer killed outright leaves its process id in the lock file. While
// readers hold the lock, a writer refused names no process that has ended:
// a reader clears the old id, and one that cannot (it may not write the
// file) leaves the writer to find that process gone.
TEST_F(TKormilRun, WriterRefusedByReadersNamesNoEndedProcess) {
  WriteFileBytes(Dir / "x.spi", "DRG|C1|\r\n");
  const std::string lockFile = Dir / "x.kormil-lock";
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string endedId = std::to_string(ended) + "\n";
  for (const bool readerClearsIt : {true, false}) {
    SCOPED_TRACE(readerClearsIt ? "the reader clears the id" : "the reader leaves it");
    if (readerClearsIt) WriteFileBytes(lockFile, endedId);
    TRunLock reader;  // this test process stands for a reading run
    ASSERT_TRUE(reader.AcquireShared(lockFile));
    if (!readerClearsIt) WriteFileBytes(lockFile, endedId);
    const TRunResult writer = Kormil({"-infile=" + Dir / "x.spi", "-informat=DRG", "-grouper=1.8"});
    EXPECT_EQ(writer.ExitCode, 1);
    EXPECT_EQ(writer.Stderr, "kormil: cannot lock the files of the run with \"" + lockFile +
                                 "\": another kormil run holds it; nothing was changed\n");
  }
}

// The build's program directory copied to a directory of another name (with
// a blank) runs as it does in place, started from a third directory: its
// kormil.ini names the grouper beside kormil relative to the program
// directory, so the copy starts its own grouper.
TEST(KormilProgramDir, CopyRunsAsTheBuiltOne) {
  TTempDir copy("kormil copy");
  for (const char* name : {"kormil", "liblookup.so", "kormil-grouper", "drg.inx", "dom.inx",
                           "kormil.ini", "auto.txt", "swissin.dic", "swissout.dic"}) {
    ASSERT_TRUE(FileExists(BinDir() + name)) << name;
    std::filesystem::copy_file(BinDir() + name, copy / name);
  }
  const std::string sample = ReadFileBytes(SourceDir() + "data/examples/sample.spi");
  ASSERT_FALSE(sample.empty());
  TTempDir inPlace("kormil-data"), elsewhere("kormil-data");
  const auto run = [&](const std::string& programDir, const TTempDir& data) {
    WriteFileBytes(data / "sample.spi", sample);
    return RunProgram({programDir + "kormil", "-hide=0", "-infile=" + data / "sample.spi",
                       "-informat=DRG", "-cw=6.0", "-grouper=1.8"},
                      data.Path());
  };
  const TRunResult built = run(BinDir(), inPlace);
  ASSERT_EQ(built.ExitCode, 0) << built.Stderr;
  const TRunResult copied = run(copy.Path(), elsewhere);
  ASSERT_EQ(copied.ExitCode, 0) << copied.Stdout << copied.Stderr;
  EXPECT_NE(copied.Stdout.find("calling: \"" + copy / "kormil-grouper\" -i "), std::string::npos)
      << copied.Stdout;
  const std::string result = ReadFileBytes(inPlace / "sample_drg.txt");
  EXPECT_GE(result.size(), 128u);
  EXPECT_EQ(ReadFileBytes(elsewhere / "sample_drg.txt"), result);
}

// With "-progress=-" the progress shares standard error with the grouper's
// own messages: the grouper's lines come marked as its own, so that a line
// of the grouper's shaped like progress is never read as kormil's.
TEST(KormilProgramDir, ProgressOnStandardErrorCarriesKormilsLinesOnly) {
  TTempDir dir("kormil chatty");
  for (const char* name : {"kormil", "liblookup.so", "kormil-grouper", "drg.inx", "dom.inx",
                           "auto.txt", "swissin.dic", "swissout.dic"})
    std::filesystem::copy_file(BinDir() + name, dir / name);
  std::filesystem::copy_file(CHATTY_GROUPER, dir / "chatty-grouper");
  WriteFileBytes(dir / "kormil.ini",
                 "[3MGROUPER]\r\nPath=" + dir.Path() + "\r\nAppName=chatty-grouper\r\n");
  WriteFileBytes(dir / "sample.dat", ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
  const TRunResult r = RunProgram({dir / "kormil", "-infile=" + dir / "sample.dat", "-informat=MS",
                                   "-cw=6.0", "-grouper=1.8", "-progress=-"},
                                  dir.Path());
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  std::vector<std::string> ends, marked;
  for (const std::string& line : SplitText(r.Stderr, "\n")) {
    if (line.starts_with("end;")) ends.push_back(line);
    if (line.starts_with("grouper: ")) marked.push_back(line);
    if (line.starts_with("progress;grouper;")) {
      EXPECT_NE(line, "progress;grouper;999;999;999\r");
    }
  }
  EXPECT_EQ(ends, std::vector<std::string>{"end;complete\r"});
  EXPECT_TRUE(r.Stderr.ends_with("end;complete\r\n")) << r.Stderr;
  EXPECT_EQ(marked, (std::vector<std::string>{
                        "grouper: progress;grouper;999;999;999", "grouper: end;complete",
                        "grouper: end;failed;not kormil's", "grouper: no line end"}));
}
