// The quality checks of a grouped case: what a controller must look at
// before the result line is used, each finding with its case, field, value
// and reason. The checks read only what the case record and its grouping
// already hold (and whether the catalogue has a row for the grouper's DRG);
// they never group a case again. The findings are listed in
// results/QUALITY.md; the quality file is written by TRunReports.
#ifndef KORMILAN_RESULTS_CASE_QUALITY_H
#define KORMILAN_RESULTS_CASE_QUALITY_H

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "results/cost_weight.h"
#include "results/group_case.h"

// The kinds of finding, in the order of FindingKinds() and of
// results/QUALITY.md. A new kind goes at the end, before Count, with its row
// at the end of the table in case_quality.cpp and of QUALITY.md: the run
// summary lists the codes in this order, and a code keeps its place.
enum class TFinding : std::size_t {
  GroupNotInCatalogue,
  GroupWithoutStayLimits,
  WeightFormulaFailed,
  AdmissionDateInvalid,
  DischargeDateInvalid,
  AdmissionTimeInvalid,
  DischargeTimeInvalid,
  DischargeBeforeAdmission,
  LeaveLongerThanStay,
  AgeMissing,
  AgeOutOfRange,
  SexNotCoded,
  PrincipalDiagnosisMissing,
  GrouperDrgInvalid,
  GrouperDrgNotInCatalogue,
  CostWeightZero,
  Count,  // the number of kinds; stays last
};
constexpr std::size_t kFindingKinds = static_cast<std::size_t>(TFinding::Count);

// One kind of finding: its stable code, whether it is an error (the result
// line cannot be used as it stands) or a warning (look at it), the field it
// names and the reason given for it.
struct TFindingKind {
  TFinding Kind;  // the kind this row describes: FindingKinds()[k].Kind is kind k
  std::string_view Code;
  bool Error;
  std::string_view Field;
  std::string_view Message;
  // Short names of the kind for the pages, in German and in French
  // (Windows-1252 bytes).
  std::string_view NameDe;
  std::string_view NameFr;
};

// Every kind of finding, row k for kind k (checked when the table is
// compiled), in the order of results/QUALITY.md (checked by
// tests/docs/quality_doc_test.cpp).
std::span<const TFindingKind, kFindingKinds> FindingKinds();

// The figures of the findings of a part of the run. Merged in input order,
// the parts give the figures of the run.
struct TQualityCounts {
  std::int64_t Cases = 0;                             // cases checked
  std::int64_t CasesWithFindings = 0;                 // of them, cases with at least one finding
  std::int64_t Errors = 0;                            // findings of the kind "error"
  std::int64_t Warnings = 0;                          // findings of the kind "warning"
  std::array<std::int64_t, kFindingKinds> PerKind{};  // findings per kind

  std::int64_t Findings() const { return Errors + Warnings; }
  void Merge(const TQualityCounts& other);
};

// The findings of the cases of a part of the run: their figures, and their
// lines of the quality file when it is written.
struct TQualityPart {
  TQualityCounts Counts;
  std::string Lines;         // "record;case id;severity;code;field;value;message" CR LF each
  bool KeepLines = false;    // write Lines
  bool CaseFlagged = false;  // the case in hand has a finding already

  // Empties the figures and lines; keeps KeepLines and CaseFlagged.
  void Clear() {
    Counts = {};
    Lines.clear();
  }
};

// What of a case is checked.
enum class TCheckScope {
  Case,     // the case's own fields and its grouping (a grouper result record)
  Weighed,  // only the weighing of a group named by the input (no grouper)
};

// The header line of the quality file, with its CR LF.
std::string_view QualityFileHeader();

// Checks the case `c`, grouped with `run` (its weighing `w`), as record
// `record` of the run (written in the "record" column). `firstOfCase`: the
// first record of its case, which is counted as a case and checked for the
// case's own fields; the further records of a single case (one per rotation
// of its diagnoses) are checked for their grouping only. Adds the findings
// to `part`. Safe on several threads at once, each with its own part, while
// no index is opened or closed.
void CheckCaseQuality(const TCaseRecord& c, const TWeighing& w, const TGroupingRun& run,
                      TCheckScope scope, std::int64_t record, bool firstOfCase, TQualityPart& part);

// The line kormil writes on standard error after a run whose cases had
// findings (without "kormil: " and the line end): "N of M cases have
// findings (E errors, W warnings); " and "see FILE" when `qualityFile` was
// written, else "write them with -quality=FILE". Empty when there were none.
std::string FindingsNotice(const TQualityCounts& counts, std::string_view qualityFile);

#endif
