// The stand-in grouper's command line.
#include "grouper/arguments.h"

#include <gtest/gtest.h>

// Checks ParseGrouperArguments on two argument lists it must take and ten it must refuse. The
// result tests as true only for a complete call, and its fields then hold the names and the code
// as given, with a blank or a double quote inside a name kept.
TEST(GrouperArguments, TheCallOfTheGrouperRunInAnyOrder) {
  const auto a = ParseGrouperArguments(
      {"-i", "in x.gri", "-u", "o\".gro", "-it", "a.dic", "-ut", "b.dic", "-e", "-g", "03018"});
  // An ASSERT, since the lines below read through `a`, which holds nothing after a refusal.
  ASSERT_TRUE(a);
  EXPECT_EQ(a->InputFile, "in x.gri");
  EXPECT_EQ(a->ResultFile, "o\".gro");
  EXPECT_EQ(a->InputDictionary, "a.dic");
  EXPECT_EQ(a->OutputDictionary, "b.dic");
  EXPECT_EQ(a->VersionCode, "03018");
  EXPECT_TRUE(
      ParseGrouperArguments({"-g", "03016", "-e", "-ut", "b", "-it", "a", "-u", "o", "-i", "i"}));
}

TEST(GrouperArguments, AnythingElseIsAUsageError) {
  // Past the empty list, each entry is a complete call with one thing dropped, spoiled or added,
  // so the refusal can be put down to that.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-g", "03018"},              // no -e
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e"},                       // no -g
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-g"},                 // no code
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-g", "3018"},         // 4 digits
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-g", "0301x"},        // not digits
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-e", "-g", "03018"},  // twice
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-g", "03018", "x"},   // extra
      {"-i", "i", "-u", "o", "-it", "a", "-ut", "b", "-e", "-x", "-g", "03018"},  // unknown
      {"-i", "", "-u", "o", "-it", "a", "-ut", "b", "-e", "-g", "03018"},         // empty name
  };
  for (const auto& args : bad) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(ParseGrouperArguments(args)) << joined;
  }
}
