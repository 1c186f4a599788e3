// The example input files of data/examples run through the built kormil, its
// sample catalogue and the stand-in grouper: each run's result file is
// compared byte for byte with its golden file, and a table names the rule
// step and final group each example case is made to reach, so that a rule no
// longer reached is named by the failure.
//
// After an intended change of the catalogue, the dictionaries or the
// examples, KORMIL_REFRESH_GOLDEN=1 writes the new result files over the
// golden files instead of comparing (ExpectGolden); review their difference
// before committing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "results/result_line_fields.h"
#include "tests/support/test_support.h"

namespace {

// One kormil run shared by both table-driven tests. Name does three jobs: it is the key Outcome
// looks up, the stem of the input copy and result file, and the stem of the golden file. It
// therefore has to be unique in kRuns and usable as a file name.
struct TRun {
  const char* Name;
  const char* Input;  // a file of data/examples
  const char* Format;
  const char* Cw;
  const char* Grouper;
  const char* Language;  // empty: no "-language"
};

// A new row needs its golden file, tests/data/fixtures/<Name>_drg.txt, and a kReaches row can only
// use a name listed here. The five "spg" rows share one input file, so differences between their
// results come from the version and language arguments alone.
const TRun kRuns[] = {
    {"bfs_6.0_1.8", "sample.dat", "MS", "6.0", "1.8", "D"},
    {"bfs_extended_6.0_1.8", "sample_extended.dat", "MS", "6.0", "1.8", ""},
    {"spg_5.1_1.8", "sample.spi", "DRG", "5.1", "1.8", "F"},
    {"spg_5.1_1.7", "sample.spi", "DRG", "5.1", "1.7", "D"},
    {"spg_5.1_1.6", "sample.spi", "DRG", "5.1", "1.6", "D"},
    {"spg_4.1_1.7", "sample.spi", "DRG", "4.1", "1.7", "D"},
    {"spg_3.1_1.6", "sample.spi", "DRG", "3.1", "1.6", "D"},
};

// What is kept of a run after its temporary directory has served: the raw bytes for the golden
// comparison and the parsed cases for the reach table. Both stay empty if the run name is unknown.
struct TOutcome {
  std::string Bytes;  // the result file
  // Per case id: field 113 (final group) and field 126 (trace).
  std::map<std::string, std::pair<std::string, std::string>> Cases;
};

// Splits a result line into fields, each of which must be closed by a bar. Text after the last bar
// is dropped: "a|b|" gives two fields, but "a|b" gives only "a". Empty fields are kept, so "a||b|"
// gives three and positions stay fixed.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  // The search sits in the condition, so the loop ends at the first failed find, and start always
  // points just past the last bar seen.
  for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
    out.push_back(line.substr(start, bar - start));
  return out;
}

// Splits at CR LF only; a lone line feed stays inside its line. Unlike Fields, it keeps an
// unterminated tail: "a\r\nb" gives "a" and "b", while "a\r\nb\r\n" gives the same two and no
// empty third line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) out.push_back(bytes.substr(start));
  return out;
}

// Runs kormil once per run name (the outcome is kept for the other tests).
const TOutcome& Outcome(const std::string& name) {
  // Filled on first request, so the tests work in any order or when run alone. Inserting into a
  // std::map does not move its other elements, so references handed out earlier stay valid while
  // further runs are added.
  static std::map<std::string, TOutcome> done;
  const auto it = done.find(name);
  if (it != done.end()) return it->second;
  // The entry is made before the run takes place, so a failed run is remembered too: later callers
  // get the same empty or partial outcome, without a second run. The failure is reported once, in
  // the test that asked first.
  TOutcome& o = done[name];
  const TRun* run = nullptr;
  // Name is a C string and name a std::string, so this compares the text and not the pointers.
  for (const auto& r : kRuns)
    if (r.Name == name) run = &r;
  if (!run) {
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // reference, so the failure is recorded here and the empty outcome returned by hand.
    ADD_FAILURE() << "no run " << name;
    return o;
  }
  TTempDir dir("kormil-examples");
  // The copy is named after the run because the result file takes its name from the input. Only
  // the last extension is replaced: "bfs_6.0_1.8.dat" leads to "bfs_6.0_1.8_drg.txt", the dots in
  // the version numbers being kept.
  const std::string input = dir / (name + "." + (std::string(run->Format) == "MS" ? "dat" : "spi"));
  WriteFileBytes(input, ReadFileBytes(SourceDir() + "data/examples/" + run->Input));
  std::vector<std::string> argv = {
      BinDir() + "kormil", "-infile=" + input, std::string("-informat=") + run->Format,
      std::string("-cw=") + run->Cw, std::string("-grouper=") + run->Grouper};
  // Tests the first character, so an empty string leaves the option out and kormil falls back on
  // its own choice; bfs_extended_6.0_1.8 is the run that covers this.
  if (*run->Language) argv.push_back(std::string("-language=") + run->Language);
  const TRunResult r = RunProgram(argv, dir.Path());
  // A non-fatal check: after a bad exit code the result file is still read and parsed, so the
  // tests can also show how far its content differs.
  EXPECT_EQ(r.ExitCode, 0) << name << ": " << r.Stderr;
  o.Bytes = ReadFileBytes(dir / (name + "_drg.txt"));
  for (const auto& line : Lines(o.Bytes)) {
    const auto f = Fields(line);
    // Guards the fixed indexes below, which reach up to 125. A line of another length is reported
    // and skipped, and the remaining lines are still parsed, so one bad line does not hide the
    // other cases.
    if (f.size() != std::size_t(kResultFieldCount)) {
      ADD_FAILURE() << name << ": a result line of " << f.size() << " fields";
      continue;
    }
    // Indexes count from zero, so 112 and 125 are fields 113 and 126, and the case id is the
    // second field. If an id occurred twice, the later line would replace the earlier one.
    o.Cases[f[1]] = {f[112], f[125]};
  }
  return o;
}

TEST(SampleExamples, ResultFilesMatchTheirGoldenFiles) {
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.Name);
    const TOutcome& o = Outcome(run.Name);
    // Must come before ExpectGolden: in refresh mode an empty result would otherwise be written
    // over the golden file. Being fatal, it also ends the test, leaving the later runs uncompared.
    ASSERT_FALSE(o.Bytes.empty());
    ExpectGolden(o.Bytes, "tests/data/fixtures/" + std::string(run.Name) + "_drg.txt");
  }
}

// What an example case reaches in a run: its final group and a step of its
// trace ("" when the trace is the group itself, as the fixed-list sets
// write it).
struct TReach {
  // Must equal the Name of a kRuns row; any other text makes Outcome record a failure.
  const char* Run;
  const char* Case;
  const char* Group;
  // Looked for anywhere in the trace, so "spg:905^" is also found in "3M:804^spg:905^". A step
  // that has to end the sequence is written with its "^Exit".
  const char* Step;
};

// The number behind a 6.0 row is the rule the case is made for; several cases may share one, as
// C24 and C25 share 20. The same case can end differently by run: C11 gives 859 under 6.0 but 482
// under 5.1, and C33 gives 917 with grouper 1.7 but 221 with 1.6. "\xe9" is a single Latin-1 byte,
// matched as such in the trace, and the colon after it ends the hex escape; a hex digit there
// would be taken into it.
const TReach kReaches[] = {
    // Cost-weight 6.0, grouper 1.8: the rule sequence and the 6.0 rules.
    {"bfs_6.0_1.8", "C01", "907", "spg:907^Exit"},                   // 1
    {"bfs_6.0_1.8", "C02", "908", "spg:908^Exit"},                   // 2
    {"bfs_6.0_1.8", "C03", "920", "no-Lpremdc:920^Exit"},            // 3
    {"bfs_6.0_1.8", "C04", "921", "no-Lpremdc:921^Exit"},            // 3
    {"bfs_6.0_1.8", "C05", "1901", "no-Lpremdc:1901^Exit"},          // 4
    {"bfs_6.0_1.8", "C06", "901", "no-Lpremdc:901^Exit"},            // 4
    {"bfs_6.0_1.8", "C07", "904", "spg:904^Exit"},                   // 5
    {"bfs_6.0_1.8", "C08", "906", "spg:906^Exit"},                   // 6
    {"bfs_6.0_1.8", "C11", "859", "Exit-859:859^Exit"},              // 7
    {"bfs_6.0_1.8", "C12", "480", "Exit-PREMDC:480^Exit"},           // 8
    {"bfs_6.0_1.8", "C10", "905", "3M:804^spg:905^"},                // 9
    {"bfs_6.0_1.8", "C13", "902", "Lcdef:902^"},                     // 10
    {"bfs_6.0_1.8", "C14", "903", "Lcdef:903^"},                     // 10
    {"bfs_6.0_1.8", "C15", "914", "spg:914^"},                       // 11
    {"bfs_6.0_1.8", "C16", "935", "Litic:935^"},                     // 12
    {"bfs_6.0_1.8", "C17", "911", "Listimc:911^"},                   // 13
    {"bfs_6.0_1.8", "C18", "936", "spg:936^"},                       // 14
    {"bfs_6.0_1.8", "C19", "913", "spg:913^"},                       // 15
    {"bfs_6.0_1.8", "C20", "940", "Lkiduri:940^"},                   // 16
    {"bfs_6.0_1.8", "C21", "933", "Litic:933^"},                     // 17
    {"bfs_6.0_1.8", "C22", "937", "Lkiduri:937^"},                   // 18
    {"bfs_6.0_1.8", "C23", "938", "Lkiduri:938^"},                   // 19
    {"bfs_6.0_1.8", "C24", "915", "Exit-915:915^Exit"},              // 20
    {"bfs_6.0_1.8", "C25", "915", "Exit-915:915^Exit"},              // 20
    {"bfs_6.0_1.8", "C26", "934", "Litic:934^"},                     // 21
    {"bfs_6.0_1.8", "C27", "912", "Listimc:912^"},                   // 22
    {"bfs_6.0_1.8", "C28", "939", "Lkiduri:939^"},                   // 23
    {"bfs_6.0_1.8", "C29", "932", "3M:63^Lenmt:932^"},               // 24
    {"bfs_6.0_1.8", "C30", "930", "spg:930^"},                       // 25
    {"bfs_6.0_1.8", "C31", "917", "Lopknee:917^"},                   // 26
    {"bfs_6.0_1.8", "C32", "918", "Lopknee:918^"},                   // 27
    {"bfs_6.0_1.8", "C34", "810", "Lexcendo&Lincendo:810^Exit"},     // 28
    {"bfs_6.0_1.8", "C35", "371", "Tdelic:371^"},                    // 29
    {"bfs_6.0_1.8", "C36", "149", "Tcbproc:149^"},                   // 29
    {"bfs_6.0_1.8", "C37", "2", "Tsingproc:2^"},                     // 29
    {"bfs_6.0_1.8", "C38", "811", "Lcranio:811^Exit"},               // 30
    {"bfs_6.0_1.8", "C39", "812", "Lcardio:812^"},                   // 31
    {"bfs_6.0_1.8", "C40", "813", "spg:813^"},                       // 32
    {"bfs_6.0_1.8", "C41", "814", "spg:814^"},                       // 33
    {"bfs_6.0_1.8", "C42", "873", "Lcm:873^"},                       // 34
    {"bfs_6.0_1.8", "C43", "874", "Tcsp:874^"},                      // 35
    {"bfs_6.0_1.8", "C44", "858", "Lsgd&Lsuc:858^"},                 // 36
    {"bfs_6.0_1.8", "C45", "866", "Lsgd:866^"},                      // 36
    {"bfs_6.0_1.8", "C46", "124", "Tccm:124^"},                      // 37
    {"bfs_6.0_1.8", "C47", "762", "Severit\xe9:2^Tapcc:762^"},       // 38
    {"bfs_6.0_1.8", "C48", "765", "Severit\xe9:3^Tapcc:765^"},       // 38
    {"bfs_6.0_1.8", "C49", "771", "Severit\xe9:3^Tapcc2:771^"},      // 38
    {"bfs_6.0_1.8", "C50", "121", "Severit\xe9:1^Tapccm:121^Exit"},  // 38
    {"bfs_6.0_1.8", "C51", "183", "Severit\xe9:3^FINAL-END"},        // 38, Licc
    {"bfs_6.0_1.8", "C52", "760", "Severit\xe9:2^Tapcc:760^"},       // 38, Lnicc
    {"bfs_6.0_1.8", "C53", "490", "Severit\xe9:2^FINAL-END"},        // 38, MDC 25
    {"bfs_6.0_1.8", "C54", "586", "spg:586^"},                       // 39
    {"bfs_6.0_1.8", "C55", "985", "Laclk:985^Exit"},                 // 40
    {"bfs_6.0_1.8", "C56", "986", "Lnoaclk:986^Exit"},               // 41
    {"bfs_6.0_1.8", "C57", "987", "spg:987^Exit"},                   // 42
    {"bfs_6.0_1.8", "C58", "629", "3M:629^spg:629^Exit"},            // 43, no severity (MDC 15)
    {"bfs_6.0_1.8", "C59", "988", "spg:988^Exit"},                   // 43
    {"bfs_6.0_1.8", "C60", "471", "Tapmop:471^Exit"},                // 44
    {"bfs_6.0_1.8", "C61", "39", "Lapexcsh&Lapincsh:FSH=1^Exit"},    // 45
    {"bfs_extended_6.0_1.8", "C70", "471", "Tapmop:471^Exit"},
    {"bfs_extended_6.0_1.8", "C14", "903", "Lcdef:903^"},
    // Cost-weight 5.1, grouper 1.8: the rule sequence in its 5.1 form.
    {"spg_5.1_1.8", "C01", "907", "spg:907^Exit"},
    {"spg_5.1_1.8", "C02", "908", "spg:908^Exit"},
    {"spg_5.1_1.8", "C03", "920", "no-Lpremdc:920^Exit"},  // coded "P"
    {"spg_5.1_1.8", "C04", "921", "no-Lpremdc:921^Exit"},
    {"spg_5.1_1.8", "C05", "901", "no-Lpremdc:901^Exit"},
    {"spg_5.1_1.8", "C07", "904", "spg:904^Exit"},
    {"spg_5.1_1.8", "C08", "906", "spg:906^Exit"},
    {"spg_5.1_1.8", "C11", "482", "3M:482^FINAL-END:482^Exit"},  // no rule 7 in 5.1
    {"spg_5.1_1.8", "C12", "480", "Exit-PREMDC:480^Exit"},
    {"spg_5.1_1.8", "C09", "905", "spg:905^"},
    {"spg_5.1_1.8", "C13", "902", "Lcdef:902^"},
    {"spg_5.1_1.8", "C14", "903", "Lcdef:903^"},
    {"spg_5.1_1.8", "C15", "914", "spg:914^"},
    {"spg_5.1_1.8", "C16", "935", "Litic:935^"},
    {"spg_5.1_1.8", "C17", "911", "Listimc:911^"},
    {"spg_5.1_1.8", "C18", "936", "spg:936^"},
    {"spg_5.1_1.8", "C19", "913", "spg:913^"},
    {"spg_5.1_1.8", "C20", "940", "Lkiduri:940^"},
    {"spg_5.1_1.8", "C21", "933", "Litic:933^"},
    {"spg_5.1_1.8", "C22", "937", "Lkiduri:937^"},
    {"spg_5.1_1.8", "C23", "938", "Lkiduri:938^"},
    {"spg_5.1_1.8", "C24", "915", "R521:915^Exit"},
    {"spg_5.1_1.8", "C26", "934", "Litic:934^"},
    {"spg_5.1_1.8", "C27", "912", "Listimc:912^"},
    {"spg_5.1_1.8", "C28", "939", "Lkiduri:939^"},
    {"spg_5.1_1.8", "C29", "932", "Lenmt:932^"},
    {"spg_5.1_1.8", "C30", "930", "spg:930^"},
    {"spg_5.1_1.8", "C31", "917", "Lopknee:917^"},
    {"spg_5.1_1.8", "C32", "918", "Lopknee:918^"},
    {"spg_5.1_1.8", "C35", "468", "3M:468^FINAL-END:468^Exit"},  // no 6.0 rules
    // Set B (5.1, grouper 1.7) and set C (5.1, grouper 1.6).
    {"spg_5.1_1.7", "C01", "907", ""},
    {"spg_5.1_1.6", "C01", "907", ""},
    {"spg_5.1_1.7", "C02", "908", ""},
    {"spg_5.1_1.6", "C02", "908", ""},
    {"spg_5.1_1.7", "C03", "920", ""},
    {"spg_5.1_1.6", "C03", "920", ""},
    {"spg_5.1_1.7", "C04", "921", ""},
    {"spg_5.1_1.6", "C04", "921", ""},
    {"spg_5.1_1.7", "C05", "901", ""},
    {"spg_5.1_1.6", "C05", "901", ""},
    {"spg_5.1_1.7", "C07", "904", ""},
    {"spg_5.1_1.6", "C07", "904", ""},
    {"spg_5.1_1.7", "C08", "906", ""},
    {"spg_5.1_1.6", "C08", "906", ""},
    {"spg_5.1_1.7", "C09", "905", ""},
    {"spg_5.1_1.6", "C09", "905", ""},
    {"spg_5.1_1.7", "C10", "804", "3M:804^"},
    {"spg_5.1_1.6", "C10", "804", "3M:804^"},
    {"spg_5.1_1.7", "C14", "903", ""},
    {"spg_5.1_1.6", "C14", "903", ""},
    {"spg_5.1_1.7", "C15", "914", ""},
    {"spg_5.1_1.6", "C15", "914", ""},
    {"spg_5.1_1.7", "C13", "902", ""},
    {"spg_5.1_1.6", "C13", "902", ""},
    {"spg_5.1_1.7", "C16", "935", ""},
    {"spg_5.1_1.6", "C16", "935", ""},
    {"spg_5.1_1.7", "C17", "911", ""},
    {"spg_5.1_1.6", "C17", "911", ""},
    {"spg_5.1_1.7", "C18", "936", ""},
    {"spg_5.1_1.6", "C18", "936", ""},
    {"spg_5.1_1.7", "C19", "913", ""},
    {"spg_5.1_1.6", "C19", "913", ""},
    {"spg_5.1_1.7", "C20", "940", ""},
    {"spg_5.1_1.6", "C20", "940", ""},
    {"spg_5.1_1.7", "C21", "933", ""},
    {"spg_5.1_1.6", "C21", "933", ""},
    {"spg_5.1_1.7", "C22", "937", ""},
    {"spg_5.1_1.6", "C22", "937", ""},
    {"spg_5.1_1.7", "C23", "938", ""},
    {"spg_5.1_1.6", "C23", "938", ""},
    {"spg_5.1_1.7", "C24", "915", ""},
    {"spg_5.1_1.6", "C24", "915", ""},
    {"spg_5.1_1.7", "C25", "915", ""},
    {"spg_5.1_1.6", "C25", "915", ""},
    {"spg_5.1_1.7", "C26", "934", ""},
    {"spg_5.1_1.6", "C26", "934", ""},
    {"spg_5.1_1.7", "C27", "912", ""},
    {"spg_5.1_1.6", "C27", "912", ""},
    {"spg_5.1_1.7", "C28", "939", ""},
    {"spg_5.1_1.6", "C28", "939", ""},
    {"spg_5.1_1.7", "C29", "932", ""},
    {"spg_5.1_1.6", "C29", "932", ""},
    {"spg_5.1_1.7", "C30", "930", ""},
    {"spg_5.1_1.6", "C30", "930", ""},
    {"spg_5.1_1.7", "C31", "917", ""},
    {"spg_5.1_1.6", "C31", "917", ""},
    {"spg_5.1_1.7", "C32", "918", ""},
    {"spg_5.1_1.6", "C32", "918", ""},
    {"spg_5.1_1.7", "C33", "917", ""},
    {"spg_5.1_1.6", "C33", "221", "3M:221^"},
    // Set A (3.1 with grouper 1.6; 4.1 with grouper 1.7 and its variant of
    // group 903).
    {"spg_3.1_1.6", "C03", "900", ""},
    {"spg_4.1_1.7", "C03", "900", ""},
    {"spg_3.1_1.6", "C04", "900", ""},
    {"spg_4.1_1.7", "C04", "900", ""},
    {"spg_3.1_1.6", "C05", "901", ""},
    {"spg_4.1_1.7", "C05", "901", ""},
    {"spg_3.1_1.6", "C13", "902", ""},
    {"spg_4.1_1.7", "C13", "902", ""},
    {"spg_3.1_1.6", "C14", "903", ""},
    {"spg_4.1_1.7", "C14", "903", ""},
    {"spg_3.1_1.6", "C07", "904", ""},
    {"spg_4.1_1.7", "C07", "904", ""},
    {"spg_3.1_1.6", "C09", "905", ""},
    {"spg_4.1_1.7", "C09", "905", ""},
    {"spg_3.1_1.6", "C08", "906", ""},
    {"spg_4.1_1.7", "C08", "906", ""},
};

TEST(SampleExamples, EachCaseReachesTheRuleItIsMadeFor) {
  for (const auto& r : kReaches) {
    SCOPED_TRACE(std::string(r.Run) + " " + r.Case);
    // Runs kormil only for the first row of each run; the other rows of that run read the stored
    // outcome.
    const auto& cases = Outcome(r.Run).Cases;
    const auto it = cases.find(r.Case);
    // Fatal, because the iterator is dereferenced next. A missing case therefore stops the whole
    // table, while a wrong group or step is only recorded and the next row is still checked.
    ASSERT_NE(it, cases.end());
    const auto& [group, trace] = it->second;
    EXPECT_EQ(group, r.Group) << trace;
    if (*r.Step) {
      EXPECT_NE(trace.find(r.Step), std::string::npos) << trace;
    } else {
      // With no step given, the trace has to be the group and nothing else: C01 in spg_5.1_1.7
      // needs "907" in both fields, and "3M:907^" would fail.
      EXPECT_EQ(trace, r.Group);
    }
  }
}

// The single-case examples under "-auto": one result line per diagnosis that
// can stand first (full form first, short forms after), and the facility
// line. The versions come from the discharge year through auto.txt.
TEST(SampleExamples, SingleCaseFormatsGiveAGroupPerPrincipalDiagnosis) {
  struct TSingle {
    const char* Input;
    const char* Format;
    // Only the fields listed are compared, and further fields in the output are ignored. The
    // number of inner lists, however, is the exact number of lines expected.
    std::vector<std::vector<std::string>> Lines;  // leading fields of each line
  };
  // An empty string demands an empty field, whereas an empty list demands only that the line
  // exists. So the first MEDSTATFAC line must start with an empty field, and its second line may
  // hold anything.
  const TSingle kSingles[] = {
      // Heart failure, then pneumonia, urinary infection and a code that
      // cannot stand first; discharged 2007: 5.1 with grouper 1.8.
      {"medstat.txt",
       "MEDSTAT",
       {{"M2007-0815", "5.1", "1.8", "D", "05", "127"}, {"89"}, {"320"}, {"469"}}},
      // The knee case kept by Lopknee; discharged 2008: 6.0 with grouper 1.8.
      {"medstat17.txt", "MEDSTATDRG17", {{"M2008-0042", "6.0", "1.8", "E", "08", "221"}, {"469"}}},
      {"medstatfac.txt", "MEDSTATFAC", {{"", "6.0", "1.8", "E", "06", "936"}, {}}},
  };
  for (const auto& single : kSingles) {
    SCOPED_TRACE(single.Format);
    TTempDir dir("kormil-examples");
    // The fixed stem "case" gives the result name "case_drg.txt" read below; each example has its
    // own directory, so the names do not clash.
    const std::string input = dir / "case.txt";
    WriteFileBytes(input, ReadFileBytes(SourceDir() + "data/examples/" + single.Input));
    // No "-cw" or "-grouper" is passed, so the expected second and third fields, such as "5.1" and
    // "1.8", check the versions kormil picked itself.
    const TRunResult r = RunProgram({BinDir() + "kormil", "-auto", "-infile=" + input,
                                     std::string("-informat=") + single.Format},
                                    dir.Path());
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    const auto lines = Lines(ReadFileBytes(dir / "case_drg.txt"));
    // Fatal, since the loop below uses the same index for both lists. It also catches a surplus
    // line, for instance a fifth one for MEDSTAT, where four are expected.
    ASSERT_EQ(lines.size(), single.Lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto fields = Fields(lines[i]);
      // Keeps fields[k] within bounds. Since Fields counts only fields closed by a bar, a short
      // line such as the one for "469" must end its field with a bar to pass.
      ASSERT_GE(fields.size(), single.Lines[i].size()) << lines[i];
      for (size_t k = 0; k < single.Lines[i].size(); ++k) {
        // The message counts lines and fields from one, as the comments on the result format do,
        // so k = 5 is shown as field 6.
        EXPECT_EQ(fields[k], single.Lines[i][k]) << "line " << i + 1 << " field " << k + 1;
      }
    }
  }
}

}  // namespace
