// Rules 1 to 27 of the list-driven sequence under "5.1" (grouper "1.8") and
// "6.0": for each rule a case that fires it and a near case that does not.
#include "spg/rule_sets.h"
#include "tests/spg/rule_fixture.h"

namespace {

// Rule 3 reads this field and also needs a stay under 24 hours, so the rows that use it set Days
// and Hours as well. At 20 hours DRG 200 ends in 921; at 24 hours it stays 200.
void ShortStay(TSpgContext& x) { x.Case.DischargeItem1 = "5"; }
// Rule 4 reads DischargeItem2, not the DischargeItem1 that rule 3 uses. The value "6" written by
// R4_discharge_6 counts as a transfer too, while "7" does not.
void TransferOut(TSpgContext& x) { x.Case.DischargeItem2 = "4"; }

// A trace starts with "3M:" and the DRG, then gets one label:group step for each rule that fires.
// Some rules are final and go straight to "Exit", as 907 does. After the others later rules may
// still fire, and a FINAL-END step repeats the last group: DRG 200 with 4191 and 3794 passes
// through 905 to 902. Under "6.0" the severity step stands just before FINAL-END, hence Sev(1) in
// those rows. The designated initialisers must follow the member order of TCase, or the table does
// not compile.
const TRow kSequenceRows[] = {
    // 1: short stay in 637 with StayItem1 empty or "0"
    {"R1_fires", {.Drg = "637", .Days = 1, .Hours = 23}, "907", "3M:637^spg:907^Exit"},
    {"R1_stay_item_zero",
     {.Drg = "637", .Days = 2, .Hours = 23, .Edit = [](TSpgContext& x) { x.Case.StayItem1 = "0"; }},
     "907",
     "3M:637^spg:907^Exit"},
    {"R1_stay_item_set",
     {.Drg = "637", .Days = 1, .Hours = 20, .Edit = [](TSpgContext& x) { x.Case.StayItem1 = "1"; }},
     "637",
     "3M:637^FINAL-END:637^Exit"},
    {"R1_24_hours", {.Drg = "637", .Days = 2, .Hours = 24}, "637", "3M:637^FINAL-END:637^Exit"},
    {"R1_3_days", {.Drg = "637", .Days = 3, .Hours = 20}, "637", "3M:637^FINAL-END:637^Exit"},
    // 2: admitted on 1 January with admission type 4
    {"R2_fires",
     {.Drg = "585",
      .Edit =
          [](TSpgContext& x) {
            // Year to minute, so this is 1 January 2007 at 10:00. The rule needs this day and the
            // admission type below together.
            x.Case.AdmissionDateTime = "200701011000";
            x.Case.AdmissionType = "4";
          }},
     "908",
     "3M:585^spg:908^Exit"},
    {"R2_other_type",
     {.Drg = "200",
      .Edit =
          [](TSpgContext& x) {
            // The day satisfies rule 2 here, so the row shows that type "3" keeps it from firing.
            x.Case.AdmissionDateTime = "200701011000";
            x.Case.AdmissionType = "3";
          }},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    {"R2_short_date",
     {.Drg = "200",
      .Edit =
          [](TSpgContext& x) {
            // Five characters cannot hold a month and a day. With the matching type "4" set, the
            // rule must pass over the short text without firing or failing.
            x.Case.AdmissionDateTime = "20070";
            x.Case.AdmissionType = "4";
          }},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    // 3: death within a day outside the pre-MDC list and MDC 15
    {"R3_procedural",
     {.Drg = "221", .Days = 1, .Hours = 20, .Edit = ShortStay},
     "920",
     "3M:221^no-Lpremdc:920^Exit"},
    {"R3_other_kind",
     {.Drg = "200", .Days = 1, .Hours = 20, .Edit = ShortStay},
     "921",
     "3M:200^no-Lpremdc:921^Exit"},
    {"R3_mdc15",
     {.Drg = "629", .Days = 1, .Hours = 20, .Edit = ShortStay},
     "629",
     "3M:629^FINAL-END:629^Exit"},
    {"R3_premdc_ends_at_R8",
     {.Drg = "541", .Days = 1, .Hours = 20, .Edit = ShortStay},
     "541",
     "3M:541^Exit-PREMDC:541^Exit"},
    {"R3_24_hours",
     {.Drg = "200", .Days = 2, .Hours = 24, .Edit = ShortStay},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    // 4: transfer within a day; 1901 only under 6.0 for kind P
    {"R4_51",
     {.Drg = "221", .Days = 1, .Hours = 20, .Edit = TransferOut},
     "901",
     "3M:221^no-Lpremdc:901^Exit"},
    {"R4_60_procedural",
     {.V60 = true, .Drg = "221", .Days = 1, .Hours = 20, .Edit = TransferOut},
     "1901",
     "3M:221^no-Lpremdc:1901^Exit"},
    {"R4_60_other_kind",
     {.V60 = true, .Drg = "200", .Days = 1, .Hours = 20, .Edit = TransferOut},
     "901",
     "3M:200^no-Lpremdc:901^Exit"},
    {"R4_discharge_6",
     {.Drg = "200",
      .Days = 1,
      .Hours = 20,
      .Edit = [](TSpgContext& x) { x.Case.DischargeItem2 = "6"; }},
     "901",
     "3M:200^no-Lpremdc:901^Exit"},
    {"R4_admitted_by_transfer",
     {.Drg = "200",
      .Days = 1,
      .Hours = 20,
      .Edit =
          [](TSpgContext& x) {
            // The same value as in TransferOut, written out because a case takes a single Edit
            // function and this row has to set a second field.
            x.Case.DischargeItem2 = "4";
            // An admission by transfer cancels rule 4. With 20 hours and a transfer discharge DRG
            // 200 would otherwise end in 901, as in R4_discharge_6; here it runs on to FINAL-END
            // unchanged.
            x.Case.AdmissionItem1 = "6";
          }},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    {"R4_discharge_7",
     {.Drg = "200",
      .Days = 1,
      .Hours = 20,
      .Edit = [](TSpgContext& x) { x.Case.DischargeItem2 = "7"; }},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    // 5, 6
    {"R5_fires", {.Drg = "803", .Procedures = {"0092"}}, "904", "3M:803^spg:904^Exit"},
    {"R5_other_procedure",
     {.Drg = "803", .Procedures = {"0093"}},
     "803",
     "3M:803^FINAL-END:803^Exit"},
    {"R6_fires", {.Drg = "804"}, "906", "3M:804^spg:906^Exit"},
    {"R6_4191_goes_to_R9",
     {.Drg = "804", .Procedures = {"1111", "4191"}},
     "905",
     "3M:804^spg:905^FINAL-END:905^Exit"},
    {"R6_9972_premdc_ends_at_R8",
     {.V60 = true, .Drg = "804", .Procedures = {"9972"}},
     "804",
     "3M:804^Exit-PREMDC:804^Exit"},
    // 7: 6.0 only
    {"R7_severity",
     {.V60 = true, .Drg = "482", .Severity = "2"},
     "859",
     "3M:482^Exit-859:859^Exit"},
    {"R7_licc",
     {.V60 = true, .Drg = "482", .Procedures = {"3961"}},
     "859",
     "3M:482^Exit-859:859^Exit"},
    {"R7_low_severity",
     {.V60 = true, .Drg = "482", .Severity = "1"},
     "482",
     "3M:482^" + Sev(1) + "FINAL-END:482^Exit"},
    {"R7_not_under_51", {.Drg = "482", .Severity = "2"}, "482", "3M:482^FINAL-END:482^Exit"},
    // 8
    {"R8_fires", {.Drg = "541"}, "541", "3M:541^Exit-PREMDC:541^Exit"},
    // 9 hides the later DRG tests but not rules 10, 13, 20 and 22
    {"R9_hides_R14",
     {.Drg = "585", .Procedures = {"9390", "9972"}},
     "905",
     "3M:585^spg:905^FINAL-END:905^Exit"},
    {"R9_then_R13",
     {.Drg = "585", .Procedures = {"9972", "0492"}},
     "911",
     "3M:585^spg:905^Listimc:911^FINAL-END:911^Exit"},
    {"R9_then_R10",
     {.Drg = "200", .Procedures = {"4191", "3794"}},
     "902",
     "3M:200^spg:905^Lcdef:902^FINAL-END:902^Exit"},
    // 10: any DRG; hides rule 12
    {"R10_high_severity",
     {.Drg = "156", .Procedures = {"9390", "3794"}, .Severity = "4"},
     "903",
     "3M:156^Lcdef:903^FINAL-END:903^Exit"},
    {"R10_severity_3",
     {.Drg = "156", .Procedures = {"9390", "3794"}, .Severity = "3"},
     "902",
     "3M:156^Lcdef:902^FINAL-END:902^Exit"},
    // 11
    {"R11_fires",
     {.Drg = "458", .Diagnoses = {"T200", "T313"}},
     "914",
     "3M:458^spg:914^FINAL-END:914^Exit"},
    {"R11_other_burn",
     {.Drg = "458", .Diagnoses = {"T200", "T315"}},
     "458",
     "3M:458^FINAL-END:458^Exit"},
    // 12
    {"R12_fires",
     {.Drg = "156", .Procedures = {"1111", "9390"}},
     "935",
     "3M:156^Litic:935^FINAL-END:935^Exit"},
    {"R12_no_litic", {.Drg = "156", .Procedures = {"5503"}}, "156", "3M:156^FINAL-END:156^Exit"},
    // 13 and 22: exclusive through the principal diagnosis
    {"R13_fires",
     {.Drg = "200", .Procedures = {"0492"}, .Diagnoses = {"I495"}},
     "911",
     "3M:200^Listimc:911^FINAL-END:911^Exit"},
    {"R22_Z458",
     {.Drg = "200", .Procedures = {"0492"}, .Diagnoses = {"Z4581"}},
     "912",
     "3M:200^Listimc:912^FINAL-END:912^Exit"},
    {"R22_T851",
     {.Drg = "200", .Procedures = {"0492"}, .Diagnoses = {"T851"}},
     "912",
     "3M:200^Listimc:912^FINAL-END:912^Exit"},
    {"R13_R22_no_listimc",
     {.Drg = "200", .Procedures = {"0493"}, .Diagnoses = {"T851"}},
     "200",
     "3M:200^FINAL-END:200^Exit"},
    // 14: the worked example, under both versions
    {"R14_51", {.Drg = "585", .Procedures = {"9390"}}, "936", "3M:585^spg:936^FINAL-END:936^Exit"},
    {"R14_60",
     {.V60 = true, .Drg = "585", .Procedures = {"9390"}},
     "936",
     "3M:585^spg:936^" + Sev(1) + "FINAL-END:936^Exit"},
    {"R14_no_litic",
     {.Drg = "585", .Procedures = {"0492"}, .Diagnoses = {"T851"}},
     "912",
     "3M:585^Listimc:912^FINAL-END:912^Exit"},
    // 15 to 19
    {"R15_fires",
     {.Drg = "550", .Procedures = {"3929"}},
     "913",
     "3M:550^spg:913^FINAL-END:913^Exit"},
    {"R15_other_procedure",
     {.Drg = "550", .Procedures = {"3930"}},
     "550",
     "3M:550^FINAL-END:550^Exit"},
    {"R16_fires",
     {.Drg = "567", .Procedures = {"5503"}},
     "940",
     "3M:567^Lkiduri:940^FINAL-END:940^Exit"},
    {"R16_litic_only", {.Drg = "567", .Procedures = {"9390"}}, "567", "3M:567^FINAL-END:567^Exit"},
    {"R17_fires",
     {.Drg = "154", .Procedures = {"9390"}},
     "933",
     "3M:154^Litic:933^FINAL-END:933^Exit"},
    {"R18_fires",
     {.Drg = "303", .Procedures = {"5503"}},
     "937",
     "3M:303^Lkiduri:937^FINAL-END:937^Exit"},
    {"R19_fires",
     {.Drg = "304", .Procedures = {"5503"}},
     "938",
     "3M:304^Lkiduri:938^FINAL-END:938^Exit"},
    {"R19_litic_only", {.Drg = "304", .Procedures = {"9390"}}, "304", "3M:304^FINAL-END:304^Exit"},
    // 20: final with its version's label; rule 26 never reached
    {"R20_51", {.Drg = "221", .Procedures = {"8608"}}, "915", "3M:221^R521:915^Exit"},
    {"R20_60",
     {.V60 = true, .Drg = "221", .Procedures = {"8608"}},
     "915",
     "3M:221^Exit-915:915^Exit"},
    {"R20_R521",
     {.Drg = "200", .Procedures = {"8606", "0390"}, .Diagnoses = {"I10", "R521"}},
     "915",
     "3M:200^R521:915^Exit"},
    {"R20_R521_without_8606",
     {.Drg = "221", .Procedures = {"0390"}, .Diagnoses = {"R521"}},
     "917",
     "3M:221^Lopknee:917^FINAL-END:917^Exit"},
    // 21, 23, 24
    {"R21_fires",
     {.Drg = "155", .Procedures = {"9390"}},
     "934",
     "3M:155^Litic:934^FINAL-END:934^Exit"},
    {"R23_fires",
     {.Drg = "305", .Procedures = {"5503"}},
     "939",
     "3M:305^Lkiduri:939^FINAL-END:939^Exit"},
    {"R24_fires",
     {.Drg = "63", .Procedures = {"0621"}},
     "932",
     "3M:63^Lenmt:932^FINAL-END:932^Exit"},
    {"R24_kiduri_only", {.Drg = "63", .Procedures = {"5503"}}, "63", "3M:63^FINAL-END:63^Exit"},
    // 25
    {"R25_fires", {.Drg = "243", .Age = "76"}, "930", "3M:243^spg:930^FINAL-END:930^Exit"},
    {"R25_age_75", {.Drg = "243", .Age = "75"}, "243", "3M:243^FINAL-END:243^Exit"},
    {"R25_other_drg", {.Drg = "244", .Age = "80"}, "244", "3M:244^FINAL-END:244^Exit"},
    // 26, 27
    {"R26_fires", {.Drg = "221"}, "917", "3M:221^Lopknee:917^FINAL-END:917^Exit"},
    {"R26_knee", {.Drg = "221", .Procedures = {"8154"}}, "221", "3M:221^FINAL-END:221^Exit"},
    {"R27_fires", {.Drg = "222"}, "918", "3M:222^Lopknee:918^FINAL-END:918^Exit"},
    {"R27_knee",
     {.Drg = "222", .Procedures = {"1111", "8154"}},
     "222",
     "3M:222^FINAL-END:222^Exit"},
};

}  // namespace

// Each row runs as a test of its own, so a row that fails is reported by name and does not hide
// the rows after it.
TEST_P(TListRulesRowTest, GivesItsFinalGroupAndTrace) { ExpectRow(GetParam()); }

// The suffixes that RowName returns must be unique and hold only letters, digits and "_"; gtest
// stops the program at start-up otherwise. A new row therefore needs a name not yet used in the
// table.
INSTANTIATE_TEST_SUITE_P(Sequence, TListRulesRowTest, ::testing::ValuesIn(kSequenceRows), RowName);

// Plants net stay texts that differ from the gross ones and looks at which pair is left after the
// rules. Run cannot be used for this, because it prepares the case and applies the rules in one
// call, with no place to change the texts in between.
TEST_F(TListRulesTest, ShortStayGroupsCopyTheGrossStayTexts) {
  struct {
    TCase Case;
    const char* Final;
    // True where the rule overwrites LosDays and LosHours with the gross texts. Groups 921 and
    // 1901 do so, while 907 from rule 1 leaves the net texts alone.
    bool Copied;
  } cases[] = {
      {{.Drg = "200", .Days = 1, .Hours = 20, .Edit = ShortStay}, "921", true},
      {{.V60 = true, .Drg = "221", .Days = 1, .Hours = 20, .Edit = TransferOut}, "1901", true},
      {{.Drg = "637", .Days = 1, .Hours = 20}, "907", false},
  };
  for (const auto& c : cases) {
    // Built anew on each pass, so nothing that the rules wrote for one case reaches the next.
    TPreparedCase p(c.Case, DrgIndex, DomIndex);
    // Net texts that differ from the gross ones, as after leave hours.
    p.Case.LosDays = "0";
    // The gross text is "20", so afterwards "20" means copied and "3" means untouched. Both values
    // lie under 24 hours, so the limit of the short-stay rules is met by either.
    p.Case.LosHours = "3";
    // ListVariant is a pointer and is dereferenced unchecked, so only versions with a list-driven
    // variant may be named here. "5.1" and "6.0" each have their own.
    ApplyListDrivenRules(p.Ctx, *FindVersionProfile(c.Case.V60 ? "6.0" : "5.1").ListVariant);
    EXPECT_EQ(p.Case.FinalGroup.View(), c.Final);
    EXPECT_EQ(p.Case.LosDays.View(), c.Copied ? "1" : "0") << c.Final;
    EXPECT_EQ(p.Case.LosHours.View(), c.Copied ? "20" : "3") << c.Final;
    // The gross text is the source of the copy and must come through unchanged in all three cases.
    EXPECT_EQ(p.Case.GrossLosDays.View(), "1");
  }
}

// The age step fills an empty age for every DRG; only its conversion
// failures are absorbed, and they skip group 930.
TEST_F(TListRulesTest, AgeStepFillsAnEmptyAgeAndAbsorbsBadOnes) {
  // The age is the difference of the calendar years, whether or not the birthday has passed: born
  // in June 1930 and admitted in March 2007 gives 2007 - 1930 = 77. The years alone are enough, so
  // "1930" and "2007" give 77 too.
  struct {
    const char* Drg;
    const char* Age;
    const char* Birth;
    const char* Admission;
    // An age that cannot be worked out stays empty. An age already present is never recomputed, so
    // "7x" stays as it is although both dates are good.
    const char* AgeAfter;
    // Group 930 needs DRG 243 and an age above 75. DRG 200 thus has its age filled with 47 but
    // keeps its group, and a given "80" leads to 930 without any dates.
    const char* Final;
  } cases[] = {
      {"243", "", "19300615", "200703051000", "77", "930"},
      {"243", "", "1930", "2007", "77", "930"},
      {"200", "", "19600101", "200703051000", "47", "200"},
      {"243", "", "", "200703051000", "", "243"},
      {"243", "", "19300615", "", "", "243"},
      {"243", "", "19x0", "200703051000", "", "243"},
      {"243", "7x", "19300615", "200703051000", "7x", "243"},
      {"243", "80", "", "", "80", "930"},
  };
  for (const auto& c : cases) {
    TPreparedCase p({.Drg = c.Drg, .Age = c.Age}, DrgIndex, DomIndex);
    // The prepared case brings its own birth and admission dates, so the row's values must replace
    // them after construction and before the rules run. Empty values are written as well, since
    // they are what some rows test.
    p.Case.BirthDate = c.Birth;
    p.Case.AdmissionDateTime = c.Admission;
    ApplyListDrivenRules(p.Ctx, *FindVersionProfile("5.1").ListVariant);
    EXPECT_EQ(p.Case.AgeYears.View(), c.AgeAfter) << c.Age << " " << c.Birth;
    EXPECT_EQ(p.Case.FinalGroup.View(), c.Final) << c.Age << " " << c.Birth;
  }
}

TEST_F(TListRulesTest, TraceKeepsItsFirst128Characters) {
  // Rule 9 and rule 13 each add a step to a trace that is nearly full.
  const auto p = Run({.Drg = "200", .Procedures = {"9972", "0492"}, .Edit = [](TSpgContext& x) {
                        // Edit runs at the end of the preparation, so these 120 characters replace
                        // the "3M:200^" step before the first rule adds anything.
                        x.Case.SpgTrace = std::string(120, 'x');
                      }});
  // Rule 9 adds the eight characters of "spg:905^", and 120 + 8 = 128 fills the trace exactly. The
  // "Listimc:911^" of rule 13 and the closing steps then find no room and are dropped.
  EXPECT_EQ(p->Case.SpgTrace.View(), std::string(120, 'x') + "spg:905^");
  // A full trace does not hold up the rules: 911 comes from rule 13, whose step is no longer
  // recorded.
  EXPECT_EQ(p->Case.FinalGroup.View(), "911");
}
