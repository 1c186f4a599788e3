// Standard input, output and error in binary mode, as every file the
// programs open: bytes in, bytes out (no CR put before a written LF, none
// taken from a CR LF read). The C runtime of Windows opens them in text
// mode; this object is linked into every target of the Windows build (the
// top CMakeLists.txt) and sets them before main runs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace {

struct TBinaryStandardStreams {
  TBinaryStandardStreams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  }
} BinaryStandardStreams;

}  // namespace
