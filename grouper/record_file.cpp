#include "grouper/record_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "common/file_messages.h"
#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/raw_file.h"
#include "grouper/grouping.h"

namespace {

// Records per block read and written.
constexpr std::size_t kBlockRecords = 4096;

// A failure in mid-file, with the reason the C library's streams give.
std::string SystemError(const std::string& what, const std::string& name) {
  return what + " " + name + ": " + StreamError();
}

// Closes a file on every path out.
struct TFileCloser {
  std::FILE* File;
  ~TFileCloser() {
    if (File) std::fclose(File);
  }
};

// Creates a new file "<base>.tmp<digits>" that did not exist before.
std::FILE* CreateTempFile(const std::string& base, std::string& name) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = base + ".tmp" + std::to_string(random() % 1000000000u);
    // Fails when the name exists, so no other file is ever taken over.
    if (std::FILE* f = CreateNewStream(name)) {
      RegisterFileToRemove(name);
      return f;
    }
    if (errno != EEXIST) break;
  }
  throw TGrouperError(CannotCreate("result file", base));
}

}  // namespace

std::int64_t GroupFile(const TGrouperTables& tables, const std::string& inputFile,
                       const std::string& resultFile) {
  // Looked at before it is opened: a FIFO would hold the open up, and a
  // directory opens as a file on some systems.
  if (!RegularFileExists(inputFile)) throw TGrouperError(CannotOpen("input file", inputFile));
  TFileCloser in{std::fopen(inputFile.c_str(), "rb")};
  if (!in.File) throw TGrouperError(CannotOpen("input file", inputFile));
  const std::int64_t size = FileSizeOf(inputFile);
  if (size < 0 || size % kInputRecordSize != 0) {
    throw TGrouperError("input file " + inputFile + " holds " + std::to_string(size) +
                        " bytes, not a multiple of the record size " +
                        std::to_string(kInputRecordSize));
  }

  // For tests of a slow grouper: KORMIL_GROUPER_PAUSE_MS pauses after each
  // record, and the records are then written in order into the result file
  // itself, as a grouper that takes its time does.
  const char* pauseText = std::getenv("KORMIL_GROUPER_PAUSE_MS");
  const int pauseMs = pauseText ? std::atoi(pauseText) : 0;
  std::string tempName;
  std::FILE* out = nullptr;
  if (pauseMs > 0) {
    tempName = resultFile;
    out = std::fopen(resultFile.c_str(), "wb");
    if (!out) throw TGrouperError(CannotCreate("result file", resultFile));
  } else {
    out = CreateTempFile(resultFile, tempName);
  }
  std::int64_t records = 0;
  try {
    std::vector<char> inBlock(kBlockRecords * kInputRecordSize);
    std::vector<char> outBlock(kBlockRecords * kResultRecordSize);
    for (;;) {
      const std::size_t got = std::fread(inBlock.data(), 1, inBlock.size(), in.File);
      if (got < inBlock.size() && std::ferror(in.File)) {
        throw TGrouperError(SystemError("read error on", inputFile));
      }
      if (got % kInputRecordSize != 0) {
        throw TGrouperError("input file " + inputFile + " ends in a partial record");
      }
      const std::size_t n = got / kInputRecordSize;
      for (std::size_t i = 0; i < n; ++i) {
        GroupRecord(tables, inBlock.data() + i * kInputRecordSize,
                    outBlock.data() + i * kResultRecordSize);
        if (pauseMs > 0) {
          if (std::fwrite(outBlock.data() + i * kResultRecordSize, kResultRecordSize, 1, out) !=
                  1 ||
              std::fflush(out) != 0)
            throw TGrouperError(SystemError("write error on", tempName));
          std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
      }
      if (pauseMs == 0 && n > 0 && std::fwrite(outBlock.data(), kResultRecordSize, n, out) != n) {
        throw TGrouperError(SystemError("write error on", tempName));
      }
      records += static_cast<std::int64_t>(n);
      if (got < inBlock.size()) break;
    }
  } catch (...) {
    std::fclose(out);
    std::remove(tempName.c_str());
    throw;
  }
  if (std::fclose(out) != 0) {
    const std::string message = SystemError("write error on", tempName);
    std::remove(tempName.c_str());
    throw TGrouperError(message);
  }
  if (tempName != resultFile && !ReplaceFile(tempName, resultFile)) {
    const std::string message = CannotWrite("result file", resultFile, LastFileError());
    std::remove(tempName.c_str());
    throw TGrouperError(message);
  }
  return records;
}
