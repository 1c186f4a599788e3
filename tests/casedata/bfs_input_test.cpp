// BFS records: layout detection and the MB, MN and MF lines.
#include "casedata/bfs_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TRunVersions kValues{"6.0", "1.8", "", "1.0"};

// An MB line whose field n (2 and up) holds "f<n>".
std::string MbLine(int lastField) {
  std::string line = "MB|";
  for (int n = 2; n <= lastField; ++n) {
    line += 'f';
    line += std::to_string(n);
    line += '|';
  }
  return line;
}

}  // namespace

TEST(BfsInput, ExactlyNinetyBarsMarkTheExtendedLayout) {
  for (const auto& [bars, extended] :
       {std::pair{0, false}, {50, false}, {89, false}, {90, true}, {91, false}})
    EXPECT_EQ(IsExtendedBfsLayout("MB" + std::string(bars, '|') + "x"), extended) << bars;
}

TEST(BfsInput, MbLineOfTheBasicLayout) {
  TCaseRecord c;
  c.MfItem2 = "old";
  ReadMbLine(c, kValues, MbLine(52), false);
  EXPECT_EQ(c.RecordTag, "DRG");
  EXPECT_EQ(c.Producer, "Kormilan_6.0/1.8/10");
  EXPECT_EQ(c.CodingVariant, "B");
  EXPECT_EQ(c.MbItem2, "f2");
  EXPECT_EQ(c.MbItem4, "f4");
  EXPECT_EQ(c.CaseId, "f5");
  EXPECT_EQ(c.CaseId2, "f5");
  EXPECT_EQ(c.RecordStatus, "f");
  EXPECT_EQ(c.Sex, "f1");  // field 11 cut to 2
  EXPECT_EQ(c.BirthDate, "f12");
  EXPECT_EQ(c.DischargeItem3, "f2");  // field 29 cut to 2
  EXPECT_EQ(c.Diagnosis[1], "f30");
  EXPECT_EQ(c.Diagnosis[10], "f39");
  EXPECT_EQ(c.Diagnosis[11], "");
  EXPECT_EQ(c.DiagnosisCodeSystem, "ICD");
  EXPECT_EQ(c.Procedure[1], "f40");
  EXPECT_EQ(c.Procedure1Start, "f41");
  EXPECT_EQ(c.Procedure[2], "f42");
  EXPECT_EQ(c.Procedure[10], "f50");
  EXPECT_EQ(c.Procedure[11], "");
  EXPECT_EQ(c.ProcedureCodeSystem, "CHOP");
  EXPECT_EQ(c.MfItem2, "");
  EXPECT_EQ(c.ExtraItem4, "");
  EXPECT_EQ(c.ProgramName, "Kormilan");
}

TEST(BfsInput, MbLineOfTheExtendedLayout) {
  TCaseRecord c;
  ReadMbLine(c, kValues, MbLine(92), true);
  EXPECT_EQ(c.Diagnosis[10], "f39");
  EXPECT_EQ(c.Diagnosis[11], "f40");
  EXPECT_EQ(c.Diagnosis[30], "f59");
  EXPECT_EQ(c.Procedure[1], "f60");
  EXPECT_EQ(c.Procedure1Start, "f61");
  EXPECT_EQ(c.Procedure[2], "f62");
  EXPECT_EQ(c.Procedure[30], "f90");
  EXPECT_EQ(c.ProcedureCodeSystem, "CHOP");
  EXPECT_EQ(c.AdmissionWeight, "");
}

TEST(BfsInput, ShortMbLineLeavesTheRestEmpty) {
  TCaseRecord c;
  ReadMbLine(c, kValues, "MB|a|b|c|id", false);
  EXPECT_EQ(c.CaseId, "id");
  EXPECT_EQ(c.CaseId2, "id");
  EXPECT_EQ(c.RecordStatus, "");
  EXPECT_EQ(c.Diagnosis[1], "");
  EXPECT_EQ(c.DiagnosisCodeSystem, "ICD");
}

TEST(BfsInput, MnLineGivesTheAdmissionWeight) {
  for (const auto& [line, weight] : {std::pair{"MN|1|2|3|4|5|850|", "0850"},
                                     {"MN|1|2|3|4|5|3100|9|", "3100"},
                                     {"MN|1|2|3|4|5|12345", "1234"},
                                     {"MN|1|2|3|4|5|", "0000"},
                                     {"MN|1|2", "0000"}}) {
    TCaseRecord c;
    ReadMnLine(c, line);
    EXPECT_EQ(c.AdmissionWeight, weight) << line;
  }
}

TEST(BfsInput, MfLineGivesItsSecondField) {
  TCaseRecord c;
  ReadMfLine(c, "MF|value-longer-than-fifteen|x|");
  EXPECT_EQ(c.MfItem2, "value-longer-th");
  ReadMfLine(c, "MF");
  EXPECT_EQ(c.MfItem2, "");
}
