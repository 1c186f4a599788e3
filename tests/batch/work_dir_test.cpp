// The intermediate files in a folder of their own (-workdir) and removed
// after a run that succeeded (-keep=0): the sample through the built kormil.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/path_names.h"
#include "tests/support/test_support.h"

namespace {

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

struct TWorkDir : ::testing::Test {
  TTempDir Dir{"kormil-workdir"};
  std::string Data = Dir / "daten/";
  std::string Work = Dir / "arbeit/";
  void SetUp() override {
    std::filesystem::create_directories(Data);
    std::filesystem::create_directories(Work);
    WriteFileBytes(Data + "sample.dat", ReadFileBytes(SourceDir() + "/data/examples/sample.dat"));
  }
  TRunResult Kormil(std::vector<std::string> more, const std::string& format = "MS",
                    const std::string& input = "sample.dat") {
    std::vector<std::string> argv = {BinDir() + "kormil", "-infile=" + Data + input,
                                     "-informat=" + format, "-cw=6.0", "-grouper=1.8"};
    argv.insert(argv.end(), more.begin(), more.end());
    return RunProgram(argv, Dir.Path());
  }
};

TEST(IntermediateStem, TheInputsLastComponentInTheWorkFolder) {
  EXPECT_EQ(IntermediateStem("/d/x.dat", ""), "/d/x.dat");
  EXPECT_EQ(IntermediateStem("/d/x.dat", "/w"), "/w/x.dat");
  EXPECT_EQ(IntermediateStem("/d/x.dat", "/w/"), "/w/x.dat");
  EXPECT_EQ(IntermediateStem("x.dat", "w"), "w/x.dat");
  EXPECT_EQ(ReplaceExtension(IntermediateStem("/d.v1/jahr", "/w"), ".gri"), "/w/jahr.gri");
}

// The same result, the intermediate files and the lock in the work folder,
// nothing of them beside the input; -keep=0 leaves the work folder empty.
TEST_F(TWorkDir, IntermediateFilesGoToTheWorkFolderAndKeep0RemovesThem) {
  ASSERT_EQ(Kormil({}).ExitCode, 0);
  const std::string beside = ReadFileBytes(Data + "sample_drg.txt");
  const std::set<std::string> intermediate = {"sample.gri", "sample.gro", "sample.txt"};
  for (const std::string& name : intermediate) std::filesystem::remove(Data + name);

  const TRunResult r = Kormil({"-workdir=" + Work});
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_TRUE(ReadFileBytes(Data + "sample_drg.txt") == beside);
  EXPECT_EQ(FilesIn(Data), (std::set<std::string>{"sample.dat", "sample_drg.txt"}));
  EXPECT_EQ(FilesIn(Work), intermediate);

  // "DRG" with -no3m reads the grouper result file of the work folder; what
  // it only read, -keep=0 leaves.
  WriteFileBytes(Data + "sample.spi", ReadFileBytes(Work + "sample.txt"));
  const TRunResult read =
      Kormil({"-workdir=" + Work, "-no3m=1", "-keep=0", "-outfile=" + Data + "spi_drg.txt"}, "DRG",
             "sample.spi");
  ASSERT_EQ(read.ExitCode, 0) << read.Stderr;
  EXPECT_TRUE(ReadFileBytes(Data + "spi_drg.txt") == beside);
  EXPECT_TRUE(FileExists(Work + "sample.gro"));

  const TRunResult removed = Kormil({"-workdir=" + Work, "-keep=0"});
  ASSERT_EQ(removed.ExitCode, 0) << removed.Stderr;
  EXPECT_TRUE(ReadFileBytes(Data + "sample_drg.txt") == beside);
  EXPECT_EQ(FilesIn(Work), std::set<std::string>{});
  EXPECT_EQ(FilesIn(Data),
            (std::set<std::string>{"sample.dat", "sample.spi", "sample_drg.txt", "spi_drg.txt"}));
}

// A work folder that is not there, or is a file, refuses the run before
// any file is written; the old result is gone by then.
TEST_F(TWorkDir, MissingWorkFolderIsRefusedBeforeAnyFileIsWritten) {
  WriteFileBytes(Data + "sample_drg.txt", "old");
  const TRunResult r = Kormil({"-workdir=" + Dir / "fehlt", "-keep=0"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr, "kormil: the work folder \"" + Dir / "fehlt" +
                          "\" (-workdir) does not exist; the old result file \"" + Data +
                          "sample_drg.txt\" was removed\n");
  EXPECT_FALSE(FileExists(Data + "sample_drg.txt"));
  EXPECT_FALSE(FileExists(Dir / "fehlt"));

  WriteFileBytes(Dir / "datei", "");
  const TRunResult file = Kormil({"-workdir=" + Dir / "datei"});
  EXPECT_EQ(file.ExitCode, 1);
  EXPECT_EQ(file.Stderr, "kormil: the work folder \"" + Dir / "datei" +
                             "\" (-workdir) is not a folder; nothing was changed\n");
}

}  // namespace
