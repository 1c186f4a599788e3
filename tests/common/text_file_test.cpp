#include "common/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_tool.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> ReadAll(const std::string& bytes) {
  TTempDir dir;
  WriteFileBytes(dir / "f", bytes);
  TLineReader in;
  EXPECT_TRUE(in.Open(dir / "f"));
  std::vector<std::string> lines;
  while (!in.AtEnd()) lines.emplace_back(in.ReadLine());
  return lines;
}

}  // namespace

TEST(LineReader, SplitsAtLfAndDropsTheCrBeforeIt) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ReadAll(""), V{});
  EXPECT_EQ(ReadAll("a\r\nb\nc"), (V{"a", "b", "c"}));
  EXPECT_EQ(ReadAll("a\r\n"), V{"a"});
  EXPECT_EQ(ReadAll("\r\n\r\n"), (V{"", ""}));
  EXPECT_EQ(ReadAll(std::string("x\0y\xe9\n", 5)), V{std::string("x\0y\xe9", 4)});
}

// A CR without its LF (CR-only line ends, a file cut between CR and LF)
// would glue lines together: the reader stops there and names the line.
TEST(LineReader, RefusesACarriageReturnWithoutLineFeed) {
  for (const std::string bytes : {"a\r\nb\rc\r\n", "a\nb\r", "a\r\nb\r\r\n"}) {
    TTempDir dir;
    WriteFileBytes(dir / "f", bytes);
    TLineReader in;
    ASSERT_TRUE(in.Open(dir / "f"));
    EXPECT_EQ(in.ReadLine(), "a");
    EXPECT_EQ(in.LineNumber(), 1);
    try {
      in.ReadLine();
      ADD_FAILURE() << "no error for " << testing::PrintToString(bytes);
    } catch (const TKormilError& e) {
      EXPECT_EQ(
          std::string(e.what()),
          dir / "f" + " line 2: carriage return without line feed (lines must end in CR LF or LF)");
    }
  }
}

TEST(LineReader, ReadsLinesLongerThanItsBuffer) {
  const std::string big(5 * 1024 * 1024 + 17, 'q');
  const auto lines = ReadAll("a\n" + big + "\r\nb");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], big);
  EXPECT_EQ(lines[2], "b");
}

TEST(LineReader, EndOfFileGivesEmptyLinesAndMissingFilesFail) {
  TTempDir dir;
  TLineReader in;
  EXPECT_FALSE(in.Open(dir / "missing"));
  EXPECT_FALSE(in.Open(dir.Path()));  // a directory
  WriteFileBytes(dir / "f", "x");
  ASSERT_TRUE(in.Open(dir / "f"));
  EXPECT_EQ(in.ReadLine(), "x");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadLine(), "");
}

TEST(LineWriter, DiscardRemovesTheFileItCreated) {
  TTempDir dir;
  TLineWriter out;
  ASSERT_TRUE(out.Create(dir / "out"));
  out.WriteLine("a|");
  out.Discard();
  EXPECT_FALSE(FileExists(dir / "out"));
}

TEST(LineWriter, WritesCrLfAndReplacesTheFile) {
  TTempDir dir;
  WriteFileBytes(dir / "out", "old content that is longer");
  TLineWriter out;
  ASSERT_TRUE(out.Create(dir / "out"));
  out.WriteLine("a|");
  out.WriteBytes("raw");
  out.WriteLine("");
  out.Close();
  EXPECT_EQ(ReadFileBytes(dir / "out"), "a|\r\nraw\r\n");
  EXPECT_FALSE(out.Create(dir / "no-such-dir/out"));
}

// A file that cannot be given its name (here a folder took the name while
// it was written) is whole: it is kept beside the name, and the message
// says where; with that name taken too, under its temporary name.
TEST(LineWriter, KeepsTheNewFileWhenItCannotGiveItItsName) {
  for (const bool newNameTaken : {false, true}) {
    SCOPED_TRACE(newNameTaken ? "the .new name taken" : "the .new name free");
    TTempDir dir;
    if (newNameTaken) WriteFileBytes(dir / "out.new", "earlier");
    TLineWriter out;
    ASSERT_TRUE(out.Create(dir / "out"));
    out.WriteLine("a|");
    std::filesystem::create_directories(dir / "out/inside");
    std::string message;
    try {
      out.Close();
    } catch (const TKormilError& e) {
      message = e.what();
    }
    const std::string kept =
        newNameTaken ? dir / ("out.kormil-" + std::to_string(CurrentProcessId()) + ".tmp")
                     : dir / "out.new";
    EXPECT_TRUE(message.starts_with("cannot give the file its name \"" + dir / "out" + "\": "))
        << message;
    EXPECT_TRUE(message.ends_with("; the new file is kept as \"" + kept + "\"")) << message;
    EXPECT_EQ(ReadFileBytes(kept), "a|\r\n");
    if (newNameTaken) {
      EXPECT_EQ(ReadFileBytes(dir / "out.new"), "earlier");
    }
  }
}

// Small pieces are gathered, large ones go out on their own: the file
// holds them all in order.
TEST(LineWriter, KeepsTheOrderOfSmallAndLargePieces) {
  TTempDir dir;
  TLineWriter out;
  ASSERT_TRUE(out.Create(dir / "out"));
  std::string expected;
  for (const std::size_t size : {3u, 300000u, 5u, 1u << 20, 7u, 200000u, 100000u}) {
    const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
    out.WriteBytes(piece);
    expected += piece;
  }
  out.Close();
  EXPECT_EQ(ReadFileBytes(dir / "out"), expected);
}

// Reads of any size, small ones from the buffer and large ones straight
// from the file, give the bytes of the file in order.
TEST(BlockReader, MixedReadSizesGiveTheFileInOrder) {
  TTempDir dir;
  std::string bytes;
  for (int i = 0; bytes.size() < (3u << 20); ++i) bytes += std::to_string(i) + ",";
  WriteFileBytes(dir / "f", bytes);
  TBlockReader in;
  ASSERT_TRUE(in.Open(dir / "f"));
  std::string got;
  std::vector<char> buf(1 << 20);
  for (std::size_t k = 0;; ++k) {
    const std::size_t want = k % 3 == 0 ? 550 : (k % 3 == 1 ? 563200 : 1 << 20);
    const std::size_t n = in.Read(buf.data(), want);
    got.append(buf.data(), n);
    if (n < want) break;
  }
  EXPECT_EQ(got, bytes);
}

TEST(BlockReader, DeliversShortReadsOnlyAtTheEnd) {
  TTempDir dir;
  WriteFileBytes(dir / "f", std::string(1100, 'x'));
  TBlockReader in;
  ASSERT_TRUE(in.Open(dir / "f"));
  char buf[550];
  EXPECT_EQ(in.Read(buf, 550), 550u);
  EXPECT_EQ(in.Read(buf, 550), 550u);
  EXPECT_EQ(in.Read(buf, 550), 0u);
}

TEST(DeleteFileIfExists, RemovesFilesAndLinksButNotDirectories) {
  TTempDir dir;
  WriteFileBytes(dir / "f", "x");
  DeleteFileIfExists(dir / "f");
  EXPECT_FALSE(FileExists(dir / "f"));
  DeleteFileIfExists(dir / "missing");  // no error
  DeleteFileIfExists(dir.Path());
  EXPECT_TRUE(FileExists(dir.Path()));
}

// The temporary files and tries of processes that are gone are removed, this
// process's stay, and other files are not touched.
TEST(StaleTempFiles, ThoseOfEndedProcessesGo) {
  TTempDir dir;
  const std::string out = dir / "r.txt";
  const std::string gone = ".kormil-999999999";
  const std::vector<std::string> removed = {out + gone + ".tmp", out + gone + "-probe.tmp"};
  const std::vector<std::string> kept = {TempFileName(out), ProbeFileName(out),
                                         out + ".kormil-x-probe.tmp", out + gone + ".txt"};
  for (const auto& names : {removed, kept})
    for (const std::string& name : names) WriteFileBytes(name, "x");
  RemoveStaleTempFiles(out);
  for (const std::string& name : removed) EXPECT_FALSE(FileExists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(FileExists(name)) << name;
}
