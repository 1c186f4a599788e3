// Reading kormil's progress from its standard error, and the words the
// window shows for it.
#include "frontend/run_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Follows progress text from raw bytes to caption: single lines are parsed into a TRunProgress, a
// stream cut into pieces is parted into progress and messages, and hand-filled TRunProgress values
// are turned into a percentage and a caption. The tests share no state, and each case starts from
// a fresh TRunProgress, so nothing left over from one case can hide an error in the next.
TEST(ReadProgressLine, LinesOfTheFeedAndOthers) {
  const struct {
    const char* Line;
    bool Read;
    const char* Stage = "";
    // An empty second number, as in "65;;65000", is read as 0, while an empty third one makes the
    // whole line invalid.
    std::int64_t Done = 0, Expected = 0, PerSecond = 0;
    bool Ended = false;
    const char* Fault = "";
  } cases[] = {
      {"progress;grouper;120000;1500000;38000", true, "grouper", 120000, 1500000, 38000, false, ""},
      {"progress;grouper input;65;;65000", true, "grouper input", 65, 0, 65000, false, ""},
      {"end;complete", true, "", 0, 0, 0, true, ""},
      {"end;failed;cannot open the input file \"a;b\"", true, "", 0, 0, 0, true,
       "cannot open the input file \"a;b\""},
      // kormil's own messages and damaged lines are no progress.
      {"kormil: 2 of 65 cases have findings", false},
      {"progress;grouper;12;65", false},
      {"progress;grouper;12;65;1;2", false},
      {"progress;;12;65;1", false},
      {"progress;grouper;-1;65;1", false},
      {"progress;grouper;1x;65;1", false},
      {"progress;grouper;1;65;", false},
      {"end;completed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    TRunProgress p;
    ASSERT_EQ(ReadProgressLine(c.Line, p), c.Read);
    if (!c.Read) {
      // A rejected line must leave the stage unset: "progress;grouper;1x;65;1" has a good stage
      // but a bad count, so storing the stage before checking the rest would fail here.
      EXPECT_EQ(p.Stage, "");
      continue;
    }
    EXPECT_EQ(p.Stage, c.Stage);
    EXPECT_EQ(p.Done, c.Done);
    EXPECT_EQ(p.Expected, c.Expected);
    EXPECT_EQ(p.PerSecond, c.PerSecond);
    EXPECT_EQ(p.Ended, c.Ended);
    // The fault is all the text after the second semicolon, so the one inside "a;b" does not cut
    // it short.
    EXPECT_EQ(p.Fault, c.Fault);
  }
}

// Progress lines and messages interleaved, in pieces cut anywhere: the
// messages come out whole and in order, the progress is the last line's.
TEST(TErrorOutputSplitter, PartsProgressFromMessagesInAnyPieces) {
  const std::string all =
      "progress;conversion;0;;0\r\n"
      "kormil: warning: \"-x\" matches no option; it is ignored\n"
      "progress;grouper;24;65;24\r\n"
      "progress;grouper;30;65;25\r\n"
      "kormil: interrupted by SIGTERM; the files it was writing were removed\n"
      "kormil: no line end";
  // Size 1 parts even \r from \n; 1000 is longer than the text and hands it over in one call.
  for (std::size_t piece : {1u, 3u, 7u, 1000u}) {
    SCOPED_TRACE(piece);
    TErrorOutputSplitter splitter;
    TRunProgress p;
    std::string messages;
    for (std::size_t at = 0; at < all.size(); at += piece)
      messages += splitter.Take(std::string_view(all).substr(at, piece), p);
    // The last message has no line end, so Rest must follow the final Take to fetch what is still
    // held back.
    messages += splitter.Rest();
    EXPECT_EQ(messages,
              "kormil: warning: \"-x\" matches no option; it is ignored\n"
              "kormil: interrupted by SIGTERM; the files it was writing were removed\n"
              "kormil: no line end");
    EXPECT_EQ(p.Stage, "grouper");
    EXPECT_EQ(p.Done, 30);
    EXPECT_EQ(p.Expected, 65);
  }
}

TEST(ProgressCaption, EachStageInTheWindowsWords) {
  const struct {
    const char* Stage;
    std::int64_t Done, Expected, PerSecond;
    // 120000 of 1500000 gives 8; -1 means that no percentage is known because Expected is 0.
    int Percent;
    // The remaining time is rounded up: (1500000 - 120000) / 38000 is 36.3 s, shown as 0:37. It is
    // left out when the total is unknown, the rate is 0 or nothing remains.
    const char* Caption;
  } cases[] = {
      {"grouper", 120000, 1500000, 38000, 8,
       "Grouper: 8 %\n120'000 von 1'500'000\n38'000/s, noch 0:37"},
      {"conversion", 1200, 0, 600, -1, "Umwandlung\n1'200 F\u00e4lle\n600/s"},
      {"conversion", 1, 0, 0, -1, "Umwandlung\n1 Fall\n0/s"},
      {"grouper input", 65, 0, 65000, -1, "Grouper-Eingabe\n65 Datens\u00e4tze\n65'000/s"},
      {"results", 65, 65, 43000, 100, "Ergebnisse: 100 %\n65 von 65\n43'000/s"},
      {"grouper", 0, 65, 0, 0, "Grouper: 0 %\n0 von 65\n0/s"},
      {"grouper", 10, 5000000, 1, 0, "Grouper: 0 %\n10 von 5'000'000\n1/s, noch 1388:53:10"},
      // A stage of a later kormil is shown by its own name.
      {"sorting", 5, 0, 5, -1, "sorting\n5\n5/s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    TRunProgress p;
    p.Stage = c.Stage;
    p.Done = c.Done;
    p.Expected = c.Expected;
    p.PerSecond = c.PerSecond;
    EXPECT_EQ(ProgressPercent(p), c.Percent);
    EXPECT_EQ(ProgressCaption(p), c.Caption);
  }
  EXPECT_EQ(ProgressCaption(TRunProgress{}), "");
}

}  // namespace
