// The memories of the DRG and domain indexes: every answer they serve is the
// one the index itself gives, per index, per cost-weight version, per
// thread, however many keys share their slots.
#include "spg/index_memo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lookup/index_reader.h"
#include "tests/support/test_index.h"

namespace {

// A source row: `key` followed by `columns` columns `prefix`1, `prefix`2, ...
std::string Row(const std::string& key, const std::string& prefix, int columns) {
  std::string row = key + "|";
  for (int n = 1; n <= columns; ++n) row += prefix + std::to_string(n) + "|";
  return row + "\n";
}

std::string DomKey(const std::string& cwVersion, const std::string& name,
                   const std::string& value) {
  return "cw" + cwVersion + "_" + name + "_" + value;
}

TEST(IndexMemo, GroupRowsAnswerAsTheIndexDoes) {
  const std::string key40 = "6.0#" + std::string(36, 'k');  // the longest key kept
  const std::string key41 = key40 + "x";                    // read every time
  TTestIndex index(Row("6.0#63", "a", 30) + Row("6.0#64", "b", 3) + "6.0#65\n" +
                   Row(key40, "c", 26) + Row(key41, "d", 28) + Row("5.1#63", "e", 8));
  // "6.0#6" right after "6.0#63": a memory that forgot the length of its
  // last key would take the one for the other.
  const std::vector<std::string> keys = {"6.0#63", "6.0#6",  "6.0#64", "6.0#65",   key40,
                                         key41,    "5.1#63", "6.0#66", key41 + "y"};
  // Asked twice: the first time fills the memory, the second is served
  // from it; by key and then by column, so that each answer is asked
  // both right after the same key and after another.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& key : keys) {
      for (int column = -1; column <= 31; ++column) {
        SCOPED_TRACE(key + " column " + std::to_string(column));
        EXPECT_EQ(GroupRowColumn(index.Handle, key, column),
                  ReadIndexColumn(index.Handle, key, column, 'D'));
      }
    }
    for (int column = 1; column <= kGroupRowColumns; ++column) {
      for (const std::string& key : keys) {
        SCOPED_TRACE(key + " column " + std::to_string(column));
        EXPECT_EQ(GroupRow(index.Handle, key)[column],
                  ReadIndexColumn(index.Handle, key, column, 'D'));
      }
    }
  }
}

TEST(IndexMemo, DomainAnswersAsTheIndexDoes) {
  // Names and values of every length up to one beyond the longest kept,
  // each beside texts of its length that differ from it in one byte only:
  // any byte the memory overlooked would make two of them one question.
  std::vector<std::pair<std::string, std::string>> questions;
  std::string source;
  int answer = 0;
  const auto add = [&](const std::string& name, const std::string& value) {
    questions.emplace_back(name, value);
    source += Row(DomKey("6.0", name, value), std::to_string(++answer) + "_", 3);
  };
  for (std::size_t length = 0; length <= 17; ++length) {
    const std::string base(length, 'a');
    add("L", base);
    add(base, "1");
    for (std::size_t i = 0; i < length; ++i) {
      std::string other = base;
      other[i] = 'Z';
      add("L", other);
      add(other, "1");
    }
  }
  add("ab", "c");  // the same bytes split otherwise
  add("a", "bc");
  questions.emplace_back("L", "absent");
  questions.emplace_back("absent", "1");
  TTestIndex index(source);

  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [name, value] : questions) {
      for (const int column : {-1, 0, 1, 2, 3, 4, 255, 256}) {
        SCOPED_TRACE("\"" + name + "\" \"" + value + "\" column " + std::to_string(column));
        EXPECT_EQ(DomainColumn(index.Handle, "6.0", name, value, column),
                  ReadIndexColumn(index.Handle, DomKey("6.0", name, value), column, 'D'));
      }
    }
  }
}

TEST(IndexMemo, TwoOpenIndexesAnswerEachForItself) {
  TTestIndex first(Row("6.0#63", "first", 30) + Row(DomKey("6.0", "L", "1"), "first", 2));
  TTestIndex second(Row("6.0#63", "second", 30) + Row(DomKey("6.0", "L", "1"), "second", 2));
  for (int round = 0; round < 2; ++round) {
    for (const auto* index : {&first, &second}) {
      const std::string prefix = index == &first ? "first" : "second";
      EXPECT_EQ(GroupRowColumn(index->Handle, "6.0#63", 3), prefix + "3");
      EXPECT_EQ(GroupRow(index->Handle, "6.0#63")[26], prefix + "26");
      EXPECT_EQ(GroupRowColumn(index->Handle, "6.0#63", 28), prefix + "28");
      EXPECT_EQ(DomainColumn(index->Handle, "6.0", "L", "1", 2), prefix + "2");
    }
  }
}

TEST(IndexMemo, EachCostWeightVersionHasItsOwnDomainAnswers) {
  TTestIndex index(Row(DomKey("6.0", "L", "1"), "six", 2) +
                   Row(DomKey("6.1", "L", "1"), "sixone", 2) +
                   Row(DomKey("5.1", "L", "1"), "five", 2));
  const struct {
    const char *CwVersion, *Answer;
  } cases[] = {{"6.0", "six2"},  {"6.1", "sixone2"}, {"6.0", "six2"},
               {"5.1", "five2"}, {"7.0", ""},        {"6.1", "sixone2"}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.CwVersion);
      EXPECT_EQ(DomainColumn(index.Handle, c.CwVersion, "L", "1", 2), c.Answer);
    }
  }
}

TEST(IndexMemo, AnIndexOpenedAfterAnotherClosedIsAnsweredFromItself) {
  const auto source = [](const std::string& prefix) {
    return Row("6.0#63", prefix, 30) + Row(DomKey("6.0", "L", "1"), prefix, 2);
  };
  auto closed = std::make_unique<TTestIndex>(source("old"));
  const std::int32_t closedHandle = closed->Handle;
  ASSERT_EQ(GroupRowColumn(closedHandle, "6.0#63", 5), "old5");
  ASSERT_EQ(DomainColumn(closedHandle, "6.0", "L", "1", 2), "old2");
  closed.reset();

  TTestIndex opened(source("new"));
  ASSERT_NE(opened.Handle, closedHandle);
  EXPECT_EQ(GroupRowColumn(opened.Handle, "6.0#63", 5), "new5");
  EXPECT_EQ(GroupRow(opened.Handle, "6.0#63")[1], "new1");
  EXPECT_EQ(DomainColumn(opened.Handle, "6.0", "L", "1", 2), "new2");
}

// Far more keys than either memory has slots, so that buckets are shared
// by several keys: group rows "6.0#<i>" with columns g<i>, h<i> and
// domain rows of list "L<i % 7>" and value "<i>" with columns KEY, d<i>.
class TManyKeys : public ::testing::Test {
 protected:
  static constexpr int kKeys = 10000;
  static std::string GroupSource() {
    std::string s;
    for (int i = 0; i < kKeys; ++i) s += GroupKey(i) + "|g" + std::to_string(i) + "|h|\n";
    return s;
  }
  static std::string DomSource() {
    std::string s;
    for (int i = 0; i < kKeys; ++i)
      s += DomKey("6.0", ListName(i), std::to_string(i)) + "|KEY|d" + std::to_string(i) + "|\n";
    return s;
  }
  static std::string GroupKey(int i) { return "6.0#" + std::to_string(i); }
  static std::string ListName(int i) { return std::string("L").append(std::to_string(i % 7)); }

  // How many of the keys `first`, `first` + `step`, ... (modulo kKeys,
  // kKeys of them) get an answer other than their own from either memory.
  int WrongAnswers(int first, int step) const {
    int wrong = 0;
    for (int n = 0; n < kKeys; ++n) {
      const int i = (first + n * step) % kKeys;
      const std::string own = std::to_string(i);
      wrong += GroupRowColumn(Drg.Handle, GroupKey(i), 1) != "g" + own;
      wrong += GroupRow(Drg.Handle, GroupKey(i))[2] != "h";
      wrong += DomainColumn(Dom.Handle, "6.0", ListName(i), own, 2) != "d" + own;
      wrong += DomainColumn(Dom.Handle, "6.0", ListName(i + 1), own, 2) != "";
    }
    return wrong;
  }

  TTestIndex Drg{GroupSource()};
  TTestIndex Dom{DomSource()};
};

TEST_F(TManyKeys, EveryKeyGetsItsOwnAnswer) {
  // In order, backwards and by a stride: each key meets other ones in its
  // bucket each time.
  EXPECT_EQ(WrongAnswers(0, 1), 0);
  EXPECT_EQ(WrongAnswers(kKeys - 1, kKeys - 1), 0);
  EXPECT_EQ(WrongAnswers(3, 4099), 0);
  EXPECT_EQ(WrongAnswers(0, 1), 0);
}

TEST_F(TManyKeys, AnswersStayValidWhileOtherKeysTakeTheirSlots) {
  const std::string_view group = GroupRowColumn(Drg.Handle, GroupKey(5), 1);
  const std::string_view domain = DomainColumn(Dom.Handle, "6.0", ListName(5), "5", 2);
  ASSERT_EQ(WrongAnswers(0, 1), 0);
  EXPECT_EQ(group, "g5");
  EXPECT_EQ(domain, "d5");
}

TEST_F(TManyKeys, ThreadsAskingAtOnceGetTheirOwnAnswers) {
  // Steps prime to kKeys: each thread asks every key.
  constexpr int kSteps[] = {1, 3, 7, 9};
  constexpr int kThreads = 4;
  std::vector<int> wrong(kThreads, -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread in an order of its own, twice: the second round is
      // served from the thread's memory.
      wrong[t] = WrongAnswers(t * 997, kSteps[t]) + WrongAnswers(t * 997, kSteps[t]);
      // Freed, the memories start afresh and answer alike.
      ReleaseIndexMemos();
      wrong[t] += WrongAnswers(t * 997, kSteps[t]);
      ReleaseIndexMemos();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
