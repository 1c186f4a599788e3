// The grouper's settings, command line and argument list.
#include <gtest/gtest.h>

#include "batch/grouper_run.h"
#include "common/errors.h"
#include "tests/support/test_support.h"

namespace {

// The blank in the directory tells the two forms of a call apart: Text must quote the path, Argv
// must hold it bare.
const TGrouperSettings kSettings{"/opt/g dir", "kormil-grouper"};

// Builds a call for fixed file names, with a callback answering for the disk: dictionaryThere is
// its answer to each question, and asked, when given, collects the names it was asked about. The
// result is empty for a version that has no code.
std::optional<TGrouperCall> Call(const TGrouperSettings& settings, bool dictionaryThere,
                                 std::string_view version = "1.8",
                                 std::vector<std::string>* asked = nullptr) {
  return BuildGrouperCall(settings, "/data/in.gri", "/data/in.gro", version,
                          [&](const std::string& name) {
                            if (asked) asked->push_back(name);
                            return dictionaryThere;
                          });
}

}  // namespace

// The callback's answer picks the dictionary directory: the grouper's own when the file is there,
// otherwise "common/config/" below it. Both dictionaries move together although one name is asked
// for. Text ends in a blank, which has no counterpart in Argv.
TEST(GrouperCall, TextAndArgumentsFromTheSamePieces) {
  struct Case {
    bool dictionaryThere;
    std::string text;
    std::string dictionaryDir;
  } cases[] = {
      {true,
       "\"/opt/g dir/kormil-grouper\" -i \"/data/in.gri\" -u \"/data/in.gro\" "
       "-it \"/opt/g dir/swissin.dic\" -ut \"/opt/g dir/swissout.dic\" -e -g 03018 ",
       "/opt/g dir/"},
      {false,
       "\"/opt/g dir/kormil-grouper\" -i \"/data/in.gri\" -u \"/data/in.gro\" "
       "-it \"/opt/g dir/common/config/swissin.dic\" "
       "-ut \"/opt/g dir/common/config/swissout.dic\" -e -g 03018 ",
       "/opt/g dir/common/config/"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    const auto call = Call(kSettings, c.dictionaryThere, "1.8", &asked);
    // Stops here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(call);
    EXPECT_EQ(call->Text, c.text);
    const std::vector<std::string> argv = {"/opt/g dir/kormil-grouper",
                                           "-i",
                                           "/data/in.gri",
                                           "-u",
                                           "/data/in.gro",
                                           "-it",
                                           c.dictionaryDir + "swissin.dic",
                                           "-ut",
                                           c.dictionaryDir + "swissout.dic",
                                           "-e",
                                           "-g",
                                           "03018"};
    EXPECT_EQ(call->Argv, argv);
    // Only "swissin.dic" is looked for, in the directory without its quote.
    EXPECT_EQ(asked, std::vector<std::string>{"/opt/g dir/swissin.dic"});
  }
}

// A leading quote or a trailing separator in the setting is optional: the four spellings must give
// the same call, with neither character doubled.
TEST(GrouperCall, PathGetsOneLeadingQuoteAndOneTrailingSeparator) {
  for (const std::string path : {"/opt/g dir", "\"/opt/g dir", "/opt/g dir/", "\"/opt/g dir/"}) {
    const auto call = Call({path, "kormil-grouper"}, true);
    ASSERT_TRUE(call) << path;
    // 28 characters cover the quoted program and the blank after it: 1 quote, 11 for "/opt/g
    // dir/", 14 for "kormil-grouper", 1 quote and 1 blank.
    EXPECT_EQ(call->Text.substr(0, 28), "\"/opt/g dir/kormil-grouper\" ") << path;
    EXPECT_EQ(call->Argv[0], "/opt/g dir/kormil-grouper") << path;
  }
  // An empty path names the root directory.
  EXPECT_EQ(Call({"", "g"}, true)->Argv[0], "/g");
}

TEST(GrouperCall, VersionCodes) {
  const std::pair<std::string, std::string> known[] = {
      {"1.2", "03012"}, {"1.2b", "03012"}, {"1.3", "03013"}, {"1.4", "03014"},
      {"1.5", "03015"}, {"1.6", "03016"},  {"1.7", "03017"}, {"1.8", "03018"}};
  for (const auto& [version, code] : known) {
    const auto call = Call(kSettings, true, version);
    ASSERT_TRUE(call) << version;
    EXPECT_TRUE(call->Text.ends_with(" -e -g " + code + " ")) << version;
    EXPECT_EQ(call->Argv.back(), code) << version;
  }
  // Versions match exactly: "1.2b" is known but "1.2B" is not, and a trailing blank or a leading
  // zero is enough to be refused.
  for (const std::string version : {"1.9", "", "1.2B", "1.8 ", "01.8", "1.1"}) {
    EXPECT_FALSE(Call(kSettings, true, version)) << version;
  }
}

TEST(GrouperCall, FileNamesWithBlanksAndQuotesStayWholeArguments) {
  const auto call =
      BuildGrouperCall({"/a \"b\"", "x y"}, "/d/my \"case\" 1.gri", "/d/my \"case\" 1.gro", "1.6",
                       [](const std::string&) { return true; });
  ASSERT_TRUE(call);
  // Quotes that belong to a name stay in the argument as they are; they are neither stripped nor
  // escaped.
  EXPECT_EQ(call->Argv[0], "/a \"b\"/x y");
  EXPECT_EQ(call->Argv[2], "/d/my \"case\" 1.gri");
  EXPECT_EQ(call->Argv[4], "/d/my \"case\" 1.gro");
  // The program, four options with a file each, "-e", and "-g" with its code make 1 + 8 + 1 + 2 =
  // 12; a name split at a blank would raise the count.
  EXPECT_EQ(call->Argv.size(), 12u);
}

TEST(GrouperSettings, ReadFromSectionWithDefaults) {
  TTempDir dir;
  EXPECT_EQ(ReadGrouperSettings(dir / "missing.ini").Path,
            "c:\\Programme\\3MCME\\3M CaseMix Expert");
  EXPECT_EQ(ReadGrouperSettings(dir / "missing.ini").AppName, "CMExpert");
  // Path of the other section must not be picked up. Section and key are found whatever their
  // case, and the absent AppName falls back to its default by itself, although the section exists.
  WriteFileBytes(dir / "kormil.ini", "[KORMILAN]\r\nPath=/no\r\n[3mgrouper]\r\nPATH=/opt/g\r\n");
  const TGrouperSettings s = ReadGrouperSettings(dir / "kormil.ini");
  EXPECT_EQ(s.Path, "/opt/g");
  EXPECT_EQ(s.AppName, "CMExpert");
}

// Settings lines are read whole, however long; lines ending in a lone CR
// would be read glued together and are refused.
TEST(GrouperSettings, ReadsLongLinesWholeAndRefusesLoneCr) {
  TTempDir dir;
  // 5 + 295 = 300 characters. AppName on the following line shows that reading goes on at the
  // right place after the long one.
  const std::string path = "/opt/" + std::string(295, 'g');
  WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\r\nPath=" + path + "\r\nAppName=kg\r\n");
  EXPECT_EQ(ReadGrouperSettings(dir / "kormil.ini").Path, path);
  EXPECT_EQ(ReadGrouperSettings(dir / "kormil.ini").AppName, "kg");

  WriteFileBytes(dir / "kormil.ini", "[3MGROUPER]\rPath=/g\rAppName=kg\r");
  EXPECT_THROW(ReadGrouperSettings(dir / "kormil.ini"), TKormilError);
}
