// The list-driven rule sequence: one block per rule, in the order the rules
// are evaluated. Final rules end the run; the others change the current DRG
// and later rules see the new one.
#include <cstdint>
#include <string_view>

#include "common/number_format.h"
#include "spg/cw60_rules.h"
#include "spg/rule_sets.h"
#include "spg/rule_terms.h"
#include "spg/trace_labels.h"

// Assigns a case its group by testing numbered rules in a fixed order against the case data and
// the current DRG. Rules 1 to 8 either finish the case or leave the DRG as it came in; from rule 9
// on, most hits replace the current DRG and testing goes on, so moving a rule can change the
// result. Rule 20 still finishes with 915, whatever earlier rules had set. The variant switches
// rule 7, group 1901 and the rules after 27, and supplies the label for 915. The current DRG,
// grouper kind and grouper MDC must be filled before the call, since they are read here but not
// set first.
void ApplyListDrivenRules(TSpgContext& ctx, const TListVariant& variant) {
  // A reference, not a copy: what the short-stay rules change through it is what FinishWith finds
  // in the context.
  TCaseRecord& c = ctx.Case;
  // Taken once at entry and used by rules 3 and 4 alone, both of which run before any rule
  // replaces the DRG.
  const bool procedural = ctx.GrouperKind == "P";

  // 1
  if (Tested(ctx, 1,
             DrgIs(ctx, "637") && c.LosHoursValue < 24 && c.LosDaysValue <= 2 &&
                 (c.StayItem1.empty() || c.StayItem1 == "0")))
    return FinishWith(ctx, "907", "spg");
  // 2
  if (Tested(ctx, 2, Chars(c.AdmissionDateTime, 5, 4) == "0101" && c.AdmissionType == "4"))
    return FinishWith(ctx, "908", "spg");
  // 3
  if (Tested(ctx, 3,
             !IsInList(ctx, "Lpremdc", ctx.CurrentDrg) && c.DischargeItem1 == "5" &&
                 ctx.GrouperMdc != "15" && ShortGrossStay(c))) {
    // Done only on a hit and before finishing: the case qualified by its stay before leave, so its
    // stay texts must be the ones before leave too. A case that fails the rule keeps its texts for
    // the rules below.
    UseGrossStayTexts(c);
    // Any kind other than "P", an empty one included, gives 921.
    return FinishWith(ctx, procedural ? "920" : "921", "no-Lpremdc");
  }
  // 4
  if (Tested(ctx, 4,
             !FirstCharIn(c.AdmissionItem1, "56") && !IsInList(ctx, "Lpremdc", ctx.CurrentDrg) &&
                 FirstCharIn(c.DischargeItem2, "456") && ctx.GrouperMdc != "15" &&
                 ShortGrossStay(c))) {
    // As in rule 3, the texts are switched before the return. A case meeting both rules never gets
    // here, because rule 3 has already finished it.
    UseGrossStayTexts(c);
    // 1901 needs both the variant's switch and kind "P"; a "P" case with the switch off gets 901,
    // as does an "M" case with it on.
    return FinishWith(ctx, variant.ProceduralGroup1901 && procedural ? "1901" : "901",
                      "no-Lpremdc");
  }
  // 5
  if (Tested(ctx, 5, DrgIs(ctx, "803") && HasProcedure(ctx, "0092")))
    return FinishWith(ctx, "904", "spg");
  // 6
  if (Tested(ctx, 6, DrgIs(ctx, "804") && !HasProcedure(ctx, "4191") && !HasProcedure(ctx, "9972")))
    return FinishWith(ctx, "906", "spg");
  // 7
  if (variant.Drg482Rule && Tested(ctx, 7,
                                   DrgIs(ctx, "482") && (c.MaxDiagnosisSeverity > "1" ||
                                                         AnyProcedureInList(ctx, "Licc"))))
    return FinishWith(ctx, "859", "Exit-859");
  // 8
  if (Tested(ctx, 8, IsInList(ctx, "Lpremdc", ctx.CurrentDrg)))
    return FinishWith(ctx, ctx.CurrentDrg, "Exit-PREMDC");
  // 9
  if (Tested(ctx, 9, HasProcedure(ctx, "4191") || HasProcedure(ctx, "9972")))
    SetCurrentDrg(ctx, "905", "spg");
  // 10
  if (Tested(ctx, 10, AnyProcedureInList(ctx, "Lcdef")))
    SetCurrentDrg(ctx, c.MaxDiagnosisSeverity > "3" ? "903" : "902", "Lcdef");
  // 11
  if (Tested(ctx, 11,
             DrgIs(ctx, "458") && (HasDiagnosis(ctx, "T311") || HasDiagnosis(ctx, "T312") ||
                                   HasDiagnosis(ctx, "T313") || HasDiagnosis(ctx, "T314"))))
    SetCurrentDrg(ctx, "914", "spg");
  // 12
  if (Tested(ctx, 12, DrgIs(ctx, "156") && AnyProcedureInList(ctx, "Litic")))
    SetCurrentDrg(ctx, "935", "Litic");
  // 13
  if (Tested(ctx, 13, AnyProcedureInList(ctx, "Listimc") && !PrincipalStartsZ458OrT851(c)))
    SetCurrentDrg(ctx, "911", "Listimc");
  // 14
  if (Tested(ctx, 14, DrgIs(ctx, "585") && AnyProcedureInList(ctx, "Litic")))
    SetCurrentDrg(ctx, "936", "spg");
  // 15
  if (Tested(ctx, 15,
             DrgIs(ctx, "550") && (HasProcedure(ctx, "3848") || HasProcedure(ctx, "3929"))))
    SetCurrentDrg(ctx, "913", "spg");
  // 16
  if (Tested(ctx, 16, DrgIs(ctx, "567") && AnyProcedureInList(ctx, "Lkiduri")))
    SetCurrentDrg(ctx, "940", "Lkiduri");
  // 17
  if (Tested(ctx, 17, DrgIs(ctx, "154") && AnyProcedureInList(ctx, "Litic")))
    SetCurrentDrg(ctx, "933", "Litic");
  // 18
  if (Tested(ctx, 18, DrgIs(ctx, "303") && AnyProcedureInList(ctx, "Lkiduri")))
    SetCurrentDrg(ctx, "937", "Lkiduri");
  // 19
  if (Tested(ctx, 19, DrgIs(ctx, "304") && AnyProcedureInList(ctx, "Lkiduri")))
    SetCurrentDrg(ctx, "938", "Lkiduri");
  // 20
  if (Tested(ctx, 20,
             HasProcedure(ctx, "8608") || (HasDiagnosis(ctx, "R521") && HasProcedure(ctx, "0390") &&
                                           HasProcedure(ctx, "8606"))))
    return FinishWith(ctx, "915", variant.Label915);
  // 21
  if (Tested(ctx, 21, DrgIs(ctx, "155") && AnyProcedureInList(ctx, "Litic")))
    SetCurrentDrg(ctx, "934", "Litic");
  // 22
  if (Tested(ctx, 22, AnyProcedureInList(ctx, "Listimc") && PrincipalStartsZ458OrT851(c)))
    SetCurrentDrg(ctx, "912", "Listimc");
  // 23
  if (Tested(ctx, 23, DrgIs(ctx, "305") && AnyProcedureInList(ctx, "Lkiduri")))
    SetCurrentDrg(ctx, "939", "Lkiduri");
  // 24
  if (Tested(ctx, 24, DrgIs(ctx, "63") && AnyProcedureInList(ctx, "Lenmt")))
    SetCurrentDrg(ctx, "932", "Lenmt");
  // 25
  if (Tested(ctx, 25, Drg243AboveAge75(ctx.Case, ctx.CurrentDrg.View())))
    SetCurrentDrg(ctx, "930", "spg");
  // 26
  if (Tested(ctx, 26, DrgIs(ctx, "221") && !AnyProcedureInList(ctx, "Lopknee")))
    SetCurrentDrg(ctx, "917", "Lopknee");
  // 27
  if (Tested(ctx, 27, DrgIs(ctx, "222") && !AnyProcedureInList(ctx, "Lopknee")))
    SetCurrentDrg(ctx, "918", "Lopknee");

  // 28 to 45
  if (variant.FurtherRules && ApplyCw60Rules(ctx)) return;

  // Reached when no rule has finished the case, so the result is the last replacement or, without
  // one, the DRG from entry. For example, 154 with a procedure in Litic becomes 933 at rule 17 and
  // closes as 933 if no other rule applies.
  FinishWith(ctx, ctx.CurrentDrg, kClosingLabel);
}
