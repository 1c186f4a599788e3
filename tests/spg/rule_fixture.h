// A small catalogue of DRG rows, lists and tables, and cases prepared the way
// the grouping frame hands them to the list-driven rules.
#ifndef KORMILAN_TESTS_SPG_RULE_FIXTURE_H
#define KORMILAN_TESTS_SPG_RULE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spg/spg_context.h"

// One case. The frame's preparation is imitated: the diagnoses and procedures
// stand in the result record's slots (the first diagnosis also as
// Diagnosis[1]), the gross and net stay lengths are equal, the trace holds the
// "3M" step of Drg and the grouper's kind and MDC come from its group row.
// Edit runs last and may change anything.
struct TCase {
  bool V60 = false;
  std::string Drg = {};
  std::vector<std::string> Procedures = {};
  std::vector<std::string> Diagnoses = {"I10"};
  std::string Severity = "0";   // MaxDiagnosisSeverity
  std::string FlagCount = "0";  // ProcedureFlagCount
  int Days = 10;
  int Hours = 236;
  std::string Age = "47";  // admitted 2007, born 1960
  void (*Edit)(TSpgContext&) = nullptr;
};

// A case with its expected final group and whole trace.
struct TRow {
  std::string Name;  // letters, digits and "_" only
  TCase Case;
  std::string Final;
  std::string Trace;
};

// "Severité:" level "^" as the rules write it.
std::string Sev(int level);

// Holds the case record, the record bytes and the context of one run.
struct TPreparedCase {
  TCaseRecord Case;
  char Record[1024];
  TSpgContext Ctx;
  TPreparedCase(const TCase& k, std::int32_t drgIndex, std::int32_t domIndex);
};

// Opens the test catalogue once for all tests of the program.
class TListRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Prepares `k` and applies the list-driven rules to it.
  static std::unique_ptr<TPreparedCase> Run(const TCase& k);
  static void ExpectRow(const TRow& row);

  static std::int32_t DrgIndex;
  static std::int32_t DomIndex;
};

// The same over a table of rows, one test per row.
class TListRulesRowTest : public TListRulesTest, public ::testing::WithParamInterface<TRow> {};

std::string RowName(const ::testing::TestParamInfo<TRow>& info);

#endif
