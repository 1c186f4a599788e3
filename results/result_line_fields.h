// The numbers of the fields of a result line of an "MS" or "DRG" run: the 105
// fields of the case line (casedata/case_line.h), then result fields 106 to
// 126 (AppendResultFields, results/output_records.h), each followed by "|".
// Every reader of such a line takes the numbers from here.
#ifndef KORMILAN_RESULTS_RESULT_LINE_FIELDS_H
#define KORMILAN_RESULTS_RESULT_LINE_FIELDS_H

// The number of fields of a result line, and the numbers (from 1) of the
// fields that readers pick out.
inline constexpr int kResultFieldCount = 126;
inline constexpr int kCaseIdField = 2;
inline constexpr int kGrouperDrgField = 108;
inline constexpr int kGrouperVersionField = 109;
inline constexpr int kMdcField = 110;
inline constexpr int kCwVersionField = 112;
inline constexpr int kFinalGroupField = 113;
inline constexpr int kEffectiveCostWeightField = 116;
inline constexpr int kOutlierClassField = 117;
// With group texts (-language): GroupKind ^ MDC ^ MDC text ^ final group ^
// group text ^ cost weight ^ ...; empty without.
inline constexpr int kGroupDescriptionField = 122;
inline constexpr int kGroupTextPiece = 4;  // from 0, of the pieces of field 122
// A group: DiagnosisSeverities ^ MaxDiagnosisSeverity ^ ProcedureFlags ^
// MaxProcedureFlag ^ ProcedureFlagCount.
inline constexpr int kSeveritiesAndFlagsField = 125;
inline constexpr int kSpgTraceField = 126;

#endif
