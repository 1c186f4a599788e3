/*
 * Takes one finished result line, runs the grouping rules on its case again and puts into words,
 * in German or French, what the rules read and decided. ExplainResultLine splits the line, parses
 * the echoed case, rebuilds the grouper record from the line's own fields and calls GroupCase with
 * a recorder attached. The recorder gathers looked-up facts, tested rules and written steps in the
 * order of its callbacks, so that order decides which rule a fact belongs to. The account's
 * sections are then filled from the grouped case, and the last one compares the recomputed values
 * with those in the line. AccountText turns the finished account into plain text.
 */
#include "explain/case_account.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "casedata/case_line.h"
#include "casedata/case_record.h"
#include "casedata/grouper_record.h"
#include "common/errors.h"
#include "common/grouper_records.h"
#include "common/number_format.h"
#include "explain/rule_words.h"
#include "results/group_case.h"
#include "results/result_line_fields.h"
#include "results/run_report.h"
#include "spg/drg_attributes.h"
#include "spg/group_row.h"
#include "spg/spg_recorder.h"
#include "spg/stay_lengths.h"
#include "spg/trace_labels.h"
#include "spg/version_profiles.h"

namespace {

// ---- words ----

// A text in German and in French (Windows-1252 bytes).
struct TWord {
  std::string_view German, French;
};

// Chooses the text by language: 'F' gives French and any other value German. The result is a view
// of a constant, so callers wrap it in std::string before joining texts with +.
struct TWords {
  char Language;
  std::string_view operator()(const TWord& w) const {
    return Language == 'F' ? w.French : w.German;
  }
};

constexpr TWord kTitle{"Erkl\xE4rung des Falls", "Explication du cas"};
constexpr TWord kCaseHeading{"1. Der Fall", "1. Le cas"};
constexpr TWord kGrouperHeading{"2. Die DRG des Groupers und der Regelsatz",
                                "2. Le DRG du grouper et le jeu de r\xE8gles"};
constexpr TWord kRulesHeading{"3. Die Regeln", "3. Les r\xE8gles"};
constexpr TWord kFinalHeading{"4. Die Endgruppe", "4. Le groupe final"};
constexpr TWord kWeightHeading{"5. Das Kostengewicht", "5. Le co\xFBt relatif"};
// Literals are cut in two where a \x escape is followed by a letter from a to f. A hex escape
// takes in as many hex digits as follow it, so "\xFC" and "fung" in one piece would read the "f"
// as part of the escape. Keep these cuts when a text changes.
constexpr TWord kCheckHeading{
    "6. Pr\xFC"
    "fung gegen die Ergebniszeile",
    "6. Contr\xF4le avec la ligne de r\xE9sultat"};
constexpr TWord kAdmission{"Eintritt", "Admission"};
constexpr TWord kDischarge{"Austritt", "Sortie"};
constexpr TWord kStay{"Aufenthaltsdauer",
                      "Dur\xE9"
                      "e de s\xE9jour"};
constexpr TWord kGross{"brutto", "brute"};
constexpr TWord kNet{"nach Urlaub", "apr\xE8s cong\xE9"};
constexpr TWord kLeave{"Urlaub in Stunden", "cong\xE9 en heures"};
constexpr TWord kAge{"Alter", "\xC2ge"};
constexpr TWord kSex{"Geschlecht", "Sexe"};
constexpr TWord kPrincipal{"Hauptdiagnose", "Diagnostic principal"};
constexpr TWord kSecondary{"Nebendiagnosen (Schweregrad des Groupers)",
                           "Diagnostics secondaires (s\xE9v\xE9rit\xE9 du grouper)"};
constexpr TWord kProcedures{"Prozeduren (Flag des Groupers)",
                            "Proc\xE9"
                            "dures (indicateur du grouper)"};
constexpr TWord kNone{"keine", "aucun"};
constexpr TWord kNoProcedure{"keine", "aucune"};
constexpr TWord kEmpty{"(leer)", "(vide)"};
constexpr TWord kItems{"Merkmale", "Caract\xE9ristiques"};
constexpr TWord kSummaries{
    "H\xF6"
    "chster Schweregrad, h\xF6"
    "chstes Prozedurflag, Prozedurflags \xFC"
    "ber 0",
    "S\xE9v\xE9rit\xE9 maximale, indicateur de proc\xE9"
    "dure maximal, indicateurs au-dessus de 0"};
constexpr TWord kGrouperDrg{"DRG des Groupers", "DRG du grouper"};
constexpr TWord kKind{"Art", "type"};
constexpr TWord kRuleSet{"Regelsatz", "Jeu de r\xE8gles"};
constexpr TWord kCwVersion{"Kostengewichtsversion", "Version des co\xFBts relatifs"};
constexpr TWord kGrouperVersion{"Grouperversion", "Version du grouper"};
constexpr TWord kChosenBy{"gew\xE4hlt durch", "choisi par"};
// Indexed by the numeric value of TRuleSetChoice in SetName, so the entries must stand in the
// order of the enumerators. A new choice needs its entry here, or SetName reads past the end.
constexpr TWord kSetNames[] = {
    {"feste Listen A", "listes fixes A"},
    {"feste Listen A mit der Regel 903 der Grouper ab 1.7",
     "listes fixes A avec la r\xE8gle 903 des groupers d\xE8s 1.7"},
    {"feste Listen B", "listes fixes B"},
    {"feste Listen C", "listes fixes C"},
    {"listengesteuerte Folge",
     "s\xE9quence pilot\xE9"
     "e par listes"},
    {"keine Regeln: die DRG des Groupers bleibt", "aucune r\xE8gle : le DRG du grouper reste"},
};
constexpr TWord kRule{"Regel", "R\xE8gle"};
constexpr TWord kCondition{"Bedingung", "Condition"};
constexpr TWord kValues{"Werte", "Valeurs"};
constexpr TWord kLookedUp{
    "gepr\xFC"
    "ft",
    "v\xE9rifi\xE9"};
constexpr TWord kOutcome{"Ergebnis", "R\xE9sultat"};
constexpr TWord kFired{"erf\xFCllt", "remplie"};
constexpr TWord kNotFired{"nicht erf\xFCllt", "non remplie"};
constexpr TWord kNotReached{"nicht erreicht", "non atteinte"};
constexpr TWord kNotReachedAfter{"Nicht erreicht, da eine Regel den Fall entschieden hat",
                                 "Non atteintes, une r\xE8gle ayant d\xE9"
                                 "cid\xE9 le cas"};
constexpr TWord kCurrentDrg{"aktuelle DRG", "DRG courant"};
constexpr TWord kStart{"Beginn: die DRG des Groupers wird aktuelle DRG",
                       "D\xE9"
                       "but : le DRG du grouper devient le DRG courant"};
constexpr TWord kClosing{"Schluss: die aktuelle DRG wird Endgruppe",
                         "Fin : le DRG courant devient le groupe final"};
constexpr TWord kTrace{"Spur", "Trace"};
constexpr TWord kGroup{"Gruppe", "Groupe"};
constexpr TWord kText{"Text", "Texte"};
constexpr TWord kCostWeight{"Kostengewicht", "Co\xFBt relatif"};
constexpr TWord kMeanStay{"mittlere Aufenthaltsdauer",
                          "dur\xE9"
                          "e moyenne de s\xE9jour"};
constexpr TWord kTrimPoints{"Grenzverweildauern (untere, obere, zweite obere)",
                            "bornes (basse, haute, seconde haute)"};
constexpr TWord kFactors{"Outlier-Faktoren (Spalten 13 und 14)",
                         "facteurs d'outlier (colonnes 13 et 14)"};
constexpr TWord kNoRow{"Der Katalog hat keine Zeile f\xFCr diese Gruppe.",
                       "Le catalogue n'a pas de ligne pour ce groupe."};
constexpr TWord kSpecialStay{"Sondergruppe: der Aufenthalt z\xE4hlt als 1 Tag",
                             "groupe sp\xE9"
                             "cial : le s\xE9jour compte pour 1 jour"};
constexpr TWord kLos{"Aufenthalt, wie das Kostengewicht ihn z\xE4hlt (LOS)",
                     "s\xE9jour tel que le co\xFBt relatif le compte (LOS)"};
constexpr TWord kNoFormula{
    "Diese Version hat keine Formel: das Kostengewicht des Katalogs gilt.",
    "Cette version n'a pas de formule : le co\xFBt relatif du catalogue s'applique."};
constexpr TWord kNoLowTrim{"Keine untere Grenzverweildauer: keine Anpassung, Klasse 1.",
                           "Pas de borne basse : pas d'ajustement, classe 1."};
constexpr TWord kWhyLow{"unter der unteren Grenzverweildauer", "en dessous de la borne basse"};
constexpr TWord kWhyHigh{
    "\xFC"
    "ber der oberen Grenzverweildauer",
    "au-dessus de la borne haute"};
constexpr TWord kWhyHigh2{
    "\xFC"
    "ber der zweiten oberen Grenzverweildauer",
    "au-dessus de la seconde borne haute"};
constexpr TWord kWhyIn{"innerhalb der Grenzverweildauern", "entre les bornes"};
constexpr TWord kOutlierClass{"Outlier-Klasse", "Classe d'outlier"};
constexpr TWord kFormula{"Formel", "Formule"};
constexpr TWord kWithNumbers{"mit den Zahlen des Falls", "avec les chiffres du cas"};
constexpr TWord kCap{
    "h\xF6"
    "chstens",
    "au plus"};
constexpr TWord kRounding{"Rundung", "Arrondi"};
constexpr TWord kRoundThousandths{"auf Tausendstel, ab 0.5 aufgerundet",
                                  "au milli\xE8me, arrondi vers le haut d\xE8s 0.5"};
constexpr TWord kRoundPlain{"auf die Dezimalen gerundet",
                            "arrondi aux d\xE9"
                            "cimales"};
constexpr TWord kDecimals{"Dezimalen",
                          "d\xE9"
                          "cimales"};
constexpr TWord kFormulaFailed{
    "Die Formel ist nicht anwendbar (Division durch null oder fehlender Faktor): das Kostengewicht "
    "des Katalogs bleibt.",
    "La formule n'est pas applicable (division par z\xE9ro ou facteur manquant) : le co\xFBt "
    "relatif du catalogue reste."};
constexpr TWord kEffective{"effektives Kostengewicht", "co\xFBt relatif effectif"};
constexpr TWord kWorkedOut{"berechnet", "calcul\xE9"};
constexpr TWord kInLine{"in der Zeile", "dans la ligne"};
constexpr TWord kEqual{"gleich", "identique"};
constexpr TWord kDiffers{"ABWEICHUNG", "DIVERGENCE"};
constexpr TWord kCheckPassed{
    "Die Pr\xFC"
    "fung ist bestanden: die Erkl\xE4rung gibt die Zeile wieder.",
    "Le contr\xF4le est r\xE9ussi : l'explication reproduit la ligne."};
constexpr TWord kCheckFailed{
    "DIE PR\xDC"
    "FUNG IST NICHT BESTANDEN: die Zeile wurde nicht mit diesem Katalog oder diesen Regeln "
    "gerechnet.",
    "LE CONTR\xD4LE A \xC9"
    "CHOU\xC9 : la ligne n'a pas \xE9t\xE9 calcul\xE9"
    "e avec ce catalogue ou ces r\xE8gles."};

// ---- texts of values ----

std::string Num(double value) {
  // std::to_chars writes the shortest text that reads back as the same double, with "." whatever
  // the locale: 0.5 gives "0.5" and 2.0 gives "2". The longest such text is far shorter than the
  // 64 bytes, so the error code is not looked at.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string Int(std::int64_t value) { return FormatInteger(value); }

// "1 Tag, 14 Stunden" / "3 jours, 50 heures".
std::string Span(char language, std::int64_t days, std::int64_t hours) {
  // Only exactly 1 takes the singular; 0 takes the plural, also in French. Span('D', 0, 1) gives
  // "0 Tage, 1 Stunde".
  const bool fr = language == 'F';
  return Int(days) + (days == 1 ? (fr ? " jour, " : " Tag, ") : (fr ? " jours, " : " Tage, ")) +
         Int(hours) + (hours == 1 ? (fr ? " heure" : " Stunde") : (fr ? " heures" : " Stunden"));
}

// Makes an empty value visible as "(leer)" or "(vide)", so a reader can tell a value that is empty
// from one left out of the account.
std::string Or(const TWords& w, std::string_view text) {
  return text.empty() ? std::string(w(kEmpty)) : std::string(text);
}

// "20070101 10:30" from "200701011030".
std::string DateTime(const TWords& w, std::string_view text) {
  // Fewer than eight characters hold no full date and are shown unchanged, or as "(leer)" when
  // there are none. This test also keeps the substr calls below within the text.
  if (text.size() < 8) return Or(w, text);
  std::string out(text.substr(0, 4));
  out += "-";
  out += text.substr(4, 2);
  out += "-";
  out += text.substr(6, 2);
  // With twelve characters or more the time is split: "200701011030" gives "2007-01-01 10:30", and
  // anything after the twelfth character is dropped. With nine to eleven the rest is added as it
  // stands, so "2007010110" gives "2007-01-01 10".
  if (text.size() >= 12) {
    out += " ";
    out += text.substr(8, 2);
    out += ":";
    out += text.substr(10, 2);
  } else if (text.size() > 8) {
    out += " ";
    out += text.substr(8);
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    // The separator depends on the text so far, not on the position, so empty parts at the front
    // leave no separator behind.
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// ---- the recorder ----

// One rule as the recorder heard it.
struct TRuleHeard {
  // Matched with the number in the rule words when the account is written; a number without words
  // there would stop the matching at this rule.
  int Number = 0;
  bool Fired = false;
  std::string DrgBefore;  // the current DRG its condition saw
  // Holds the lookups of the condition first, then those of the rule's action, both in the order
  // they were made.
  std::vector<std::string> Facts;
  std::vector<std::string> Steps;
  // Equals DrgBefore unless a step of this rule set another DRG.
  std::string DrgAfter;
};

// Words one lookup, negative answers included, since a rule that did not fire is explained by what
// was not found. For the list kinds of procedures and diagnoses a miss names only the list,
// because there is no matching code to show.
std::string FactText(const TWords& w, const TSpgFact& f) {
  const std::string name(f.Name), value(f.Value);
  const bool fr = w.Language == 'F';
  switch (f.Kind) {
    case TSpgFactKind::Procedure:
      return fr ? (f.Holds ? "proc\xE9"
                             "dure " +
                                 name + " pr\xE9sente"
                           : "pas de proc\xE9"
                             "dure " +
                                 name)
                : (f.Holds ? "Prozedur " + name + " vorhanden" : "keine Prozedur " + name);
    case TSpgFactKind::Diagnosis:
      return fr ? (f.Holds ? "diagnostic " + name + " pr\xE9sent" : "pas de diagnostic " + name)
                : (f.Holds ? "Diagnose " + name + " vorhanden" : "keine Diagnose " + name);
    // Both kinds read the same for the user: Value is the procedure that matched and Name the
    // list.
    case TSpgFactKind::ProcedureCodes:
    case TSpgFactKind::ProcedureInList:
      return fr ? (f.Holds ? "la proc\xE9"
                             "dure " +
                                 value + " est dans la liste " + name
                           : "aucune proc\xE9"
                             "dure dans la liste " +
                                 name)
                : (f.Holds ? "Prozedur " + value + " ist in der Liste " + name
                           : "keine Prozedur in der Liste " + name);
    case TSpgFactKind::DiagnosisInList:
      return fr ? (f.Holds ? "le diagnostic " + value + " est dans la liste " + name
                           : "aucun diagnostic dans la liste " + name)
                : (f.Holds ? "Diagnose " + value + " ist in der Liste " + name
                           : "keine Diagnose in der Liste " + name);
    // Here the one value asked about is known in both outcomes, so it is shown for a miss too, and
    // an empty one appears as "(leer)" or "(vide)".
    case TSpgFactKind::ValueInList:
      return fr ? (Or(w, value) + (f.Holds ? " est dans la liste " : " n'est pas dans la liste ") +
                   name)
                : (Or(w, value) + (f.Holds ? " ist in der Liste " : " ist nicht in der Liste ") +
                   name);
    case TSpgFactKind::ProcedurePair:
      return fr ? (f.Holds ? "la paire de proc\xE9"
                             "dures " +
                                 value + " est dans " + name
                           : "aucune paire de proc\xE9"
                             "dures dans " +
                                 name)
                : (f.Holds ? "Prozedurpaar " + value + " ist in " + name
                           : "kein Prozedurpaar in " + name);
    // A table lookup has an answer instead of a yes or no, so Holds is not read; an empty cell
    // appears as "(leer)" or "(vide)".
    case TSpgFactKind::TableValue:
      return name + (fr ? ", ligne " : ", Zeile ") + Or(w, value) +
             (fr ? ", colonne " : ", Spalte ") + Int(f.Column) + (fr ? " : " : ": ") +
             Or(w, f.Answer);
    case TSpgFactKind::WeightSearch:
      return fr ? (f.Holds ? "DRG le plus lourd de " + name + " : " + value + " (co\xFBt relatif " +
                                 std::string(f.Answer) + ")"
                           : "aucun DRG de " + name)
                : (f.Holds ? "schwerste DRG aus " + name + ": " + value + " (Kostengewicht " +
                                 std::string(f.Answer) + ")"
                           : "keine DRG aus " + name);
  }
  // Reached only for a value outside the cases above. The switch has no default, which lets a
  // compiler warn when a new kind has no wording.
  return {};
}

// Collects what the rule sequence reports while it runs. Facts wait in Pending until a callback
// shows whose they are: RuleTested gives them to the rule just tested, StepWritten and ActionDone
// to the last rule already in the list. One recorder serves one run, as nothing resets its lists.
class TAccountRecorder final : public TSpgRecorder {
 public:
  explicit TAccountRecorder(TWords w) : W(w) {}

  // The fact is turned into text at once, so the recorder keeps no view into data that belongs to
  // the caller.
  void FactLookedUp(const TSpgFact& fact) override { Pending.push_back(FactText(W, fact)); }

  // Called once the condition has been decided, so Pending then holds the lookups the condition
  // made. DrgAfter starts as the DRG before the rule and is corrected by StepWritten if the rule
  // writes steps.
  void RuleTested(int number, bool fired) override {
    TRuleHeard rule;
    rule.Number = number;
    rule.Fired = fired;
    rule.DrgBefore = CurrentDrg;
    rule.Facts = std::move(Pending);
    rule.DrgAfter = CurrentDrg;
    // A moved-from vector is valid but its content is not specified; clearing it makes sure the
    // next rule starts without facts.
    Pending.clear();
    Rules.push_back(std::move(rule));
  }

  void StepWritten(TSpgStepKind kind, std::string_view label, std::string_view code) override {
    const std::string c(code), l(label);
    // Done before any of the early returns, because the grouper's own step, written before the
    // first rule, also sets the DRG that the first condition sees.
    if (kind == TSpgStepKind::SetDrg) CurrentDrg = c;
    // Before any rule has been tested a step can belong to no rule, so it is taken as the start of
    // the trace whatever its label. Rules.back() further down relies on this return, since the
    // list must not be empty there.
    if (Rules.empty()) {  // the grouper's DRG
      GrouperStep = l + ":" + c;
      return;
    }
    // The closing step belongs to the sequence and not to the last tested rule. Without this
    // branch that rule would be shown as having ended the case itself.
    if (label == kClosingLabel) {
      Closing = l + ":" + c + "^Exit";
      FinalDrg = c;
      return;
    }
    TRuleHeard& rule = Rules.back();
    // Lookups made between the test and this step come from the action of the last tested rule, so
    // they are added to its facts before the step is worded.
    TakePending(rule);
    const bool fr = W.Language == 'F';
    switch (kind) {
      // The words are followed by the step in the notation of the trace, label, colon and code, so
      // a reader can find it again in the trace shown below the rules.
      case TSpgStepKind::SetDrg:
        rule.Steps.push_back((fr ? "le DRG courant devient " : "aktuelle DRG wird ") + c + " (" +
                             l + ":" + c + "^)");
        break;
      case TSpgStepKind::Exit:
        rule.Steps.push_back((fr ? "fin avec " : "Ende mit ") + c + " (" + l + ":" + c + "^Exit)");
        break;
      case TSpgStepKind::Severity:
        rule.Steps.push_back((fr ? "niveau de s\xE9v\xE9rit\xE9 " : "Schweregradstufe ") + c +
                             " (" + l + ":" + c + "^)");
        break;
      case TSpgStepKind::Replace:
        rule.Steps.push_back((fr ? "groupe final " : "Endgruppe ") + c +
                             (fr ? " (la trace devient " : " (die Spur wird ") + c + ")");
        break;
    }
    // CurrentDrg already holds the new DRG after a SetDrg step; the other kinds leave it alone, so
    // a rule that ends the case keeps the DRG it started from here.
    rule.DrgAfter = CurrentDrg;
  }

  // Collects lookups an action made after its last step, or without writing a step. Left in
  // Pending, they would be counted as facts of the next rule tested.
  void ActionDone() override {
    if (!Rules.empty()) TakePending(Rules.back());
  }

  std::vector<TRuleHeard> Rules;
  std::string GrouperStep;  // "3M:107"
  std::string Closing;      // "FINAL-END:107^Exit", when the sequence closed
  std::string FinalDrg;

 private:
  // Appends and does not replace, because the rule already holds the facts of its condition and
  // may get more with each step.
  void TakePending(TRuleHeard& rule) {
    for (std::string& fact : Pending) rule.Facts.push_back(std::move(fact));
    Pending.clear();
  }
  TWords W;
  // Empty until the first SetDrg step; RuleTested copies it as the DRG the condition saw.
  std::string CurrentDrg;
  std::vector<std::string> Pending;
};

// ---- the line ----

// The fields of a result line: kResultFieldCount or more (a later version
// adds fields at the end), each followed by "|"; or none.
std::vector<std::string_view> SplitResultLine(std::string_view line) {
  // The fields are views into `line`. ExplainResultLine computes offsets from their data pointers,
  // so they must not be turned into copies.
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (std::size_t at; (at = line.find('|', begin)) != std::string_view::npos; begin = at + 1)
    fields.push_back(line.substr(begin, at - begin));
  // The loop leaves `begin` at the end of the line only when the last character is "|": "a|b"
  // stops with begin 2 and size 3 and is refused. An empty line passes that test but fails the
  // count.
  if (begin != line.size() || fields.size() < static_cast<std::size_t>(kResultFieldCount))
    return {};
  return fields;
}

// The values a condition reads, in words.
std::string ValuesText(const TWords& w, std::uint32_t mask, const TCaseRecord& c,
                       const TCaseRecord& stay, std::string_view grouperMdc,
                       std::string_view grouperKind, std::string_view drg) {
  // Words the inputs selected by `mask`, one bit of rule words per item. The order in the text is
  // that of the calls below, not of the bits. The current DRG comes as an argument because it
  // changes from rule to rule, while `c` holds the state after the whole run.
  const bool fr = w.Language == 'F';
  std::vector<std::string> parts;
  auto item = [&](std::uint32_t bit, std::string_view de, std::string_view frText,
                  std::string value) {
    if (mask & bit) parts.push_back(std::string(fr ? frText : de) + " " + value);
  };
  item(kVCurrentDrg, "DRG", "DRG", Or(w, drg));
  // The lengths come from `stay`, computed before grouping, because the run can change the day
  // count in `c` for a special group and the conditions are to be shown with the unchanged stay.
  item(kVNetStay, "Aufenthalt nach Urlaub", "s\xE9jour apr\xE8s cong\xE9",
       Span(w.Language, stay.LosDaysValue, stay.LosHoursValue));
  item(kVGrossStay, "Aufenthalt brutto", "s\xE9jour brut",
       Span(w.Language, stay.GrossLosDaysValue, stay.GrossLosHoursValue));
  item(kVDischarge1,
       "Austrittsmerkmal 1 =", "caract\xE9ristique de sortie 1 =", Or(w, c.DischargeItem1));
  item(kVDischarge2,
       "Austrittsmerkmal 2 =", "caract\xE9ristique de sortie 2 =", Or(w, c.DischargeItem2));
  item(kVAdmission1,
       "Eintrittsmerkmal 1 =", "caract\xE9ristique d'admission 1 =", Or(w, c.AdmissionItem1));
  item(kVAdmissionType, "Eintrittsart =", "type d'admission =", Or(w, c.AdmissionType));
  item(kVStayItem1,
       "Aufenthaltsmerkmal 1 =", "caract\xE9ristique de s\xE9jour 1 =", Or(w, c.StayItem1));
  item(kVAdmissionDay, "Eintritt", "admission", Or(w, c.AdmissionDateTime));
  item(kVGrouperMdc, "MDC des Groupers", "MDC du grouper", Or(w, grouperMdc));
  item(kVGrouperKind, "Art der Grouper-DRG", "type du DRG du grouper", Or(w, grouperKind));
  item(kVPrincipal, "Hauptdiagnose", "diagnostic principal", Or(w, c.Diagnosis[1]));
  item(kVAge, "Alter", "\xE2ge", Or(w, c.AgeYears));
  item(kVMaxSeverity,
       "h\xF6"
       "chster Schweregrad",
       "s\xE9v\xE9rit\xE9 maximale", Or(w, c.MaxDiagnosisSeverity));
  item(kVMaxFlag,
       "h\xF6"
       "chstes Prozedurflag",
       "indicateur de proc\xE9"
       "dure maximal",
       Or(w, c.MaxProcedureFlag));
  item(kVFlagCount,
       "Prozedurflags \xFC"
       "ber 0:",
       "indicateurs au-dessus de 0 :", Or(w, c.ProcedureFlagCount));
  item(kVExtraChar1,
       "Zusatzzeichen 1 =", "caract\xE8re suppl\xE9mentaire 1 =", Or(w, c.ExtraChar[1]));
  item(kVSeverityLevel, "Schweregradstufe", "niveau de s\xE9v\xE9rit\xE9", Or(w, c.SeverityLevel));
  return Join(parts, "; ");
}

std::string_view SetName(const TWords& w, TRuleSetChoice choice) {
  return w(kSetNames[static_cast<int>(choice)]);
}

// The formula of the weight, in symbols and with the case's numbers.
void ExplainWeight(const TWords& w, const TCaseRecord& c, std::string_view cwVersion,
                   bool formulaFailed, std::vector<std::string>& lines) {
  // Words the weight calculation that GroupCase has already done; nothing is computed again here.
  // `c` must therefore be the case after grouping, with its catalogue columns, outlier class and
  // effective weight filled.
  const TVersionProfile& p = FindVersionProfile(cwVersion);
  const std::string cw(c.CostWeight), alos(c.MeanLos), lt(c.LowTrimDays), ht(c.HighTrimDays),
      ht2(c.SecondHighTrimDays), los = Int(c.LosDaysValue);
  // This is the length after a special group has been applied, so it can differ from the net stay
  // in the first section.
  lines.push_back(std::string(w(kLos)) + ": " + los);
  if (p.Formula == TWeightFormula::Unadjusted) {
    lines.push_back(std::string(w(kNoFormula)));
  } else if (c.LowTrimDays.empty()) {
    lines.push_back(std::string(w(kNoLowTrim)));
  } else {
    // The class chosen by the calculation picks the branch; the trim points are not compared
    // again, so the text cannot disagree with the class shown next to it.
    const std::string cls(c.OutlierClass);
    std::string why, formula, numbers;
    // Versions that take the factors from the group row show the symbols F13 and F14 in the
    // formula and the row's values in the line with numbers. For the others the factor is a
    // constant of the version, so both lines show the same number.
    const std::string f13 = p.FactorsFromGroupRow ? "F13" : Num(p.HighFactor);
    const std::string f14 = p.FactorsFromGroupRow ? "F14" : Num(p.BeyondFactor);
    const std::string n13 = p.FactorsFromGroupRow ? Or(w, c.HighOutlierFactor) : Num(p.HighFactor);
    const std::string n14 =
        p.FactorsFromGroupRow ? Or(w, c.SecondHighOutlierFactor) : Num(p.BeyondFactor);
    if (cls == "2") {
      why = "LOS " + los + " < LT " + lt + ": " + std::string(w(kWhyLow));
      if (p.Formula == TWeightFormula::LowHigh) {
        formula = "R = CW - CW / ALOS * (LT - LOS) * " + Num(p.LowFactor);
        numbers = "R = " + cw + " - " + cw + " / " + alos + " * (" + lt + " - " + los + ") * " +
                  Num(p.LowFactor);
      } else {
        // The short stay is paid per day at twice the daily share, for example with CW 1.2, ALOS 6
        // and LOS 1: 1.2 / 6 * 1 * 2 = 0.4.
        formula = "R = CW / ALOS * LOS * 2";
        numbers = "R = " + cw + " / " + alos + " * " + los + " * 2";
        // A LowCap of 0 stands for a version without an upper limit, so no limit is mentioned.
        // Otherwise the result is bounded by CW * LowCap: with CW 1.2 and a cap of 0.5 that is
        // 0.6.
        if (p.LowCap > 0) {
          formula += ", " + std::string(w(kCap)) + " CW * " + Num(p.LowCap);
          numbers += ", " + std::string(w(kCap)) + " " + cw + " * " + Num(p.LowCap);
        }
      }
    } else if (cls == "3") {
      why = "LOS " + los + " > HT " + ht + ": " + std::string(w(kWhyHigh));
      if (p.Formula == TWeightFormula::LowHigh) {
        formula = "R = CW + CW / ALOS * (LOS - HT) * " + Num(p.HighFactor);
        numbers = "R = " + cw + " + " + cw + " / " + alos + " * (" + los + " - " + ht + ") * " +
                  Num(p.HighFactor);
      } else {
        // The factor falls as the stay passes HT. With CW 1.2, ALOS 6, HT 10, LOS 12 and F13 0.8
        // the text stands for 1.2 + 0.2 * 2 * (0.8 - 2 / 10) = 1.44.
        formula = "R = CW + CW / ALOS * (LOS - HT) * (" + f13 + " - (LOS - HT) / HT)";
        numbers = "R = " + cw + " + " + cw + " / " + alos + " * (" + los + " - " + ht + ") * (" +
                  n13 + " - (" + los + " - " + ht + ") / " + ht + ")";
      }
    } else if (cls == "4") {
      why = "LOS " + los + " > HT2 " + ht2 + ": " + std::string(w(kWhyHigh2));
      // The falling factor stops at HT2 and each later day counts with the fixed factor F14. With
      // CW 1.2, ALOS 6, HT 10, HT2 15, LOS 18, F13 0.8 and F14 0.3 this is 1.2 + 0.2 * 5 * 0.3 +
      // 0.2 * 3 * 0.3 = 1.68. At LOS = HT2 the last term is 0, so the value joins that of class 3
      // without a jump.
      formula = "R = CW + CW / ALOS * (HT2 - HT) * (" + f13 +
                " - (HT2 - HT) / HT) + CW / ALOS * (LOS - HT2) * " + f14;
      numbers = "R = " + cw + " + " + cw + " / " + alos + " * (" + ht2 + " - " + ht + ") * (" +
                n13 + " - (" + ht2 + " - " + ht + ") / " + ht + ") + " + cw + " / " + alos +
                " * (" + los + " - " + ht2 + ") * " + n14;
    } else {
      why = "LT " + lt + " <= LOS " + los +
            (p.Formula == TWeightFormula::LowHigh ? " <= HT " + ht : " <= HT " + ht) + ": " +
            std::string(w(kWhyIn));
      // Within the trim points the catalogue weight applies unchanged, so the formula has no terms
      // to work out.
      formula = "R = CW";
      numbers = "R = " + cw;
    }
    lines.push_back(std::string(w(kOutlierClass)) + " " + OutlierClassName(w.Language, cls) + ", " +
                    why);
    lines.push_back(std::string(w(kFormula)) + ": " + formula);
    lines.push_back(std::string(w(kWithNumbers)) + ": " + numbers);
    // A failed formula leaves no result to round, so the reason takes the place of the rounding
    // line. The formula stays above it, where the zero divisor or the empty factor can be seen.
    if (formulaFailed) {
      lines.push_back(std::string(w(kFormulaFailed)));
    } else {
      lines.push_back(std::string(w(kRounding)) + ": " +
                      std::string(p.RoundThousandths ? w(kRoundThousandths) : w(kRoundPlain)) +
                      ", " + Int(p.Decimals) + " " + std::string(w(kDecimals)));
    }
  }
  // Written on every path, including versions without a formula and rows without a low trim point,
  // so the section always ends with the value the check compares.
  lines.push_back(std::string(w(kEffective)) + ": " + Or(w, c.EffectiveCostWeight) + " (" +
                  std::string(w(kOutlierClass)) + " " +
                  OutlierClassName(w.Language, c.OutlierClass) + ")");
}

}  // namespace

// Throws TKormilError when the line is malformed or the catalogue lacks the data of its version. A
// mismatch between the line and the new calculation is no exception: it is reported through
// CheckPassed and Difference. `lineNumber` serves only the messages.
TCaseAccount ExplainResultLine(std::string_view line, long long lineNumber, TIndexHandles indexes,
                               char language) {
  // Any language but 'F' becomes 'D' here, so the helpers that test for 'F' and GroupCase work
  // with the same choice.
  const TWords w{language == 'F' ? 'F' : 'D'};
  const std::vector<std::string_view> f = SplitResultLine(line);
  if (f.empty())
    throw TKormilError("line " + Int(lineNumber) +
                       " is not a result line of an MS or DRG run (at least " +
                       Int(kResultFieldCount) + " fields, each followed by \"|\")");
  // Field numbers count from 1 as in the messages, the vector from 0. There is no bounds check:
  // SplitResultLine has made sure of at least kResultFieldCount fields, so the number must not
  // exceed that.
  auto field = [&f](int number) { return f[static_cast<std::size_t>(number - 1)]; };
  TCaseAccount account;
  // Can be larger than kResultFieldCount, since fields added at the end are accepted and counted.
  account.LineFields = static_cast<int>(f.size());

  TRunVersions versions;
  versions.CwVersion = std::string(field(kCwVersionField));
  versions.GrouperVersion = std::string(field(kGrouperVersionField));
  // A reference into `versions`, which is also handed to the grouping run, so both use the same
  // text.
  const std::string& cwVersion = versions.CwVersion;
  // Tested before grouping, so that a wrong catalogue ends in a clear message and not in an
  // account saying that single groups have no row.
  if (!IndexHasKeyPrefix(indexes.Drg, GroupRowKeyPrefix(cwVersion)))
    throw TKormilError("the catalogue drg.inx holds no group rows of cost-weight version \"" +
                       cwVersion + "\" (field " + Int(kCwVersionField) + " of line " +
                       Int(lineNumber) + ")");
  // Chosen from the two versions stored in the line, so the rules explained are those for the line
  // and not for some current default. Only the list-driven set needs the lists in dom.inx, hence
  // the extra test for that choice alone.
  const TRuleSetChoice choice = ChooseRuleSet(cwVersion, versions.GrouperVersion);
  if (choice == TRuleSetChoice::ListDriven &&
      !IndexHasKeyPrefix(indexes.Dom, "cw" + cwVersion + "_"))
    throw TKormilError("the catalogue dom.inx holds no lists of cost-weight version \"" +
                       cwVersion + "\", which its rules read (line " + Int(lineNumber) + ")");

  // The case as the rules saw it: the echo holds its codes as sent to the
  // grouper (already mapped for a "P" case, so they are not mapped again).
  const std::size_t echoEnd =
      static_cast<std::size_t>(field(kCaseLineFieldCount).data() - line.data()) +
      field(kCaseLineFieldCount).size() + 1;
  // The echo ends after the "|" of the last case field: start of that field, plus its size, plus
  // 1. If the case had two fields, "7|ab|x|" would give 2 + 2 + 1 = 5 characters, "7|ab|".
  std::string echo(line.substr(0, echoEnd));
  const bool mapped = field(kCodingVariantField) == "P";
  if (mapped) {
    // The echo is a prefix of the line, so an offset in the line is valid in the echo too. Erasing
    // the "P" leaves an empty field between its separators, so the fields after it keep their
    // numbers.
    const std::size_t at =
        static_cast<std::size_t>(field(kCodingVariantField).data() - line.data());
    echo.erase(at, 1);
  }
  TCaseRecord c;
  ParseCaseLine(c, versions, echo);
  // Put back only after parsing: the parser must not see it, but the grouped case has to carry its
  // real variant.
  if (mapped) c.CodingVariant = "P";

  // The grouper result record rebuilt: the code slots as sent, the DRG
  // (field 108, three digits), severities and flags (field 125).
  namespace gr = grouper_records;
  char record[kRecordBufferPositions];
  {
    // The record is built from a copy, so that nothing the builder does to its case can reach the
    // `c` that is grouped below.
    TCaseRecord sent = c;
    BuildGrouperRecord(sent, record);
  }
  // Leading zeros may be missing in the line, while the record holds a fixed width: "7" becomes
  // "007" and "47" becomes "047". Longer values are left alone.
  std::string drg(field(kGrouperDrgField));
  while (drg.size() < 3) drg.insert(0, "0");
  PutField(record, drg, gr::kDrg.Position, gr::kDrg.Width);
  // Split at "^", with the last member added after the loop because no "^" follows it.
  // "21^2^10^1^1" gives "21", "2", "10", "1" and "1": severities, highest severity, flags, highest
  // flag and the number of flags above 0.
  std::string_view group = field(kSeveritiesAndFlagsField);
  std::vector<std::string_view> members;
  for (std::size_t at; (at = group.find('^')) != std::string_view::npos;
       group.remove_prefix(at + 1))
    members.push_back(group.substr(0, at));
  members.push_back(group);
  if (members.size() != 5)
    throw TKormilError("field " + Int(kSeveritiesAndFlagsField) + " of line " + Int(lineNumber) +
                       " is not five members separated by \"^\"");
  // Only the two strings with one character per code go into the record; the three summary members
  // are used for display in the first section.
  PutField(record, members[0], gr::kSeverities.Position, gr::kSeverities.Width);
  PutField(record, members[2], gr::kProcedureFlags.Position, gr::kProcedureFlags.Width);

  // The stay as the rules compute it, before any special group.
  TCaseRecord stay = c;
  // Must run before GroupCase, which can alter the day count in `c`. The difference between the
  // two later reveals a special group.
  ComputeStayLengths(stay);

  TAccountRecorder recorder(w);
  const TGroupingRun run{versions, indexes, w.Language, &recorder};
  // Runs the real grouping and fills `c` with the final group, weight, class and trace, while the
  // recorder listens. Everything below reads these results, so no section may be built before this
  // call.
  const TWeighing weighing = GroupCase(c, gr::TResultRecord(record, gr::kResultSize), run);

  // The grouper's DRG and its row.
  TCaseRecord grouperRow = c;
  LoadDrgAttributes(grouperRow, indexes.Drg, cwVersion, w.Language, false);
  const std::string grouperMdc(grouperRow.Mdc), grouperKind(grouperRow.GroupKind);

  account.CaseId = std::string(c.CaseId);
  const bool fr = w.Language == 'F';

  // 1. the case
  {
    TAccountSection s;
    s.Heading = w(kCaseHeading);
    s.Lines.push_back("Id " + Or(w, c.CaseId));
    s.Lines.push_back(std::string(w(kAdmission)) + " " + DateTime(w, c.AdmissionDateTime) + ", " +
                      std::string(w(kDischarge)) + " " + DateTime(w, c.DischargeDateTime) + ", " +
                      std::string(w(kLeave)) + " " + Or(w, c.LeaveHours));
    s.Lines.push_back(std::string(w(kStay)) + " " + std::string(w(kGross)) + ": " +
                      Span(w.Language, stay.GrossLosDaysValue, stay.GrossLosHoursValue) + "; " +
                      std::string(w(kNet)) + ": " +
                      Span(w.Language, stay.LosDaysValue, stay.LosHoursValue));
    s.Lines.push_back(std::string(w(kAge)) + " " + Or(w, c.AgeYears) + ", " + std::string(w(kSex)) +
                      " " + Or(w, c.Sex));
    s.Lines.push_back(std::string(w(kPrincipal)) + ": " + Or(w, c.Diagnosis[1]));
    std::vector<std::string> secondary, procedures;
    const std::string_view severities = members[0], flags = members[2];
    // Starts at 2 because slot 1 is the principal diagnosis, shown on its own line, and the
    // severities begin with the first secondary one.
    for (int k = 2; k <= kDiagnosisCount; ++k) {
      if (c.Diagnosis[k].empty()) continue;
      // The position follows the slot and not the number of codes shown: diagnosis 4 takes
      // character 2 even when slot 3 is empty. A severity string that is too short gives "-".
      const std::size_t at = static_cast<std::size_t>(k - 2);
      secondary.push_back(
          std::string(c.Diagnosis[k]) + " (" +
          (at < severities.size() ? std::string(1, severities[at]) : std::string("-")) + ")");
    }
    for (int k = 1; k <= kProcedureCount; ++k) {
      if (c.Procedure[k].empty()) continue;
      // Procedures have no separate first slot, so procedure 1 takes flag 0, one position earlier
      // than with the diagnoses.
      const std::size_t at = static_cast<std::size_t>(k - 1);
      procedures.push_back(std::string(c.Procedure[k]) + " (" +
                           (at < flags.size() ? std::string(1, flags[at]) : std::string("-")) +
                           ")");
    }
    s.Lines.push_back(std::string(w(kSecondary)) + ": " +
                      (secondary.empty() ? std::string(w(kNone)) : Join(secondary, ", ")));
    s.Lines.push_back(std::string(w(kProcedures)) + ": " +
                      (procedures.empty() ? std::string(w(kNoProcedure)) : Join(procedures, ", ")));
    // Taken from the line's own field and not from `c`, so this shows what the line says about the
    // grouper's result.
    s.Lines.push_back(std::string(w(kSummaries)) + ": " + Or(w, members[1]) + ", " +
                      Or(w, members[3]) + ", " + Or(w, members[4]));
    // Uses the wording of the rule conditions with a fixed mask. The current DRG is not in the
    // mask, so an empty one can be passed.
    s.Lines.push_back(std::string(w(kItems)) + ": " +
                      ValuesText(w,
                                 kVAdmission1 | kVAdmissionType | kVStayItem1 | kVDischarge1 |
                                     kVDischarge2 | kVExtraChar1,
                                 c, stay, grouperMdc, grouperKind, {}));
    account.Sections.push_back(std::move(s));
  }

  // 2. the grouper's DRG and the rule set
  {
    TAccountSection s;
    s.Heading = w(kGrouperHeading);
    s.Lines.push_back(std::string(w(kGrouperDrg)) + " " + Or(w, c.GrouperDrg) + ", " +
                      std::string(w(kKind)) + " " + Or(w, grouperKind) + ", MDC " +
                      Or(w, grouperMdc) + " " + std::string(grouperRow.MdcText) + ": " +
                      Or(w, grouperRow.GroupText));
    s.Lines.push_back(std::string(w(kRuleSet)) + ": " + std::string(SetName(w, choice)) + ", " +
                      std::string(w(kChosenBy)) + " " + std::string(w(kCwVersion)) + " " +
                      cwVersion + " (" + (fr ? "champ " : "Feld ") + Int(kCwVersionField) + "), " +
                      std::string(w(kGrouperVersion)) + " " + Or(w, versions.GrouperVersion) +
                      " (" + (fr ? "champ " : "Feld ") + Int(kGrouperVersionField) + ")");
    account.Sections.push_back(std::move(s));
  }

  // 3. the rules
  {
    TAccountSection s;
    s.Heading = w(kRulesHeading);
    // Each row added below must have exactly these five cells in this order.
    s.TableHeaders = {std::string(w(kRule)), std::string(w(kCondition)), std::string(w(kLookedUp)),
                      std::string(w(kOutcome)), std::string(w(kCurrentDrg))};
    s.Lines.push_back(std::string(w(kStart)) + ": " + Or(w, c.GrouperDrg) + " (" +
                      recorder.GrouperStep + "^)");
    // Index of the next recorded rule. It moves on only when a rule has been matched, which lets
    // one pass pair the full list of rules with the shorter list of those tested.
    std::size_t heard = 0;
    std::vector<std::string> notReached;
    for (const TRuleWords& rule : RuleWordsOf(choice, cwVersion)) {
      const std::string title =
          std::string(w(kRule)) + " " + Int(rule.Number) + " (" + std::string(rule.Outcome) + ")";
      const std::string words(fr ? rule.French : rule.German);
      // Relies on the word list standing in the order in which the rules are tested. With words
      // for rules 1, 2 and 3 and only 1 and 2 heard, rule 3 finds nothing left and counts as not
      // reached. If the orders differed, the index would stick at the first mismatch and tested
      // rules would be listed as not reached.
      if (heard < recorder.Rules.size() && recorder.Rules[heard].Number == rule.Number) {
        const TRuleHeard& r = recorder.Rules[heard++];
        // Uses the DRG this rule's condition saw, not the final one, since earlier rules may have
        // changed it.
        const std::string values =
            ValuesText(w, rule.Values, c, stay, grouperMdc, grouperKind, r.DrgBefore);
        std::vector<std::string> facts = r.Facts;
        std::string outcome(r.Fired ? w(kFired) : w(kNotFired));
        if (!r.Steps.empty()) outcome += ": " + Join(r.Steps, "; ");
        s.Lines.push_back(title + ": " + words);
        if (!values.empty()) s.Lines.push_back("    " + std::string(w(kValues)) + ": " + values);
        if (!facts.empty())
          s.Lines.push_back("    " + std::string(w(kLookedUp)) + ": " + Join(facts, "; "));
        s.Lines.push_back("    -> " + outcome + "; " + std::string(w(kCurrentDrg)) + " " +
                          Or(w, r.DrgAfter));
        // The table row repeats what the lines say, with the values in brackets behind the
        // condition, so the section can be shown either way. A change to one form needs the same
        // change to the other.
        s.TableRows.push_back({title, words + (values.empty() ? "" : " [" + values + "]"),
                               Join(facts, "; "), outcome, r.DrgAfter});
      } else {
        notReached.push_back(title);
        s.TableRows.push_back({title, words, "", std::string(w(kNotReached)), ""});
      }
    }
    if (!notReached.empty())
      s.Lines.push_back(std::string(w(kNotReachedAfter)) + ": " + Join(notReached, ", "));
    // Closing stays empty when a rule ended the case, and then no closing note is written.
    if (!recorder.Closing.empty())
      s.TableNotes.push_back(std::string(w(kClosing)) + ": " + recorder.FinalDrg + " (" +
                             recorder.Closing + ")");
    s.TableNotes.push_back(std::string(w(kTrace)) + ": " + std::string(c.SpgTrace));
    // AccountText prints only Lines, so the notes are copied there as well. A note added after
    // this statement would be missing from the plain text.
    s.Lines.insert(s.Lines.end(), s.TableNotes.begin(), s.TableNotes.end());
    account.Sections.push_back(std::move(s));
  }

  // 4. the final group
  {
    TAccountSection s;
    s.Heading = w(kFinalHeading);
    s.Lines.push_back(std::string(w(kGroup)) + " " + Or(w, c.FinalGroup) + ", MDC " + Or(w, c.Mdc) +
                      " " + std::string(c.MdcText));
    // Without a group row there are no catalogue values to show, so one sentence replaces them;
    // group and MDC are given in both cases.
    if (weighing.GroupRowFound) {
      s.Lines.push_back(std::string(w(kText)) + ": " + Or(w, c.GroupText));
      s.Lines.push_back(std::string(w(kCostWeight)) + " " + Or(w, c.CostWeight) + ", " +
                        std::string(w(kMeanStay)) + " " + Or(w, c.MeanLos));
      s.Lines.push_back(std::string(w(kTrimPoints)) + ": " + Or(w, c.LowTrimDays) + ", " +
                        Or(w, c.HighTrimDays) + ", " + Or(w, c.SecondHighTrimDays));
      // Shown when at least one of the two factors is present, the other then appearing as empty.
      // Catalogue rows without factors get no line.
      if (!c.HighOutlierFactor.empty() || !c.SecondHighOutlierFactor.empty())
        s.Lines.push_back(std::string(w(kFactors)) + ": " + Or(w, c.HighOutlierFactor) + ", " +
                          Or(w, c.SecondHighOutlierFactor));
    } else {
      s.Lines.push_back(std::string(w(kNoRow)));
    }
    account.Sections.push_back(std::move(s));
  }

  // 5. the weight
  {
    TAccountSection s;
    s.Heading = w(kWeightHeading);
    // The day counts differ only when grouping changed the stay of a special group, so this line
    // explains why the LOS that follows is not the net stay of the first section.
    if (c.LosDaysValue != stay.LosDaysValue)
      s.Lines.push_back(std::string(w(kSpecialStay)) + " (" + std::string(c.FinalGroup) + ")");
    ExplainWeight(w, c, cwVersion, weighing.FormulaFailed, s.Lines);
    account.Sections.push_back(std::move(s));
  }

  // 6. the check
  {
    TAccountSection s;
    s.Heading = w(kCheckHeading);
    struct {
      int Field;
      std::string_view Name;
      std::string WorkedOut;
    } checks[] = {
        {kFinalGroupField, w(kGroup), std::string(c.FinalGroup)},
        {kEffectiveCostWeightField, w(kEffective), std::string(c.EffectiveCostWeight)},
        {kOutlierClassField, w(kOutlierClass), std::string(c.OutlierClass)},
        {kSpgTraceField, w(kTrace), std::string(c.SpgTrace)},
    };
    account.CheckPassed = true;
    for (const auto& check : checks) {
      const std::string_view inLine = field(check.Field);
      // Compares the text and not the number, so "0.50" and "0.5" count as different, and two
      // empty values as equal.
      const bool same = inLine == check.WorkedOut;
      s.Lines.push_back(std::string(check.Name) + " (" + (fr ? "champ " : "Feld ") +
                        Int(check.Field) + "): " + std::string(w(kWorkedOut)) + " " +
                        Or(w, check.WorkedOut) + ", " + std::string(w(kInLine)) + " " +
                        Or(w, inLine) + ": " + std::string(same ? w(kEqual) : w(kDiffers)));
      // The loop goes on after a mismatch, so Difference lists every field that differs, separated
      // by ", ". Its wording is English in both languages, unlike the lines of the section.
      if (!same) {
        account.CheckPassed = false;
        if (!account.Difference.empty()) account.Difference += ", ";
        account.Difference += "field " + Int(check.Field) + " is \"" + std::string(inLine) +
                              "\", worked out \"" + check.WorkedOut + "\"";
      }
    }
    s.Lines.push_back(std::string(account.CheckPassed ? w(kCheckPassed) : w(kCheckFailed)));
    account.Sections.push_back(std::move(s));
  }
  return account;
}

// Only the title is translated here; headings and lines keep the language the account was built
// with, so pass the same one to avoid a mixed text. Tables are not printed, lines are indented by
// two spaces, and line ends are CR LF.
std::string AccountText(const TCaseAccount& account, char language) {
  const TWords w{language == 'F' ? 'F' : 'D'};
  std::string text = std::string(w(kTitle)) + " " + account.CaseId + "\r\n";
  for (const TAccountSection& s : account.Sections) {
    text += "\r\n" + s.Heading + "\r\n";
    for (const std::string& line : s.Lines) text += "  " + line + "\r\n";
  }
  return text;
}
