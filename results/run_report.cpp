#include "results/run_report.h"

#include <algorithm>
#include <vector>

#include "common/number_format.h"
#include "results/html_page.h"

namespace {

// The words of the page in one language (Windows-1252 bytes).
struct TWords {
  std::string_view Lang, Title, Failed;
  std::string_view Run, Program, InputFormat, CwVersion, GrouperVersion, AutoList, Language,
      NoLanguage, InputFile, GrouperResultFile, ResultFile, StartedAt, Duration, Status, Complete,
      FailedStatus;
  std::string_view Totals, Cases, ResultLines, CaseMix, CaseMixIndex, WithoutWeight, ZeroWeight,
      Changed, WithFindings, Errors, Warnings;
  std::string_view PerMdc, Mdc, Outliers, OutlierCaption, OutlierClass, NoClass;
  std::array<std::string_view, 4> ClassNames;
  std::string_view Stay, StayCaption, StayDays, LowLimit, HighLimit, LimitsOf, Days, NoLimits;
  std::string_view TopGroups, TopCaption, Group;
  std::string_view ChangedBy, ChangedCaption, Rule, NoLabel;
  std::string_view Findings, FindingsCaption, Code, FindingCount;
  std::string_view Provenance, CommandLine, InputSize, InputModified, ChecksumOf;
};

constexpr TWords kGerman = {
    "de",
    "Kormilan: Bericht des Laufs",
    "Der Lauf ist fehlgeschlagen: ",
    "Lauf",
    "Programm",
    "Eingabeformat",
    "Kostengewichtsversion",
    "Grouperversion",
    "Auto-Liste",
    "Sprache",
    "(keine)",
    "Eingabedatei",
    "Grouper-Ergebnisdatei",
    "Ergebnisdatei",
    "Beginn",
    "Dauer",
    "Status",
    "abgeschlossen",
    "fehlgeschlagen",
    "Summen",
    "F\xE4lle",
    "Ergebniszeilen",
    "Casemix",
    "Casemix-Index",
    "F\xE4lle ohne Kostengewicht",
    "F\xE4lle mit Kostengewicht null",
    "Umgruppierte F\xE4lle",
    "F\xE4lle mit Qualit\xE4tsbefunden",
    "Fehler",
    "Warnungen",
    "F\xE4lle und Casemix je MDC",
    "MDC",
    "Outlier-Klassen",
    "F\xE4lle und Casemix je Klasse des effektiven Kostengewichts",
    "Klasse",
    "(keine)",
    {"1 Inlier", "2 Low-Outlier", "3 High-Outlier", "4 High-Outlier 2. Stufe"},
    "Aufenthaltsdauer",
    "F\xE4lle je Aufenthaltsdauer in Tagen, wie das Kostengewicht sie z\xE4hlt",
    "Aufenthaltsdauer in Tagen",
    "untere Grenze",
    "obere Grenze",
    "Grenzverweildauern der gr\xF6ssten Gruppen (Inlier von bis): ",
    "Tage",
    "keine",
    "Die 20 Gruppen mit dem gr\xF6ssten Casemix",
    "Casemix und F\xE4lle je Gruppe, mit ihrem Text",
    "Gruppe",
    "Umgruppierungen nach entscheidender Regel",
    "F\xE4lle, deren Gruppe von der DRG des Groupers abweicht, je Regel",
    "Regel",
    "(ohne Regel)",
    "Qualit\xE4tsbefunde je Code",
    "Befunde der Qualit\xE4tspr\xFC"
    "fung (results/QUALITY.md)",
    "Code",
    "Befunde",
    "Herkunft",
    "Befehlszeile",
    "Gr\xF6sse der Eingabedatei (Bytes)",
    "Letzte \xC4nderung der Eingabedatei (UTC)",
    "Pr\xFC"
    "fsumme von ",
};

constexpr TWords kFrench = {
    "fr",
    "Kormilan : rapport de l'ex\xE9"
    "cution",
    "L'ex\xE9"
    "cution a \xE9"
    "chou\xE9: ",
    "Ex\xE9"
    "cution",
    "Programme",
    "Format d'entr\xE9"
    "e",
    "Version des co\xFBts relatifs",
    "Version du grouper",
    "Liste auto",
    "Langue",
    "(aucune)",
    "Fichier d'entr\xE9"
    "e",
    "Fichier de r\xE9sultats du grouper",
    "Fichier de r\xE9sultats",
    "D\xE9"
    "but",
    "Dur\xE9"
    "e",
    "Statut",
    "termin\xE9"
    "e",
    "\xE9"
    "chou\xE9"
    "e",
    "Totaux",
    "Cas",
    "Lignes de r\xE9sultat",
    "Casemix",
    "Indice de casemix",
    "Cas sans co\xFBt relatif",
    "Cas de co\xFBt relatif nul",
    "Cas regroup\xE9s",
    "Cas avec constats de qualit\xE9",
    "Erreurs",
    "Avertissements",
    "Cas et casemix par MDC",
    "MDC",
    "Classes d'outliers",
    "Cas et casemix par classe du co\xFBt relatif effectif",
    "Classe",
    "(aucune)",
    {"1 inlier", "2 outlier bas", "3 outlier haut", "4 outlier haut 2e degr\xE9"},
    "Dur\xE9"
    "e de s\xE9jour",
    "Cas par dur\xE9"
    "e de s\xE9jour en jours, telle que le co\xFBt relatif la compte",
    "Dur\xE9"
    "e de s\xE9jour en jours",
    "borne basse",
    "borne haute",
    "Bornes des plus grands groupes (inliers de \xE0): ",
    "jours",
    "aucune",
    "Les 20 groupes au plus grand casemix",
    "Casemix et cas par groupe, avec son texte",
    "Groupe",
    "Regroupements par r\xE8gle d\xE9"
    "cisive",
    "Cas dont le groupe diff\xE8re du DRG du grouper, par r\xE8gle",
    "R\xE8gle",
    "(sans r\xE8gle)",
    "Constats de qualit\xE9 par code",
    "Constats du contr\xF4le de qualit\xE9 (results/QUALITY.md)",
    "Code",
    "Constats",
    "Origine",
    "Ligne de commande",
    "Taille du fichier d'entr\xE9"
    "e (octets)",
    "Derni\xE8re modification du fichier d'entr\xE9"
    "e (UTC)",
    "Somme de contr\xF4le de ",
};

double CaseMixValue(std::int64_t millionths) { return double(millionths) / 1e6; }

std::string OutlierLabel(const TWords& w, std::string_view cls) {
  if (cls.size() == 1 && cls[0] >= '1' && cls[0] <= '4')
    return std::string(w.ClassNames[static_cast<std::size_t>(cls[0] - '1')]);
  return cls.empty() ? std::string(w.NoClass) : std::string(cls);
}

// Cases and case mix per key of `table`, labelled by `label`.
template <class Table, class Label>
TBarChart CasesAndCaseMix(const TWords& w, std::string_view title, std::string_view caption,
                          std::string_view header, const Table& table, Label label) {
  TBarChart chart{std::string(title),
                  std::string(caption),
                  std::string(header),
                  {{std::string(w.Cases), 0}, {std::string(w.CaseMix), 4}},
                  false,
                  {}};
  for (const auto& [key, f] : table)
    chart.Rows.push_back({label(key), {double(f.Cases), CaseMixValue(f.CaseMix)}});
  return chart;
}

// The groups with the most cases first (then in the order of the table).
std::vector<std::pair<std::string, TRunSummary::TFigures>> ByCases(const TRunSummary::TTable& t) {
  std::vector<std::pair<std::string, TRunSummary::TFigures>> groups(t.begin(), t.end());
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second.Cases > b.second.Cases; });
  return groups;
}

void StayHistogram(THtmlPage& page, const TWords& w, const TRunSummary& summary,
                   const TGroupFactsLookup& groupFacts) {
  THistogram h;
  h.Title = w.Stay;
  h.Caption = w.StayCaption;
  h.ValueLabel = w.StayDays;
  h.CountLabel = w.Cases;
  h.FirstValue = 0;
  h.Counts.assign(summary.StayCounts().begin(), summary.StayCounts().end());
  h.OverflowBin = true;
  // The limits of the three largest groups in the note; those of the
  // largest as markers. A low outlier stays less than the low trim days, a
  // high outlier more than the high trim days.
  const auto groups = ByCases(summary.GroupFigures());
  std::string note(w.LimitsOf);
  for (std::size_t k = 0; k < groups.size() && k < 3; ++k) {
    const std::string& group = groups[k].first;
    const TGroupFacts facts = groupFacts(group);
    if (k) note += "; ";
    note +=
        group + " (" + FormatInteger(groups[k].second.Cases) + " " + std::string(w.Cases) + "): ";
    const std::optional<std::int32_t> low = ParseInteger(facts.LowTrimDays);
    const std::optional<std::int32_t> high = ParseInteger(facts.HighTrimDays);
    if (!low || !high) {
      note += w.NoLimits;
      continue;
    }
    note += FormatInteger(*low) + "-" + FormatInteger(*high) + " " + std::string(w.Days);
    if (k == 0) {
      h.Markers.push_back({std::string(w.LowLimit) + " " + group, double(*low)});
      h.Markers.push_back({std::string(w.HighLimit) + " " + group, double(*high) + 1});
    }
  }
  if (!groups.empty()) h.Note = note;
  page.Histogram(h);
}

void TopGroups(THtmlPage& page, const TWords& w, const TRunSummary& summary,
               const TGroupFactsLookup& groupFacts) {
  std::vector<std::pair<std::string, TRunSummary::TFigures>> groups(summary.GroupFigures().begin(),
                                                                    summary.GroupFigures().end());
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return a.second.CaseMix > b.second.CaseMix;
  });
  if (groups.size() > 20) groups.resize(20);
  TBarChart chart{std::string(w.TopGroups),
                  std::string(w.TopCaption),
                  std::string(w.Group),
                  {{std::string(w.CaseMix), 4}, {std::string(w.Cases), 0}},
                  false,
                  {}};
  for (const auto& [group, f] : groups) {
    const std::string text = groupFacts(group).Text;
    chart.Rows.push_back(
        {text.empty() ? group : group + " " + text, {CaseMixValue(f.CaseMix), double(f.Cases)}});
  }
  page.BarChart(chart);
}

void QualityChart(THtmlPage& page, const TWords& w, const TQualityCounts& quality) {
  TBarChart chart{std::string(w.Findings),
                  std::string(w.FindingsCaption),
                  std::string(w.Code),
                  {{std::string(w.FindingCount), 0}},
                  true,
                  {}};
  for (std::size_t k = 0; k < kFindingKinds; ++k)
    if (quality.PerKind[k] > 0)
      chart.Rows.push_back({std::string(FindingKinds()[k].Code), {double(quality.PerKind[k])}});
  page.BarChart(chart);
}

}  // namespace

std::string OutlierClassName(char language, std::string_view cls) {
  return OutlierLabel(language == 'F' ? kFrench : kGerman, cls);
}

std::string FormatRunReport(const TRunSummary& summary, const TQualityCounts& quality,
                            const TRunSettings& s, const TRunVersions& v, std::string_view fault,
                            const TRunTime& time, const TGroupFactsLookup& groupFacts,
                            const TProvenance& provenance) {
  const TWords& w = s.Language == 'F' || s.Language == 'f' ? kFrench : kGerman;
  THtmlPage page(w.Title, w.Lang);
  if (!fault.empty()) page.Fault(std::string(w.Failed) + std::string(fault));

  const auto str = [](std::string_view t) { return std::string(t); };
  page.Heading(w.Run);
  page.Facts({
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
  });

  const std::int64_t cases = summary.Cases();
  page.Heading(w.Totals);
  page.Facts({
      {str(w.Cases), FormatInteger(cases)},
      {str(w.ResultLines), FormatInteger(summary.ResultLines())},
      {str(w.CaseMix), CaseMixText(summary.CaseMixMillionths())},
      {str(w.CaseMixIndex), CaseMixIndexText(summary.CaseMixMillionths(), cases)},
      {str(w.WithoutWeight), FormatInteger(summary.CasesWithoutWeight())},
      {str(w.ZeroWeight), FormatInteger(summary.CasesWithZeroWeight())},
      {str(w.Changed), FormatInteger(summary.ChangedCases())},
      {str(w.WithFindings), FormatInteger(quality.CasesWithFindings)},
      {str(w.Errors), FormatInteger(quality.Errors)},
      {str(w.Warnings), FormatInteger(quality.Warnings)},
  });

  page.BarChart(CasesAndCaseMix(w, w.PerMdc, {}, w.Mdc, summary.MdcFigures(),
                                [](const std::string& mdc) { return mdc; }));
  page.BarChart(CasesAndCaseMix(w, w.Outliers, w.OutlierCaption, w.OutlierClass,
                                summary.OutlierFigures(),
                                [&](const std::string& cls) { return OutlierLabel(w, cls); }));
  StayHistogram(page, w, summary, groupFacts);
  TopGroups(page, w, summary, groupFacts);
  page.BarChart(CasesAndCaseMix(
      w, w.ChangedBy, w.ChangedCaption, w.Rule, summary.ChangedByLabel(),
      [&](const std::string& label) { return label.empty() ? std::string(w.NoLabel) : label; }));
  QualityChart(page, w, quality);

  const TProvenance& p = provenance;
  page.Heading(w.Provenance);
  page.Facts({
      {str(w.Program), str(kProgramName) + " " + str(kProgramVersion)},
      {str(w.CommandLine), p.CommandLine},
      {str(w.InputFile), s.Files.In},
      {str(w.InputSize), p.InputSize},
      {str(w.InputModified), p.InputModified},
      {"drg.inx", p.DrgIndex},
      {str(w.ChecksumOf) + "drg.inx", p.DrgChecksum},
      {"dom.inx", p.DomIndex},
      {str(w.ChecksumOf) + "dom.inx", p.DomChecksum},
      {str(w.CwVersion), v.CwVersion},
      {str(w.GrouperVersion), v.GrouperVersion},
  });
  return page.Finish();
}
