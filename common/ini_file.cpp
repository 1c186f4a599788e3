#include "common/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/raw_file.h"

namespace ini_file_internal {

void RefuseUtf16(const std::string& file) {
  const TRawFile in = OpenRegularFile(file);
  if (in == kNoFile) return;
  char start[2] = {};
  std::size_t n = 0;
  while (n < sizeof start) {
    const std::int64_t got = ReadFromFile(in, start + n, sizeof start - n);
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  CloseFile(in);
  const std::string_view mark(start, n);
  const char* shown = mark == "\xFF\xFE" ? "FF FE" : mark == "\xFE\xFF" ? "FE FF" : nullptr;
  if (!shown) return;
  throw TKormilError(CannotRead("settings file", file,
                                std::string("it is UTF-16 text (a byte-order mark ") + shown +
                                    "); save it as ANSI (8-bit) text"));
}

}  // namespace ini_file_internal
