#include "results/output_records.h"

#include "batch/kormilator.h"
#include "casedata/case_line.h"

namespace {

// Appends `text` followed by `separator`.
void Put(std::string& line, std::string_view text, char separator = '|') {
  line.append(text);
  line.push_back(separator);
}

// The first fields of every full form (layouts A, B and C).
void AppendLayoutAFull(const TCaseRecord& c, const TRunVersions& v, std::string& line) {
  Put(line, c.CaseId);
  Put(line, v.CwVersion);
  Put(line, v.GrouperVersion);
  Put(line, v.AutoListLabel);
  Put(line, c.Mdc);
  Put(line, c.FinalGroup);
  Put(line, c.GroupText);
  Put(line, c.LosDays);
  Put(line, c.LosHours);
  Put(line, OutlierText(c));
  Put(line, c.MeanLos);
  Put(line, c.LowTrimDays);
  Put(line, c.HighTrimDays);
  Put(line, c.SecondHighTrimDays);
  Put(line, c.CostWeight);
  Put(line, c.EffectiveCostWeight);
}

// The short form of layouts B and C.
void AppendLayoutBShort(const TCaseRecord& c, std::string& line) {
  Put(line, c.FinalGroup);
  Put(line, OutlierText(c));
  Put(line, c.EffectiveCostWeight);
  Put(line, c.GrouperDrg);
}

bool WritesGroupFields(char language) { return language == 'D' || language == 'F'; }

}  // namespace

void AppendCaseEcho(const TCaseRecord& c, std::string& line) {
  for (const TCaseLineField& f : kCaseLineFields) Put(line, f.Get(c));
}

void AppendResultFields(const TCaseRecord& c, char language, std::string& line) {
  Put(line, c.ProgramName);
  Put(line, c.ProgramVersion);
  Put(line, c.GrouperDrg);
  Put(line, c.GrouperVersionTag);
  Put(line, c.Mdc);
  Put(line, c.FshFlag);
  Put(line, c.CwVersionTag);
  Put(line, c.FinalGroup);
  Put(line, c.CostWeight);
  Put(line, c.CwVersionTag2);
  Put(line, c.EffectiveCostWeight);
  Put(line, c.OutlierClass);
  Put(line, c.LosDays);
  Put(line, c.LosHours);
  Put(line, c.RecordVersion);
  Put(line, c.GroupMarker);
  if (WritesGroupFields(language)) {
    Put(line, c.GroupKind, '^');
    Put(line, c.Mdc, '^');
    Put(line, c.MdcText, '^');
    Put(line, c.FinalGroup, '^');
    Put(line, c.GroupText, '^');
    Put(line, c.CostWeight, '^');
    Put(line, c.MeanLos, '^');
    Put(line, c.LowTrimDays, '^');
    Put(line, c.HighTrimDays, '^');
    Put(line, c.SecondHighTrimDays, '^');
    Put(line, c.HighOutlierFactor, '^');
    Put(line, c.SecondHighOutlierFactor);
  } else {
    Put(line, {});
  }
  if (WritesGroupFields(language)) {
    for (int k = 1; k <= 4; ++k) {
      Put(line, c.RelatedCode[k], '^');
      Put(line, c.RelatedText[k], k < 4 ? '^' : '|');
    }
  } else {
    Put(line, {});
  }
  Put(line, c.LosDays2);
  Put(line, c.DiagnosisSeverities, '^');
  Put(line, c.MaxDiagnosisSeverity, '^');
  Put(line, c.ProcedureFlags, '^');
  Put(line, c.MaxProcedureFlag, '^');
  Put(line, c.ProcedureFlagCount);
  Put(line, c.SpgTrace);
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
  if (recordIndex == 0) {
    AppendLayoutAFull(c, v, line);
    return;
  }
  Put(line, c.FinalGroup);
  Put(line, OutlierText(c));
  Put(line, c.EffectiveCostWeight);
}

void AppendMedstatDrgLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                          std::string& line) {
  if (recordIndex == 0) {
    AppendLayoutAFull(c, v, line);
    Put(line, c.GrouperDrg);
    return;
  }
  AppendLayoutBShort(c, line);
}

void AppendDrgPrfLine(const TCaseRecord& c, const TRunVersions& v, std::int32_t recordIndex,
                      std::string& line) {
  if (recordIndex == 0) {
    AppendLayoutAFull(c, v, line);
    Put(line, c.GrouperDrg);
    Put(line, c.DiagnosisSeverities);
    Put(line, c.MaxDiagnosisSeverity);
    Put(line, c.ProcedureFlags);
    Put(line, c.MaxProcedureFlag);
    Put(line, c.ProcedureFlagCount);
    return;
  }
  AppendLayoutBShort(c, line);
}

// ---- TKormilator ----

namespace {

// Formats one layout line with `append` and writes it whole into `out`.
template <typename F>
void WriteLayoutLine(TLineWriter& out, F&& append) {
  std::string line;
  line.reserve(512);
  append(line);
  out.WriteLine(line);
}

}  // namespace

void TKormilator::WriteCaseEcho(std::string& line) const { AppendCaseEcho(Case, line); }

void TKormilator::WriteResultFields(std::string& line) const {
  AppendResultFields(Case, Language, line);
}

void TKormilator::WriteMedstatLine(std::int32_t recordIndex) {
  WriteLayoutLine(OutFile, [&](std::string& line) {
    AppendMedstatLine(Case, {CwVersion, GrouperVersion, AutoListLabel}, recordIndex, line);
  });
}

void TKormilator::WriteMedstatDrgLine(std::int32_t recordIndex) {
  WriteLayoutLine(OutFile, [&](std::string& line) {
    AppendMedstatDrgLine(Case, {CwVersion, GrouperVersion, AutoListLabel}, recordIndex, line);
  });
}

void TKormilator::WriteDrgPrfLine(std::int32_t recordIndex) {
  WriteLayoutLine(OutFile, [&](std::string& line) {
    AppendDrgPrfLine(Case, {CwVersion, GrouperVersion, AutoListLabel}, recordIndex, line);
  });
}
