#include "casedata/case_line.h"

#include <type_traits>
#include <utility>

#include "batch/kormilator.h"
#include "casedata/code_mapping.h"
#include "common/text_helpers.h"

namespace {

// A field of its own, such as RecordTag.
template <auto M>
constexpr TCaseLineField Plain(std::string_view name) {
  using T = std::remove_cvref_t<decltype(std::declval<TCaseRecord&>().*M)>;
  return {name, 0, T::MaxLength, [](const TCaseRecord& c) -> std::string_view { return c.*M; },
          [](TCaseRecord& c, std::string_view v) { (c.*M).Set(v); }};
}

// Item K of an indexed run, such as Diagnosis[K].
template <auto M, int K>
constexpr TCaseLineField Item(std::string_view name) {
  using T = std::remove_cvref_t<decltype((std::declval<TCaseRecord&>().*M)[K])>;
  return {name, K, T::MaxLength, [](const TCaseRecord& c) -> std::string_view { return (c.*M)[K]; },
          [](TCaseRecord& c, std::string_view v) { (c.*M)[K].Set(v); }};
}

// Items First to First + n - 1 of an indexed run.
template <auto M, int First, int... I>
constexpr std::array<TCaseLineField, sizeof...(I)> Items(std::string_view name,
                                                         std::integer_sequence<int, I...>) {
  return {Item<M, First + I>(name)...};
}
template <auto M, int First, int Last>
constexpr auto Run(std::string_view name) {
  return Items<M, First>(name, std::make_integer_sequence<int, Last - First + 1>());
}

constexpr std::array<TCaseLineField, kCaseLineFieldCount> MakeCaseLineFields() {
  std::array<TCaseLineField, kCaseLineFieldCount> t{};
  std::size_t n = 0;
  auto add = [&](const TCaseLineField& f) {
    if (n >= t.size()) throw "more case line fields than the line has";
    t[n++] = f;
  };
  auto addRun = [&](const auto& items) {
    for (const TCaseLineField& f : items) add(f);
  };
  using R = TCaseRecord;
  add(Plain<&R::RecordTag>("RecordTag"));
  add(Plain<&R::CaseId>("CaseId"));
  add(Plain<&R::CodingVariant>("CodingVariant"));
  add(Plain<&R::ExtraItem4>("ExtraItem4"));
  add(Plain<&R::Producer>("Producer"));
  add(Plain<&R::MbItem2>("MbItem2"));
  add(Plain<&R::MbItem3>("MbItem3"));
  add(Plain<&R::MbItem4>("MbItem4"));
  add(Plain<&R::CaseId2>("CaseId2"));
  add(Plain<&R::RecordStatus>("RecordStatus"));
  add(Plain<&R::Sex>("Sex"));
  add(Plain<&R::BirthDate>("BirthDate"));
  add(Plain<&R::AgeYears>("AgeYears"));
  add(Plain<&R::MbItem14>("MbItem14"));
  add(Plain<&R::MbItem15>("MbItem15"));
  add(Plain<&R::AdmissionDateTime>("AdmissionDateTime"));
  add(Plain<&R::AdmissionItem1>("AdmissionItem1"));
  add(Plain<&R::AdmissionType>("AdmissionType"));
  add(Plain<&R::AdmissionItem3>("AdmissionItem3"));
  add(Plain<&R::AdmissionItem4>("AdmissionItem4"));
  add(Plain<&R::AdmissionItem5>("AdmissionItem5"));
  add(Plain<&R::StayItem1>("StayItem1"));
  add(Plain<&R::LeaveHours>("LeaveHours"));
  add(Plain<&R::StayItem3>("StayItem3"));
  add(Plain<&R::PayerItem>("PayerItem"));
  add(Plain<&R::DischargeDateTime>("DischargeDateTime"));
  add(Plain<&R::DischargeItem1>("DischargeItem1"));
  add(Plain<&R::DischargeItem2>("DischargeItem2"));
  add(Plain<&R::DischargeItem3>("DischargeItem3"));
  addRun(Run<&R::Diagnosis, 1, kDiagnosisCount>("Diagnosis"));
  add(Plain<&R::DiagnosisCodeSystem>("DiagnosisCodeSystem"));
  add(Item<&R::Procedure, 1>("Procedure"));
  add(Plain<&R::Procedure1Start>("Procedure1Start"));
  addRun(Run<&R::Procedure, 2, kProcedureCount>("Procedure"));
  add(Plain<&R::ProcedureCodeSystem>("ProcedureCodeSystem"));
  add(Plain<&R::AdmissionWeight>("AdmissionWeight"));
  add(Plain<&R::MfItem2>("MfItem2"));
  addRun(Run<&R::ExtraChar, 1, 6>("ExtraChar"));
  addRun(Run<&R::ExtraText, 1, 5>("ExtraText"));
  if (n != t.size()) throw "fewer case line fields than the line has";
  return t;
}

}  // namespace

constinit const std::array<TCaseLineField, kCaseLineFieldCount> kCaseLineFields =
    MakeCaseLineFields();

void ParseCaseLine(TCaseRecord& c, const TResetValues& v, std::string_view line) {
  ResetCase(c, v);
  // Once the line is used up every further field is empty, as the reset left it.
  for (const TCaseLineField& f : kCaseLineFields) {
    if (line.empty()) break;
    f.Set(c, SplitField(line));
  }
  if (c.CodingVariant == "P") MapCodes(c);
}

void TKormilator::ParseCaseLine(std::string_view line) {
  ::ParseCaseLine(Case, TResetValues{GrouperVersion, CwVersion, RecordVersionSetting}, line);
}
