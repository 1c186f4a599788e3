// "kormil.ini" of any content, read by FindIniText, ReadIniText and
// ReadGrouperSettings. Whatever the bytes: Unicode text behind a byte-order mark (UTF-16 either
// way, UTF-8) reads as its UTF-8 text without the mark does, or is refused for a mark its text does
// not follow (named as such); without a mark, a file is refused only for a CR without LF or a NUL
// byte (naming the first such line), always as TKormilError naming the file; the values read do
// not change when every line is indented or ends in CR LF, nor when the same key follows again
// (the first occurrence counts); names match without regard to case; a value enclosed in double
// quotes loses them; and the grouper settings are the file's "Path" (a relative one taken from
// the directory of the file) and "AppName", or the defaults.
//
// Input: the bytes of the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/grouper_run.h"
#include "common/errors.h"
#include "common/ini_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct TQuery {
  const char* Section;
  const char* Key;
};
constexpr TQuery kQueries[] = {
    {"3MGROUPER", "Path"}, {"3MGROUPER", "AppName"}, {"KORMILAN", "DateSchema"}, {"a", "b"}};

// The grouper settings of a missing file.
TGrouperSettings Defaults;

// The number of the first line the reader refuses, 0 when none is.
std::size_t RefusedLine(std::string_view text) {
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) return number;
  }
  return 0;
}

std::string Swapped(std::string_view name) {
  std::string s(name);
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z')
      ch = char(ch - 'a' + 'A');
    else if (ch >= 'A' && ch <= 'Z')
      ch = char(ch - 'A' + 'a');
  }
  return s;
}

// The value of every query, or the refusal, as one text each; with
// `swapped`, the names are asked for in the other case.
std::vector<std::string> Outcome(const std::string& file, bool swapped = false) {
  std::vector<std::string> all;
  for (const TQuery& q : kQueries) {
    try {
      const std::optional<std::string> v =
          swapped ? FindIniText(file, Swapped(q.Section), Swapped(q.Key))
                  : FindIniText(file, q.Section, q.Key);
      all.push_back(v ? "=" + *v : "none");
    } catch (const TKormilError& e) {
      all.push_back(std::string("refused: ") + e.what());
    }
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Defaults = ReadGrouperSettings(ScratchDir() + "missing.ini");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string dir = ScratchDir();
  const std::string file = dir + "kormil.ini";
  WriteBytes(file, bytes);
  const std::vector<std::string> outcome = Outcome(file);

  // Unicode text behind its byte-order mark reads as the same text in
  // UTF-8, Linux's code page, without the mark; a mark its text does not
  // follow is refused as such.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      bytes.starts_with("\xEF\xBB\xBF")) {
    const ini_file_internal::TDecodedSettings d = ini_file_internal::DecodeSettingsBytes(bytes);
    if (!d.Refusal.empty()) {
      Check(d.Refusal.starts_with(bytes.starts_with("\xEF")
                                      ? "it begins with the byte-order mark "
                                        "of UTF-8 (EF BB BF), but line "
                                      : "it is UTF-16 text (a byte-order mark "),
            "the refusal names the mark");
      for (const std::string& o : outcome)
        Check(o == "refused: cannot read the settings file \"" + file + "\": " + d.Refusal,
              "a broken mark is refused as such");
      return 0;
    }
    std::size_t bad = 0;
    const std::optional<std::string> utf8 = ini_file_internal::ProgramText(d.Text, &bad);
    Check(utf8.has_value(), "Linux holds every character");
    WriteBytes(file, *utf8);
    Check(Outcome(file) == outcome, "Unicode text reads as its UTF-8 text");
    return 0;
  }

  const std::size_t refused = RefusedLine(bytes);
  const std::string where = file + " line " + std::to_string(refused);
  for (const std::string& o : outcome) {
    if (refused == 0) {
      Check(!o.starts_with("refused: "), "a file without a faulty line is read");
      Check(o.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "a value lies within one line");
    } else {
      Check(o.starts_with("refused: " + where + ":") || o.starts_with("refused: " + where + " "),
            "the refusal names the file and the first faulty line");
    }
  }

  TGrouperSettings grouper;
  try {
    grouper = ReadGrouperSettings(file);
    Check(refused == 0, "the grouper settings are read from a file that is read");
  } catch (const TKormilError& e) {
    Check(std::string_view(e.what()).starts_with(where),
          "the grouper settings refuse the same line");
  }

  if (refused == 0) {
    Check(ReadIniText(file, "a", "b", "\x01") ==
              (outcome[3] == "none" ? "\x01" : outcome[3].substr(1)),
          "the fallback stands for a missing key");
    // Path and AppName of the file, or the defaults of a missing file.
    Check(grouper.AppName == (outcome[1] == "none" ? Defaults.AppName : outcome[1].substr(1)),
          "AppName");
    std::string expected = outcome[0] == "none" ? Defaults.Path : outcome[0].substr(1);
    if (outcome[0] != "none") {
      const std::string quote = expected.starts_with('"') ? "\"" : "";
      std::string_view name = std::string_view(expected).substr(quote.size());
      if (!name.empty() && !name.starts_with('/')) {
        while (name.starts_with("./")) name.remove_prefix(2);
        if (name == ".") name = {};
        expected = quote + dir + std::string(name);
      }
    }
    Check(grouper.Path == expected, "Path, a relative one from the directory of the file");

    // The same key again: the first occurrence stays, a missing one is
    // found without its double quotes.
    WriteBytes(file, std::string(bytes) + "\n[3mgrouper]\npath=\"/again\"\n[a]\nB=\"x\"\n");
    const std::vector<std::string> again = Outcome(file);
    Check(again[0] == (outcome[0] == "none" ? "=/again" : outcome[0]) && again[1] == outcome[1] &&
              again[2] == outcome[2] && again[3] == (outcome[3] == "none" ? "=x" : outcome[3]),
          "the first occurrence counts");
  }

  // Every line indented and ended by CR LF, and the names asked for in the
  // other case: the same values, or the same refusal.
  std::string other = " \t";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) other += '\r';
    other += bytes[i];
    if (bytes[i] == '\n' && i + 1 < bytes.size()) other += "\t ";
  }
  WriteBytes(file, other);
  Check(Outcome(file, true) == outcome, "indented CR LF lines, names in the other case");
  return 0;
}
