// The 390-byte grouper input record and the record buffer helpers.
#include "casedata/grouper_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/grouper_records.h"

namespace {

// An expected record: spaces, CR LF at 389 and 390, and the given values at
// their 1-based positions.
struct TExpected {
  std::string Bytes = std::string(388, ' ') + "\r\n";
  // Overwrites just as many bytes as `value` holds, so `Bytes` keeps its 390 bytes however many
  // calls are chained.
  TExpected& At(int position, std::string_view value) {
    Bytes.replace(position - 1, value.size(), value);
    return *this;
  }
};

// Takes the case by mutable reference because building the record writes the padded weight back
// into it. The buffer starts uninitialised, so BuildGrouperRecord has to set each byte returned
// here.
std::string Record(TCaseRecord& c) {
  char buffer[kRecordBufferPositions];
  BuildGrouperRecord(c, buffer);
  return std::string(buffer, grouper_records::kInputSize);
}

// Fills the first, second and last slot of both code tables with codes of differing length:
// "S72001" has six characters for a slot of five, "88" only two for a slot of four.
TCaseRecord FullCase() {
  TCaseRecord c;
  c.AdmissionDateTime = "200703150830";
  c.DischargeDateTime = "200703201100";
  c.BirthDate = "19650412";
  c.AgeYears = "42";
  c.Sex = "2";
  c.AdmissionWeight = "850";
  c.AdmissionType = "05^01";
  c.DischargeItem1 = "1";
  c.DischargeItem2 = "4";
  c.DischargeItem3 = "06";
  c.RecordStatus = "A";
  c.Diagnosis[1] = "K358";
  c.Diagnosis[2] = "S72001";
  c.Diagnosis[30] = "Z999";
  c.Procedure[1] = "47.09";
  c.Procedure[2] = "88";
  c.Procedure[30] = "99.04.";
  return c;
}

}  // namespace

TEST(RecordBuffer, ClearSetsSpacesAndTheLineEnd) {
  char buffer[kRecordBufferPositions];
  std::memset(buffer, 'x', sizeof buffer);
  ClearRecordBuffer(buffer);
  std::string expected(kRecordBufferPositions, ' ');
  expected[388] = '\r';
  expected[389] = '\n';
  EXPECT_EQ(std::string(buffer, sizeof buffer), expected);
}

TEST(RecordBuffer, PutFieldPadsAndCutsWithinItsSlot) {
  char buffer[12];
  // Position 3 with width 4 covers indexes 2 to 5, so two '#' before and six after must survive
  // whatever the length of the text.
  for (const auto& [text, slot] :
       {std::pair{"ab", "ab  "}, {"abcd", "abcd"}, {"abcdef", "abcd"}, {"", "    "}}) {
    std::memset(buffer, '#', sizeof buffer);
    PutField(buffer, text, 3, 4);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("##") + slot + "######") << text;
  }
}

// The date is cut by position, without a validity check: "2007123" gives day "3", month "12" and
// year "2007". Characters after the eighth are dropped.
TEST(RecordBuffer, DateToDisplay) {
  for (const auto& [date, shown] : {std::pair{"20071231", "31/12/2007"},
                                    {"200712311530", "31/12/2007"},
                                    {"", "//"},
                                    {"2007", "//2007"},
                                    {"200712", "/12/2007"},
                                    {"2007123", "3/12/2007"},
                                    {"ab", "//ab"}})
    EXPECT_EQ(DateToDisplay(date), shown) << date;
}

TEST(GrouperRecord, FullCase) {
  TCaseRecord c = FullCase();
  // Diagnoses take 5 bytes each from 119 and procedures 4 each from 269, so the 30th procedure
  // fills 385 to 388, right before the CR LF. The age stays out of 96 to 98 because the birth date
  // is complete.
  const std::string expected = TExpected()
                                   .At(62, "15/03/2007")
                                   .At(72, "20/03/2007")
                                   .At(86, "12/04/1965")
                                   .At(102, "2")
                                   .At(105, "0850")
                                   .At(109, "0140A")
                                   .At(119, "K358 S7200")
                                   .At(119 + 5 * 29, "Z999 ")
                                   .At(269, "47.088  ")
                                   .At(269 + 4 * 29, "99.0")
                                   .Bytes;
  EXPECT_EQ(Record(c), expected);
  // The weight is padded in the case record itself.
  EXPECT_EQ(c.AdmissionWeight, "0850");
}

// "0000" at characters 5 to 8 of the birth date blanks the date slot and puts the age at 96;
// otherwise the date is written and the age left out.
TEST(GrouperRecord, AgeOrBirthDateSlot) {
  struct Case {
    std::string birthDate, age, at86, at96;
  } cases[] = {
      {"19800000", "27", "          ", "27 "}, {"19800000", "101", "          ", "101"},
      {"19800412", "27", "12/04/1980", "   "}, {"", "27", "//        ", "   "},
      {"1980000", "27", "0/00/1980 ", "   "},  // 7 characters: no "0000" at 5 to 8
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.birthDate);
    TCaseRecord c;
    c.BirthDate = t.birthDate;
    c.AgeYears = t.age;
    const std::string r = Record(c);
    EXPECT_EQ(r.substr(85, 10), t.at86);
    EXPECT_EQ(r.substr(95, 3), t.at96);
  }
}

TEST(GrouperRecord, WeightIsPaddedToFourDigits) {
  for (const auto& [weight, padded] : {std::pair{"", "0000"},
                                       {"5", "0005"},
                                       {"850", "0850"},
                                       {"3100", "3100"},
                                       {"12345", "1234"}}) {
    TCaseRecord c;
    c.AdmissionWeight = weight;
    // Record must run before the next check, since it pads the case's own weight. A fifth digit is
    // lost there too: "12345" becomes "1234".
    EXPECT_EQ(Record(c).substr(104, 4), padded) << weight;
    EXPECT_EQ(c.AdmissionWeight, padded);
  }
}

TEST(GrouperRecord, EmptyCaseIsBlankButForItsDatesAndWeight) {
  TCaseRecord c;
  // An empty date still gives its two slashes, here at 62, 72 and 86.
  EXPECT_EQ(Record(c), TExpected().At(62, "//        //").At(86, "//").At(105, "0000").Bytes);
}
