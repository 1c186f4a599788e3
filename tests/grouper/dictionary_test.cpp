// Loading the stand-in grouper's dictionaries.
#include "grouper/dictionary.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

const std::string kInput =
    "# comment\r\n"
    "\r\n"
    "[03018]\r\n"
    "SEX|1|\r\nSEX|2|\r\n"
    "ERROR|PDX|469|\r\nERROR|SEX|470|\nERROR|DATE|470|\r\n"
    "DX|J189|04|90||\r\n"
    "PR|3121|*|483|1|\r\n"
    "[03017]\r\n"
    "DX|J189|04|89||\r\n";
// Five lines, so a record appended to it is reported as out.dic:6. DRG 89 can be absent because
// only the 03017 section of kInput uses it.
const std::string kOutput = "[03018]\r\nDRG|469|a|\r\nDRG|470|b|\r\nDRG|90|c|\r\nDRG|483|d|\r\n";

TGrouperTables Parse(const std::string& input, const std::string& output = kOutput,
                     const std::string& version = "03018") {
  return ParseGrouperTables("in.dic", input, "out.dic", output, version);
}

std::string ErrorOf(const std::string& input, const std::string& output = kOutput,
                    const std::string& version = "03018") {
  // Input that is accepted gives "no error", which matches no expected message. Exceptions of
  // other types are not caught and fail the test by themselves.
  try {
    Parse(input, output, version);
  } catch (const TGrouperError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

// The 03018 section is opened a second time after 03017, and both parts count. J189 also stands
// under 03017 with DRG 89, so a single diagnosis with DRG 90 shows that the other version's record
// was left out.
TEST(GrouperDictionary, TakesTheSectionsOfItsVersionOnly) {
  const TGrouperTables t = Parse(kInput + "[03018]\r\nCC|E870|2|\r\nFLAG|3121|1|\r\n");
  EXPECT_EQ(t.Sexes, "12");
  EXPECT_EQ(t.InvalidDiagnosisDrg, 469);
  EXPECT_EQ(t.InvalidDateDrg, 470);
  ASSERT_EQ(t.Diagnoses.size(), 1u);
  EXPECT_EQ(t.Diagnoses.at(CodeKey("J189")).Drg, 90);
  EXPECT_EQ(t.Procedures.at(CodeKey("3121"))[0].Mdc, "*");
  EXPECT_EQ(t.Severities.at(CodeKey("E870")), '2');
  EXPECT_EQ(t.ProcedureFlags.at(CodeKey("3121")), '1');
  EXPECT_EQ(t.DrgLabels.at(483), "d");
}

TEST(GrouperDictionary, MalformedLinesAreNamedByFileAndLine) {
  const std::string head = "[03018]\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"DX|J189|04|90||\r\n", "in.dic:1: record before the first section header"},
      {head + "[3018]\r\n",
       "in.dic:2: bad section header (expected [NNNNN] with a five-digit "
       "version code)"},
      {head + "DX|J189|04|90|\r\n", "in.dic:2: DX record needs 4 fields, has 3"},
      {head + "DX|J189|04|90||x\r\n", "in.dic:2: record does not end with \"|\""},
      {head + "DX|J18999|04|90||\r\n",
       "in.dic:2: field 1 must be a code of 1 to 5 bytes without blanks"},
      {head + "DX|J 89|04|90||\r\n",
       "in.dic:2: field 1 must be a code of 1 to 5 bytes without blanks"},
      {head + "DX|J189|04|9a||\r\n", "in.dic:2: field 3 must be 1 to 3 digits"},
      {head + "DX|J189|04|90|12|\r\n", "in.dic:2: field 4 must be one byte, not a blank"},
      {head + "PR|31211|*|483|1|\r\n",
       "in.dic:2: field 1 must be a code of 1 to 4 bytes without blanks"},
      {head + "PR|3121|*|483|12345|\r\n", "in.dic:2: field 4 must be 1 to 4 digits"},
      {head + "ERROR|AGE|470|\r\n", "in.dic:2: ERROR kind must be PDX, SEX or DATE"},
      {head + "XX|1|\r\n", "in.dic:2: unknown record \"XX\""},
      {head + "CC|E870||\r\n", "in.dic:2: field 2 must be one byte, not a blank"},
      // Other versions' records are checked as well.
      {"[03017]\r\nSPLIT|90|22|89|\r\n", "in.dic:2: field 2 must be one byte, not a blank"},
  };
  // The bad text goes first, so the number in the message is that of its own line: 1 for the
  // header, 2 for the record below it.
  for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text + kInput), message) << text;
}

TEST(GrouperDictionary, DuplicateKeysWithinTheVersion) {
  // Each line repeats a key of kInput. The other values do not matter: DX|J189 with DRG 91 clashes
  // with the earlier one with DRG 90.
  for (const std::string line :
       {"DX|J189|04|91||", "PR|3121|*|470|2|", "SEX|1|", "ERROR|SEX|469|"}) {
    const std::string tag = line.substr(0, line.find('|'));
    EXPECT_EQ(ErrorOf(kInput + "[03018]\r\n" + line + "\r\n"),
              "in.dic:14: duplicate " + tag + " record");
  }
  // The same procedure in another MDC, or a key of another version, is no
  // duplicate.
  EXPECT_NO_THROW(Parse(kInput + "[03018]\r\nPR|3121|04|90|5|\r\n[03017]\r\nSEX|1|\r\n"));
  EXPECT_EQ(ErrorOf(kInput, kOutput + "DRG|90|again|\r\n"), "out.dic:6: duplicate DRG record");
}

TEST(GrouperDictionary, VersionMustBeCompleteAndItsDrgsListed) {
  EXPECT_EQ(ErrorOf(kInput, kOutput, "03016"),
            "unknown version code 03016: in.dic has no section [03016]");
  // 03017 does have a section, but with a single DX record, so the message names the first record
  // missing from it, not the section.
  EXPECT_EQ(ErrorOf(kInput, kOutput, "03017"), "in.dic: version 03017 has no ERROR|PDX| record");
  EXPECT_EQ(ErrorOf("[03018]\r\nSEX|1|\r\nERROR|PDX|469|\r\nERROR|SEX|470|\r\n"),
            "in.dic: version 03018 has no ERROR|DATE| record");
  EXPECT_EQ(ErrorOf("[03018]\r\nERROR|PDX|469|\r\nERROR|SEX|470|\r\nERROR|DATE|470|\r\n"),
            "in.dic: version 03018 has no SEX record");
  EXPECT_EQ(ErrorOf(kInput, "[03017]\r\nDRG|1|x|\r\n"),
            "unknown version code 03018: out.dic has no section [03018]");
  EXPECT_EQ(ErrorOf(kInput, "[03018]\r\nDRG|469|a|\r\nDRG|470|b|\r\nDRG|90|c|\r\n"),
            "in.dic:10: DRG 483 is not listed for version 03018 in out.dic");
  EXPECT_EQ(ErrorOf(kInput, "[03018]\r\nDRG|x|a|\r\n"), "out.dic:2: field 1 must be 1 to 3 digits");
}

TEST(GrouperDictionary, MissingFiles) {
  TTempDir dir;
  WriteFileBytes(dir / "in.dic", kInput);
  // The inner catch checks the text and throws on, so that the macro still sees the type; without
  // the rethrow it would report that nothing was thrown.
  EXPECT_THROW(
      {
        try {
          LoadGrouperTables(dir / "missing.dic", dir / "in.dic", "03018");
        } catch (const TGrouperError& e) {
          EXPECT_EQ(std::string(e.what()), "cannot open the input dictionary \"" +
                                               dir / "missing.dic" + "\": no such file");
          throw;
        }
      },
      TGrouperError);
  EXPECT_THROW(LoadGrouperTables(dir / "in.dic", dir / "missing.dic", "03018"), TGrouperError);
}

// The dictionaries shipped with the program hold complete tables for each of
// their versions, which differ where the versions do.
TEST(GrouperDictionary, SampleDictionariesLoad) {
  const std::string in = SourceDir() + "data/grouper/swissin.dic";
  const std::string out = SourceDir() + "data/grouper/swissout.dic";
  std::string levels;
  for (const std::string version : {"03016", "03017", "03018"}) {
    const TGrouperTables t = LoadGrouperTables(in, out, version);
    EXPECT_FALSE(t.Diagnoses.empty());
    // Appends one character per version in loop order: N179 has level 2 in 03016 and level 3 in
    // 03017 and 03018, which gives "233".
    levels += t.Severities.at(CodeKey("N179"));
  }
  EXPECT_EQ(levels, "233");
}
