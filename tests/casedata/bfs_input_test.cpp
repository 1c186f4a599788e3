// BFS records: layout detection and the MB, MN and MF lines.
#include "casedata/bfs_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/test_support.h"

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

// The SPG input file that the conversion makes of `bfs`, written as a file
// of `dir`.
std::string Converted(const TTempDir& dir, const std::string& bfs) {
  TRunSettings s;
  s.Files.In = dir / "cases.dat";
  s.Files.SpgIn = dir / "cases.txt";
  s.Versions = kValues;
  WriteFileBytes(s.Files.In, bfs);
  ConvertBfsToSpg(s, IsExtendedBfsFile(s));
  return ReadFileBytes(s.Files.SpgIn);
}

// `bfs` with fields 1 to 6 of every MN line (its record type "MN" kept)
// replaced by what `value` gives.
template <class TValue>
std::string WithMnFieldsReplaced(std::string_view bfs, TValue&& value) {
  std::string out;
  while (!bfs.empty()) {
    const std::size_t end = std::min(bfs.find('\n'), bfs.size() - 1) + 1;
    std::string_view line = bfs.substr(0, end);
    bfs.remove_prefix(end);
    if (line.starts_with("MN")) {
      std::size_t field7 = 0;
      for (int bar = 1; bar <= 6; ++bar) field7 = line.find('|', field7) + 1;
      out += "MN";
      for (int field = 1; field <= 6; ++field) out.append(value()).push_back('|');
      line.remove_prefix(field7);
    }
    out += line;
  }
  return out;
}

}  // namespace

TEST(BfsInput, ExactlyNinetyBarsMarkTheExtendedLayout) {
  for (const auto& [bars, extended] :
       {std::pair{0, false}, {50, false}, {89, false}, {90, true}, {91, false}})
    EXPECT_EQ(IsExtendedBfsLayout("MB" + std::string(bars, '|') + "x"), extended) << bars;
}

// The record type is the first two characters; another type is passed over
// unless the line is plainly a damaged MB line: "MB" without its "|", "MB"
// behind blanks, or the fields of a whole MB line of the layout (50 or 90,
// that is 49 or 89 "|") under another type.
TEST(BfsInput, LineKinds) {
  const std::string bars48(48, '|'), bars49(49, '|'), bars88(88, '|'), bars89(89, '|');
  const struct {
    std::string Line;
    bool Extended;
    TBfsLine Kind;
  } cases[] = {
      {"MB|71234567|12", false, TBfsLine::Mb},
      {"MB", false, TBfsLine::Mb},
      {"MB" + bars49, true, TBfsLine::Mb},
      {"MN|a|b|c|d|e|0640|", false, TBfsLine::Mn},
      {"MNx", false, TBfsLine::Mn},
      {"MF", false, TBfsLine::Mf},
      {"MB71234567|12|1|C02|", false, TBfsLine::MbWithoutSeparator},
      {"MB " + bars49, false, TBfsLine::MbWithoutSeparator},
      {" MB|612345678X|10001|04|FALL-1|A|", false, TBfsLine::MbBehindBlanks},
      {"\t \tMB" + bars49, true, TBfsLine::MbBehindBlanks},
      {"", false, TBfsLine::PassedOver},
      {" ", false, TBfsLine::PassedOver},
      {"  \t ", false, TBfsLine::PassedOver},
      {" \tmb|lower|", false, TBfsLine::PassedOver},
      {"00|KORMIL TEST|2007|basic|", false, TBfsLine::PassedOver},
      {"Medizinische Statistik 2008|Spital X|", false, TBfsLine::PassedOver},
      {"HEADER;2008;X", false, TBfsLine::PassedOver},
      {"mb|lower|case|", false, TBfsLine::PassedOver},
      {"\x01\xFFM|\x1B[2J|\x80", false, TBfsLine::PassedOver},
      {"mB" + bars48, false, TBfsLine::PassedOver},
      {"mB" + bars49, false, TBfsLine::MbFieldsUnderAnotherType},
      {"DRG" + bars48 + "x" + bars48 + bars48, false, TBfsLine::MbFieldsUnderAnotherType},
      {"mB" + bars88, true, TBfsLine::PassedOver},
      {"mB" + bars89, true, TBfsLine::MbFieldsUnderAnotherType},
      {"\x80\x81" + bars89 + bars89, true, TBfsLine::MbFieldsUnderAnotherType},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BfsLineKind(c.Line, c.Extended), c.Kind)
        << c.Line << (c.Extended ? " (extended)" : "");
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

// Fields 1 to 6 of an MN line carry nothing the case keeps: the sample files
// with those fields filled any other way (empty, another case's id, blanks,
// long text, bytes above 127) convert to the same SPG input lines.
TEST(BfsInput, MnFieldsBeforeTheWeightChangeNoCase) {
  TTempDir dir("kormil-bfs");
  std::mt19937 random(20080115);
  auto value = [&random]() -> std::string {
    switch (random() % 6) {
      case 0:
        return "";
      case 1:
        return std::to_string(random() % 70).insert(0, 1, 'C');
      case 2:
        return std::string(1 + random() % 3, ' ') + (random() % 2 ? "\t" : "");
      case 3:
        return std::string(200, 'x');
      case 4:
        return "\xE4\xF6\xFC";
      default: {
        std::string text(1 + random() % 20, ' ');
        for (char& ch : text) ch = static_cast<char>(' ' + random() % 92);  // no "|"
        return text;
      }
    }
  };
  for (const char* sample : {"sample.dat", "sample_extended.dat"}) {
    SCOPED_TRACE(sample);
    const std::string bfs = ReadFileBytes(SourceDir() + "data/examples/" + sample);
    const std::string expected = Converted(dir, bfs);
    for (int round = 0; round < 4; ++round) {
      const std::string varied = WithMnFieldsReplaced(bfs, value);
      ASSERT_NE(varied, bfs);
      ASSERT_EQ(std::count(varied.begin(), varied.end(), '|'),
                std::count(bfs.begin(), bfs.end(), '|'));  // field 7 stays field 7
      EXPECT_EQ(Converted(dir, varied), expected) << varied;
    }
  }
}
