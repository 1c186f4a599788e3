/*
 * Runs the list-driven rules on one made-up case at a time, against small catalogue indexes built
 * from the row tables below. The suite set-up writes and opens the two indexes once, and their
 * handles are shared by the tests, so it has to come before any Run. Run prepares a case from its
 * TCase description and applies the rules of its version; ExpectRow then compares the final group
 * and the trace.
 */
#include "tests/spg/rule_fixture.h"

#include <cstring>

#include "common/number_format.h"
#include "lookup/lookup.h"
#include "spg/rule_sets.h"
#include "tests/support/test_support.h"

namespace {

// Group rows, the same under "5.1" and "6.0": kind, MDC and weight (column 8;
// the weight searches read the "5.1" rows). A group without a row has an
// empty kind and MDC.
const char* const kGroupRows[] = {
    "221|P||08|||||1.000|",  // kind P: short stays go to 920 and 1901
    "629|M||15|||||0.500|",  // MDC 15: no short-stay groups, no severity step
    "640|M||15|||||0.500|",  //
    "310|M||04|||||1.000|",  //
    "700|M||25|||||1.000|",  // MDC 25: severity "4" is level 2
    // Tdelic DRGs (379 has a comma weight)
    "370|M||14|||||1.200|",
    "371|M||14|||||0.800|",
    "372|M||14|||||0.900|",
    "373|M||14|||||1.000|",
    "374|M||14|||||0.500|",
    "375|M||14|||||2.000|",
    "379|M||14|||||1,5|",
    // Tcbproc DRGs (599 has no row)
    "491|P||08|||||1.0|",
    "492|P||08|||||2.0|",
    "493|P||08|||||1.0|",
    "494|P||08|||||1.0|",
    "495|P||08|||||1.0|",
    "531|P||08|||||1.0|",
    "532|P||08|||||1.0|",
    "533|P||08|||||1.0|",
    "534|P||08|||||1.0|",
    "535|P||08|||||1.0|",
    // Tsingproc DRGs
    "501|P||08|||||2.0|",
    "502|P||08|||||1.0|",
    "503|P||08|||||1.0|",
    "504|P||08|||||1.0|",
    "505|P||08|||||1.0|",
    "506|P||08|||||2.1|",
    "511|P||08|||||1.0|",
    "512|P||08|||||1.0|",
    "513|P||08|||||1.0|",
    "514|P||08|||||1.0|",
    "515|P||08|||||1.0|",
    "521|P||08|||||1.5|",
    "522|P||08|||||1.5|",
    "523|P||08|||||0.000|",
};

// Lists and tables, the same under both versions (rows "cw<version>_...").
const char* const kDomainRows[] = {
    "Lpremdc_541|KEY|",
    "Lcdef_3794|KEY|",
    "Litic_9390|KEY|",
    "Listimc_0492|KEY|",
    "Lkiduri_5503|KEY|",
    "Lenmt_0621|KEY|",
    "Lopknee_8154|KEY|",
    "Licc_3961|KEY|",
    "Lexcendo_4513|KEY|",
    "Lincendo_4516|KEY|",
    "Tdelic_7359|KEY|371|372|373|",
    "Tdelic_7400|KEY|370|374|375|",
    "Tdelic_7401|KEY|",
    "Tdelic_7402|KEY|379|379|379|",
    "Tcbproc_5110-5122|||491|492|493|494|495|",
    "Tcbproc_5110-5111|||531|532|533|534|535|",
    "Tcbproc_5112-5113|||599|599|599|599|599|",
    "Tsingproc_5122||501|502|503|504|505|",
    "Tsingproc_5123||506|506|506|506|506|",
    "Tsingproc_5124||511|512|513|514|515|",
    "Tsingproc_5125||521|521|521|521|521|",
    "Tsingproc_5126||522|522|522|522|522|",
    "Tsingproc_5127||523|523|523|523|523|",
    "Lcranio_0124|KEY|",
    "Lcardio_3722|KEY|",
    "Lcm_I210|KEY|",
    "Tcsp_8151-8152|KEY2|",
    "Lsgd_4311|KEY|",
    "Lsuc_K250|KEY|",
    "Tccm_210-8172|||211|",
    "Tccm_812-8172|||816|",
    "Lnicc_300|KEY|",
    "Tapccm_301||961|",
    "Tapcc_310||311|312|",
    "Tapcc_320||321||",
    "Tapcc2_320||322|",
    "Laclk_Z380|KEY|",
    "Lnoaclk_Z381|KEY|",
    "Tapmop_330|KEY|2|969|",
    "Tapmop_331|KEY|x|970|",
    "Lapexcsh_341|KEY|",
    "Lapincsh_340|KEY|",
    "Lapincsh_341|KEY|",
    "Lapincsh_640|KEY|",
};

// Only the "6.0" list holds DRG 804.
const char* const kDomainRows60[] = {"cw6.0_Lpremdc_804|KEY|"};

// Each row is written once per version, so the first one becomes "5.1#221|P||08|..." and
// "6.0#221|P||08|...".
std::string GroupSource() {
  std::string s;
  for (const char* v : {"5.1", "6.0"})
    for (const char* row : kGroupRows) s += std::string(v) + "#" + row + "\n";
  return s;
}

std::string DomainSource() {
  std::string s;
  for (const char* v : {"5.1", "6.0"})
    for (const char* row : kDomainRows) s += "cw" + std::string(v) + "_" + row + "\n";
  // These rows already carry their "cw6.0_" prefix and go in as they stand.
  for (const char* row : kDomainRows60) s += std::string(row) + "\n";
  return s;
}

// Lives beyond SetUpTestSuite because the index files opened there lie in this directory.
std::unique_ptr<TTempDir> CatalogueDir;

}  // namespace

// \xE9 is a single byte, not UTF-8, and the colon ends the hex escape. Sev(2) gives
// "Severit\xE9:2^".
std::string Sev(int level) { return "Severit\xE9:" + std::to_string(level) + "^"; }

// Ctx is tied to Case and Record before the body fills them; the steps below then depend on their
// order.
TPreparedCase::TPreparedCase(const TCase& k, std::int32_t drgIndex, std::int32_t domIndex)
    : Ctx{Case,
          grouper_records::TResultRecord(Record, grouper_records::kResultSize),
          drgIndex,
          domIndex,
          k.V60 ? "6.0" : "5.1",
          "1.8",
          {},
          {},
          {},
          {},
          {}} {
  // Blanks stand for unused slots and pad codes shorter than their slot.
  std::memset(Record, ' ', sizeof Record);
  for (std::size_t i = 0; i < k.Diagnoses.size(); ++i) {
    // Slots are five bytes wide, so the second diagnosis starts at offset 123. The whole code is
    // copied, so it must fit its slot. Case counts the same codes from 1.
    std::memcpy(Record + 118 + 5 * i, k.Diagnoses[i].data(), k.Diagnoses[i].size());
    Case.Diagnosis[static_cast<int>(i) + 1] = k.Diagnoses[i];
  }
  for (std::size_t i = 0; i < k.Procedures.size(); ++i) {
    // Four bytes per procedure: the third starts at offset 276.
    std::memcpy(Record + 268 + 4 * i, k.Procedures[i].data(), k.Procedures[i].size());
    Case.Procedure[static_cast<int>(i) + 1] = k.Procedures[i];
  }
  Case.AdmissionDateTime = "200703051000";
  Case.BirthDate = "19600101";
  // Taken from the test row, not worked out from the two dates above, which would give 47.
  Case.AgeYears = k.Age;
  Case.AdmissionItem1 = "1";
  Case.AdmissionType = "1";
  Case.DischargeItem1 = "1";
  Case.DischargeItem2 = "1";
  // Net and gross stay start equal; a test that needs them to differ sets them in Edit.
  Case.LosDaysValue = Case.LosDaysNet2 = Case.GrossLosDaysValue = k.Days;
  Case.LosHoursValue = Case.GrossLosHoursValue = k.Hours;
  Case.LosDays = Case.LosDays2 = Case.GrossLosDays = FormatInteger(k.Days);
  Case.LosHours = Case.GrossLosHours = FormatInteger(k.Hours);
  Case.MaxDiagnosisSeverity = k.Severity;
  Case.ProcedureFlagCount = k.FlagCount;
  Case.SeverityLevel = "1";
  Case.FshFlag = "0";
  Case.GrouperDrg = k.Drg;
  Case.FinalGroup = k.Drg;
  LoadSlots(Ctx);
  SetCurrentDrg(Ctx, k.Drg, "3M");
  // Copied only after SetCurrentDrg, since nothing in this constructor sets the kind or MDC
  // directly.
  Ctx.GrouperKind = Case.GroupKind;
  Ctx.GrouperMdc = Case.Mdc;
  // Comes last so that a test can override any default above; the steps before it are not repeated
  // afterwards.
  if (k.Edit) k.Edit(Ctx);
}

std::int32_t TListRulesTest::DrgIndex = 0;
std::int32_t TListRulesTest::DomIndex = 0;

void TListRulesTest::SetUpTestSuite() {
  // Zero means not opened yet. A further suite sharing this set-up keeps the open indexes.
  if (DrgIndex) return;
  CatalogueDir = std::make_unique<TTempDir>("listrules");
  BuildIndex(*CatalogueDir / "drg.inx", GroupSource(), CatalogueDir->Path());
  BuildIndex(*CatalogueDir / "dom.inx", DomainSource(), CatalogueDir->Path());
  DrgIndex = ReadMPIndex_Open((*CatalogueDir / "drg.inx").c_str());
  DomIndex = ReadMPIndex_Open((*CatalogueDir / "dom.inx").c_str());
  ASSERT_GT(DrgIndex, 0);
  ASSERT_GT(DomIndex, 0);
}

std::unique_ptr<TPreparedCase> TListRulesTest::Run(const TCase& k) {
  auto p = std::make_unique<TPreparedCase>(k, DrgIndex, DomIndex);
  // The version is chosen by the same flag as in the constructor, so the rules and the catalogue
  // rows they look up belong together.
  ApplyListDrivenRules(p->Ctx, *FindVersionProfile(k.V60 ? "6.0" : "5.1").ListVariant);
  return p;
}

void TListRulesTest::ExpectRow(const TRow& row) {
  const auto p = Run(row.Case);
  EXPECT_EQ(p->Case.FinalGroup.View(), row.Final);
  // The trace also catches a case that reaches the right group by the wrong rule.
  EXPECT_EQ(p->Case.SpgTrace.View(), row.Trace);
}

// GoogleTest accepts only letters, digits and underscores here, and each name must be unique
// within its suite.
std::string RowName(const ::testing::TestParamInfo<TRow>& info) { return info.param.Name; }
