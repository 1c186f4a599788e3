#include "results/output_records.h"

#include <cstring>

#include "casedata/field_line.h"

namespace {

// The first fields of every full form (layouts A, B and C).
template <typename Put>
void PutLayoutAFull(const TCaseRecord& c, const TRunVersions& v, Put& put) {
  put(c.CaseId);
  put(v.CwVersion);
  put(v.GrouperVersion);
  put(v.AutoListLabel);
  put(c.Mdc);
  put(c.FinalGroup);
  put(c.GroupText);
  put(c.LosDays);
  put(c.LosHours);
  put(OutlierText(c));
  put(c.MeanLos);
  put(c.LowTrimDays);
  put(c.HighTrimDays);
  put(c.SecondHighTrimDays);
  put(c.CostWeight);
  put(c.EffectiveCostWeight);
}

// The short form of layout A; layouts B and C add GrouperDrg.
template <typename Put>
void PutLayoutAShort(const TCaseRecord& c, Put& put) {
  put(c.FinalGroup);
  put(OutlierText(c));
  put(c.EffectiveCostWeight);
}

bool WritesGroupFields(char language) { return language == 'D' || language == 'F'; }

// Layout A, full form for record index 0, short form otherwise.
template <typename Put>
void PutLayoutA(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex, Put& put) {
  if (recordIndex == 0)
    PutLayoutAFull(c, v, put);
  else
    PutLayoutAShort(c, put);
}

// Layout B: layout A followed by the grouper's DRG, in either form.
template <typename Put>
void PutLayoutB(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex, Put& put) {
  PutLayoutA(c, v, recordIndex, put);
  put(c.GrouperDrg);
}

}  // namespace

void AppendResultFields(const TCaseRecord& c, char language, std::string& line) {
  const bool groups = WritesGroupFields(language);
  AppendFields(line, [&c, groups](auto&& put) {
    put(c.ProgramName);
    put(c.ProgramVersion);
    put(c.GrouperDrg);
    put(c.GrouperVersionTag);
    put(c.Mdc);
    put(c.FshFlag);
    put(c.CwVersionTag);
    put(c.FinalGroup);
    put(c.CostWeight);
    put(c.CwVersionTag2);
    put(c.EffectiveCostWeight);
    put(c.OutlierClass);
    put(c.LosDays);
    put(c.LosHours);
    put(c.RecordVersion);
    put(c.GroupMarker);
    if (groups) {
      put(c.GroupKind, '^');
      put(c.Mdc, '^');
      put(c.MdcText, '^');
      put(c.FinalGroup, '^');
      put(c.GroupText, '^');
      put(c.CostWeight, '^');
      put(c.MeanLos, '^');
      put(c.LowTrimDays, '^');
      put(c.HighTrimDays, '^');
      put(c.SecondHighTrimDays, '^');
      put(c.HighOutlierFactor, '^');
      put(c.SecondHighOutlierFactor);
      for (int k = 1; k <= 4; ++k) {
        put(c.RelatedCode[k], '^');
        put(c.RelatedText[k], k < 4 ? '^' : '|');
      }
    } else {
      put({});  // field 122
      put({});  // field 123
    }
    put(c.LosDays2);
    put(c.DiagnosisSeverities, '^');
    put(c.MaxDiagnosisSeverity, '^');
    put(c.ProcedureFlags, '^');
    put(c.MaxProcedureFlag, '^');
    put(c.ProcedureFlagCount);
    put(c.SpgTrace);
  });
}

std::string_view OutlierText(const TCaseRecord& c) {
  if (c.OutlierClass == "1") return "I";
  if (c.OutlierClass == "2") return "L";
  if (c.OutlierClass == "3") return "H";
  if (c.OutlierClass == "4") return "HH";
  return {};
}

void AppendMedstatLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                       std::string& line) {
  AppendFields(line, [&](auto&& put) { PutLayoutA(c, v, recordIndex, put); });
}

void AppendMedstatDrgLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                          std::string& line) {
  AppendFields(line, [&](auto&& put) { PutLayoutB(c, v, recordIndex, put); });
}

// Layout C: layout B; the full form adds the severity and flag summaries.
void AppendDrgPrfLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                      std::string& line) {
  AppendFields(line, [&](auto&& put) {
    PutLayoutB(c, v, recordIndex, put);
    if (recordIndex != 0) return;
    put(c.DiagnosisSeverities);
    put(c.MaxDiagnosisSeverity);
    put(c.ProcedureFlags);
    put(c.MaxProcedureFlag);
    put(c.ProcedureFlagCount);
  });
}

void AppendLayoutLine(TResultLayout layout, const TCaseRecord& c, const TRunVersions& v,
                      std::int32_t recordIndex, std::string& line) {
  switch (layout) {
    case TResultLayout::MedstatDrg:
      return AppendMedstatDrgLine(c, v, recordIndex, line);
    case TResultLayout::DrgProfile:
      return AppendDrgPrfLine(c, v, recordIndex, line);
    case TResultLayout::Medstat:
    case TResultLayout::CaseLine:
      return AppendMedstatLine(c, v, recordIndex, line);
  }
}
