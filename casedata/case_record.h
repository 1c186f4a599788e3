// The case record: every field of the case in hand, first the input items in
// the order of the SPG case line, then the result items that grouping and
// weighting add, then the integer lengths of stay.
#ifndef KORMILAN_CASEDATA_CASE_RECORD_H
#define KORMILAN_CASEDATA_CASE_RECORD_H

#include <cstdint>
#include <string_view>

#include "casedata/counted_text.h"
#include "common/run_settings.h"

constexpr int kDiagnosisCount = 30;
constexpr int kProcedureCount = 30;

struct TCaseRecord {
  // ---- input part, in the order of the SPG case line ----
  TCountedText<3> RecordTag;
  TCountedText<128> CaseId;
  TCountedText<20> CodingVariant;
  TCountedText<20> ExtraItem4;
  TCountedText<64> Producer;
  TCountedText<8> MbItem2;
  TCountedText<5> MbItem3;
  TCountedText<2> MbItem4;
  TCountedText<128> CaseId2;
  TCountedText<1> RecordStatus;
  TCountedText<2> Sex;
  TCountedText<14> BirthDate;
  TCountedText<3> AgeYears;
  TCountedText<4> MbItem14;
  TCountedText<4> MbItem15;
  TCountedText<14> AdmissionDateTime;
  TCountedText<10> AdmissionItem1;
  TCountedText<10> AdmissionType;
  TCountedText<10> AdmissionItem3;
  TCountedText<10> AdmissionItem4;
  TCountedText<10> AdmissionItem5;
  TCountedText<4> StayItem1;
  TCountedText<4> LeaveHours;
  TCountedText<4> StayItem3;
  TCountedText<2> PayerItem;
  TCountedText<14> DischargeDateTime;
  TCountedText<2> DischargeItem1;
  TCountedText<2> DischargeItem2;
  TCountedText<2> DischargeItem3;
  TOneBased<TCountedText<6>, kDiagnosisCount> Diagnosis;
  TCountedText<6> DiagnosisCodeSystem;
  TOneBased<TCountedText<6>, kProcedureCount> Procedure;
  TCountedText<12> Procedure1Start;
  TCountedText<6> ProcedureCodeSystem;
  TCountedText<4> AdmissionWeight;
  TCountedText<15> MfItem2;
  TOneBased<TCountedText<1>, 6> ExtraChar;
  TOneBased<TCountedText<255>, 5> ExtraText;

  // ---- result part ----
  TCountedText<64> ProgramName;
  TCountedText<64> ProgramVersion;
  TCountedText<10> GrouperDrg;
  TCountedText<5> GrouperVersionTag;
  TCountedText<3> Mdc;
  TCountedText<128> SpgTrace;
  TCountedText<5> CwVersionTag;
  TCountedText<10> FinalGroup;
  TCountedText<6> CostWeight;
  TCountedText<6> CwVersionTag2;
  TCountedText<12> EffectiveCostWeight;
  TCountedText<1> OutlierClass;
  TCountedText<12> LosDays;
  TCountedText<12> GrossLosDays;
  TCountedText<12> LosHours;
  TCountedText<12> GrossLosHours;
  TCountedText<5> RecordVersion;
  TCountedText<1> GroupMarker;
  TCountedText<1> GroupKind;
  TCountedText<255> MdcText;
  TCountedText<255> GroupText;
  TCountedText<8> MeanLos;
  TCountedText<8> LowTrimDays;
  TCountedText<8> HighTrimDays;
  TCountedText<8> SecondHighTrimDays;
  TCountedText<8> HighOutlierFactor;
  TCountedText<8> SecondHighOutlierFactor;
  // RelatedCode[1] holds at most 10 characters and RelatedText[1] at most
  // 64; whoever stores them cuts with SetRelatedCode and SetRelatedText. [2] to [4] hold 12 and
  // 255.
  TOneBased<TCountedText<12>, 4> RelatedCode;
  TOneBased<TCountedText<255>, 4> RelatedText;
  TCountedText<30> DiagnosisSeverities;
  TCountedText<2> MaxDiagnosisSeverity;
  TCountedText<30> ProcedureFlags;
  TCountedText<2> MaxProcedureFlag;
  TCountedText<2> ProcedureFlagCount;
  TCountedText<12> LosDays2;
  TCountedText<2> SeverityLevel;
  TCountedText<2> FshFlag;

  // ---- integer lengths of stay ----
  std::int32_t LosDaysNet2 = 0;
  std::int32_t LosDaysValue = 0;
  std::int32_t LosHoursValue = 0;
  std::int32_t GrossLosDaysValue = 0;
  std::int32_t GrossLosHoursValue = 0;
  std::int32_t LosMinutes = 0;
};

// Calls `f` with each result field of the case record (a TCountedText<N>,
// const when `Record` is), in the order they are declared. With the case
// line walk it names every text field of the record.
template <typename Record, typename F>
inline void ForEachResultField(Record& c, F&& f) {
  f(c.ProgramName);
  f(c.ProgramVersion);
  f(c.GrouperDrg);
  f(c.GrouperVersionTag);
  f(c.Mdc);
  f(c.SpgTrace);
  f(c.CwVersionTag);
  f(c.FinalGroup);
  f(c.CostWeight);
  f(c.CwVersionTag2);
  f(c.EffectiveCostWeight);
  f(c.OutlierClass);
  f(c.LosDays);
  f(c.GrossLosDays);
  f(c.LosHours);
  f(c.GrossLosHours);
  f(c.RecordVersion);
  f(c.GroupMarker);
  f(c.GroupKind);
  f(c.MdcText);
  f(c.GroupText);
  f(c.MeanLos);
  f(c.LowTrimDays);
  f(c.HighTrimDays);
  f(c.SecondHighTrimDays);
  f(c.HighOutlierFactor);
  f(c.SecondHighOutlierFactor);
  for (int k = 1; k <= 4; ++k) f(c.RelatedCode[k]);
  for (int k = 1; k <= 4; ++k) f(c.RelatedText[k]);
  f(c.DiagnosisSeverities);
  f(c.MaxDiagnosisSeverity);
  f(c.ProcedureFlags);
  f(c.MaxProcedureFlag);
  f(c.ProcedureFlagCount);
  f(c.LosDays2);
  f(c.SeverityLevel);
  f(c.FshFlag);
}

// Stores related code and text k (1 to 4) with their maximum lengths.
inline void SetRelatedCode(TCaseRecord& c, int k, std::string_view v) {
  c.RelatedCode[k] = k == 1 ? v.substr(0, 10) : v;
}
inline void SetRelatedText(TCaseRecord& c, int k, std::string_view v) {
  c.RelatedText[k] = k == 1 ? v.substr(0, 64) : v;
}

// Empties every field of the case record, sets the integers to 0 and presets
// the fixed result fields: program name and version, and from `v` the
// grouper and cost-weight version tags and the record version.
void ResetCase(TCaseRecord& c, const TRunVersions& v);
// The same for all but the fields of the SPG case line.
void ResetResultFields(TCaseRecord& c, const TRunVersions& v);

#endif
