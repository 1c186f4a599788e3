#include "results/output_records.h"

#include <cstring>

#include "casedata/field_line.h"
#include "results/result_line_fields.h"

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

// Flattened: the walk and every call in it are inlined into this function,
// as the fields once written one by one were. Without it the compiler keeps
// the walk of the writing pass as a function of its own, whose write pointer
// then lives in memory and is loaded again after each copy (a char store may
// alias it). bench_result_line: 130 ns a line with the group texts and 78
// without, against 41 and 24 flattened (and 40 and 24 before the walk).
[[gnu::flatten]] void AppendResultFields(const TCaseRecord& c, char language, std::string& line) {
  const bool groups = WritesGroupFields(language);
  AppendFields(line, [&c, groups](auto&& put) {
    // A field's members separated by "^", the last followed by "|"; a field
    // without members is empty.
    ForEachResultLineField(c, groups, [&put](const auto&... members) {
      if constexpr (sizeof...(members) == 0) {
        put({});
      } else {
        std::size_t left = sizeof...(members);
        (put(members, --left > 0 ? '^' : '|'), ...);
      }
    });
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
