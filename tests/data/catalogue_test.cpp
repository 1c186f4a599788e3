// Consistency of the sample catalogue under data/catalogue: the group rows
// hold what the cost-weight stage can compute with, and every group that a
// rule or a table can produce has its row in the versions that produce it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "grouper/dictionary.h"
#include "lookup/index_source.h"
#include "spg/version_profiles.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Rows of all source files of one index: key -> columns (column n at [n]).
using TRows = std::map<std::string, std::vector<std::string>>;

TRows LoadRows(const std::string& folder) {
  TRows rows;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(SourceDir() + folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  EXPECT_FALSE(files.empty()) << folder;
  for (const auto& file : files) {
    std::vector<kormil::lookup::SourceRow> parsed;
    size_t errorLine = 0;
    std::string error;
    EXPECT_TRUE(
        kormil::lookup::ParseSourceText(ReadFileBytes(file.string()), &parsed, &errorLine, &error))
        << file << ":" << errorLine << ": " << error;
    for (const auto& row : parsed) {
      std::vector<std::string> cols{""};
      std::string_view rest = row.cols;
      while (!rest.empty()) {
        const size_t bar = rest.find('|');
        cols.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
      }
      EXPECT_TRUE(rows.emplace(row.key, std::move(cols)).second) << "key twice: " << row.key;
    }
  }
  return rows;
}

const TRows& GroupRows() {
  static const TRows rows = LoadRows("data/catalogue/drg");
  return rows;
}
const TRows& DomainRows() {
  static const TRows rows = LoadRows("data/catalogue/dom");
  return rows;
}

std::string Column(const std::vector<std::string>& cols, size_t n) {
  return n < cols.size() ? cols[n] : std::string();
}

bool HasGroup(const std::string& version, const std::string& group) {
  return GroupRows().count(version + "#" + group) != 0;
}

// The sample catalogue holds the versions kormil offers, and only those.
const std::vector<std::string> kVersions = [] {
  std::vector<std::string> versions;
  for (std::string_view v : OfferedVersions()) versions.emplace_back(v);
  return versions;
}();

// Domain rows of one version and one list or table: value -> columns.
std::map<std::string, std::vector<std::string>> Table(const std::string& version,
                                                      const std::string& name) {
  std::map<std::string, std::vector<std::string>> out;
  const std::string prefix = "cw" + version + "_" + name + "_";
  for (const auto& [key, cols] : DomainRows())
    if (key.compare(0, prefix.size(), prefix) == 0) out.emplace(key.substr(prefix.size()), cols);
  return out;
}

std::set<std::string> Members(const std::string& version, const std::string& name) {
  std::set<std::string> out;
  for (const auto& [value, cols] : Table(version, name)) out.insert(value);
  return out;
}

TEST(SampleCatalogue, GroupRowsHoldComputableValuesWithinTheirFields) {
  const std::set<std::string> mdcs = {"PRE", "01", "02", "03", "04", "05", "06", "07", "08",
                                      "09",  "10", "11", "12", "13", "14", "15", "16", "17",
                                      "18",  "19", "20", "21", "22", "23", "24", "25"};
  // Field maxima of the case record, by column (text columns: the French
  // text is the next column and has the same maximum).
  const std::map<size_t, size_t> maxima = {
      {1, 1},    {2, 10},   {3, 3},   {4, 255},  {5, 255},  {6, 255}, {7, 255},  {8, 6},
      {9, 8},    {10, 8},   {11, 8},  {12, 8},   {13, 8},   {14, 8},  {15, 1},   {18, 12},
      {19, 255}, {20, 255}, {21, 12}, {22, 255}, {23, 255}, {24, 12}, {25, 255}, {26, 255}};
  std::map<std::string, int> perVersion;
  for (const auto& [key, cols] : GroupRows()) {
    SCOPED_TRACE(key);
    const size_t hash = key.find('#');
    ASSERT_NE(hash, std::string::npos);
    const std::string version = key.substr(0, hash);
    ASSERT_NE(std::find(kVersions.begin(), kVersions.end(), version), kVersions.end());
    ++perVersion[version];
    EXPECT_LE(cols.size(), 27u);
    for (const auto& [column, max] : maxima) EXPECT_LE(Column(cols, column).size(), max) << column;
    EXPECT_EQ(Column(cols, 1).size(), 1u);
    EXPECT_TRUE(mdcs.count(Column(cols, 3))) << Column(cols, 3);
    EXPECT_FALSE(Column(cols, 4).empty());
    EXPECT_FALSE(Column(cols, 7).empty());

    const auto weight = ParseDecimal(Column(cols, 8));
    const auto mean = ParseDecimal(Column(cols, 9));
    const auto low = ParseInteger(Column(cols, 10));
    const auto high = ParseInteger(Column(cols, 11));
    const auto second = ParseInteger(Column(cols, 12));
    ASSERT_TRUE(weight && mean && low && high && second);
    EXPECT_GE(*weight, 0.0);
    EXPECT_LT(*low, *mean);
    EXPECT_LT(*mean, *high);
    EXPECT_LT(*high, *second);
    // The cost-weight stage converts columns 13 and 14 whenever they are not
    // empty, whatever the version; only a version whose profile takes its
    // factors from the group row (6.0) computes with them.
    if (FindVersionProfile(version).FactorsFromGroupRow) {
      EXPECT_TRUE(ParseDecimal(Column(cols, 13)));
      EXPECT_TRUE(ParseDecimal(Column(cols, 14)));
    } else {
      EXPECT_TRUE(Column(cols, 13).empty());
      EXPECT_TRUE(Column(cols, 14).empty());
    }
  }
  for (const auto& version : kVersions) EXPECT_GE(perVersion[version], 300) << version;
}

// The groups each version's rule sets can assign, by the rules themselves.
TEST(SampleCatalogue, EverySpecialGroupOfAVersionHasItsRow) {
  const std::vector<std::string> setA = {"900", "901", "902", "903", "904", "905", "906"};
  std::vector<std::string> of51 = {"901", "902", "903", "904", "905", "906", "907", "908", "911",
                                   "912", "913", "914", "915", "917", "918", "920", "921", "930",
                                   "932", "933", "934", "935", "936", "937", "938", "939", "940"};
  std::vector<std::string> of60 = of51;
  for (const char* g : {"1901", "859", "810", "811", "812", "813", "814", "858", "866", "873",
                        "874", "985", "986", "987", "988", "586", "629"})
    of60.push_back(g);
  const std::map<std::string, std::vector<std::string>> byVersion = {
      {"3.1", setA}, {"4.1", setA}, {"5.1", of51}, {"6.0", of60}};
  for (const auto& [version, groups] : byVersion)
    for (const auto& group : groups)
      EXPECT_TRUE(HasGroup(version, group)) << version << "#" << group;
}

TEST(SampleCatalogue, EveryGroupATableYieldsHasItsRowAndCandidatesAWeight) {
  // table -> columns holding groups; the searches' candidates also need a
  // positive weight in the 5.1 rows.
  struct TYield {
    const char* Table;
    std::vector<size_t> Columns;
    bool Candidate;
  };
  const std::vector<TYield> yields = {{"Tdelic", {2, 3, 4}, true},
                                      {"Tcbproc", {3, 4, 5, 6, 7}, true},
                                      {"Tsingproc", {2, 3, 4, 5, 6}, true},
                                      {"Tccm", {3}, false},
                                      {"Tapccm", {2}, false},
                                      {"Tapcc", {2, 3}, false},
                                      {"Tapcc2", {2}, false},
                                      {"Tapmop", {3}, false}};
  for (const auto& y : yields) {
    const auto rows = Table("6.0", y.Table);
    EXPECT_FALSE(rows.empty()) << y.Table;
    for (const auto& [value, cols] : rows) {
      SCOPED_TRACE(std::string(y.Table) + "_" + value);
      bool any = false;
      for (size_t c : y.Columns) {
        const std::string group = Column(cols, c);
        if (group.empty()) continue;
        any = true;
        EXPECT_TRUE(HasGroup("6.0", group)) << group;
        if (!y.Candidate) continue;
        const auto it = GroupRows().find("5.1#" + group);
        ASSERT_NE(it, GroupRows().end()) << group;
        const auto weight = ParseDecimal(Column(it->second, 8));
        ASSERT_TRUE(weight) << group;
        EXPECT_GT(*weight, 0.0) << group;
      }
      EXPECT_TRUE(any);
    }
  }
  // Keys that are DRGs: the rules look them up with the current DRG.
  for (const char* name :
       {"Tapccm", "Tapcc", "Tapcc2", "Tapmop", "Lnicc", "Lapincsh", "Lapexcsh", "Lpremdc"})
    for (const auto& drg : Members("6.0", name)) EXPECT_TRUE(HasGroup("6.0", drg)) << name << drg;
  for (const auto& drg : Members("5.1", "Lpremdc")) EXPECT_TRUE(HasGroup("5.1", drg)) << drg;
  for (const auto& [key, cols] : Table("6.0", "Tccm"))
    EXPECT_TRUE(HasGroup("6.0", key.substr(0, key.find('-')))) << key;
}

TEST(SampleCatalogue, DomainRowsHaveTheShapeTheRulesRead) {
  const std::set<std::string> pairTables = {"Tcsp", "Tcbproc"};
  const std::set<std::string> diagnosisLists = {"Lcm", "Lsuc", "Laclk", "Lnoaclk"};
  for (const auto& [key, cols] : DomainRows()) {
    SCOPED_TRACE(key);
    EXPECT_LE(key.size(), 31u);
    const size_t first = key.find('_');
    const size_t second = key.find('_', first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string name = key.substr(first + 1, second - first - 1);
    const std::string value = key.substr(second + 1);
    EXPECT_EQ(Column(cols, 1), pairTables.count(name) ? "KEY2" : "KEY");
    if (pairTables.count(name)) {
      const size_t dash = value.find('-');
      ASSERT_NE(dash, std::string::npos);
      // The pair search reads "lower-higher" only.
      EXPECT_LT(value.substr(0, dash), value.substr(dash + 1));
    } else if (diagnosisLists.count(name)) {
      EXPECT_LE(value.size(), 5u);  // a diagnosis slot holds five characters
    }
    if (name == "Tapmop") {
      EXPECT_TRUE(ParseInteger(Column(cols, 2)));
    }
  }
}

// The list-driven rules consult index lists where the fixed-list rule sets
// carry their codes; on the sample both must agree.
TEST(SampleCatalogue, IndexListsMatchTheFixedCodeLists) {
  const std::map<std::string, std::set<std::string>> fixed = {
      {"Litic",
       {"3173", "4240", "4241", "4242", "4251", "4252", "4253", "4254", "4255", "4258", "4259",
        "4261", "4262", "4263", "4264", "4265", "4266", "4268", "4269", "4287", "435",  "436",
        "437",  "4389", "4391", "4399", "4439", "445",  "4672", "5182", "5183"}},
      {"Lkiduri", {"4052", "4053", "4054", "4059", "5561", "5587", "5634", "5640", "5641", "5642",
                   "5651", "5652", "5661", "5662", "5671", "5672", "5673", "5674", "5675", "5679",
                   "5681", "5682", "5684", "5685", "5686", "5689", "5695", "5771", "5779"}},
      {"Lenmt", {"2933", "294",  "3171", "3172", "3175", "3179", "7662", "7663", "7666", "7667",
                 "7674", "7676", "7677", "7679", "7691", "7692", "8669", "8670", "8674", "8675"}},
      {"Listimc", {"8694", "8695", "8696", "8697", "8698"}},
      {"Lopknee", {"8076", "8140", "8142", "8143", "8144", "8145", "8146", "8147", "8149"}},
  };
  for (const char* version : {"5.1", "6.0"}) {
    for (const auto& [name, codes] : fixed) EXPECT_EQ(Members(version, name), codes) << name;
  }
  // Every list of the rule sequence exists in both versions; Licc and the
  // 6.0 tables in 6.0.
  for (const char* name : {"Lpremdc", "Lcdef"}) {
    for (const char* version : {"5.1", "6.0"}) {
      EXPECT_FALSE(Members(version, name).empty()) << version << " " << name;
    }
  }
  for (const char* name :
       {"Licc",   "Lexcendo", "Lincendo", "Tdelic", "Tcbproc",  "Tsingproc", "Lcranio", "Lcardio",
        "Lsgd",   "Lcm",      "Lsuc",     "Tcsp",   "Tccm",     "Lnicc",     "Tapccm",  "Tapcc",
        "Tapcc2", "Laclk",    "Lnoaclk",  "Tapmop", "Lapexcsh", "Lapincsh"})
    EXPECT_FALSE(Members("6.0", name).empty()) << name;
}

// The stand-in grouper's dictionaries and the catalogue describe the same
// groups: every DRG the grouper can assign has its row in every cost-weight
// version, with the MDC the grouper gives it (pre-MDC groups excepted, which
// procedures reach from any MDC), medical for a principal diagnosis, and a
// split keeps MDC and kind.
TEST(SampleCatalogue, GrouperDictionariesAgreeWithTheGroupRows) {
  const std::string in = SourceDir() + "data/grouper/swissin.dic";
  const std::string out = SourceDir() + "data/grouper/swissout.dic";
  for (const char* code : {"03016", "03017", "03018"}) {
    SCOPED_TRACE(code);
    const TGrouperTables t =
        ParseGrouperTables(in, ReadFileBytes(in), out, ReadFileBytes(out), code);
    const auto row = [](int drg, const std::string& version) {
      const auto it = GroupRows().find(version + "#" + std::to_string(drg));
      return it == GroupRows().end() ? std::vector<std::string>() : it->second;
    };
    for (const auto& [drg, label] : t.DrgLabels) {
      for (const auto& version : kVersions) EXPECT_FALSE(row(drg, version).empty()) << drg;
    }
    for (int drg : {t.InvalidDiagnosisDrg, t.InvalidSexDrg, t.InvalidDateDrg}) {
      EXPECT_EQ(Column(row(drg, "6.0"), 1), "O") << drg;
    }
    for (const auto& [key, dx] : t.Diagnoses) {
      EXPECT_EQ(Column(row(dx.Drg, "6.0"), 3), dx.Mdc) << dx.Drg;
      EXPECT_EQ(Column(row(dx.Drg, "6.0"), 1), "M") << dx.Drg;
    }
    for (const auto& [key, rows] : t.Procedures) {
      for (const auto& pr : rows) {
        const std::string mdc = Column(row(pr.Drg, "6.0"), 3);
        if (pr.Mdc != "*" && mdc != "PRE") {
          EXPECT_EQ(mdc, pr.Mdc) << pr.Drg;
        }
      }
    }
    for (const auto& [from, splits] : t.Splits) {
      for (const auto& split : splits) {
        EXPECT_EQ(Column(row(split.Drg, "6.0"), 3), Column(row(from, "6.0"), 3)) << split.Drg;
        EXPECT_EQ(Column(row(split.Drg, "6.0"), 1), Column(row(from, "6.0"), 1)) << split.Drg;
      }
    }
  }
}

}  // namespace
