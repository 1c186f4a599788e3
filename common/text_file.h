// Streaming file access: line reading, whole-line writing, block reading.
// Memory does not grow with the length of a file, only with its longest line.
#ifndef KORMILAN_COMMON_TEXT_FILE_H
#define KORMILAN_COMMON_TEXT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/raw_file.h"

// The open file and read buffer that both readers below share.
class TInputBuffer {
 public:
  TInputBuffer() = default;
  ~TInputBuffer();
  TInputBuffer(const TInputBuffer&) = delete;
  TInputBuffer& operator=(const TInputBuffer&) = delete;

  // Opens `name` for reading; false when it cannot be opened or is not a
  // regular file (a directory, a FIFO, a device).
  bool Open(const std::string& name);
  bool IsOpen() const { return Fd != kNoFile; }
  void Close();
  // The name given to Open.
  const std::string& FileName() const { return Name; }

 protected:
  // Reads more bytes behind the unread ones; false at the end of the file.
  // Throws TKormilError on a read error.
  bool Fill();
  TRawFile Fd = kNoFile;
  std::string Name;
  std::vector<char> Buf;
  std::size_t Begin = 0, End = 0;
  bool Eof = false;
};

// The refusal of line `line` of the file `name` that holds a CR not followed
// by LF: "NAME line N: carriage return without line feed (lines must end in
// CR LF or LF)".
std::string LoneCrRefusal(const std::string& name, std::int64_t line);

// Reads a file line by line. A line ends at LF; a CR just before the LF is
// not part of the line. A last line without a line end still counts; a file
// that ends with a line end has no extra empty line after it. Any byte,
// NUL included, is part of a line, except a CR of its own: that is a line
// end of another system (or a file cut between CR and LF), and reading on
// would glue lines together, so ReadLine refuses it.
class TLineReader : public TInputBuffer {
 public:
  bool Open(const std::string& name) {
    Line = 0;
    return TInputBuffer::Open(name);
  }
  // True when no byte is left to read.
  bool AtEnd();
  // The next line, valid until the next call; at the end the empty text.
  // Throws TKormilError on a read error and on a CR that is not followed by
  // LF, naming the file and the line.
  std::string_view ReadLine();
  // The number of lines read so far (the line last read, from 1).
  std::int64_t LineNumber() const { return Line; }

 private:
  // Counts `line` and refuses a CR in it.
  std::string_view CheckedLine(std::string_view line);
  std::int64_t Line = 0;
};

// Writes a file in whole pieces (lines or records). Pieces are collected in a
// buffer and written in large blocks; when a write fails the file is cut back
// to the end of the last piece that was written whole, so no partial line is
// left, and TKormilError is thrown.
//
// The file is written under a temporary name beside it (TempFileName) and
// renamed to its name by Close(), so that nothing under the final name looks
// complete before it is: a link at the final name is replaced, never
// followed, and an interrupted run (common/interrupts.h) leaves only the
// temporary file, which it removes when it can. A name that is a device or
// a pipe is written in place. What a program checks before it starts an
// output (a clash with its other files, the folder, another run's lock),
// and the outputs that differ, are in common/output_files.h.
class TLineWriter {
 public:
  TLineWriter() = default;
  // Discards a file that was neither closed nor discarded.
  ~TLineWriter();
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;

  // Starts the file `name` (an existing file is replaced when it is
  // closed); false when it cannot be created, or when `name` is a
  // directory.
  bool Create(const std::string& name);
  bool IsOpen() const { return Fd != kNoFile; }
  // Appends `text` followed by CR LF.
  void WriteLine(std::string_view text);
  // Appends `bytes` as they stand (one whole piece).
  void WriteBytes(std::string_view bytes);
  // Writes what is buffered, closes and gives the file its name; throws
  // TKormilError on failure (then the temporary file is removed).
  void Close();
  // Drops what is buffered, closes and removes the file this writer
  // created, so a stage that fails leaves no file that looks complete.
  void Discard();
  const std::string& FileName() const { return Name; }

  // Gives the file its name now, while it is still being written, for a
  // file that is read as it grows (a progress file): the rename replaces a
  // link in its place as Close() would, and from here on the file is no
  // longer removed by Discard() or an interrupt. Throws TKormilError when
  // the rename fails (the temporary file is removed then).
  void ShowUnderName();
  // Writes what is buffered now; throws TKormilError as the writes do.
  void Flush();

 private:
  // Renames the file from its temporary name to its name (when it has
  // one); throws TKormilError when that fails, after removing it.
  void GiveName();
  // Writes `pieces` (whole pieces) to the file; on failure cuts the file
  // back to the pieces written before and throws TKormilError.
  void WriteOut(std::string_view pieces);
  TRawFile Fd = kNoFile;
  std::string Name;
  std::string WriteName;  // the temporary name, or Name when written in place
  int RemoveSlot = -1;    // WriteName's slot in the interrupt table
  std::string Buf;
  std::int64_t Written = 0;  // bytes of whole pieces on disk
  bool Created = false;      // the file is this writer's to remove
};

// The temporary name under which TLineWriter writes `name` in this process:
// `name` + ".kormil-" + process id + ".tmp".
std::string TempFileName(const std::string& name);

// The name under which a run tries, before it starts, whether `name` can be
// created: `name` + ".kormil-" + process id + "-probe.tmp". Another name
// than TempFileName, so that nobody takes the try for the writing.
std::string ProbeFileName(const std::string& name);

// Removes the temporary files (and tries) of `name` that processes no
// longer running left behind (a run killed outright); those of running
// processes stay. Failures are ignored.
void RemoveStaleTempFiles(const std::string& name);

// Reads a file in blocks of a given size.
class TBlockReader : public TInputBuffer {
 public:
  // Copies up to `n` bytes into `dst`; returns how many arrived (fewer only
  // at the end of the file). Throws TKormilError on a read error.
  std::size_t Read(char* dst, std::size_t n);
};

// The whole content of a file; false when it cannot be read.
bool ReadWholeFile(const std::string& name, std::string& content);

#endif
