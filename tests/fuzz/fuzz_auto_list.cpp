// "auto.txt" of any content, loaded by LoadAutoList and looked up by
// FindVersionsByYear and VersionsForYear. Whatever the bytes: the list holds
// exactly the data lines (those after the header that sort above "0"), at
// most 101, each with its two integer years and its three texts; a file that
// breaks one of these rules or holds a CR without LF is refused as
// TKormilError naming the file and, unless the list is too long, the line.
// Rows out of ascending order of their last year are noted with the file
// and the first such line, and a lookup in such a list is refused with that
// note. A lookup finds the row whose range of last years holds the year of
// the date (9999 for one that is not an integer), or the empty row past the
// last one.
//
// Input: the bytes of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/auto_list.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string_view NextField(std::string_view& line) {
  const std::size_t bar = line.find('|');
  const std::string_view field = line.substr(0, bar);
  line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
  return field;
}

// What loading the file should give: its rows, or the line it is refused
// at (0 for a list that is too long).
struct TExpected {
  std::vector<TAutoListRow> Rows;
  bool Refused = false;
  std::size_t Line = 0;
  std::size_t DisorderLine = 0;  // the first row out of order; 0: none
};

TExpected Expect(std::string_view text) {
  TExpected x;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    x.Line = number;
    x.Refused = true;
    if (line.find('\r') != std::string_view::npos) return x;
    if (number == 1 || line <= std::string_view("0")) continue;  // the header, a skipped line
    if (x.Rows.size() == kAutoListSize) {
      x.Line = 0;
      return x;
    }
    const auto first = ParseInteger(NextField(line));
    const auto last = ParseInteger(NextField(line));
    if (!first || !last) return x;
    if (!x.Rows.empty() && *last <= x.Rows.back().LastYear && x.DisorderLine == 0)
      x.DisorderLine = number;
    x.Rows.push_back({*first, *last, std::string(NextField(line)), std::string(NextField(line)),
                      std::string(NextField(line))});
  }
  x.Refused = false;
  return x;
}

bool SameRow(const TAutoListRow& a, const TAutoListRow& b) {
  return a.FirstYear == b.FirstYear && a.LastYear == b.LastYear && a.CwVersion == b.CwVersion &&
         a.GrouperVersion == b.GrouperVersion && a.Label == b.Label;
}

// Checks the lookup of `date`.
void CheckLookup(const TAutoList& list, const std::string& date) {
  const std::int32_t year = ParseInteger(std::string_view(date).substr(0, 4)).value_or(9999);
  const TAutoListRow& row = FindVersionsByYear(list, date);
  const TAutoListRow* const begin = list.Entries;
  const TAutoListRow* const end = list.Entries + list.Count;
  if (&row >= begin && &row < end) {
    Check(year <= row.LastYear && (&row == begin || (&row - 1)->LastYear < year),
          "the row whose range holds the year");
  } else {
    Check(list.Count == 0 || list.Entries[list.Count - 1].LastYear < year,
          "no row only past the last");
    Check(SameRow(row, TAutoListRow()), "the empty row");
  }
  const TRunVersions v = VersionsForYear(list, date);
  Check(v.CwVersion == row.CwVersion && v.GrouperVersion == row.GrouperVersion &&
            v.AutoListLabel == row.Label && v.RecordVersion == "1.1",
        "the versions of the row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = ScratchDir() + "auto.txt";
  WriteBytes(file, bytes);
  const TExpected x = Expect(bytes);

  static TAutoList list;
  try {
    LoadAutoList(file, list);
  } catch (const TKormilError& e) {
    const std::string what = e.what();
    Check(x.Refused, "a list that keeps the rules is loaded");
    Check(what.find(file) != std::string::npos, "the refusal names the file");
    if (x.Line > 0)
      Check(what.find(file + " line " + std::to_string(x.Line) + ":") != std::string::npos,
            "the refusal names the line");
    else
      Check(what.find(" line ") == std::string::npos, "a list that is too long");
    return 0;
  }
  Check(!x.Refused, "a list that breaks a rule is refused");
  Check(std::size_t(list.Count) == x.Rows.size(), "one row per data line");
  for (std::size_t i = 0; i < x.Rows.size(); ++i)
    Check(SameRow(list.Entries[i], x.Rows[i]), "the row's fields");
  if (x.DisorderLine > 0) {
    Check(list.Disorder.starts_with("Auto list " + file + " line " +
                                    std::to_string(x.DisorderLine) + ":"),
          "the note names the file and the first row out of order");
    try {
      FindVersionsByYear(list, "2007");
      Check(false, "a lookup in a list out of order is refused");
    } catch (const TKormilError& e) {
      Check(e.what() == list.Disorder, "the refusal is the note");
    }
    return 0;
  }
  Check(list.Disorder.empty(), "a list in order has no note");

  for (const char* date : {"", "x", "99999", "-123", "0000"}) CheckLookup(list, date);
  for (int i = 0; i < list.Count; ++i) {
    for (const std::int32_t y :
         {list.Entries[i].LastYear, list.Entries[i].LastYear + 1, list.Entries[i].FirstYear}) {
      if (y < 0 || y > 9999) continue;
      const std::string year = std::to_string(y);
      CheckLookup(list, std::string(4 - year.size(), '0') + year + "0701");
    }
  }
  return 0;
}
