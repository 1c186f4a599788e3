// Grouping single records by the test dictionaries.
#include "grouper/grouping.h"

#include <gtest/gtest.h>

#include "grouper/dictionary.h"
#include "tests/support/grouper_records.h"
#include "tests/support/test_support.h"

namespace {

// Groups one record at a time and looks at fixed places of the result: the DRG at offset 393, the
// severities at 418 and the procedure flags at 447. Group turns fields into an input record, has
// GroupRecord fill the result and returns it; DrgOf cuts out the three digits of the DRG. Tables
// loads the 03018 dictionaries on first use and keeps them, so the tests share one constant set.
const TGrouperTables& Tables() {
  static const TGrouperTables t =
      LoadGrouperTables(SourceDir() + "tests/grouper/fixtures/swissin.dic",
                        SourceDir() + "tests/grouper/fixtures/swissout.dic", "03018");
  return t;
}

std::string Group(const TRecordFields& fields, const TGrouperTables& t = Tables()) {
  const std::string in = InputRecord(fields);
  // Filled with zero bytes, not blanks, so that a position GroupRecord left unwritten would differ
  // from the blanks ResultRecordLayout expects.
  std::string out(kResultRecordSize, '\0');
  GroupRecord(t, in.data(), out.data());
  return out;
}

std::string DrgOf(const TRecordFields& fields) { return Group(fields).substr(393, 3); }

TRecordFields Dated(std::vector<std::string> dx, std::string admission, std::string discharge,
                    std::string birth, std::string age = "") {
  TRecordFields s = Codes(std::move(dx));
  s.Admission = std::move(admission);
  s.Discharge = std::move(discharge);
  s.Birth = std::move(birth);
  s.Age = std::move(age);
  return s;
}

TRecordFields WithSex(std::vector<std::string> dx, std::string sex) {
  TRecordFields s = Codes(std::move(dx));
  s.Sex = std::move(sex);
  return s;
}

}  // namespace

// Secondary diagnoses set the severity, and a split DRG applies once its level is reached. J189
// alone gives 090, and E870 of level 2 moves it to 089; with I219 the same code gives 121, and
// N179 of level 3 gives 120. A procedure can replace the medical DRG: 3610 gives 107 for I219 even
// with N179, while 4709 of another MDC leaves 122.
TEST(Grouping, MedicalSurgicalAndSplitDrgs) {
  struct Case {
    const char* what;
    TRecordFields fields;
    const char* drg;
  } cases[] = {
      {"medical DRG", Codes({"J189"}), "090"},
      {"severity below the split", Codes({"J189", "I10"}), "090"},
      {"severity at the split", Codes({"J189", "E870"}), "089"},
      {"highest split reached wins", Codes({"I219", "E870", "N179"}), "120"},
      {"lower split", Codes({"I219", "I10", "E870"}), "121"},
      {"blanks inside a slot are dropped", Codes({"J1 89", "E 870"}), "089"},
      {"procedure of another MDC", Codes({"I219"}, {"4709"}), "122"},
      {"lowest precedence wins", Codes({"I219"}, {"3606", "3610"}), "107"},
      {"same precedence: lower DRG", Codes({"I219"}, {"3606", "3607"}), "106"},
      {"procedure for any MDC", Codes({"J189", "N179"}, {"9672", "3121"}), "483"},
      {"surgical DRG without split", Codes({"I219", "N179"}, {"3610"}), "107"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrgOf(c.fields), c.drg) << c.what;
}

// The failed check picks the DRG: 469 for the principal diagnosis, 470 for the sex, 471 for dates
// and age. X999 with sex 3 fails two checks and gets 469, which fixes the order of those two.
// Dates are day, month, year; equal dates pass, and an age serves where the birth date is left
// empty.
TEST(Grouping, CasesThatCannotBeGroupedGetTheErrorDrgOfTheFirstFailedCheck) {
  struct Case {
    const char* what;
    TRecordFields fields;
    const char* drg;
  } cases[] = {
      {"unknown principal diagnosis", Codes({"X999"}), "469"},
      {"no principal diagnosis", Codes({"", "J189"}), "469"},
      {"secondary-only code", Codes({"E870"}), "469"},
      {"principal diagnosis checked before sex", WithSex({"X999"}, "3"), "469"},
      {"sex not accepted", WithSex({"J189"}, "3"), "470"},
      {"blank sex", WithSex({"J189"}, " "), "470"},
      {"unknown sex accepted", WithSex({"J189"}, "9"), "090"},
      {"diagnosis of the other sex", WithSex({"O800"}, "1"), "470"},
      {"diagnosis of its sex", WithSex({"O800"}, "2"), "373"},
      {"unknown sex for a restricted diagnosis", WithSex({"O800"}, "9"), "470"},
      {"leap day", Dated({"J189"}, "29/02/2008", "01/03/2008", "01/01/1950"), "090"},
      {"no leap day", Dated({"J189"}, "29/02/2007", "01/03/2007", "01/01/1950"), "471"},
      {"discharge before admission", Dated({"J189"}, "02/01/2007", "01/01/2007", "01/01/1950"),
       "471"},
      {"same day", Dated({"J189"}, "02/01/2007", "02/01/2007", "02/01/2007"), "090"},
      {"empty discharge date", Dated({"J189"}, "02/01/2007", "//", "01/01/1950"), "471"},
      {"month 13", Dated({"J189"}, "02/13/2007", "02/01/2008", "01/01/1950"), "471"},
      {"birth after admission", Dated({"J189"}, "02/01/2007", "03/01/2007", "03/01/2007"), "471"},
      {"empty birth date", Dated({"J189"}, "02/01/2007", "03/01/2007", "//"), "471"},
      {"age instead of birth date", Dated({"J189"}, "02/01/2007", "03/01/2007", "", "45"), "090"},
      {"age of a newborn", Dated({"J189"}, "02/01/2007", "03/01/2007", "", "0"), "090"},
      {"no age either", Dated({"J189"}, "02/01/2007", "03/01/2007", "", ""), "471"},
      {"age not a number", Dated({"J189"}, "02/01/2007", "03/01/2007", "", "4x"), "471"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrgOf(c.fields), c.drg) << c.what;
}

TEST(Grouping, ResultRecordLayout) {
  // Gaps between the filled slots show that a code keeps its position. The principal diagnosis at
  // index 0 has no severity, so dx[n] answers to severities[n - 1], while pr[n] answers to
  // flags[n]. Unused slots stay blank.
  std::vector<std::string> dx(30), pr(30);
  dx[0] = "I219";
  dx[1] = "E870";   // slot 2: level 2
  dx[3] = "Z999";   // slot 4: no level, "0"
  dx[29] = "N179";  // slot 30: level 3, last severity position
  pr[0] = "3610";   // flag 1
  pr[2] = "9999";   // no flag, "0"
  pr[29] = "9672";  // flag 2, last flag position
  const TRecordFields fields = Codes(dx, pr);
  const std::string in = InputRecord(fields);
  const std::string out = Group(fields);
  EXPECT_EQ(out.substr(118, 270), in.substr(118, 270));
  EXPECT_EQ(out.substr(393, 3), "107");
  std::string severities(29, ' ');
  severities[0] = '2';
  severities[2] = '0';
  severities[28] = '3';
  EXPECT_EQ(out.substr(418, 29), severities);
  std::string flags(30, ' ');
  flags[0] = '1';
  flags[2] = '0';
  flags[29] = '2';
  EXPECT_EQ(out.substr(447, 30), flags);
  // Everything else is blank, positions 389 and 390 included.
  std::string rest = out;
  // Blanks out the parts checked above; 59 is the 29 severities and 30 flags side by side.
  // Comparing with 550 blanks also fixes the length of the record.
  rest.replace(118, 270, 270, ' ');
  rest.replace(393, 3, 3, ' ');
  rest.replace(418, 59, 59, ' ');
  EXPECT_EQ(rest, std::string(550, ' '));
}

TEST(Grouping, VersionsGroupByTheirOwnTables) {
  const TGrouperTables v17 =
      LoadGrouperTables(SourceDir() + "tests/grouper/fixtures/swissin.dic",
                        SourceDir() + "tests/grouper/fixtures/swissout.dic", "03017");
  // J189 alone gives 090 under 03018 but 089 here, and I219 is no principal diagnosis in this
  // version, so mixed-up tables would show in either result.
  EXPECT_EQ(Group(Codes({"J189"}), v17).substr(393, 3), "089");
  EXPECT_EQ(Group(Codes({"I219"}), v17).substr(393, 3), "469");
}

TEST(Grouping, ErrorDrgsStillCarrySeveritiesAndFlags) {
  const std::string out = Group(Codes({"X999", "E870"}, {"3610"}));
  EXPECT_EQ(out.substr(393, 3), "469");
  // The 30 characters span two fields: level 2 of E870 and 28 blanks for the other severities,
  // then the flag of the first procedure.
  EXPECT_EQ(out.substr(418, 30), "2" + std::string(28, ' ') + "1");
}
