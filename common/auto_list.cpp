/*
 * Loads the table of year ranges into a fixed array and finds the versions that apply to a date.
 * LoadAutoList merely notes rows that are out of order, and FindVersionsByYear turns that note
 * into an error. VersionsForYear copies the row found into the run's versions.
 */
#include "common/auto_list.h"

#include "common/errors.h"
#include "common/file_messages.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "common/text_helpers.h"

void LoadAutoList(const std::string& name, TAutoList& list) {
  TLineReader in;
  if (!in.Open(name)) throw TKormilError(CannotOpen("auto list", name));
  // Cleared after the open succeeds, so a file that cannot be opened leaves the caller's list as
  // it was.
  list = TAutoList();
  in.ReadLine();  // header
  while (!in.AtEnd()) {
    std::string_view line = in.ReadLine();
    if (line <= std::string_view("0")) continue;
    if (list.Count == kAutoListSize)
      throw TKormilError("Auto list " + name + " holds more than " + std::to_string(kAutoListSize) +
                         " entries");
    // Filled in place but counted at the end of the loop, so a row whose year fails to convert
    // stays outside Count.
    TAutoListRow& e = list.Entries[list.Count];
    try {
      e.FirstYear = ToInteger(SplitField(line));
      e.LastYear = ToInteger(SplitField(line));
    } catch (const TConversionError& err) {
      throw TKormilError("Auto list " + name + " line " + std::to_string(in.LineNumber()) + ": " +
                         err.what());
    }
    // The lookup takes the first row whose last year is not below the
    // year: a row after a later one would never be found for its years.
    // Only a run that looks a row up is refused for it.
    if (list.Count > 0 && e.LastYear <= list.Entries[list.Count - 1].LastYear &&
        list.Disorder.empty())
      list.Disorder = "Auto list " + name + " line " + std::to_string(in.LineNumber()) +
                      ": last year " + std::to_string(e.LastYear) + " is not after " +
                      std::to_string(list.Entries[list.Count - 1].LastYear) +
                      " of the row before; rows must be in ascending order of their last year";
    e.CwVersion = std::string(SplitField(line));
    e.GrouperVersion = std::string(SplitField(line));
    e.Label = std::string(SplitField(line));
    ++list.Count;
  }
}

const TAutoListRow& FindVersionsByYear(const TAutoList& list, std::string_view date) {
  // Static because the function returns a reference, which must outlive the call.
  static const TAutoListRow kEmpty;
  if (!list.Disorder.empty()) throw TKormilError(list.Disorder);
  const auto parsed = ParseInteger(date.substr(0, 4));
  const std::int32_t year = parsed ? *parsed : 9999;
  // FirstYear is not consulted: with last years 2020 and 2023, a date in 2021 gets the second row,
  // even if that row starts in 2022.
  for (int i = 0; i < list.Count; ++i)
    if (year <= list.Entries[i].LastYear) return list.Entries[i];
  return kEmpty;
}

TRunVersions VersionsForYear(const TAutoList& list, std::string_view date) {
  const TAutoListRow& row = FindVersionsByYear(list, date);
  return TRunVersions{row.CwVersion, row.GrouperVersion, row.Label, "1.1"};
}
