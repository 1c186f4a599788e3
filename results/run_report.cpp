/*
 * Renders the report of a run as one HTML page, in German or in French. FormatRunReport picks one
 * of two constant word tables and builds the page from top to bottom: facts of the run, totals,
 * charts, histograms of the stays, provenance. The chart helpers read the finished summary or
 * quality counts and append to the same THtmlPage, so the order of the calls is the order on the
 * page. Texts of groups and MDCs come through the caller's groupFacts lookup. The figures are only
 * read, and the page is returned as text.
 */
#include "results/run_report.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "common/number_format.h"
#include "results/html_page.h"

namespace {

// The words of the page in one language (Windows-1252 bytes).
struct TWords {
  // Lang is more than a word to show: it selects the digit separator in GroupStayHistogram, and
  // QualityChart compares it with "fr" to choose the names of the findings.
  TPageWord Lang, Title, Failed;
  TPageWord Run, Program, InputFormat, CwVersion, GrouperVersion, AutoList, Language, NoLanguage,
      InputFile, GrouperResultFile, ResultFile, StartedAt, Duration, Status, Complete, FailedStatus;
  TPageWord Totals, Cases, ResultLines, CaseMix, CaseMixIndex, WithoutWeight, ZeroWeight, Changed,
      WithFindings, Errors, Warnings;
  TPageWord PerMdc, Mdc, Outliers, OutlierCaption, OutlierClass, NoClass;
  // Indexed by the class digit less one, so the order must stay that of classes "1" to "4".
  std::array<TPageWord, 4> ClassNames;
  // Inliers, Until, LowOutliers, HighOutliers, SecondStage, LessThan and MoreThan are pieces of a
  // sentence and carry their own blanks, because GroupStayHistogram joins them to the numbers
  // without adding any. The limit words carry none; there the code adds the blank.
  TPageWord Stay, StayCaption, StayDays, GroupStay, GroupStayCaption, LowLimit, HighLimit,
      SecondHighLimit, Day, Days, Inliers, Until, LowOutliers, HighOutliers, SecondStage, LessThan,
      MoreThan, NoLimits;
  TPageWord TopGroups, TopCaption, Group;
  TPageWord ChangedBy, ChangedCaption, Rule, NoLabel;
  TPageWord Findings, FindingsCaption, Code, FindingCount;
  TPageWord Provenance, CommandLine, InputSize, InputModified, ChecksumOf;
  TPageWord GrouperProgram, GrouperSize, GrouperModified, GrouperDictionaries, GrouperWarning;
};

// Some literals are cut in two after an escape because a hex escape takes in every hex digit that
// follows: "\xFC" directly before "ber" would be read as \xFCbe, too large for a char. The cut
// ends the escape, and the compiler joins the halves again. Designated initializers must also keep
// the order of the members in TWords.
constexpr TWords kGerman = {
    .Lang = "de",
    .Title = "Kormilan: Bericht des Laufs",
    .Failed = "Der Lauf ist fehlgeschlagen: ",
    .Run = "Lauf",
    .Program = "Programm",
    .InputFormat = "Eingabeformat",
    .CwVersion = "Kostengewichtsversion",
    .GrouperVersion = "Grouperversion",
    .AutoList = "Auto-Liste",
    .Language = "Sprache",
    .NoLanguage = "(keine)",
    .InputFile = "Eingabedatei",
    .GrouperResultFile = "Grouper-Ergebnisdatei",
    .ResultFile = "Ergebnisdatei",
    .StartedAt = "Beginn",
    .Duration = "Dauer",
    .Status = "Status",
    .Complete = "abgeschlossen",
    .FailedStatus = "fehlgeschlagen",
    .Totals = "Summen",
    .Cases = "F\xE4lle",
    .ResultLines = "Ergebniszeilen",
    .CaseMix = "Casemix",
    .CaseMixIndex = "Casemix-Index",
    .WithoutWeight = "F\xE4lle ohne Kostengewicht",
    .ZeroWeight = "F\xE4lle mit Kostengewicht null",
    .Changed = "Umgruppierte F\xE4lle",
    .WithFindings = "F\xE4lle mit Qualit\xE4tsbefunden",
    .Errors = "Fehler",
    .Warnings = "Warnungen",
    .PerMdc = "F\xE4lle und Casemix je MDC",
    .Mdc = "MDC",
    .Outliers = "Outlier-Klassen",
    .OutlierCaption = "F\xE4lle und Casemix je Klasse des effektiven Kostengewichts",
    .OutlierClass = "Klasse",
    .NoClass = "(keine)",
    .ClassNames = {"1 Inlier", "2 Low-Outlier", "3 High-Outlier", "4 High-Outlier 2. Stufe"},
    .Stay = "Aufenthaltsdauer",
    .StayCaption =
        "F\xE4lle je Aufenthaltsdauer in Tagen, wie das Kostengewicht sie z\xE4hlt, \xFC"
        "ber alle Gruppen; die Grenzverweildauern gelten je Gruppe (siehe unten)",
    .StayDays = "Aufenthaltsdauer in Tagen",
    .GroupStay = "Aufenthaltsdauer in Gruppe ",
    .GroupStayCaption =
        "F\xE4lle der Gruppe je Aufenthaltsdauer in Tagen, mit ihren "
        "Grenzverweildauern aus dem Katalog",
    .LowLimit = "untere Grenze",
    .HighLimit = "obere Grenze",
    .SecondHighLimit = "2. obere Grenze",
    .Day = "Tag",
    .Days = "Tage",
    .Inliers = "Inlier: ",
    .Until = " bis ",
    .LowOutliers = "Low-Outlier: ",
    .HighOutliers = "High-Outlier: ",
    .SecondStage = "2. Stufe: ",
    .LessThan = "weniger als ",
    .MoreThan = "mehr als ",
    .NoLimits = "Die Gruppe hat keine Grenzverweildauern im Katalog.",
    .TopGroups = "Die 20 Gruppen mit dem gr\xF6ssten Casemix",
    .TopCaption = "Casemix und F\xE4lle je Gruppe, mit ihrem Text",
    .Group = "Gruppe",
    .ChangedBy = "Umgruppierungen nach entscheidender Regel",
    .ChangedCaption = "F\xE4lle, deren Gruppe von der DRG des Groupers abweicht, je Regel",
    .Rule = "Regel",
    .NoLabel = "(ohne Regel)",
    .Findings = "Qualit\xE4tsbefunde je Code",
    .FindingsCaption =
        "Befunde der Qualit\xE4tspr\xFC"
        "fung "
        "(/usr/share/doc/kormilan/QUALITY.md)",
    .Code = "Code",
    .FindingCount = "Befunde",
    .Provenance = "Herkunft",
    .CommandLine = "Befehlszeile",
    .InputSize = "Gr\xF6sse der Eingabedatei (Bytes)",
    .InputModified = "Letzte \xC4nderung der Eingabedatei (UTC)",
    .ChecksumOf =
        "Pr\xFC"
        "fsumme von ",
    .GrouperProgram = "Grouper-Programm",
    .GrouperSize = "Gr\xF6sse des Grouper-Programms (Bytes)",
    .GrouperModified = "Letzte \xC4nderung des Grouper-Programms (UTC)",
    .GrouperDictionaries =
        "Ordner der Grouper-W\xF6rterb\xFC"
        "cher",
    .GrouperWarning = "Warnung zum Grouper",
};

// Needs the same members as kGerman, since the page reads either table through one reference.
// French needs the cut after an escape more often, as \xE9 is frequently followed by c, e or b,
// which are hex digits.
constexpr TWords kFrench = {
    .Lang = "fr",
    .Title =
        "Kormilan : rapport de l'ex\xE9"
        "cution",
    .Failed =
        "L'ex\xE9"
        "cution a \xE9"
        "chou\xE9: ",
    .Run =
        "Ex\xE9"
        "cution",
    .Program = "Programme",
    .InputFormat =
        "Format d'entr\xE9"
        "e",
    .CwVersion = "Version des co\xFBts relatifs",
    .GrouperVersion = "Version du grouper",
    .AutoList = "Liste auto",
    .Language = "Langue",
    .NoLanguage = "(aucune)",
    .InputFile =
        "Fichier d'entr\xE9"
        "e",
    .GrouperResultFile = "Fichier de r\xE9sultats du grouper",
    .ResultFile = "Fichier de r\xE9sultats",
    .StartedAt =
        "D\xE9"
        "but",
    .Duration =
        "Dur\xE9"
        "e",
    .Status = "Statut",
    .Complete =
        "termin\xE9"
        "e",
    .FailedStatus =
        "\xE9"
        "chou\xE9"
        "e",
    .Totals = "Totaux",
    .Cases = "Cas",
    .ResultLines = "Lignes de r\xE9sultat",
    .CaseMix = "Casemix",
    .CaseMixIndex = "Indice de casemix",
    .WithoutWeight = "Cas sans co\xFBt relatif",
    .ZeroWeight = "Cas de co\xFBt relatif nul",
    .Changed = "Cas regroup\xE9s",
    .WithFindings = "Cas avec constats de qualit\xE9",
    .Errors = "Erreurs",
    .Warnings = "Avertissements",
    .PerMdc = "Cas et casemix par MDC",
    .Mdc = "MDC",
    .Outliers = "Classes d'outliers",
    .OutlierCaption = "Cas et casemix par classe du co\xFBt relatif effectif",
    .OutlierClass = "Classe",
    .NoClass = "(aucune)",
    .ClassNames = {"1 inlier", "2 outlier bas", "3 outlier haut", "4 outlier haut 2e degr\xE9"},
    .Stay =
        "Dur\xE9"
        "e de s\xE9jour",
    .StayCaption =
        "Cas par dur\xE9"
        "e de s\xE9jour en jours, telle que le co\xFBt relatif la "
        "compte, tous groupes confondus; les bornes valent par groupe (voir plus bas)",
    .StayDays =
        "Dur\xE9"
        "e de s\xE9jour en jours",
    .GroupStay =
        "Dur\xE9"
        "e de s\xE9jour du groupe ",
    .GroupStayCaption =
        "Cas du groupe par dur\xE9"
        "e de s\xE9jour en jours, avec ses bornes "
        "du catalogue",
    .LowLimit = "borne basse",
    .HighLimit = "borne haute",
    .SecondHighLimit = "2e borne haute",
    .Day = "jour",
    .Days = "jours",
    .Inliers = "Inliers: ",
    .Until = " \xE0 ",
    .LowOutliers = "outliers bas: ",
    .HighOutliers = "outliers hauts: ",
    .SecondStage = "2e degr\xE9: ",
    .LessThan = "moins de ",
    .MoreThan = "plus de ",
    .NoLimits = "Le groupe n'a pas de bornes de s\xE9jour dans le catalogue.",
    .TopGroups = "Les 20 groupes au plus grand casemix",
    .TopCaption = "Casemix et cas par groupe, avec son texte",
    .Group = "Groupe",
    .ChangedBy =
        "Regroupements par r\xE8gle d\xE9"
        "cisive",
    .ChangedCaption = "Cas dont le groupe diff\xE8re du DRG du grouper, par r\xE8gle",
    .Rule = "R\xE8gle",
    .NoLabel = "(sans r\xE8gle)",
    .Findings = "Constats de qualit\xE9 par code",
    .FindingsCaption =
        "Constats du contr\xF4le de qualit\xE9 "
        "(/usr/share/doc/kormilan/QUALITY.md)",
    .Code = "Code",
    .FindingCount = "Constats",
    .Provenance = "Origine",
    .CommandLine = "Ligne de commande",
    .InputSize =
        "Taille du fichier d'entr\xE9"
        "e (octets)",
    .InputModified =
        "Derni\xE8re modification du fichier d'entr\xE9"
        "e (UTC)",
    .ChecksumOf = "Somme de contr\xF4le de ",
    .GrouperProgram = "Programme du grouper",
    .GrouperSize = "Taille du programme du grouper (octets)",
    .GrouperModified = "Derni\xE8re modification du programme du grouper (UTC)",
    .GrouperDictionaries = "Dossier des dictionnaires du grouper",
    .GrouperWarning = "Avertissement sur le grouper",
};

// The summary sums case mix as whole millionths, so adding cases brings no rounding; the division
// comes last, for display. 1234500 gives 1.2345.
double CaseMixValue(std::int64_t millionths) { return double(millionths) / 1e6; }

std::string OutlierLabel(const TWords& w, std::string_view cls) {
  // The size test comes first, so an empty class never has its first character read. "2" gives the
  // second class name, an empty class gives NoClass, and any other text such as "7" is shown as it
  // stands rather than dropped.
  if (cls.size() == 1 && cls[0] >= '1' && cls[0] <= '4')
    return std::string(w.ClassNames[static_cast<std::size_t>(cls[0] - '1')]);
  return cls.empty() ? std::string(w.NoClass) : std::string(cls);
}

// Cases and case mix per key of `table`, labelled by `label`.
template <class Table, class Label>
TBarChart CasesAndCaseMix(const TWords& w, std::string_view title, std::string_view caption,
                          std::string_view header, const Table& table, Label label) {
  // The column heads here and the values in each row below are matched by position: cases first,
  // then case mix. Change both together.
  TBarChart chart{std::string(title),
                  std::string(caption),
                  std::string(header),
                  {{std::string(w.Cases), 0}, {std::string(w.CaseMix), 4}},
                  false,
                  {}};
  // The rows keep the order of the table; nothing is sorted or cut off here.
  for (const auto& [key, f] : table)
    chart.Rows.push_back({label(key), {double(f.Cases), CaseMixValue(f.CaseMix)}});
  return chart;
}

// The groups with the most cases first (then in the order of the table).
std::vector<std::pair<std::string, TRunSummary::TFigures>> ByCases(const TRunSummary::TTable& t) {
  // Works on a copy, because the summary's table is const and has an order of its own.
  std::vector<std::pair<std::string, TRunSummary::TFigures>> groups(t.begin(), t.end());
  // The stable sort is what keeps groups with equal case counts in table order, so the same run
  // gives the same report each time.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second.Cases > b.second.Cases; });
  return groups;
}

// The stays of the whole run: no group's limits, since each group has its own.
void StayHistogram(THtmlPage& page, const TWords& w, const TRunSummary& summary) {
  // Takes the counts as the summary holds them, one bin per day from 0; the last bin is marked as
  // the one that also takes longer stays.
  THistogram h;
  h.Title = w.Stay;
  h.Caption = w.StayCaption;
  h.ValueLabel = w.StayDays;
  h.CountLabel = w.Cases;
  h.FirstValue = 0;
  h.Counts.assign(summary.StayCounts().begin(), summary.StayCounts().end());
  h.OverflowBin = true;
  page.Histogram(h);
}

// The stays of one group with its limits. A case is a low outlier when it
// stays less than the low trim days, a high outlier when it stays more than
// the high trim days (second stage: more than the second high trim days):
// the lines stand at the left edge of the bin of the low trim days and at
// the right edge of the bin of the high ones, and are labelled with the days
// as the catalogue gives them.
void GroupStayHistogram(THtmlPage& page, const TWords& w, const std::string& group,
                        std::int64_t cases, const TRunSummary::TStayCounts& stays,
                        const TGroupFacts& facts) {
  // The title joins the group, its text if the catalogue has one, and the number of cases in
  // brackets, with the digits grouped as the page language does.
  THistogram h;
  h.Title = std::string(w.GroupStay) + group + (facts.Text.empty() ? "" : " " + facts.Text) + " (" +
            GroupDigits(FormatInteger(cases), DigitSeparator(w.Lang)) + " " + std::string(w.Cases) +
            ")";
  h.Caption = w.GroupStayCaption;
  h.ValueLabel = w.StayDays;
  h.CountLabel = w.Cases;
  h.PlotHeight = 90;
  // The trim days are catalogue texts. One that does not parse leaves its optional empty, which
  // below means "no such limit" and is kept apart from a limit of 0.
  const std::optional<std::int32_t> low = ParseInteger(facts.LowTrimDays);
  const std::optional<std::int32_t> high = ParseInteger(facts.HighTrimDays);
  const std::optional<std::int32_t> second = ParseInteger(facts.SecondHighTrimDays);
  // The bins up to a few days past the last limit; the longer stays in the
  // last one.
  std::int32_t last = TRunSummary::kLongStay;
  // With limits 3 and 10 and no second one, the largest is 10 and `last` becomes 14; a second
  // limit of 20 makes it 24. kLongStay caps the result. Without both a low and a high limit the
  // full range is kept.
  if (low && high) last = std::min(last, std::max({*low, *high, second.value_or(0)}) + 4);
  // One bin for each day below `last`: with 14 these are the days 0 to 13. The collecting bin must
  // be added after this, since assign replaces the whole content.
  h.Counts.assign(stays.begin(), stays.begin() + last);
  h.Counts.push_back(0);
  // Adds up everything from day `last` on, so shortening the axis loses no case: with 14 the final
  // bin holds the stays of 14 days and more.
  for (std::size_t k = static_cast<std::size_t>(last); k < stays.size(); ++k)
    h.Counts.back() += stays[k];
  h.OverflowBin = true;
  // Inliers are bounded on both sides, so one limit alone gives neither lines nor a range to
  // describe. The histogram is still drawn, with a note in place of the limits, and a second high
  // limit is then ignored too.
  if (!low || !high) {
    h.Note = w.NoLimits;
    page.Histogram(h);
    return;
  }
  // Picks the singular for exactly 1; 0 takes the plural word.
  const auto dayText = [&](std::int32_t d) {
    return FormatInteger(d) + " " + std::string(d == 1 ? w.Day : w.Days);
  };
  // Bin d covers d to d + 1 on the axis. A low limit of 3 puts the line at 3, with the days 0 to 2
  // to its left as low outliers and day 3 already an inlier.
  h.Markers.push_back({std::string(w.LowLimit) + " " + dayText(*low), double(*low)});
  // The line is one further than the label says: a high limit of 10 is drawn at 11, because a stay
  // of 10 days is still an inlier and its bin belongs to the left of the line.
  h.Markers.push_back({std::string(w.HighLimit) + " " + dayText(*high), double(*high) + 1});
  // Limits 3 and 10 read in German "Inlier: 3 bis 10 Tage; Low-Outlier: weniger als 3 Tage;
  // High-Outlier: mehr als 10 Tage".
  h.Note = std::string(w.Inliers) + FormatInteger(*low) + std::string(w.Until) + dayText(*high) +
           "; " + std::string(w.LowOutliers) + std::string(w.LessThan) + dayText(*low) + "; " +
           std::string(w.HighOutliers) + std::string(w.MoreThan) + dayText(*high);
  // A second stage counts only beyond the first: a missing limit, a 0 or one equal to the high
  // limit adds neither a line nor words.
  if (second && *second > *high) {
    h.Markers.push_back(
        {std::string(w.SecondHighLimit) + " " + dayText(*second), double(*second) + 1});
    // Appended, so the note built above must already be in place.
    h.Note += "; " + std::string(w.SecondStage) + std::string(w.MoreThan) + dayText(*second);
  }
  page.Histogram(h);
}

// The three largest groups, each with its stays.
void LargestGroupStays(THtmlPage& page, const TWords& w, const TRunSummary& summary,
                       const TGroupFactsLookup& groupFacts) {
  // Largest means the most cases here, whereas TopGroups ranks by case mix; the two sections can
  // therefore name different groups.
  const auto groups = ByCases(summary.GroupFigures());
  for (std::size_t k = 0; k < groups.size() && k < 3; ++k) {
    const std::string& group = groups[k].first;
    const auto stays = summary.GroupStayCounts().find(group);
    // A group without counted stays is passed over and not replaced by the fourth, so fewer than
    // three histograms may appear.
    if (stays == summary.GroupStayCounts().end()) continue;
    GroupStayHistogram(page, w, group, groups[k].second.Cases, stays->second, groupFacts(group));
  }
}

// "MDC text" for each MDC of the run, the text from the row of any of its
// groups in the catalogue; the code alone when the catalogue has none.
std::map<std::string, std::string, std::less<>> MdcNames(const TRunSummary& summary,
                                                         const TGroupFactsLookup& groupFacts) {
  // Keyed by the MDC code alone; the value repeats the code in front of the text, so it can be
  // used as a label directly.
  std::map<std::string, std::string, std::less<>> names;
  for (const auto& [group, f] : summary.GroupFigures()) {
    const TGroupFacts facts = groupFacts(group);
    // Takes only MDCs that the run's own table holds. Without this test a catalogue row with
    // another MDC would add a foreign entry, and the size comparison below would no longer mean
    // that all are named.
    if (!facts.MdcText.empty() && summary.MdcFigures().contains(facts.Mdc))
      names.emplace(facts.Mdc, facts.Mdc + " " + facts.MdcText);
    // Every entry is an MDC of the run, so equal sizes mean that each one has its text and the
    // remaining groups need no lookup.
    if (names.size() == summary.MdcFigures().size()) break;
  }
  // MDCs whose groups gave no text are simply absent; the caller falls back to the code.
  return names;
}

// Ranks by case mix, so a few heavy cases can stand above many light ones. The lookup is called
// only after the cut to 20, once for each group shown.
void TopGroups(THtmlPage& page, const TWords& w, const TRunSummary& summary,
               const TGroupFactsLookup& groupFacts) {
  std::vector<std::pair<std::string, TRunSummary::TFigures>> groups(summary.GroupFigures().begin(),
                                                                    summary.GroupFigures().end());
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    // Compares the whole millionths, not the converted doubles, so equal sums are truly equal and
    // keep their table order.
    return a.second.CaseMix > b.second.CaseMix;
  });
  // The test is needed: resize on a shorter list would fill it up to 20 with empty groups.
  if (groups.size() > 20) groups.resize(20);
  // Case mix is the first column here, the reverse of CasesAndCaseMix, because it decides the
  // ranking; the values of the rows below follow the same order.
  TBarChart chart{std::string(w.TopGroups),
                  std::string(w.TopCaption),
                  std::string(w.Group),
                  {{std::string(w.CaseMix), 4}, {std::string(w.Cases), 0}},
                  false,
                  {}};
  for (const auto& [group, f] : groups) {
    const std::string text = groupFacts(group).Text;
    // A group without a catalogue text is labelled by its code alone, with no trailing blank.
    chart.Rows.push_back(
        {text.empty() ? group : group + " " + text, {CaseMixValue(f.CaseMix), double(f.Cases)}});
  }
  page.BarChart(chart);
}

// The index k picks both the count in PerKind and the entry in FindingKinds(), so the two must
// keep the same order. Kinds without a finding get no row; a run without findings passes on a
// chart with no rows.
void QualityChart(THtmlPage& page, const TWords& w, const TQualityCounts& quality) {
  TBarChart chart{std::string(w.Findings),
                  std::string(w.FindingsCaption),
                  std::string(w.Code),
                  {{std::string(w.FindingCount), 0}},
                  true,
                  {}};
  for (std::size_t k = 0; k < kFindingKinds; ++k)
    if (quality.PerKind[k] > 0)
      chart.Rows.push_back(
          {std::string(FindingKinds()[k].Code) + " " +
               std::string(w.Lang == std::string_view("fr") ? FindingKinds()[k].NameFr
                                                            : FindingKinds()[k].NameDe),
           {double(quality.PerKind[k])}});
  page.BarChart(chart);
}

}  // namespace

// Gives callers outside this page the same class names as the report. 'F' selects French; any
// other value, a run without language included, selects German.
std::string OutlierClassName(char language, std::string_view cls) {
  return OutlierLabel(language == 'F' ? kFrench : kGerman, cls);
}

std::string FormatRunReport(const TRunSummary& summary, const TQualityCounts& quality,
                            const TRunSettings& s, const TRunVersions& v, std::string_view fault,
                            const TRunTime& time, const TGroupFactsLookup& groupFacts,
                            const TProvenance& provenance) {
  // The same choice as in OutlierClassName: a page always needs words, so a run without language
  // is reported in German, though its language row says that none was set.
  const TWords& w = s.Language == 'F' ? kFrench : kGerman;
  THtmlPage page(w.Title, w.Lang);
  // Stands before the first heading. The rest of the page follows for a failed run as well, with
  // the figures counted up to the stop.
  if (!fault.empty()) page.Fault(std::string(w.Failed) + std::string(fault));

  // A string_view does not turn into a std::string by itself, and the rows below need strings.
  const auto str = [](std::string_view t) { return std::string(t); };
  page.Heading(w.Run);
  std::vector<THtmlFact> run = {
      {str(w.Program), str(kProgramName) + " " + str(kProgramVersion)},
      {str(w.InputFormat), s.InFormat},
      {str(w.CwVersion), v.CwVersion},
      {str(w.GrouperVersion), v.GrouperVersion},
      {str(w.AutoList), v.AutoListLabel},
      {str(w.Language), s.Language ? std::string(1, s.Language) : str(w.NoLanguage)},
      {str(w.InputFile), s.Files.In},
      {str(w.GrouperResultFile), s.Files.GrouperOut},
      {str(w.ResultFile), s.Files.Out},
      {str(w.StartedAt), time.StartedAt},
      {str(w.Duration), FormatFixed(time.Seconds, 1) + " s"},
      {str(w.Status), str(fault.empty() ? w.Complete : w.FailedStatus)},
  };
  // Behind the grouper result file it taints.
  if (!provenance.GrouperWarning.empty()) {
    // Looks the row up by its label, so rows may be added above it without moving the warning. The
    // list must keep that row: taints + 1 below relies on the search succeeding.
    const auto taints = std::find_if(run.begin(), run.end(), [&](const THtmlFact& f) {
      return f.Label == str(w.GrouperResultFile);
    });
    // The insertion invalidates `taints`, which is not used again; it has to happen before the
    // facts are handed to the page.
    run.insert(taints + 1, {str(w.GrouperWarning), provenance.GrouperWarning});
  }
  page.Facts(run);

  // Serves both as the number of cases shown and as the count behind the case mix index, so the
  // two rows agree.
  const std::int64_t cases = summary.Cases();
  page.Heading(w.Totals);
  page.Facts({
      {str(w.Cases), FormatInteger(cases), true},
      {str(w.ResultLines), FormatInteger(summary.ResultLines()), true},
      {str(w.CaseMix), CaseMixText(summary.CaseMixMillionths()), true},
      {str(w.CaseMixIndex), CaseMixIndexText(summary.CaseMixMillionths(), cases), true},
      {str(w.WithoutWeight), FormatInteger(summary.CasesWithoutWeight()), true},
      {str(w.ZeroWeight), FormatInteger(summary.CasesWithZeroWeight()), true},
      {str(w.Changed), FormatInteger(summary.ChangedCases()), true},
      {str(w.WithFindings), FormatInteger(quality.CasesWithFindings), true},
      {str(w.Errors), FormatInteger(quality.Errors), true},
      {str(w.Warnings), FormatInteger(quality.Warnings), true},
  });

  // Built once before the chart, so that labelling an MDC is a plain map lookup and not a walk
  // through the groups.
  const auto mdcNames = MdcNames(summary, groupFacts);
  page.BarChart(
      CasesAndCaseMix(w, w.PerMdc, {}, w.Mdc, summary.MdcFigures(), [&](const std::string& mdc) {
        const auto name = mdcNames.find(mdc);
        // The code stands alone when no group of the run brought a text for it.
        return name == mdcNames.end() ? mdc : name->second;
      }));
  page.BarChart(CasesAndCaseMix(w, w.Outliers, w.OutlierCaption, w.OutlierClass,
                                summary.OutlierFigures(),
                                [&](const std::string& cls) { return OutlierLabel(w, cls); }));
  // From the whole to the part: the stays of all groups without limits, then the largest groups
  // with theirs.
  StayHistogram(page, w, summary);
  LargestGroupStays(page, w, summary, groupFacts);
  TopGroups(page, w, summary, groupFacts);
  // An empty label is a key like the others: it collects the changed cases for which no rule was
  // recorded, shown under NoLabel.
  page.BarChart(CasesAndCaseMix(
      w, w.ChangedBy, w.ChangedCaption, w.Rule, summary.ChangedByLabel(),
      [&](const std::string& label) { return label.empty() ? std::string(w.NoLabel) : label; }));
  QualityChart(page, w, quality);

  const TProvenance& p = provenance;
  page.Heading(w.Provenance);
  // Repeats the program, the input file and the versions from the first section, so this one can
  // be read by itself. Values that are not known, such as the grouper rows when none was called,
  // are handed over as empty strings.
  page.Facts({
      {str(w.Program), str(kProgramName) + " " + str(kProgramVersion)},
      {str(w.CommandLine), p.CommandLine},
      {str(w.InputFile), s.Files.In},
      {str(w.InputSize), p.InputSize, true},
      {str(w.InputModified), p.InputModified},
      {"drg.inx", p.DrgIndex},
      {str(w.ChecksumOf) + "drg.inx", p.DrgChecksum},
      {"dom.inx", p.DomIndex},
      {str(w.ChecksumOf) + "dom.inx", p.DomChecksum},
      {str(w.GrouperProgram), p.GrouperProgram},
      {str(w.GrouperSize), p.GrouperSize, true},
      {str(w.GrouperModified), p.GrouperModified},
      {str(w.GrouperDictionaries), p.GrouperDictionaries},
      {str(w.CwVersion), v.CwVersion},
      {str(w.GrouperVersion), v.GrouperVersion},
  });
  // Comes last, since every section above has to be on the page before its text is taken.
  return page.Finish();
}
