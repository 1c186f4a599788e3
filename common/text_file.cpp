#include "common/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/errors.h"
#include "common/file_tool.h"
#include "common/interrupts.h"
#include "common/raw_file.h"

namespace {

constexpr std::size_t kReadBlock = 1 << 20;
constexpr std::size_t kWriteBlock = 1 << 18;

// A FIFO or a terminal would hold the run up forever: only regular files
// are read (OpenRegularFile).

std::string ErrorText(const char* what, const std::string& name) {
  return std::string(what) + " " + name + ": " + LastFileError();
}

// Reads up to `n` bytes into `dst` with one read call; returns how many
// arrived, 0 at end of file. Throws TKormilError naming the file on a read
// error.
std::size_t ReadSome(TRawFile fd, char* dst, std::size_t n, const std::string& name) {
  const std::int64_t got = ReadFromFile(fd, dst, n);
  if (got < 0) throw TKormilError(ErrorText("Read error on", name));
  return static_cast<std::size_t>(got);
}

// Reads into buf[end..], moving unread bytes to the front first. Returns the
// number of new bytes, 0 at end of file.
std::size_t ReadMore(TRawFile fd, std::vector<char>& buf, std::size_t& begin, std::size_t& end,
                     const std::string& name) {
  if (begin > 0) {
    std::memmove(buf.data(), buf.data() + begin, end - begin);
    end -= begin;
    begin = 0;
  }
  if (buf.size() - end < kReadBlock / 2) buf.resize(std::max(buf.size() * 2, end + kReadBlock));
  const std::size_t n = ReadSome(fd, buf.data() + end, buf.size() - end, name);
  end += n;
  return n;
}

}  // namespace

TInputBuffer::~TInputBuffer() { Close(); }

bool TInputBuffer::Open(const std::string& name) {
  Close();
  Fd = OpenRegularFile(name);
  Name = name;
  Begin = End = 0;
  Eof = false;
  if (Buf.empty()) Buf.resize(kReadBlock);
  return Fd != kNoFile;
}

void TInputBuffer::Close() {
  if (Fd != kNoFile) CloseFile(Fd);
  Fd = kNoFile;
}

bool TInputBuffer::Fill() {
  if (Eof || Fd == kNoFile) return false;
  if (ReadMore(Fd, Buf, Begin, End, Name) == 0) {
    Eof = true;
    return false;
  }
  return true;
}

bool TLineReader::AtEnd() {
  if (Begin < End) return false;
  return !Fill();
}

std::string_view TLineReader::ReadLine() {
  std::size_t scanned = Begin;
  for (;;) {
    const char* from = Buf.data() + scanned;
    const void* lf = std::memchr(from, '\n', End - scanned);
    if (lf) {
      const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(lf) - Buf.data());
      std::size_t len = pos - Begin;
      if (len > 0 && Buf[pos - 1] == '\r') --len;
      std::string_view line(Buf.data() + Begin, len);
      Begin = pos + 1;
      return CheckedLine(line);
    }
    const std::size_t offset = End - Begin;
    if (!Fill()) {
      std::string_view line(Buf.data() + Begin, End - Begin);
      if (Begin == End) return line;  // nothing left: no line
      Begin = End;
      return CheckedLine(line);
    }
    scanned = Begin + offset;
  }
}

std::string_view TLineReader::CheckedLine(std::string_view line) {
  ++Line;
  if (std::memchr(line.data(), '\r', line.size())) throw TKormilError(LoneCrRefusal(Name, Line));
  return line;
}

std::string LoneCrRefusal(const std::string& name, std::int64_t line) {
  return name + " line " + std::to_string(line) +
         ": carriage return without line feed (lines must end in CR LF or LF)";
}

TLineWriter::~TLineWriter() {
  if (Fd != kNoFile) Discard();
}

std::string TempFileName(const std::string& name) {
  return name + ".kormil-" + std::to_string(CurrentProcessId()) + ".tmp";
}

std::string ProbeFileName(const std::string& name) {
  return name + ".kormil-" + std::to_string(CurrentProcessId()) + "-probe.tmp";
}

void RemoveStaleTempFiles(const std::string& name) {
  // The C++ library of the Windows build reads a narrow name as UTF-8: a
  // name of the 8-bit code page that is no UTF-8 cannot be listed so, and
  // the stale files beside it stay.
  try {
    namespace fs = std::filesystem;
    const fs::path path(name);
    const std::string prefix = path.filename().string() + ".kormil-";
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string file = it->path().filename().string();
      if (!file.starts_with(prefix) || !file.ends_with(".tmp")) continue;
      std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 4);
      if (digits.ends_with("-probe")) digits.resize(digits.size() - 6);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      const long pid = std::strtol(digits.c_str(), nullptr, 10);
      // A process that still runs keeps its file.
      if (pid > 0 && ProcessIsGone(pid)) RemoveFileName(it->path().string());
    }
  } catch (const std::exception&) {
  }
}

bool TLineWriter::Create(const std::string& name) {
  if (Fd != kNoFile) Discard();
  Name = name;
  Written = 0;
  Buf.clear();
  const TNameKind kind = KindOfName(name);
  if (kind == TNameKind::Directory) {
    errno = EISDIR;
    return false;
  }
  if (kind == TNameKind::Other) {
    // A device or a pipe ("/dev/null") is written as it stands.
    WriteName = name;
    Fd = OpenInPlace(name);
    Created = false;
  } else {
    WriteName = TempFileName(name);
    RemoveFileName(WriteName);  // left by an earlier process of the same id
    // Registered before it exists: an interrupt right after the file is
    // created must find it. The name is this process's own.
    RemoveSlot = RegisterFileToRemove(WriteName);
    Fd = CreateNewFile(WriteName);
    Created = Fd != kNoFile;
    if (!Created) {
      UnregisterFileToRemove(RemoveSlot);
      RemoveSlot = -1;
    }
  }
  Buf.reserve(kWriteBlock + 4096);
  return Fd != kNoFile;
}

void TLineWriter::WriteLine(std::string_view text) {
  if (Buf.size() + text.size() + 2 > kWriteBlock && !Buf.empty()) Flush();
  Buf.append(text);
  Buf.append("\r\n", 2);
}

void TLineWriter::WriteBytes(std::string_view bytes) {
  if (Buf.size() + bytes.size() > kWriteBlock && !Buf.empty()) Flush();
  if (bytes.size() >= kWriteBlock) {
    // A piece of a block or more goes out as it stands, without a copy.
    WriteOut(bytes);
    return;
  }
  Buf.append(bytes);
}

void TLineWriter::Flush() {
  const std::string_view pieces(Buf);
  try {
    WriteOut(pieces);
  } catch (const TKormilError&) {
    Buf.clear();
    throw;
  }
  Buf.clear();
}

void TLineWriter::WriteOut(std::string_view pieces) {
  if (Fd == kNoFile) throw TKormilError("Write error on " + Name + ": file not open");
  std::size_t done = 0;
  while (done < pieces.size()) {
    const std::int64_t n = WriteToFile(Fd, pieces.data() + done, pieces.size() - done);
    if (n <= 0) {
      const std::string message = ErrorText("Write error on", Name);
      // Cut back to the last whole piece so the file ends with a whole line.
      CutFile(Fd, Written);
      throw TKormilError(message);
    }
    done += static_cast<std::size_t>(n);
  }
  Written += static_cast<std::int64_t>(pieces.size());
}

void TLineWriter::Close() {
  if (Fd == kNoFile) return;
  try {
    Flush();
  } catch (const TKormilError&) {
    Discard();
    throw;
  }
  const TRawFile fd = Fd;
  Fd = kNoFile;
  if (!CloseFile(fd)) {
    const std::string message = ErrorText("Write error on", Name);
    Discard();  // the file is closed; this removes the temporary file
    throw TKormilError(message);
  }
  GiveName();
}

void TLineWriter::ShowUnderName() {
  if (Fd == kNoFile) return;
  try {
    GiveName();
  } catch (const TKormilError&) {
    CloseFile(Fd);
    Fd = kNoFile;
    Buf.clear();
    throw;
  }
}

void TLineWriter::GiveName() {
  if (Created && !ReplaceFile(WriteName, Name)) {
    // The new file is whole: it is kept, under a name the next run leaves
    // alone (a temporary name would be taken for a dead run's), or else
    // under its temporary name.
    std::string message = "cannot give the file its name \"" + Name + "\": ";
    const bool inUse = LastFileErrorIsFileInUse() && KindOfName(Name) == TNameKind::Regular;
    message +=
        inUse ? "another program has the file open (" + LastFileError() + ")" : LastFileError();
    const std::string kept = Name + ".new";
    const bool keptAside = KindOfName(kept) == TNameKind::Missing && ReplaceFile(WriteName, kept);
    message += "; the new file is kept as \"" + (keptAside ? kept : WriteName) + "\"";
    UnregisterFileToRemove(RemoveSlot);
    RemoveSlot = -1;
    Created = false;
    throw TKormilError(message);
  }
  UnregisterFileToRemove(RemoveSlot);
  RemoveSlot = -1;
  Created = false;
}

void TLineWriter::Discard() {
  Buf.clear();
  if (Fd != kNoFile) CloseFile(Fd);
  Fd = kNoFile;
  if (Created) RemoveFileName(WriteName);
  UnregisterFileToRemove(RemoveSlot);
  RemoveSlot = -1;
  Created = false;
}

std::size_t TBlockReader::Read(char* dst, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    if (Begin == End && n - got >= kReadBlock / 2 && !Eof && Fd != kNoFile) {
      // A large read goes straight into `dst`, without a copy.
      const std::size_t r = ReadSome(Fd, dst + got, n - got, Name);
      if (r == 0) {
        Eof = true;
        break;
      }
      got += r;
      continue;
    }
    if (Begin == End && !Fill()) break;
    const std::size_t take = std::min(n - got, End - Begin);
    std::memcpy(dst + got, Buf.data() + Begin, take);
    Begin += take;
    got += take;
  }
  return got;
}

bool ReadWholeFile(const std::string& name, std::string& content) {
  const TRawFile fd = OpenRegularFile(name);
  if (fd == kNoFile) return false;
  content.clear();
  char block[65536];
  for (;;) {
    const std::int64_t n = ReadFromFile(fd, block, sizeof block);
    if (n < 0) {
      CloseFile(fd);
      return false;
    }
    if (n == 0) break;
    content.append(block, static_cast<std::size_t>(n));
  }
  CloseFile(fd);
  return true;
}

namespace {
// Set once FlushStandardOutput has told a failure: the run has reported it.
bool StandardOutputFailureTold = false;
}  // namespace

std::string FlushStandardOutput() {
  errno = 0;
  std::string problem;
  if (std::fflush(stdout) != 0)
    problem = std::strerror(errno);
  else if (std::ferror(stdout))
    problem = "an earlier write failed";  // its reason is gone
  if (!problem.empty()) StandardOutputFailureTold = true;
  return problem;
}

std::string CloseStandardOutput() {
  if (StandardOutputFailureTold) {
    std::fclose(stdout);
    return {};
  }
  std::string problem;
  errno = 0;
  if (std::fflush(stdout) != 0)
    problem = std::strerror(errno);
  else if (std::ferror(stdout))
    problem = "an earlier write failed";  // its reason is gone
  if (std::fclose(stdout) != 0 && problem.empty()) problem = std::strerror(errno);
  return problem;
}
