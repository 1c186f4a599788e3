/*
 * Checks how a text file of year ranges becomes a table of versions, and how a date then picks a
 * row from it. Rows stay in file order and a lookup stops at the first one whose last year reaches
 * the date's year, so the last years must ascend. Loading refuses malformed or surplus rows, while
 * wrong order is reported only by the lookup.
 */
#include "common/auto_list.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "tests/support/test_support.h"

namespace {

TAutoList Load(const std::string& text) {
  TTempDir dir;
  WriteFileBytes(dir / "auto.txt", text);
  TAutoList list;
  LoadAutoList(dir / "auto.txt", list);
  return list;
}

}  // namespace

// After the header, a line counts as a row only if its text sorts above "0". That drops the empty
// line and those starting with '#' or a space, but keeps "05|2006", whose first year reads as 5.
TEST(AutoList, SkipsHeaderAndLinesAtOrBelowZero) {
  const TAutoList list = Load(
      "header|line\r\n"
      "0\r\n"
      "\r\n"
      "# comment\r\n"
      " 2000|2001|x|y|z\r\n"
      "1990|2004|3.1|1.6|A\r\n"
      "05|2006|5.1|1.7|B\n"
      "2007|9999|6.0|1.8");
  ASSERT_EQ(list.Count, 3);
  EXPECT_EQ(list.Entries[0].FirstYear, 1990);
  EXPECT_EQ(list.Entries[0].LastYear, 2004);
  EXPECT_EQ(list.Entries[0].CwVersion, "3.1");
  EXPECT_EQ(list.Entries[0].GrouperVersion, "1.6");
  EXPECT_EQ(list.Entries[0].Label, "A");
  EXPECT_EQ(list.Entries[1].FirstYear, 5);
  EXPECT_EQ(list.Entries[2].Label, "");  // a field the line does not have
}

TEST(AutoList, HeaderOnlyGivesAnEmptyList) { EXPECT_EQ(Load("header\r\n").Count, 0); }

// Only the last year is compared: 1800 lies before 1990 and still gets the first row.
TEST(AutoList, LookupTakesTheFirstRangeThatReachesTheYear) {
  const TAutoList list = Load("h\r\n1990|2004|3.1|1.6|A\r\n2005|2006|5.1|1.7|B\r\n");
  struct Case {
    const char* date;
    const char* cw;
  } cases[] = {
      {"20040101", "3.1"},
      {"2005", "5.1"},
      {"20061231", "5.1"},
      {"1800", "3.1"},
      {"2007", ""},  // beyond every range: the empty entry
      {"xx07", ""},  // not a year: 9999
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindVersionsByYear(list, c.date).CwVersion, c.cw) << c.date;
  // A last year of 9999 also catches dates without a readable year, as these count as 9999.
  const TAutoList open = Load("h\r\n1990|9999|6.0|1.8|Z\r\n");
  EXPECT_EQ(FindVersionsByYear(open, "abcd").Label, "Z");
}

TEST(AutoList, RefusesBadFiles) {
  TTempDir dir;
  TAutoList list;
  EXPECT_THROW(LoadAutoList(dir / "missing.txt", list), TKormilError);

  WriteFileBytes(dir / "bad.txt", "h\r\n19x0|2004|3.1|1.6|A\r\n");
  EXPECT_THROW(LoadAutoList(dir / "bad.txt", list), TKormilError);

  std::string full = "h\r\n";
  // The last years run from 2000 to 2100, so the lookup for 2200 passes all 101 rows without a
  // match.
  for (int i = 0; i < 101; ++i) full += "1990|" + std::to_string(2000 + i) + "|6.0|1.8|x\r\n";
  WriteFileBytes(dir / "full.txt", full);
  LoadAutoList(dir / "full.txt", list);
  EXPECT_EQ(list.Count, 101);
  EXPECT_EQ(FindVersionsByYear(list, "2200").CwVersion, "");  // never reads past the table

  // A list out of order is loaded; a lookup, which could miss a row, is
  // refused naming the file and the first row out of order.
  WriteFileBytes(dir / "unsorted.txt", "h\r\n2000|2008|6.0|1.8|B\r\n2000|2006|5.1|1.7|A\r\n");
  LoadAutoList(dir / "unsorted.txt", list);
  EXPECT_EQ(list.Count, 2);
  try {
    // 2005 would already match the first row, which ends in 2008; the order is checked regardless
    // of that match.
    FindVersionsByYear(list, "2005");
    // Unlike FAIL, this does not leave the test, so the check of the overfull file below still
    // runs.
    ADD_FAILURE() << "looked up in a list out of order";
  } catch (const TKormilError& e) {
    EXPECT_EQ(std::string(e.what()), "Auto list " + dir / "unsorted.txt" +
                                         " line 3: last year 2006 is not after 2008 of the row "
                                         "before; rows must be in ascending order of their last "
                                         "year");
  }

  // One row more than the 101 loaded above is refused, not silently dropped.
  WriteFileBytes(dir / "over.txt", full + "1990|2300|6.0|1.8|x\r\n");
  try {
    LoadAutoList(dir / "over.txt", list);
    FAIL();
  } catch (const TKormilError& e) {
    EXPECT_NE(std::string(e.what()).find("over.txt"), std::string::npos);
  }
}
