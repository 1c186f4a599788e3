/*
 * Holds the wording, in German and French, of the numbered grouping rules, and hands out the table
 * that fits a rule set. Sets that differ little from another are not written out: Changed builds
 * them from a base table, replacement rows and appended rows. RuleWordsOf does this once, keeps
 * the results for the life of the program and returns views of them. The texts are Windows-1252
 * bytes, and a literal is broken after an escape when the next letter is a hexadecimal digit, as
 * in "h\xF6" "chstens", because the escape would otherwise swallow the "c".
 */
#include "explain/rule_words.h"

#include <vector>

namespace {

// The two values tested by the conditions "gross stay under 24 hours and at most 2 days" and "MDC
// not 15", which occur together in several rules. The last field of a row names the case values
// its condition looks at: rule 3 of set B has kVDischarge1, kShort and kVGrouperKind, four values
// in all. Procedures and secondary conditions on diagnosis lists have no flag of their own, so
// rule 20 of set B, which tests only those, has 0. Keep the field in step with the text when a
// condition changes. Rules on the stay after leave use kVNetStay instead and must not take kShort.
constexpr std::uint32_t kShort = kVGrossStay | kVGrouperMdc;

// Set A, groupers before "1.7".
constexpr TRuleWords kSetA[] = {
    {1, "900",
     "Austrittsmerkmal 1 ist 5, MDC nicht 15, Aufenthalt nach Urlaub unter 24 Stunden und h\xF6"
     "chstens 2 Tage",
     "caract\xE9ristique de sortie 1 \xE9gale \xE0 5, MDC autre que 15, s\xE9jour apr\xE8s "
     "cong\xE9 de moins de 24 heures et de 2 jours au plus",
     kVDischarge1 | kVGrouperMdc | kVNetStay},
    {2, "901",
     "Austrittsmerkmal 2 ist 6, MDC nicht 15, Aufenthalt nach Urlaub unter 24 Stunden und h\xF6"
     "chstens 2 Tage",
     "caract\xE9ristique de sortie 2 \xE9gale \xE0 6, MDC autre que 15, s\xE9jour apr\xE8s "
     "cong\xE9 de moins de 24 heures et de 2 jours au plus",
     kVDischarge2 | kVGrouperMdc | kVNetStay},
    {3, "902",
     "(DRG nicht 545 und Kombination X: 3794, 3795 mit 3796 oder 3797 mit 3798) oder Kombination "
     "Y: 0051, 3795 mit 0054 oder 3797 mit 0054",
     "(DRG autre que 545 et combinaison X : 3794, 3795 avec 3796 ou 3797 avec 3798) ou combinaison "
     "Y : 0051, 3795 avec 0054 ou 3797 avec 0054",
     kVCurrentDrg},
    {4, "903", "DRG 545 und Kombination X (3794, 3795 mit 3796 oder 3797 mit 3798)",
     "DRG 545 et combinaison X (3794, 3795 avec 3796 ou 3797 avec 3798)", kVCurrentDrg},
    {5, "904", "DRG 803 und (Zusatzzeichen 1 ist 0 oder Prozedur 0092)",
     "DRG 803 et (caract\xE8re suppl\xE9mentaire 1 \xE9gal \xE0 0 ou proc\xE9"
     "dure 0092)",
     kVCurrentDrg | kVExtraChar1},
    {6, "905", "DRG nicht 804 und Prozedur 4191 oder 9972",
     "DRG autre que 804 et proc\xE9"
     "dure 4191 ou 9972",
     kVCurrentDrg},
    {7, "906", "DRG 804 ohne Prozedur 4191 und ohne 9972",
     "DRG 804 sans proc\xE9"
     "dure 4191 ni 9972",
     kVCurrentDrg},
};

// Rule 4 of set A with groupers from "1.7" on.
constexpr TRuleWords kSetA17Rule4 = {4, "903",
                                     "h\xF6"
                                     "chstes Prozedurflag \xFC"
                                     "ber 3 und eine Prozedur der Liste L6",
                                     "indicateur de proc\xE9"
                                     "dure maximal sup\xE9rieur \xE0 3 et une proc\xE9"
                                     "dure de la liste L6",
                                     kVMaxFlag};

// Set B (grouper "1.7").
constexpr TRuleWords kSetB[] = {
    {1, "907",
     "DRG 637, Aufenthalt nach Urlaub unter 24 Stunden und h\xF6"
     "chstens 2 Tage, Aufenthaltsmerkmal 1 leer oder 0",
     "DRG 637, s\xE9jour apr\xE8s cong\xE9 de moins de 24 heures et de 2 jours au plus, "
     "caract\xE9ristique de s\xE9jour 1 vide ou 0",
     kVCurrentDrg | kVNetStay | kVStayItem1},
    {2, "908", "Eintritt am 1. Januar (Zeichen 5-8 0101) und Eintrittsart 4",
     "admission le 1er janvier (caract\xE8res 5-8 0101) et type d'admission 4",
     kVAdmissionDay | kVAdmissionType},
    {3, "920",
     "Austrittsmerkmal 1 ist 5, MDC nicht 15, Aufenthalt brutto unter 24 Stunden und h\xF6"
     "chstens 2 Tage, Art der DRG P",
     "caract\xE9ristique de sortie 1 \xE9gale \xE0 5, MDC autre que 15, s\xE9jour brut de moins de "
     "24 heures et de 2 jours au plus, type du DRG P",
     kVDischarge1 | kShort | kVGrouperKind},
    {4, "921", "wie Regel 3, aber Art der DRG nicht P",
     "comme la r\xE8gle 3, mais type du DRG autre que P", kVDischarge1 | kShort | kVGrouperKind},
    {5, "901",
     "Eintrittsmerkmal 1 weder 6 noch 5, Austrittsmerkmal 2 beginnt mit 4, 5 oder 6, MDC nicht 15, "
     "Aufenthalt brutto unter 24 Stunden und h\xF6"
     "chstens 2 Tage",
     "caract\xE9ristique d'admission 1 ni 6 ni 5, caract\xE9ristique de sortie 2 commen\xE7"
     "ant par 4, 5 ou 6, MDC autre que 15, s\xE9jour brut de moins de 24 heures et de 2 jours au "
     "plus",
     kVAdmission1 | kVDischarge2 | kShort},
    {6, "904", "DRG 803 und Prozedur 0092",
     "DRG 803 et proc\xE9"
     "dure 0092",
     kVCurrentDrg},
    {7, "906", "DRG 804 ohne Prozedur 4191 und ohne 9972",
     "DRG 804 sans proc\xE9"
     "dure 4191 ni 9972",
     kVCurrentDrg},
    {8, "905", "DRG nicht 804 und Prozedur 4191 oder 9972",
     "DRG autre que 804 et proc\xE9"
     "dure 4191 ou 9972",
     kVCurrentDrg},
    {9, "903", "DRG 545 und Kombination X oder Y", "DRG 545 et combinaison X ou Y", kVCurrentDrg},
    {10, "914", "DRG 458 und Diagnose T311, T312, T313 oder T314",
     "DRG 458 et diagnostic T311, T312, T313 ou T314", kVCurrentDrg},
    {11, "902",
     "h\xF6"
     "chstes Prozedurflag h\xF6"
     "chstens 3 und eine Prozedur der Liste L6",
     "indicateur de proc\xE9"
     "dure maximal de 3 au plus et une proc\xE9"
     "dure de la liste L6",
     kVMaxFlag},
    {12, "935", "DRG 156 und eine Prozedur der Liste L1",
     "DRG 156 et une proc\xE9"
     "dure de la liste L1",
     kVCurrentDrg},
    {13, "911",
     "Hauptdiagnose beginnt weder mit Z458 noch mit T851, und eine Prozedur der Liste L4",
     "diagnostic principal ne commen\xE7"
     "ant ni par Z458 ni par T851, et une proc\xE9"
     "dure de la liste L4",
     kVPrincipal},
    {14, "936", "DRG 585 und eine Prozedur der Liste L1",
     "DRG 585 et une proc\xE9"
     "dure de la liste L1",
     kVCurrentDrg},
    {15, "913", "DRG 550 und Prozedur 3848 oder 3929",
     "DRG 550 et proc\xE9"
     "dure 3848 ou 3929",
     kVCurrentDrg},
    {16, "940", "DRG 567 und eine Prozedur der Liste L2",
     "DRG 567 et une proc\xE9"
     "dure de la liste L2",
     kVCurrentDrg},
    {17, "933", "DRG 154 und eine Prozedur der Liste L1",
     "DRG 154 et une proc\xE9"
     "dure de la liste L1",
     kVCurrentDrg},
    {18, "937", "DRG 303 und eine Prozedur der Liste L2",
     "DRG 303 et une proc\xE9"
     "dure de la liste L2",
     kVCurrentDrg},
    {19, "938", "DRG 304 und eine Prozedur der Liste L2",
     "DRG 304 et une proc\xE9"
     "dure de la liste L2",
     kVCurrentDrg},
    {20, "915", "Prozedur 8608, oder Diagnose R521 mit den Prozeduren 0390 und 8606",
     "proc\xE9"
     "dure 8608, ou diagnostic R521 avec les proc\xE9"
     "dures 0390 et 8606",
     0},
    {21, "934", "DRG 155 und eine Prozedur der Liste L1",
     "DRG 155 et une proc\xE9"
     "dure de la liste L1",
     kVCurrentDrg},
    {22, "912", "Hauptdiagnose beginnt mit Z458 oder T851, und eine Prozedur der Liste L4",
     "diagnostic principal commen\xE7"
     "ant par Z458 ou T851, et une proc\xE9"
     "dure de la liste L4",
     kVPrincipal},
    {23, "939", "DRG 305 und eine Prozedur der Liste L2",
     "DRG 305 et une proc\xE9"
     "dure de la liste L2",
     kVCurrentDrg},
    {24, "932", "DRG 63 und eine Prozedur der Liste L3",
     "DRG 63 et une proc\xE9"
     "dure de la liste L3",
     kVCurrentDrg},
    {25, "930",
     "DRG 243 und Alter \xFC"
     "ber 75 Jahre (ein leeres Alter wird aus Eintritts- und Geburtsjahr berechnet)",
     "DRG 243 et \xE2ge de plus de 75 ans (un \xE2ge vide est calcul\xE9 de l'ann\xE9"
     "e d'admission et de l'ann\xE9"
     "e de naissance)",
     kVCurrentDrg | kVAge},
    {26, "917", "DRG 221 und keine Prozedur der Liste L5B",
     "DRG 221 et aucune proc\xE9"
     "dure de la liste L5B",
     kVCurrentDrg},
    {27, "918", "DRG 222 und keine Prozedur der Liste L5B",
     "DRG 222 et aucune proc\xE9"
     "dure de la liste L5B",
     kVCurrentDrg},
};

// Where set C (other groupers) differs from set B.
constexpr TRuleWords kSetCChanges[] = {
    {4, "921", "wie Regel 3, aber Art der DRG M", "comme la r\xE8gle 3, mais type du DRG M",
     kVDischarge1 | kShort | kVGrouperKind},
    {5, "901",
     "Austrittsmerkmal 2 beginnt mit 4, 5 oder 6, MDC nicht 15, Aufenthalt brutto unter 24 Stunden "
     "und h\xF6"
     "chstens 2 Tage",
     "caract\xE9ristique de sortie 2 commen\xE7"
     "ant par 4, 5 ou 6, MDC autre que 15, s\xE9jour brut de moins de 24 heures et de 2 jours au "
     "plus",
     kVDischarge2 | kShort},
    {11, "902", "(DRG nicht 545 und Kombination X) oder Kombination Y",
     "(DRG autre que 545 et combinaison X) ou combinaison Y", kVCurrentDrg},
    {13, "911", "Prozedur 0293 und Hauptdiagnose mit den Zeichen 1-3 von G20 bis G26",
     "proc\xE9"
     "dure 0293 et diagnostic principal dont les caract\xE8res 1-3 vont de G20 \xE0 G26",
     kVPrincipal},
    {22, "912", "Prozedur 0293 und Hauptdiagnose Z458 oder T851",
     "proc\xE9"
     "dure 0293 et diagnostic principal Z458 ou T851",
     kVPrincipal},
    {26, "917", "DRG 221 und keine Prozedur der Liste L5C",
     "DRG 221 et aucune proc\xE9"
     "dure de la liste L5C",
     kVCurrentDrg},
    {27, "918", "DRG 222 und keine Prozedur der Liste L5C",
     "DRG 222 et aucune proc\xE9"
     "dure de la liste L5C",
     kVCurrentDrg},
};

// The list-driven sequence of "5.1" (groupers "1.8"); "DRG" is the current DRG.
constexpr TRuleWords kList51[] = {
    {1, "907",
     "DRG 637, Aufenthalt nach Urlaub unter 24 Stunden und h\xF6"
     "chstens 2 Tage, Aufenthaltsmerkmal 1 leer oder 0",
     "DRG 637, s\xE9jour apr\xE8s cong\xE9 de moins de 24 heures et de 2 jours au plus, "
     "caract\xE9ristique de s\xE9jour 1 vide ou 0",
     kVCurrentDrg | kVNetStay | kVStayItem1},
    {2, "908", "Eintritt am 1. Januar (Zeichen 5-8 0101) und Eintrittsart 4",
     "admission le 1er janvier (caract\xE8res 5-8 0101) et type d'admission 4",
     kVAdmissionDay | kVAdmissionType},
    {3, "920/921",
     "DRG nicht in Lpremdc, Austrittsmerkmal 1 ist 5, MDC des Groupers nicht 15, Aufenthalt brutto "
     "unter 24 Stunden und h\xF6"
     "chstens 2 Tage (920 bei Art P, sonst 921)",
     "DRG absent de Lpremdc, caract\xE9ristique de sortie 1 \xE9gale \xE0 5, MDC du grouper autre "
     "que 15, s\xE9jour brut de moins de 24 heures et de 2 jours au plus (920 pour le type P, "
     "sinon 921)",
     kVDischarge1 | kShort | kVGrouperKind},
    {4, "901",
     "Eintrittsmerkmal 1 beginnt weder mit 5 noch mit 6, DRG nicht in Lpremdc, Austrittsmerkmal 2 "
     "beginnt mit 4, 5 oder 6, MDC des Groupers nicht 15, Aufenthalt brutto unter 24 Stunden und "
     "h\xF6"
     "chstens 2 Tage",
     "caract\xE9ristique d'admission 1 ne commen\xE7"
     "ant ni par 5 ni par 6, DRG absent de Lpremdc, caract\xE9ristique de sortie 2 commen\xE7"
     "ant par 4, 5 ou 6, MDC du grouper autre que 15, s\xE9jour brut de moins de 24 heures et de 2 "
     "jours au plus",
     kVAdmission1 | kVDischarge2 | kShort},
    {5, "904", "DRG 803 und Prozedur 0092",
     "DRG 803 et proc\xE9"
     "dure 0092",
     kVCurrentDrg},
    {6, "906", "DRG 804 ohne Prozedur 4191 und ohne 9972",
     "DRG 804 sans proc\xE9"
     "dure 4191 ni 9972",
     kVCurrentDrg},
    {8, "DRG", "DRG in der Liste Lpremdc", "DRG dans la liste Lpremdc", kVCurrentDrg},
    {9, "905", "Prozedur 4191 oder 9972 (jede DRG)",
     "proc\xE9"
     "dure 4191 ou 9972 (tout DRG)",
     0},
    {10, "902/903",
     "eine Prozedur in Lcdef (903 bei h\xF6"
     "chstem Schweregrad \xFC"
     "ber 3, sonst 902)",
     "une proc\xE9"
     "dure dans Lcdef (903 pour une s\xE9v\xE9rit\xE9 maximale sup\xE9rieure \xE0 3, sinon 902)",
     kVMaxSeverity},
    {11, "914", "DRG 458 und Diagnose T311, T312, T313 oder T314",
     "DRG 458 et diagnostic T311, T312, T313 ou T314", kVCurrentDrg},
    {12, "935", "DRG 156 und eine Prozedur in Litic",
     "DRG 156 et une proc\xE9"
     "dure dans Litic",
     kVCurrentDrg},
    {13, "911", "eine Prozedur in Listimc, Hauptdiagnose beginnt weder mit Z458 noch mit T851",
     "une proc\xE9"
     "dure dans Listimc, diagnostic principal ne commen\xE7"
     "ant ni par Z458 ni par T851",
     kVPrincipal},
    {14, "936", "DRG 585 und eine Prozedur in Litic",
     "DRG 585 et une proc\xE9"
     "dure dans Litic",
     kVCurrentDrg},
    {15, "913", "DRG 550 und Prozedur 3848 oder 3929",
     "DRG 550 et proc\xE9"
     "dure 3848 ou 3929",
     kVCurrentDrg},
    {16, "940", "DRG 567 und eine Prozedur in Lkiduri",
     "DRG 567 et une proc\xE9"
     "dure dans Lkiduri",
     kVCurrentDrg},
    {17, "933", "DRG 154 und eine Prozedur in Litic",
     "DRG 154 et une proc\xE9"
     "dure dans Litic",
     kVCurrentDrg},
    {18, "937", "DRG 303 und eine Prozedur in Lkiduri",
     "DRG 303 et une proc\xE9"
     "dure dans Lkiduri",
     kVCurrentDrg},
    {19, "938", "DRG 304 und eine Prozedur in Lkiduri",
     "DRG 304 et une proc\xE9"
     "dure dans Lkiduri",
     kVCurrentDrg},
    {20, "915", "Prozedur 8608, oder Diagnose R521 mit den Prozeduren 0390 und 8606",
     "proc\xE9"
     "dure 8608, ou diagnostic R521 avec les proc\xE9"
     "dures 0390 et 8606",
     0},
    {21, "934", "DRG 155 und eine Prozedur in Litic",
     "DRG 155 et une proc\xE9"
     "dure dans Litic",
     kVCurrentDrg},
    {22, "912", "eine Prozedur in Listimc, Hauptdiagnose beginnt mit Z458 oder T851",
     "une proc\xE9"
     "dure dans Listimc, diagnostic principal commen\xE7"
     "ant par Z458 ou T851",
     kVPrincipal},
    {23, "939", "DRG 305 und eine Prozedur in Lkiduri",
     "DRG 305 et une proc\xE9"
     "dure dans Lkiduri",
     kVCurrentDrg},
    {24, "932", "DRG 63 und eine Prozedur in Lenmt",
     "DRG 63 et une proc\xE9"
     "dure dans Lenmt",
     kVCurrentDrg},
    {25, "930",
     "DRG 243 und Alter \xFC"
     "ber 75 Jahre (ein leeres Alter wird aus Eintritts- und Geburtsjahr berechnet)",
     "DRG 243 et \xE2ge de plus de 75 ans (un \xE2ge vide est calcul\xE9 de l'ann\xE9"
     "e d'admission et de l'ann\xE9"
     "e de naissance)",
     kVCurrentDrg | kVAge},
    {26, "917", "DRG 221 und keine Prozedur in Lopknee",
     "DRG 221 et aucune proc\xE9"
     "dure dans Lopknee",
     kVCurrentDrg},
    {27, "918", "DRG 222 und keine Prozedur in Lopknee",
     "DRG 222 et aucune proc\xE9"
     "dure dans Lopknee",
     kVCurrentDrg},
};

// Rule 4 and 7 of the "6.0" sequence.
constexpr TRuleWords kList60Rule4 = {
    4, "901/1901",
    "Eintrittsmerkmal 1 beginnt weder mit 5 noch mit 6, DRG nicht in Lpremdc, Austrittsmerkmal 2 "
    "beginnt mit 4, 5 oder 6, MDC des Groupers nicht 15, Aufenthalt brutto unter 24 Stunden und "
    "h\xF6"
    "chstens 2 Tage (1901 bei Art P, sonst 901)",
    "caract\xE9ristique d'admission 1 ne commen\xE7"
    "ant ni par 5 ni par 6, DRG absent de Lpremdc, caract\xE9ristique de sortie 2 commen\xE7"
    "ant par 4, 5 ou 6, MDC du grouper autre que 15, s\xE9jour brut de moins de 24 heures et de 2 "
    "jours au plus (1901 pour le type P, sinon 901)",
    kVAdmission1 | kVDischarge2 | kShort | kVGrouperKind};
// The "5.1" table goes from rule 6 straight to rule 8, so this row replaces nothing: Changed
// inserts it in the gap, while kList60Rule4 takes the place of an existing row. By its words, DRG
// 482 with a highest severity of 2 meets the rule at once, and with severity 1 it needs a
// procedure in Licc. Only the DRG and the severity appear in the flags, as the procedure half has
// none.
constexpr TRuleWords kList60Rule7 = {
    7, "859",
    "DRG 482 und (h\xF6"
    "chster Schweregrad \xFC"
    "ber 1 oder eine Prozedur in Licc)",
    "DRG 482 et (s\xE9v\xE9rit\xE9 maximale sup\xE9rieure \xE0 1 ou une proc\xE9"
    "dure dans Licc)",
    kVCurrentDrg | kVMaxSeverity};

// The further rules of "6.0".
constexpr TRuleWords kCw60[] = {
    {28, "810", "Aufenthalt brutto unter 3 Tagen, keine Prozedur in Lexcendo und eine in Lincendo",
     "s\xE9jour brut de moins de 3 jours, aucune proc\xE9"
     "dure dans Lexcendo et une dans Lincendo",
     kVGrossStay},
    {29, "Tdelic/Tcbproc/Tsingproc",
     "DRG 468, 476 oder 477: mit einer Diagnose Z370 bis Z378 und einer Prozedur in Tdelic die "
     "schwerste DRG aus Tdelic, sonst die schwerere aus Tcbproc (Paare) und Tsingproc (einzelne "
     "Prozeduren)",
     "DRG 468, 476 ou 477 : avec un diagnostic Z370 \xE0 Z378 et une proc\xE9"
     "dure dans Tdelic le DRG le plus lourd de Tdelic, sinon le plus lourd de Tcbproc (paires) et "
     "Tsingproc (proc\xE9"
     "dures seules)",
     kVCurrentDrg | kVMaxSeverity | kVAge},
    {30, "811", "DRG 1, 2, 530, 738 oder 739 und keine Prozedur in Lcranio",
     "DRG 1, 2, 530, 738 ou 739 et aucune proc\xE9"
     "dure dans Lcranio",
     kVCurrentDrg},
    {31, "812", "DRG 108 oder 547 und keine Prozedur in Lcardio",
     "DRG 108 ou 547 et aucune proc\xE9"
     "dure dans Lcardio",
     kVCurrentDrg},
    {32, "813", "DRG 295 und Alter unter 18 Jahren", "DRG 295 et \xE2ge de moins de 18 ans",
     kVCurrentDrg | kVAge},
    {33, "814", "DRG 740 und Alter unter 18 Jahren", "DRG 740 et \xE2ge de moins de 18 ans",
     kVCurrentDrg | kVAge},
    {34, "873", "DRG 547 und Hauptdiagnose in Lcm", "DRG 547 et diagnostic principal dans Lcm",
     kVCurrentDrg | kVPrincipal},
    {35, "874", "DRG 558 und ein Prozedurpaar in Tcsp",
     "DRG 558 et une paire de proc\xE9"
     "dures dans Tcsp",
     kVCurrentDrg},
    {36, "858/866", "DRG 564 und eine Prozedur in Lsgd (858 bei Hauptdiagnose in Lsuc, sonst 866)",
     "DRG 564 et une proc\xE9"
     "dure dans Lsgd (858 pour un diagnostic principal dans Lsuc, sinon 866)",
     kVCurrentDrg | kVPrincipal},
    {37, "Tccm", "eine Zeile DRG-Prozedur in Tccm mit einer DRG in Spalte 3",
     "une ligne DRG-proc\xE9"
     "dure dans Tccm avec un DRG en colonne 3",
     kVCurrentDrg},
    {38, "Severit\xE9",
     "MDC des Groupers nicht 15: Schweregradstufe aus dem h\xF6"
     "chsten Schweregrad (Lnicc, Licc, Tapccm), dann die DRG der Stufe aus Tapcc oder Tapcc2",
     "MDC du grouper autre que 15 : niveau de s\xE9v\xE9rit\xE9 selon la s\xE9v\xE9rit\xE9 "
     "maximale (Lnicc, Licc, Tapccm), puis le DRG du niveau selon Tapcc ou Tapcc2",
     kVGrouperMdc | kVMaxSeverity},
    {39, "586",
     "DRG 587 und Alter \xFC"
     "ber 17 Jahre",
     "DRG 587 et \xE2ge de plus de 17 ans", kVCurrentDrg | kVAge},
    {40, "985", "DRG 410 und eine Diagnose in Laclk", "DRG 410 et un diagnostic dans Laclk",
     kVCurrentDrg},
    {41, "986", "DRG 410 und eine Diagnose in Lnoaclk", "DRG 410 et un diagnostic dans Lnoaclk",
     kVCurrentDrg},
    {42, "987", "DRG 410 und Alter unter 18 Jahren", "DRG 410 et \xE2ge de moins de 18 ans",
     kVCurrentDrg | kVAge},
    {43, "629/988", "DRG 629 (629 bei Eintrittsart 3, sonst 988)",
     "DRG 629 (629 pour le type d'admission 3, sinon 988)", kVCurrentDrg | kVAdmissionType},
    {44, "Tapmop",
     "DRG in Tapmop und mehr Prozedurflags \xFC"
     "ber 0 als die Schwelle in Spalte 2",
     "DRG dans Tapmop et plus d'indicateurs de proc\xE9"
     "dure au-dessus de 0 que le seuil en colonne 2",
     kVCurrentDrg | kVFlagCount},
    {45, "FSH=1",
     "Aufenthalt brutto unter 3 Tagen, Austrittsmerkmal 1 nicht 5, Austrittsmerkmal 2 nicht 6, "
     "Schweregradstufe unter 2, DRG nicht in Lapexcsh und in Lapincsh, weniger als 3 Prozedurflags "
     "\xFC"
     "ber 0",
     "s\xE9jour brut de moins de 3 jours, caract\xE9ristique de sortie 1 autre que 5, "
     "caract\xE9ristique de sortie 2 autre que 6, niveau de s\xE9v\xE9rit\xE9 inf\xE9rieur \xE0 2, "
     "DRG absent de Lapexcsh et pr\xE9sent dans Lapincsh, moins de 3 indicateurs de proc\xE9"
     "dure au-dessus de 0",
     kVGrossStay | kVDischarge1 | kVDischarge2 | kVSeverityLevel | kVFlagCount},
};

// `base` with the rows of `changes` in place of those of the same number,
// and `extra` appended.
std::vector<TRuleWords> Changed(std::span<const TRuleWords> base,
                                std::span<const TRuleWords> changes,
                                std::span<const TRuleWords> extra = {}) {
  // Works on a copy, so the constant base table stays as it is and can serve further sets. The
  // base must be in ascending order of rule numbers, because the insertion below finds its place
  // by comparing them; the tables here are.
  std::vector<TRuleWords> rules(base.begin(), base.end());
  // The changes are applied one after the other, each to the outcome of those before it. Their own
  // order does not matter as long as each number occurs once; of two changes with the same number
  // the later one would stay.
  for (const TRuleWords& change : changes) {
    // Starts anew for each change. Kept across changes, a replacement would suppress the insertion
    // of a later row: with rule 4 replaced first, rule 7 of the "6.0" sequence would be lost.
    bool replaced = false;
    for (TRuleWords& rule : rules)
      if (rule.Number == change.Number) {
        // The whole row is exchanged: group, both texts and flags. A change must therefore be
        // complete, even where only one part differs. Rule 5 of set C shows why the flags belong
        // to it: its condition no longer asks for admission item 1, and so kVAdmission1 is gone
        // from its flags too.
        rule = change;
        replaced = true;
      }
    // The insertion waits until the loop over the rows has ended, since inserting into a vector
    // invalidates the iterators that loop runs on.
    if (!replaced) {
      // Stops at the first row with a higher number. For rule 7 in the "5.1" table it passes rules
      // 1 to 6 and stops at rule 8, so the new row lands between 6 and 8. A number above all
      // others reaches the end and is appended, which is why the end is tested before the row is
      // read. An equal number cannot turn up here, as it would have been replaced above.
      auto at = rules.begin();
      while (at != rules.end() && at->Number < change.Number) ++at;
      rules.insert(at, change);
    }
  }
  // Appended as they stand, without a look at their numbers, so they must continue the base in
  // ascending order and repeat none of its numbers. In the one use here the base ends with rule 27
  // and the extra rows run from 28 to 45. They come after the changes, so a change cannot replace
  // one of them. The default, an empty span, adds nothing.
  rules.insert(rules.end(), extra.begin(), extra.end());
  return rules;
}

}  // namespace

// A rule number means something only together with the rule set: group 904 is rule 5 in set A,
// rule 6 in set B and rule 5 in the "5.1" sequence. Callers must look up a number in the table of
// the same choice the case was grouped with. The returned span owns nothing, but it stays valid
// because it points to constants or to the static vectors below, which are not altered after they
// are built. `cwVersion` matters for the list-driven choice only.
std::span<const TRuleWords> RuleWordsOf(TRuleSetChoice choice, std::string_view cwVersion) {
  // The derived tables are built on the first call, whatever the choice, and the language
  // guarantees that this happens once even with several threads. The braces make a span of one row
  // from the single constant. Of the seven rows of set A only rule 4 changes: it no longer asks
  // for DRG 545 with combination X but for a highest procedure flag above 3 and a procedure of
  // list L6, and its flag turns from kVCurrentDrg to kVMaxFlag.
  static const std::vector<TRuleWords> setA17 = Changed(kSetA, {&kSetA17Rule4, 1});
  // All seven changes (rules 4, 5, 11, 13, 22, 26 and 27) have a counterpart in set B, so each is
  // a replacement: set C keeps 27 rows, 20 of them with the words of set B. An edit to one of
  // those 20 in kSetB therefore changes the account of set C as well.
  static const std::vector<TRuleWords> setC = Changed(kSetB, kSetCChanges);
  // Changed takes its changes as a span, which needs rows that lie next to each other; the two
  // constants are separate objects and are therefore copied into one array. It has to stand before
  // list60, whose construction reads it.
  static const TRuleWords list60Changes[] = {kList60Rule4, kList60Rule7};
  // Starts from the 26 rows of "5.1", replaces rule 4, inserts rule 7 and appends the 18 further
  // rules: 26 + 1 + 18 gives 45 rows, numbered 1 to 45 without a gap. Words shared by both
  // sequences are thus kept once, in kList51.
  static const std::vector<TRuleWords> list60 = Changed(kList51, list60Changes, kCw60);
  // There is no default label, so that a compiler can warn when a new choice is added to the
  // enumeration without a table here. Until it has a case of its own, such a choice would get the
  // empty span at the end.
  switch (choice) {
    case TRuleSetChoice::FixedA:
      return kSetA;
    case TRuleSetChoice::FixedA17:
      return setA17;
    case TRuleSetChoice::FixedB:
      return kSetB;
    case TRuleSetChoice::FixedC:
      return setC;
    case TRuleSetChoice::ListDriven:
      // The list-driven choice covers two sequences, and the profile of the cost-weight version
      // decides between them: with further rules the 45 rows of "6.0", without them the 26 rows of
      // "5.1". ListVariant is dereferenced untested, so this choice may be passed only with a
      // version whose profile has one. Both results are turned into spans explicitly because a
      // vector and an array have no common type for the conditional operator.
      return FindVersionProfile(cwVersion).ListVariant->FurtherRules
                 ? std::span<const TRuleWords>(list60)
                 : std::span<const TRuleWords>(kList51);
    // Listed although it has no table, so that the switch names this choice on purpose and it
    // leaves by the common return below.
    case TRuleSetChoice::None:
      break;
  }
  // An empty span is a valid answer, not an error: a loop over it does nothing. A caller that
  // wants a particular row must be ready not to find it.
  return {};
}
