// The code tables that turn two-digit codes into one-character codes.
#include "casedata/code_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The five mapped fields, in and out.
struct TCodes {
  // The braced lists in the tests rely on this order; Item1 to Item3 stand for DischargeItem1 to
  // DischargeItem3.
  std::string Sex, AdmissionType, Item1, Item2, Item3;
};

// CodingVariant is left unset, so the mappings expected below do not depend on it; the condition
// on "P" is tested through ParseCaseLine.
TCodes Map(const TCodes& in) {
  TCaseRecord c;
  c.Sex = in.Sex;
  c.AdmissionType = in.AdmissionType;
  c.DischargeItem1 = in.Item1;
  c.DischargeItem2 = in.Item2;
  c.DischargeItem3 = in.Item3;
  MapCodes(c);
  return {c.Sex.Str(), c.AdmissionType.Str(), c.DischargeItem1.Str(), c.DischargeItem2.Str(),
          c.DischargeItem3.Str()};
}

void ExpectMapped(const TCodes& in, const TCodes& out) {
  // All five fields are compared each time, so a mapping that also touches another field shows up.
  const TCodes got = Map(in);
  SCOPED_TRACE(in.Sex + "," + in.AdmissionType + "," + in.Item1 + "," + in.Item2 + "," + in.Item3);
  EXPECT_EQ(got.Sex, out.Sex);
  EXPECT_EQ(got.AdmissionType, out.AdmissionType);
  EXPECT_EQ(got.Item1, out.Item1);
  EXPECT_EQ(got.Item2, out.Item2);
  EXPECT_EQ(got.Item3, out.Item3);
}

}  // namespace

TEST(MapCodes, SexBecomesOneTwoOrNine) {
  // Only the exact two-digit codes count: "1" is not taken for "01", and "2 " is not trimmed.
  for (const auto& [in, out] :
       {std::pair{"01", "1"}, {"02", "2"}, {"1", "9"}, {"", "9"}, {"03", "9"}, {"2 ", "9"}})
    ExpectMapped({in, "", "", "", ""}, {out, "", "", "", ""});
}

TEST(MapCodes, AdmissionTypeIsLookedUpByItsCode) {
  // The part after the first "^" must be exactly "03" to win. In "01^030" and "01^03^02" it is
  // "030" and "03^02", so "01" decides and gives "1". In "05^01" neither rule applies and the
  // value stays whole.
  for (const auto& [in, out] : {std::pair{"01", "1"},
                                {"02", "2"},
                                {"03", "3"},
                                {"08", "8"},
                                {"09", "9"},
                                {"04", "04"},
                                {"1", "1"},
                                {"01^03", "3"},  // "03" after the "^" wins
                                {"05^03", "3"},
                                {"02^01", "2"},  // else the code before the "^"
                                {"05^01", "05^01"},
                                {"01^030", "1"},
                                {"^03", "3"},
                                {"08^", "8"},
                                {"01^03^02", "1"}})
    ExpectMapped({"01", in, "", "", ""}, {"1", out, "", "", ""});
}

TEST(MapCodes, DischargeItems) {
  // Each item has its own table: "07" becomes "7" in item 2 but stays "07" in item 3, and both
  // "10" and "16" become "6" in item 2. The one-digit "5" in item 1 is not "05", so items 2 and 3
  // still go through their tables.
  struct Case {
    TCodes in, out;
  } cases[] = {
      {{"", "", "01", "01", "01"}, {"9", "", "1", "1", "1"}},
      {{"", "", "11", "09", "05"}, {"9", "", "1", "9", "5"}},
      {{"", "", "02", "10", "08"}, {"9", "", "2", "6", "8"}},
      {{"", "", "03", "16", "09"}, {"9", "", "3", "6", "9"}},
      {{"", "", "08", "07", "06"}, {"9", "", "8", "7", "06"}},
      {{"", "", "09", "11", "07"}, {"9", "", "9", "11", "07"}},
      {{"", "", "04", "00", "10"}, {"9", "", "04", "00", "10"}},
      // Items 1 "05" and "06" settle items 2 and 3 without their tables.
      {{"", "", "05", "16", "06"}, {"9", "", "5", "0", "0"}},
      {{"", "", "06", "", ""}, {"9", "", "5", "0", "0"}},
      {{"", "", "5", "01", "01"}, {"9", "", "5", "1", "1"}},
  };
  for (const Case& c : cases) ExpectMapped(c.in, c.out);
}

TEST(MapCodes, MappingTwiceIsNotTheSame) {
  TCaseRecord c;
  c.Sex = "01";
  MapCodes(c);
  // The first call turned "01" into "1", which is no known input code, so this one gives "9".
  // Codes must therefore be mapped just once per case.
  MapCodes(c);
  EXPECT_EQ(c.Sex, "9");
}
