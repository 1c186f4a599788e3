// Small helpers for the rule and result tests: an index opened from source rows, and
// grouper result records built by position.
#ifndef KORMILAN_TESTS_SUPPORT_TEST_INDEX_H
#define KORMILAN_TESTS_SUPPORT_TEST_INDEX_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/index_reader.h"
#include "lookup/lookup.h"
#include "tests/support/test_support.h"

// An index built from source rows ("key|col1|col2|...|" per line) and open
// for lookups while the object lives.
class TTestIndex {
 public:
  explicit TTestIndex(const std::string& source) {
    BuildIndex(Dir / "t.inx", source, Dir.Path());
    Handle = ReadMPIndex_Open((Dir / "t.inx").c_str());
  }
  ~TTestIndex() { ReadMPIndex_Close(Handle); }
  TTestIndex(const TTestIndex&) = delete;
  TTestIndex& operator=(const TTestIndex&) = delete;

  TTempDir Dir{"frame-index"};
  std::int32_t Handle = 0;
};

// The index files "drg.inx" and "dom.inx" of a program directory, open while
// the object lives.
class TTestIndexes {
 public:
  explicit TTestIndexes(const std::string& dir) {
    Drg = ReadMPIndex_Open((dir + "/drg.inx").c_str());
    Dom = ReadMPIndex_Open((dir + "/dom.inx").c_str());
  }
  ~TTestIndexes() {
    ReadMPIndex_Close(Drg);
    ReadMPIndex_Close(Dom);
  }
  TTestIndexes(const TTestIndexes&) = delete;
  TTestIndexes& operator=(const TTestIndexes&) = delete;
  TIndexHandles Handles() const { return {Drg, Dom}; }

 private:
  std::int32_t Drg = 0, Dom = 0;
};

// A grouper result record of 550 blanks with `text` at 1-based `position`.
inline std::string& Put(std::string& record, int position, std::string_view text) {
  std::copy(text.begin(), text.end(), record.begin() + (position - 1));
  return record;
}
inline std::string BlankRecord() { return std::string(550, ' '); }

#endif
