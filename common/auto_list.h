// The auto list "auto.txt": year ranges mapped to versions and a label.
#ifndef KORMILAN_COMMON_AUTO_LIST_H
#define KORMILAN_COMMON_AUTO_LIST_H

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_settings.h"

struct TAutoListRow {
  std::int32_t FirstYear = 0;
  std::int32_t LastYear = 0;
  std::string CwVersion;
  std::string GrouperVersion;
  std::string Label;
};

constexpr int kAutoListSize = 101;

struct TAutoList {
  TAutoListRow Entries[kAutoListSize];
  int Count = 0;
  // Why the rows are out of order (the file, the line and the years); empty
  // when they are not. A lookup refuses such a list.
  std::string Disorder;
};

// Loads `name`: the first line is a header; a line that sorts at or below
// "0" byte by byte (empty, "0", "#...", " ...") is skipped; every other line
// is first year | last year | cost-weight version | grouper version | label.
// Throws TKormilError when the file cannot be read, a year is not an integer,
// or the file holds more than 101 data lines. The first row whose last year
// is not after the last year of the row before is noted in Disorder.
void LoadAutoList(const std::string& name, TAutoList& list);

// The first entry whose last year is at least the year in the first four
// characters of `date` (9999 when they are not an integer); the empty entry
// when none qualifies. Throws TKormilError with the Disorder of a list out
// of order, whose rows a lookup could miss.
const TAutoListRow& FindVersionsByYear(const TAutoList& list, std::string_view date);

// The versions of the row FindVersionsByYear finds (all empty when none
// does), with record version "1.1".
TRunVersions VersionsForYear(const TAutoList& list, std::string_view date);

#endif
