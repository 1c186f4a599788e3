// Reading SPG case lines into the case record, and writing them back.
#include "casedata/case_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "results/output_records.h"

namespace {

// The tests that look at a freshly reset record expect "6.0" back in CwVersionTag2 and "1.8" in
// GrouperVersionTag, so changing these values means changing those checks too.
const TRunVersions kValues{"6.0", "1.8", "", "1.0"};

using TGet = std::function<std::string_view(const TCaseRecord&)>;

// The case record field of each case line field, in line order, written out
// here independently of the reader's own table.
std::vector<TGet> ExpectedFieldOrder() {
// The explicit return type makes each getter give a view into the record passed in, not a copy, so
// the record must outlive every use of the view.
#define F(m) [](const TCaseRecord& c) -> std::string_view { return c.m; }
  std::vector<TGet> f = {F(RecordTag),
                         F(CaseId),
                         F(CodingVariant),
                         F(ExtraItem4),
                         F(Producer),
                         F(MbItem2),
                         F(MbItem3),
                         F(MbItem4),
                         F(CaseId2),
                         F(RecordStatus),
                         F(Sex),
                         F(BirthDate),
                         F(AgeYears),
                         F(MbItem14),
                         F(MbItem15),
                         F(AdmissionDateTime),
                         F(AdmissionItem1),
                         F(AdmissionType),
                         F(AdmissionItem3),
                         F(AdmissionItem4),
                         F(AdmissionItem5),
                         F(StayItem1),
                         F(LeaveHours),
                         F(StayItem3),
                         F(PayerItem),
                         F(DischargeDateTime),
                         F(DischargeItem1),
                         F(DischargeItem2),
                         F(DischargeItem3)};
  // The 29 fields above put Diagnosis[1] at field 30 and Diagnosis[30] at field 59. The lambda
  // captures k by value because it is called after the loop has ended.
  for (int k = 1; k <= 30; ++k)
    f.push_back([k](const TCaseRecord& c) -> std::string_view { return c.Diagnosis[k]; });
  f.push_back(F(DiagnosisCodeSystem));
  f.push_back(F(Procedure[1]));
  f.push_back(F(Procedure1Start));
  // Procedure1Start sits between the first and second procedure, so from k = 2 on Procedure[k] is
  // field 61 + k: Procedure[2] is field 63 and Procedure[30] is field 91.
  for (int k = 2; k <= 30; ++k)
    f.push_back([k](const TCaseRecord& c) -> std::string_view { return c.Procedure[k]; });
  f.push_back(F(ProcedureCodeSystem));
  f.push_back(F(AdmissionWeight));
  f.push_back(F(MfItem2));
  for (int k = 1; k <= 6; ++k)
    f.push_back([k](const TCaseRecord& c) -> std::string_view { return c.ExtraChar[k]; });
  // These are fields 101 to 105, which is why the tests below reach ExtraText[1] through field 101
  // and ExtraText[5] through field 105.
  for (int k = 1; k <= 5; ++k)
    f.push_back([k](const TCaseRecord& c) -> std::string_view { return c.ExtraText[k]; });
#undef F
  return f;
}

// A line of 105 fields, field `n` (1-based) holding `value`, the others empty.
std::string LineWith(int n, std::string_view value) {
  std::string line;
  // Every field gets its separator, the last one included, so the line ends in "|". A value with a
  // "|" in it would shift the fields after it.
  for (int k = 1; k <= kCaseLineFieldCount; ++k) {
    if (k == n) line += value;
    line += '|';
  }
  return line;
}

// Each call starts from a new record, so nothing carries over between cases. The returned line
// shape is dropped here; the verbatim test calls ParseCaseLine itself to get it.
TCaseRecord Parse(std::string_view line) {
  TCaseRecord c;
  ParseCaseLine(c, kValues, line);
  return c;
}

}  // namespace

TEST(CaseLine, EachFieldLandsInItsOwnCaseRecordField) {
  const std::vector<TGet> order = ExpectedFieldOrder();
  // Must be an ASSERT: with fewer getters the loops below would index past the end of the vector.
  ASSERT_EQ(order.size(), 105u);
  for (int n = 1; n <= 105; ++n) {
    SCOPED_TRACE(n);
    // "X" is a single character, so it fits even a field cut to one, such as RecordStatus. In
    // field 3 it is not "P", so no codes are mapped; mapping would turn the empty Sex into "9" and
    // fail the check that all other fields stay empty.
    const TCaseRecord c = Parse(LineWith(n, "X"));
    EXPECT_EQ(order[n - 1](c), "X");
    for (int k = 1; k <= 105; ++k)
      if (k != n) {
        EXPECT_EQ(order[k - 1](c), "") << "field " << k;
      }
  }
}

TEST(CaseLine, ShortLongAndEmptyLines) {
  // The last value has no "|" after it and still counts as a field; the fields the line does not
  // reach come out empty.
  TCaseRecord c = Parse("DRG|id 1");
  EXPECT_EQ(c.RecordTag, "DRG");
  EXPECT_EQ(c.CaseId, "id 1");
  EXPECT_EQ(c.CodingVariant, "");

  // Fields after the 105th are ignored.
  c = Parse(LineWith(105, "last") + "extra|more|");
  EXPECT_EQ(c.ExtraText[5], "last");

  c = Parse("");
  EXPECT_EQ(c.RecordTag, "");
  EXPECT_EQ(c.Sex, "");  // no mapping: CodingVariant is empty
}

TEST(CaseLine, ValuesAreCutToTheirFieldAndNeverTrimmed) {
  const std::string longText(300, 't');
  struct Case {
    int field;
    std::string value, expected;
  } cases[] = {
      {30, "S720012", "S72001"},   // diagnosis: 6
      {63, "99.04.10", "99.04."},  // procedure: 6
      {93, "12345", "1234"},       // admission weight: 4
      {2, std::string(200, 'c'), std::string(128, 'c')},
      {105, longText, longText.substr(0, 255)},
      {10, "AB", "A"},  // record status: 1
      {17, " a  ", " a  "},
  };
  const std::vector<TGet> order = ExpectedFieldOrder();
  for (const Case& t : cases) {
    SCOPED_TRACE(t.field);
    // The getter's view points into the temporary record from Parse, which lives until the end of
    // this full expression, so the comparison must stay in the same statement.
    EXPECT_EQ(order[t.field - 1](Parse(LineWith(t.field, t.value))), t.expected);
  }
}

TEST(CaseLine, MapsCodesOnlyForCodingVariantP) {
  // The leading "|" ends field 10. "02" is then field 11, the seven separators after it lead to
  // "01^03" in field 18, and nine more lead to "01", "16" and "06" in fields 27 to 29.
  const char* codes = "|02|||||||01^03|||||||||01|16|06|";
  struct Case {
    std::string variant;
    bool mapped;
  } cases[] = {{"P", true}, {"P ", false}, {"p", false}, {"B", false}, {"", false}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.variant);
    // Fields 1 to 10, then Sex (11) ... DischargeItem3 (29).
    const TCaseRecord c = Parse("DRG|id|" + t.variant + "|||||||A" + codes);
    EXPECT_EQ(c.Sex, t.mapped ? "2" : "02");
    EXPECT_EQ(c.AdmissionType, t.mapped ? "3" : "01^03");
    EXPECT_EQ(c.DischargeItem1, t.mapped ? "1" : "01");
    EXPECT_EQ(c.DischargeItem2, t.mapped ? "6" : "16");
    // The same in both cases: the table for item 3 has no entry for "06", and item 1 is "01" here,
    // so it does not settle item 3 either.
    EXPECT_EQ(c.DischargeItem3, "06");
  }
}

TEST(CaseLine, EachLineReplacesTheWholeCase) {
  TCaseRecord c;
  // Field 101 is ExtraText[1], which the short second line never reaches. Only a reset of the
  // whole record can clear it, and the same goes for the two results set by hand below.
  ParseCaseLine(c, kValues, LineWith(101, "old text"));
  c.FinalGroup = "901";
  c.LosDaysValue = 7;
  ParseCaseLine(c, kValues, "DRG|");
  EXPECT_EQ(c.ExtraText[1], "");
  EXPECT_EQ(c.FinalGroup, "");
  EXPECT_EQ(c.LosDaysValue, 0);
  EXPECT_EQ(c.ProgramName, "Kormilan");
  EXPECT_EQ(c.CwVersionTag2, "6.0");
}

TEST(CaseLine, EchoGivesBackTheLineItWasReadFrom) {
  // Every field filled to its length with 8-bit bytes, NUL included.
  std::string line;
  unsigned char next = 0;
  TCaseRecord lengths;
  // The record serves only to give each field's MaxLength, so every value is as long as it can be
  // without being cut.
  ForEachCaseLineField(lengths, [&](const auto& field) {
    for (std::size_t i = 0; i < field.MaxLength; ++i) {
      // A "|" inside a value would be read as a separator. The counter is an unsigned char, so it
      // wraps from 255 to 0 and runs on across the fields. The echo can match only while
      // CodingVariant does not come out as exactly "P", since mapping would change the codes.
      if (next == '|') ++next;
      line += static_cast<char>(next++);
    }
    line += '|';
  });
  std::string echo;
  AppendCaseEcho(Parse(line), echo);
  EXPECT_EQ(echo, line);

  echo.clear();
  AppendCaseEcho(Parse(""), echo);
  EXPECT_EQ(echo, std::string(105, '|'));
}

TEST(CaseLine, LineOfManyMegabytesIsCutLikeAnyOther) {
  const std::string huge(8 << 20, 'x');
  const TCaseRecord c = Parse("DRG|" + huge + "|P|" + huge);
  EXPECT_EQ(c.CaseId, std::string(128, 'x'));
  EXPECT_EQ(c.CodingVariant, "P");
  EXPECT_EQ(c.ExtraItem4, std::string(20, 'x'));
  // The line ends long before field 11, but variant "P" maps the empty Sex to "9".
  EXPECT_EQ(c.Sex, "9");
}

TEST(CaseLine, ResetReachesEveryFieldOfTheRecord) {
  // A reset clears the fields the two walks name; a field added to the
  // record but to neither walk would keep the text of the case before.
  TCaseRecord c;
  std::size_t walked = 0;
  const auto add = [&walked](auto& field) {
    // Sums the storage size, not MaxLength, so that the total can be compared with offsets in the
    // record.
    walked += sizeof field;
    field = "x";
  };
  ForEachCaseLineField(c, add);
  ForEachResultField(c, add);
  // The texts fill the record up to the integers, FshFlag last.
  const std::size_t textEnd = offsetof(TCaseRecord, FshFlag) + sizeof c.FshFlag;
  // Holds only if the two walks together cover as many bytes as the record has up to the end of
  // FshFlag; a text field left out of both makes the sum too small.
  EXPECT_EQ(walked, textEnd);
  // Leaves room for alignment padding only, at most 3 bytes where the alignment is 4. The
  // subtraction is unsigned, so integers placed before the end of the texts would give a huge
  // number and fail as well.
  EXPECT_LT(offsetof(TCaseRecord, LosDaysNet2) - textEnd, alignof(std::int32_t));
  EXPECT_EQ(sizeof(TCaseRecord), offsetof(TCaseRecord, LosMinutes) + sizeof c.LosMinutes);
  // The walks assign text and do not visit the integers, so this one is set by hand.
  c.LosMinutes = 5;
  ResetCase(c, kValues);
  ForEachCaseLineField(c, [](const auto& field) { EXPECT_EQ(field, ""); });
  // Result fields are checked by name, not by a walk, because a reset fills some of them, such as
  // GrouperVersionTag.
  EXPECT_EQ(c.FinalGroup, "");
  EXPECT_EQ(c.RelatedText[4], "");
  EXPECT_EQ(c.FshFlag, "");
  EXPECT_EQ(c.GrouperVersionTag, "1.8");
  EXPECT_EQ(c.LosMinutes, 0);
}

TEST(CaseLine, VerbatimLinesEchoAsTheLineAndItsMissingSeparators) {
  const std::string full = LineWith(105, "last");  // ends in the 105th "|"
  const std::string bare = full.substr(0, full.size() - 1);
  struct Case {
    std::string line;
    bool verbatim;
  } cases[] = {
      {full, true},
      {bare, true},
      {"DRG|id 1", true},
      {"", true},
      {bare + "|extra", false},     // a 106th field
      {full + "|", false},          // an empty 106th field and its "|"
      {LineWith(10, "AB"), false},  // cut
      {LineWith(3, "P"), false},    // codes mapped
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.line);
    TCaseRecord c;
    // With "P" in field 3 the empty Sex becomes "9", so the record no longer matches its line and
    // the line cannot stand in for the echo.
    const TCaseLineShape shape = ParseCaseLine(c, kValues, t.line);
    EXPECT_EQ(shape.Verbatim, t.verbatim);
    if (!shape.Verbatim) continue;
    std::string built, verbatim;
    AppendCaseEcho(c, built);
    AppendVerbatimEcho(t.line, shape, verbatim);
    // "DRG|id 1" has one separator and needs 104 more, the empty line needs all 105, and the full
    // line needs none.
    EXPECT_EQ(verbatim, built);
  }
}
