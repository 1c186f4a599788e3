// The MEDSTAT case line and the facility line: which field goes where, the
// diagnoses that take turns as principal diagnosis, and the grouper input
// records written for them.
#include "casedata/medstat_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "casedata/case_line.h"
#include "results/output_records.h"
#include "tests/support/test_support.h"

namespace {

// A line of `count` fields, field i holding the text of i.
std::string NumberedLine(int count) {
  std::string line;
  for (int i = 1; i <= count; ++i) line += std::to_string(i) + "|";
  return line;
}

// The SPG case line of `c`: every input field in one text.
std::string Echo(const TCaseRecord& c) {
  std::string line;
  AppendCaseEcho(c, line);
  return line;
}

// A line of basic-variant fields: `head` for fields 1 to 13, then the
// diagnosis block (`diagnoses` from field 14 on, the rest empty), then 31
// empty fields.
std::string BasicLine(const std::string& head, const std::vector<std::string>& diagnoses) {
  std::string line = head;
  for (int k = 0; k < kDiagnosisCount; ++k)
    line += (k < static_cast<int>(diagnoses.size()) ? diagnoses[k] : std::string()) + "|";
  return line + std::string(31, '|');
}

const std::string kHead = "C-7|X|1|19500315|200701011200|1||0|0|200701051200|1|1|1|";

}  // namespace

// The case record after each variant, as its SPG case line shows it: which
// case line field feeds which case field, and that no other field is set.
TEST(MedstatLine, FieldsOfBothVariants) {
  auto numbers = [](int from, int count) {
    std::string s;
    for (int i = from; i < from + count; ++i) s += std::to_string(i) + "|";
    return s;
  };
  // RecordTag to MbItem15, AdmissionDateTime, AdmissionItem1, AdmissionType,
  // AdmissionItem3 to 5, StayItem1, LeaveHours, StayItem3, PayerItem,
  // DischargeDateTime to DischargeItem3, diagnoses, DiagnosisCodeSystem,
  // Procedure[1], Procedure1Start, Procedure[2..30], ProcedureCodeSystem,
  // AdmissionWeight, MfItem2, ExtraChar[1..6], ExtraText[1..5].
  const std::string basic = "|1|2|||||||A|3|4||||5||6^7||||8|9|||" + numbers(10, 4) +
                            numbers(14, 30) + "|44||" + numbers(45, 29) + "|74|" +
                            std::string(12, '|');
  const std::string v17 = "|1|2|||||||A|3|4||||5|6|7^8||||9|10|||" + numbers(11, 4) +
                          numbers(15, 30) + "|45||" + numbers(46, 29) + "|75|" +
                          std::string(12, '|');
  for (const auto& [variant, expected] : {std::pair{std::string_view(), basic}, {"1.7", v17}}) {
    SCOPED_TRACE(variant);
    TCaseRecord c;
    // One field more than the variant has: the surplus is ignored.
    ReadMedstatLine(c, NumberedLine(76), variant);
    EXPECT_EQ(Echo(c), expected);
  }
}

TEST(MedstatLine, DiagnosesKeepFiveCharacters) {
  TCaseRecord c;
  ReadMedstatLine(c, BasicLine(kHead, {"J18901", "I2", "ABCDEFGH"}), "");
  EXPECT_EQ(c.Diagnosis[1], "J1890");
  EXPECT_EQ(c.Diagnosis[2], "I2");
  EXPECT_EQ(c.Diagnosis[3], "ABCDE");
}

TEST(MedstatLine, AdmissionTypeAndItsAddition) {
  struct {
    const char *Variant, *Type, *Addition, *Expected;
  } cases[] = {
      {"X", "01", "03", "01^03"},
      {"X", "01", "", "01"},
      {"X", "", "03", "^03"},
      {"X", "0123456", "0304", "0123456^03"},
      {"X", "123456789012", "03", "1234567890"},
      // A "P" case is mapped after the addition: "03" behind "^" decides.
      {"P", "01", "03", "3"},
      {"P", "05", "01", "05^01"},
      {"P", "02", "", "2"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.Variant) + " " + t.Type + " " + t.Addition);
    TCaseRecord c;
    ReadMedstatLine(c, std::string("C|") + t.Variant + "|01|||" + t.Type + "|" + t.Addition + "|",
                    "");
    EXPECT_EQ(c.AdmissionType, t.Expected);
    EXPECT_EQ(c.Sex, t.Variant == std::string("P") ? "1" : "01");
  }
}

TEST(MedstatLine, RotatedDiagnosisCount) {
  using TSlots = std::vector<std::pair<int, std::string>>;  // slot, code
  struct {
    TSlots Slots;
    int Expected;
  } cases[] = {
      {{}, 0},
      {{{1, "A"}}, 0},
      {{{1, "0123"}}, 0},
      {{{1, "9"}, {2, "A"}, {3, "@Z"}}, 0},
      {{{1, "J189"}}, 1},
      {{{1, "AB"}}, 1},
      {{{1, "a"}}, 1},
      {{{1, "\xC4"}}, 1},
      {{{1, "J189"}, {2, "I219"}, {3, "E870"}}, 3},
      // Values that do not count still take part between counted ones ...
      {{{1, "J189"}, {2, "A"}, {3, "E870"}}, 3},
      {{{1, "J189"}, {2, ""}, {3, "0123"}, {4, "E870"}}, 4},
      // ... but not after the last one.
      {{{1, "J189"}, {2, "A"}, {3, "4711"}}, 1},
      {{{1, "1"}, {30, "Z"}}, 30},
  };
  for (const auto& t : cases) {
    TCaseRecord c;
    std::string trace;
    for (const auto& [slot, code] : t.Slots) {
      c.Diagnosis[slot] = code;
      trace += std::to_string(slot) + "=" + code + " ";
    }
    EXPECT_EQ(CountRotatedDiagnoses(c), t.Expected) << trace;
  }
}

TEST(FacilityLine, GroupStayAndDate) {
  struct {
    const char* Line;
    const char *Group, *Date;
    int Los;
  } cases[] = {
      {"89|15|20100301|more|", "89", "20100301", 15},
      {"89||2010", "89", "2010", 0},
      {"89|x1|2010|", "89", "2010", 0},
      {"89| 7|2010|", "89", "2010", 7},
      {"", "", "", 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.Line);
    const TFacilityLine f = ReadFacilityLine(t.Line);
    EXPECT_EQ(f.Group, t.Group);
    EXPECT_EQ(f.LosDays, t.Los);
    EXPECT_EQ(f.Date, t.Date);
  }
}

// ConvertMedstat on a case given as -indata: the grouper input records it
// writes.
struct TConvertMedstat : ::testing::Test {
  TTempDir Dir;
  TRunSettings Settings;
  TAutoList AutoList;
  TCaseRecord Case;
  TRunVersions Versions;
  // Converts `line` and returns the grouper input file.
  std::string Convert(const std::string& line) {
    Settings.HasInData = true;
    Settings.InData = line;
    Settings.Files.GrouperIn = Dir / "case.gri";
    ConvertMedstat(Settings, AutoList, "", Case, Versions);
    return ReadFileBytes(Dir / "case.gri");
  }
};

TEST_F(TConvertMedstat, EachCountedDiagnosisLeadsOneRecord) {
  const std::string gri = Convert(BasicLine(kHead, {"J189", "A", "E870", "", "4711"}));
  ASSERT_EQ(gri.size(), 3u * 390);
  // Slots 1 to 3 rotate; slot 5 keeps the code that did not count.
  const char* slots[] = {"J189 A    E870      4711 ", "A    E870 J189      4711 ",
                         "E870 J189 A         4711 "};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::string record = gri.substr(390 * k, 390);
    EXPECT_EQ(record.substr(118, 25), slots[k]);
    // Everything else is the same in every record.
    EXPECT_EQ(record.substr(0, 118), gri.substr(0, 118));
    EXPECT_EQ(record.substr(143), gri.substr(143, 390 - 143));
  }
  EXPECT_EQ(gri.substr(112, 1), "A");  // RecordStatus
}

TEST_F(TConvertMedstat, CaseWithoutCountedDiagnosisGivesOneRecord) {
  for (const std::vector<std::string>& diagnoses : {std::vector<std::string>{}, {"A", "", "123"}}) {
    const std::string gri = Convert(BasicLine(kHead, diagnoses));
    ASSERT_EQ(gri.size(), 390u);
    EXPECT_EQ(gri.substr(61, 20), "01/01/200705/01/2007");
  }
}

TEST_F(TConvertMedstat, EmptyLineKeepsTheCaseAndTheVersions) {
  Versions.GrouperVersion = "1.8";
  Versions.CwVersion = "6.0";
  const std::string gri = Convert("");
  ASSERT_EQ(gri.size(), 390u);
  EXPECT_EQ(gri.substr(112, 1), " ");  // no RecordStatus: nothing was read
  EXPECT_EQ(Versions.GrouperVersion, "1.8");
  EXPECT_EQ(Versions.CwVersion, "6.0");
  EXPECT_EQ(Versions.RecordVersion, "1.0");
}

TEST_F(TConvertMedstat, DischargeYearSelectsTheVersions) {
  AutoList.Count = 2;
  AutoList.Entries[0] = {2000, 2006, "5.1", "1.7", "Alt"};
  AutoList.Entries[1] = {2007, 2008, "6.0", "1.8", "Neu"};
  // Admitted in 2006, discharged in 2007.
  Convert(BasicLine("C|X|1|19500315|200612281200|1||0|0|200701051200|1|1|1|", {"J189"}));
  EXPECT_EQ(Versions.CwVersion, "6.0");
  EXPECT_EQ(Versions.GrouperVersion, "1.8");
  EXPECT_EQ(Versions.AutoListLabel, "Neu");
  EXPECT_EQ(Versions.RecordVersion, "1.1");
  // A year after every row leaves the versions empty.
  Convert(BasicLine("C|X|1|19500315|200612281200|1||0|0|200901051200|1|1|1|", {"J189"}));
  EXPECT_EQ(Versions.CwVersion, "");
  EXPECT_EQ(Versions.GrouperVersion, "");
  EXPECT_EQ(Versions.AutoListLabel, "");
}
