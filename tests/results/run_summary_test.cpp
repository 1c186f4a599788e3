// The figures and the file layout of the run summary, the label of the rule
// that decided a final group, and the texts of the progress line.
#include "results/run_summary.h"

#include <gtest/gtest.h>

#include "casedata/case_record.h"
#include "common/progress_line.h"
#include "results/result_run.h"
#include "results/run_reports.h"
#include "tests/support/test_index.h"
#include "tests/support/test_support.h"

namespace {

// One case of the table: a trace whose steps are joined by "^" as name:value, the group the case
// ended in, and the step name expected back.
struct TLabelCase {
  const char* Trace;
  const char* FinalGroup;
  const char* Label;
};

// The label is found from the values in the trace: it is the name of the last step whose value
// equals the final group, with the severity step and FINAL-END passed over. In
// "3M:5^Lcdef:1^Severit\xE9:1^FINAL-END:1^Exit" the severity is 1 and so is the group, so matching
// on the value alone would give the severity step instead of Lcdef. A last step with no "^" after
// it may have been cut short and does not count, which is why "3M:7^Listimc:911" gives an empty
// label.
TEST(DecidingLabel, LastStepThatNamesTheFinalGroup) {
  const TLabelCase cases[] = {
      {"3M:637^spg:907^Exit", "907", "spg"},
      {"3M:482^Exit-859:859^Exit", "859", "Exit-859"},
      // The closing step and the severity step never decide.
      {"3M:403^spg:905^Severit\xE9:1^FINAL-END:905^Exit", "905", "spg"},
      {"3M:89^Severit\xE9:2^Tapcc:762^FINAL-END:762^Exit", "762", "Tapcc"},
      {"3M:5^Lcdef:1^Severit\xE9:1^FINAL-END:1^Exit", "1", "Lcdef"},
      // A later step that changes the group again decides.
      {"3M:1^Lcdef:902^spg:905^FINAL-END:905^Exit", "905", "spg"},
      // The step that only sets a flag ends in "^Exit" glued to the closing step.
      {"3M:209^Lcdef:902^Severit\xE9:1^Lapexcsh&Lapincsh:FSH=1^ExitFINAL-END:902^Exit", "902",
       "Lcdef"},
      // Fixed code lists write only the group code.
      {"907", "907", "907"},
      // A trace cut at 128 characters: the whole steps it still holds count.
      {"3M:7^Listimc:911^Severit\xE9:1^FINAL-E", "911", "Listimc"},
      {"3M:7^Listimc:911", "911", ""},
      {"", "911", ""},
  };
  for (const TLabelCase& c : cases)
    EXPECT_EQ(DecidingLabel(c.Trace, c.FinalGroup), c.Label) << c.Trace;
}

// Builds a result case from the fields the figures below depend on. A drg that differs from final
// makes the case a changed one, counted under the label its trace yields; an empty weight stands
// for a case without a cost weight, which is not the same as "0.000".
TCaseRecord Graded(const char* drg, const char* final, const char* mdc, const char* weight,
                   const char* outlier, const char* trace) {
  TCaseRecord c;
  c.GrouperDrg = drg;
  c.FinalGroup = final;
  c.Mdc = mdc;
  c.EffectiveCostWeight = weight;
  c.OutlierClass = outlier;
  c.SpgTrace = trace;
  return c;
}

TEST(RunSummary, FiguresAndLayout) {
  TRunSummary s;
  // The second argument is the index of the record within its case: 0 opens a case, a higher one
  // adds a result line and nothing else.
  s.Add(Graded("10", "10", "01", "1.250", "1", "3M:10^"), 0);
  s.Add(Graded("9", "9", "PRE", "0.5", "2", "3M:9^"), 0);
  s.Add(Graded("9", "907", "PRE", "0.1256", "1", "3M:9^spg:907^Exit"), 0);
  // Further records of a single-case run are lines, not cases.
  s.Add(Graded("9", "907", "PRE", "9.000", "1", "3M:9^spg:907^Exit"), 1);
  // No weight: a case without a cost weight, case mix 0.
  s.Add(Graded("8", "901", "", "", "", "3M:8^Tab;le:901^Exit"), 0);
  // An error group weighed zero: counted with its weight, and apart.
  s.Add(Graded("470", "470", "PRE", "0.000", "1", "3M:470^"), 0);
  // Six calls of Add, one of them with record index 1, make five cases and six lines. The case mix
  // is 1.250 + 0.5 + 0.1256 + 0 + 0 = 1.8756, and the index divides it by all five cases, the one
  // without a weight included: 0.3751.
  EXPECT_EQ(s.Cases(), 5);
  EXPECT_EQ(s.ResultLines(), 6);

  TRunSettings run;
  run.InFormat = "DRG";
  run.Language = 'D';
  // The semicolon here and the double quotes in the result file name force the quoting of a field:
  // it is put in double quotes, and a quote inside it is doubled. A plain name such as in.gro
  // stays bare.
  run.Files.In = "in;put.spi";
  run.Files.GrouperOut = "in.gro";
  run.Files.Out = "say \"x\".txt";
  TQualityCounts quality;
  // Differs from the five cases added above on purpose of the comparison: the expected text shows
  // 5 as its total and has no 4, so the totals come from Add and not from these counts.
  quality.Cases = 4;
  quality.CasesWithFindings = 2;
  quality.Errors = 1;
  quality.Warnings = 2;
  // The index into PerKind is the place of the kind in the quality lines of the expected text,
  // counted from 0. Changing the order of the kinds moves these two counts to other lines.
  quality.PerKind[0] = 1;   // GROUP_NOT_IN_CATALOGUE
  quality.PerKind[10] = 2;  // AGE_OUT_OF_RANGE
  // A command line with a blank, a double quote and a control byte; an index
  // without a stored checksum.
  const TProvenance provenance{CommandLineText("kormil", {"-infile=in;put.spi", "-x=a \"b\"\x01"}),
                               "1234",
                               "2026-03-05T14:07:09Z",
                               "/opt/k/drg.inx",
                               "xxh64:0123456789abcdef",
                               "/opt/k/dom.inx",
                               "",
                               "/opt/k/kormil-grouper",
                               "2048",
                               "2026-03-04T10:00:00Z",
                               "/opt/k/",
                               "the grouper is the stand-in; \"made up\""};
  // The whole text is compared, so the order of sections and rows counts too: groups sort by
  // number, 9 before 10, and an empty MDC or outlier class keeps a row of its own. The command
  // line is quoted twice: first the argument with the blank gets quotes, backslashes and \x01
  // spelled out, then the field rules double each quote. The last provenance value, the grouper
  // warning, is printed in the run section.
  EXPECT_EQ(
      s.Format(run, {"6.0", "1.8", "", "1.0"}, "stopped at \"3\"; bad\r\nline", quality,
               provenance),
      "section;key;value;case mix\r\n"
      "run;program;Kormilan 6.0/1.8/10;\r\n"
      "run;input format;DRG;\r\n"
      "run;cost-weight version;6.0;\r\n"
      "run;grouper version;1.8;\r\n"
      "run;auto-list label;;\r\n"
      "run;language;D;\r\n"
      "run;input file;\"in;put.spi\";\r\n"
      "run;grouper result file;in.gro;\r\n"
      "run;grouper warning;\"the grouper is the stand-in; \"\"made up\"\"\";\r\n"
      "run;result file;\"say \"\"x\"\".txt\";\r\n"
      "run;status;failed;\r\n"
      "fault;error;\"stopped at \"\"3\"\"; bad\r\nline\";\r\n"
      "total;cases;5;\r\n"
      "total;result lines;6;\r\n"
      "total;case mix;1.8756;\r\n"
      "total;case mix index;0.3751;\r\n"
      "total;cases without a cost weight;1;\r\n"
      "total;cases with cost weight zero;1;\r\n"
      "total;changed cases;2;\r\n"
      "group;9;1;0.5000\r\n"
      "group;10;1;1.2500\r\n"
      "group;470;1;0.0000\r\n"
      "group;901;1;0.0000\r\n"
      "group;907;1;0.1256\r\n"
      "mdc;;1;0.0000\r\n"
      "mdc;01;1;1.2500\r\n"
      "mdc;PRE;3;0.6256\r\n"
      "outlier;;1;0.0000\r\n"
      "outlier;1;3;1.3756\r\n"
      "outlier;2;1;0.5000\r\n"
      "changed;\"Tab;le\";1;0.0000\r\n"
      "changed;spg;1;0.1256\r\n"
      "quality;cases with findings;2;\r\n"
      "quality;errors;1;\r\n"
      "quality;warnings;2;\r\n"
      "quality;GROUP_NOT_IN_CATALOGUE;1;\r\n"
      "quality;GROUP_WITHOUT_STAY_LIMITS;0;\r\n"
      "quality;WEIGHT_FORMULA_FAILED;0;\r\n"
      "quality;ADMISSION_DATE_INVALID;0;\r\n"
      "quality;DISCHARGE_DATE_INVALID;0;\r\n"
      "quality;ADMISSION_TIME_INVALID;0;\r\n"
      "quality;DISCHARGE_TIME_INVALID;0;\r\n"
      "quality;DISCHARGE_BEFORE_ADMISSION;0;\r\n"
      "quality;LEAVE_LONGER_THAN_STAY;0;\r\n"
      "quality;AGE_MISSING;0;\r\n"
      "quality;AGE_OUT_OF_RANGE;2;\r\n"
      "quality;SEX_NOT_CODED;0;\r\n"
      "quality;PRINCIPAL_DIAGNOSIS_MISSING;0;\r\n"
      "quality;GROUPER_DRG_INVALID;0;\r\n"
      "quality;GROUPER_DRG_NOT_IN_CATALOGUE;0;\r\n"
      "quality;COST_WEIGHT_ZERO;0;\r\n"
      "provenance;command line;\"kormil -infile=in;put.spi \"\"-x=a \\\"\"b\\\"\"\\x01\"\"\";\r\n"
      "provenance;input file size;1234;\r\n"
      "provenance;input file modified;2026-03-05T14:07:09Z;\r\n"
      "provenance;drg.inx;/opt/k/drg.inx;\r\n"
      "provenance;drg.inx checksum;xxh64:0123456789abcdef;\r\n"
      "provenance;dom.inx;/opt/k/dom.inx;\r\n"
      "provenance;dom.inx checksum;;\r\n"
      "provenance;grouper program;/opt/k/kormil-grouper;\r\n"
      "provenance;grouper program size;2048;\r\n"
      "provenance;grouper program modified;2026-03-04T10:00:00Z;\r\n"
      "provenance;grouper dictionaries;/opt/k/;\r\n");
}

// Splits one list of lines at each possible place, adds the two parts to separate summaries and
// merges them; the text must equal that of one summary over the whole list.
TEST(RunSummary, MergedPartsGiveTheFiguresOfTheWhole) {
  const TCaseRecord lines[] = {
      Graded("10", "10", "01", "1.250", "1", "3M:10^"),
      Graded("9", "907", "PRE", "0.1256", "1", "3M:9^spg:907^Exit"),
      Graded("9", "907", "PRE", "9.000", "1", "3M:9^spg:907^Exit"),
      Graded("8", "901", "", "", "", "3M:8^Tab;le:901^Exit"),
      Graded("9", "907", "PRE", "0.5", "2", "3M:9^spg:907^Exit"),
  };
  TRunSummary whole;
  // The cut runs from 0 to 5 inclusive, so merging into an empty summary and merging an empty one
  // are both covered.
  for (std::size_t cut = 0; cut <= std::size(lines); ++cut) {
    TRunSummary first, second;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      // The third line is a further record of the second one's case. At cut 2 the case and its
      // further line fall into different parts, and the weight 9.000 must still stay out of the
      // case mix.
      const std::int32_t recordIndex = i == 2 ? 1 : 0;
      (i < cut ? first : second).Add(lines[i], recordIndex);
      // Filled in the first round alone; adding in later rounds would count the lines again.
      if (cut == 0) whole.Add(lines[i], recordIndex);
    }
    first.Merge(second);
    TRunSettings run;
    run.InFormat = "DRG";
    const TRunVersions versions{"6.0", "1.8", "", "1.0"};
    EXPECT_EQ(first.Format(run, versions, "", {}, {}), whole.Format(run, versions, "", {}, {}))
        << "cut after " << cut;
  }
}

// With no cases there is nothing to divide by, so the case mix index stays empty while the case
// mix is 0.0000. An empty error text gives the status "complete" and no fault row.
TEST(RunSummary, EmptyCompleteRun) {
  const std::string text = TRunSummary().Format(TRunSettings{}, TRunVersions{}, "", {}, {});
  EXPECT_NE(text.find("run;status;complete;\r\n"), std::string::npos);
  EXPECT_EQ(text.find("fault;"), std::string::npos);
  EXPECT_NE(text.find("total;cases;0;\r\ntotal;result lines;0;\r\ntotal;case mix;0.0000;\r\n"
                      "total;case mix index;;\r\n"),
            std::string::npos);
}

TEST(ProgressText, Forms) {
  struct TCase {
    const char* Stage;
    const char* Unit;
    // A Total of 0 means it is unknown: the text then has no percentage and no time left.
    std::int64_t Done, Total;
    double Seconds;
    bool Finished;
    const char* Text;
  };
  // The percentage is cut to a whole number and held at 100, the rate is rounded: 5000 records in
  // 9 s give 556. The time left is the remainder over the rate: 999900 records at 100 a second are
  // 9999 s, or 2:46:39. It is left out when the rate is 0 or the total is already passed.
  const TCase cases[] = {
      {"results", "cases", 1200, 5000, 2.0, false,
       "kormil: results: 1200 of 5000 cases (24%), 600 cases/s, 0:06 left"},
      {"conversion", "cases", 1200, 0, 2.0, false, "kormil: conversion: 1200 cases, 600 cases/s"},
      {"grouper", "records", 100, 1000000, 1.0, false,
       "kormil: grouper: 100 of 1000000 records (0%), 100 records/s, 2:46:39 left"},
      // More cases than the grouper result file announced.
      {"results", "cases", 60, 50, 1.0, false,
       "kormil: results: 60 of 50 cases (100%), 60 cases/s"},
      {"results", "cases", 64, 5000, 0.0, false,
       "kormil: results: 64 of 5000 cases (1%), 0 cases/s"},
      {"grouper input", "records", 5000, 5000, 9.0, true,
       "kormil: grouper input: 5000 records in 0:09, 556 records/s"},
      {"results", "cases", 0, 0, 0.0, true, "kormil: results: 0 cases in 0:00, 0 cases/s"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ProgressText(c.Stage, c.Unit, c.Done, c.Total, c.Seconds, c.Finished), c.Text);
}

// The hook in the result run of the single-case formats: the first record
// makes the case, the further ones are lines only.
TEST(RunSummary, SingleCaseRunCountsItsFirstRecordAsTheCase) {
  TTempDir dir("kormil-summary");
  // Both groups get the same row with weight 1.250, so counting the further records as cases would
  // show as a case mix of 3.7500.
  const std::string row = "|M||05|K|K|G|G|1.250|5.3|2|12|24|||A|\n";
  BuildIndex(dir / "drg.inx", "5.1#209" + row + "5.1#373" + row, dir.Path());
  BuildIndex(dir / "dom.inx", "", dir.Path());
  TRunSettings s;
  s.InFormat = "MEDSTATDRG";
  s.Versions = {"5.1", "1.7", "", "1.0"};
  s.Files.GrouperOut = dir / "case.gro";
  s.Files.Out = dir / "case_drg.txt";
  s.Files.Summary = dir / "summary.csv";
  TCaseRecord c;
  ResetCase(c, s.Versions);
  c.AdmissionDateTime = "200703051030";
  c.DischargeDateTime = "200703091415";
  // Three diagnoses: the case was sent as three records, each echoing the
  // diagnoses with the next one first.
  const std::string diagnoses[] = {"I2510", "K359", "Z000"};
  for (int k = 0; k < 3; ++k) c.Diagnosis[k + 1] = diagnoses[k];
  std::string records;
  int turn = 0;
  for (const char* drg : {"209", "373", "373"}) {
    // Blanks fill the record to its fixed 550 bytes; the replacements below swap equal lengths, so
    // the size and the later offsets hold.
    std::string r(550, ' ');
    for (int i = 0; i < 3; ++i) {
      // Turn 1 gives K359, Z000, I2510. The run compares these codes with the case and stops at a
      // record that does not follow the turn.
      const std::string& d = diagnoses[(turn + i) % 3];
      r.replace(118 + 5 * i, d.size(), d);
    }
    r.replace(393, 3, drg);
    records += r;
    ++turn;
  }
  WriteFileBytes(s.Files.GrouperOut, records);
  TTestIndexes indexes(dir.Path());
  TRunReports reports(s);
  CalculateResults(s, s.Versions, indexes.Handles(), TResultLayout::MedstatDrg, c, reports);
  // Finish has to come after the calculation and before the summary is read; an empty return means
  // no error.
  ASSERT_EQ(reports.Finish(s.Versions, {}), "");

  const std::string summary = ReadFileBytes(dir / "summary.csv");
  for (const char* line : {"total;cases;1;\r\n", "total;result lines;3;\r\n",
                           "total;case mix;1.2500;\r\n", "group;209;1;1.2500\r\n"})
    EXPECT_NE(summary.find(line), std::string::npos) << line;
  // Group 373 was reached by the second and third records alone, so it has lines in the result but
  // no row in the summary.
  EXPECT_EQ(summary.find("group;373"), std::string::npos);
}

}  // namespace
