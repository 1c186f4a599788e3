#include "compare/compare_report.h"

#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "common/run_settings.h"
#include "results/html_page.h"
#include "results/run_summary.h"

namespace {

// The words of the page in one language (Windows-1252 bytes).
struct TWords {
  std::string_view Lang, Title, Failed, Files, OldFile, NewFile, Status, Complete, FailedStatus;
  std::string_view Totals, Cases, OldCaseMix, NewCaseMix, CaseMixDifference, OldIndex, NewIndex,
      IndexDifference, OldWithoutWeight, NewWithoutWeight;
  std::string_view Kinds, Kind, ChangedCases, UnchangedCases, FinalGroup, Mdc, CostWeight,
      OutlierClass, OldCases, NewCases, OldMix, NewMix, Difference;
  std::string_view PerMdc, PerMdcCaption, Flows, FlowsCaption, From, To;
  std::string_view Provenance, Program, CommandLine, OldSize, NewSize, OldModified, NewModified,
      Versions, Old, New;
};

constexpr TWords kGerman = {
    "de",
    "Kormilan: Vergleich zweier Gruppierungen",
    "Der Vergleich ist fehlgeschlagen: ",
    "Dateien",
    "Alte Ergebnisdatei",
    "Neue Ergebnisdatei",
    "Status",
    "abgeschlossen",
    "fehlgeschlagen",
    "Summen",
    "F\xE4lle",
    "Casemix alt",
    "Casemix neu",
    "Casemix-Differenz",
    "Casemix-Index alt",
    "Casemix-Index neu",
    "Casemix-Index-Differenz",
    "F\xE4lle ohne Kostengewicht alt",
    "F\xE4lle ohne Kostengewicht neu",
    "\xC4nderungen nach Art",
    "Art",
    "Ge\xE4nderte F\xE4lle",
    "Unver\xE4nderte F\xE4lle",
    "Gruppe",
    "MDC",
    "Kostengewicht",
    "Outlier-Klasse",
    "F\xE4lle alt",
    "F\xE4lle neu",
    "Casemix alt",
    "Casemix neu",
    "Differenz",
    "Casemix-Differenz je MDC",
    "Casemix neu minus alt; jeder Fall z\xE4hlt auf jeder Seite unter seiner MDC",
    "Die 30 gr\xF6ssten Gruppenwechsel",
    "F\xE4lle, deren Gruppe wechselt, nach alter und neuer Gruppe",
    "von",
    "nach",
    "Herkunft",
    "Programm",
    "Befehlszeile",
    "Gr\xF6sse der alten Ergebnisdatei (Bytes)",
    "Gr\xF6sse der neuen Ergebnisdatei (Bytes)",
    "Letzte \xC4nderung der alten Ergebnisdatei (UTC)",
    "Letzte \xC4nderung der neuen Ergebnisdatei (UTC)",
    "Versionen (Kostengewicht/Grouper)",
    "alt",
    "neu",
};

constexpr TWords kFrench = {
    "fr",
    "Kormilan : comparaison de deux groupages",
    "La comparaison a \xE9"
    "chou\xE9: ",
    "Fichiers",
    "Ancien fichier de r\xE9sultats",
    "Nouveau fichier de r\xE9sultats",
    "Statut",
    "termin\xE9"
    "e",
    "\xE9"
    "chou\xE9"
    "e",
    "Totaux",
    "Cas",
    "Casemix ancien",
    "Casemix nouveau",
    "Diff\xE9rence de casemix",
    "Indice de casemix ancien",
    "Indice de casemix nouveau",
    "Diff\xE9rence d'indice",
    "Cas sans co\xFBt relatif ancien",
    "Cas sans co\xFBt relatif nouveau",
    "Changements par type",
    "Type",
    "Cas chang\xE9s",
    "Cas inchang\xE9s",
    "Groupe",
    "MDC",
    "Co\xFBt relatif",
    "Classe d'outlier",
    "Cas ancien",
    "Cas nouveau",
    "Casemix ancien",
    "Casemix nouveau",
    "Diff\xE9rence",
    "Diff\xE9rence de casemix par MDC",
    "Casemix nouveau moins ancien; chaque cas compte de chaque c\xF4t\xE9 sous sa MDC",
    "Les 30 plus grands changements de groupe",
    "Cas dont le groupe change, par ancien et nouveau groupe",
    "de",
    "\xE0",
    "Origine",
    "Programme",
    "Ligne de commande",
    "Taille de l'ancien fichier de r\xE9sultats (octets)",
    "Taille du nouveau fichier de r\xE9sultats (octets)",
    "Derni\xE8re modification de l'ancien fichier de r\xE9sultats (UTC)",
    "Derni\xE8re modification du nouveau fichier de r\xE9sultats (UTC)",
    "Versions (co\xFBt relatif/grouper)",
    "ancien",
    "nouveau",
};

std::string Mix(std::int64_t millionths) { return CaseMixText(millionths); }

std::vector<std::string> FigureCells(std::string label, const TCompareFigures& f) {
  return {std::move(label),  FormatInteger(f.OldCases), FormatInteger(f.NewCases),
          Mix(f.OldCaseMix), Mix(f.NewCaseMix),         Mix(f.NewCaseMix - f.OldCaseMix)};
}

}  // namespace

std::string FormatCompareReport(const TCompareSums& sums, const TCompareRun& run) {
  const TWords& w = run.Language == 'F' || run.Language == 'f' ? kFrench : kGerman;
  const auto str = [](std::string_view t) { return std::string(t); };
  THtmlPage page(w.Title, w.Lang);
  if (!run.Fault.empty()) page.Fault(str(w.Failed) + run.Fault);

  page.Heading(w.Files);
  // The versions in the form of the page's language: "alt: 5.1/1.8, neu: 6.0/1.8".
  const std::string versions =
      str(w.Old) + ": " + run.OldVersions + ", " + str(w.New) + ": " + run.NewVersions;
  page.Facts({{str(w.OldFile), run.OldFile},
              {str(w.NewFile), run.NewFile},
              {str(w.Versions), versions},
              {str(w.Status), str(run.Fault.empty() ? w.Complete : w.FailedStatus)}});

  const TCompareFigures& t = sums.Total;
  page.Heading(w.Totals);
  page.Facts({
      {str(w.Cases), FormatInteger(t.OldCases)},
      {str(w.OldCaseMix), Mix(t.OldCaseMix)},
      {str(w.NewCaseMix), Mix(t.NewCaseMix)},
      {str(w.CaseMixDifference), Mix(t.NewCaseMix - t.OldCaseMix)},
      {str(w.OldIndex), CaseMixIndexText(t.OldCaseMix, t.OldCases)},
      {str(w.NewIndex), CaseMixIndexText(t.NewCaseMix, t.NewCases)},
      // The same cases on both sides: the index changes by the case mix
      // difference over their number, as the summary file says.
      {str(w.IndexDifference), CaseMixIndexText(t.NewCaseMix - t.OldCaseMix, t.OldCases)},
      {str(w.OldWithoutWeight), FormatInteger(sums.OldWithoutWeight)},
      {str(w.NewWithoutWeight), FormatInteger(sums.NewWithoutWeight)},
  });

  const std::vector<std::string> figureHeaders = {str(w.Kind),     str(w.OldCases),
                                                  str(w.NewCases), str(w.OldMix),
                                                  str(w.NewMix),   str(w.Difference)};
  const std::vector<bool> figureNumeric = {false, true, true, true, true, true};
  page.Heading(w.Kinds);
  page.Table(figureHeaders,
             {FigureCells(str(w.ChangedCases), sums.Changed),
              FigureCells(str(w.UnchangedCases), sums.Unchanged),
              FigureCells(str(w.FinalGroup), sums.FinalGroupChanged),
              FigureCells(str(w.Mdc), sums.MdcChanged),
              FigureCells(str(w.CostWeight), sums.CostWeightChanged),
              FigureCells(str(w.OutlierClass), sums.OutlierClassChanged)},
             figureNumeric);

  // The chart draws the difference; the table under it gives both sides.
  TBarChart mdcs{
      str(w.PerMdc), str(w.PerMdcCaption), str(w.Mdc), {{str(w.Difference), 4}}, true, {}};
  for (const auto& [mdc, f] : sums.Mdcs)
    mdcs.Rows.push_back({mdc, {double(f.NewCaseMix - f.OldCaseMix) / 1e6}});
  page.BarChart(mdcs);
  std::vector<std::vector<std::string>> mdcRows;
  for (const auto& [mdc, f] : sums.Mdcs) mdcRows.push_back(FigureCells(mdc, f));
  std::vector<std::string> mdcHeaders = figureHeaders;
  mdcHeaders[0] = w.Mdc;
  page.Table(mdcHeaders, mdcRows, figureNumeric);

  page.Heading(w.Flows);
  page.Paragraph(w.FlowsCaption);
  std::vector<std::vector<std::string>> flowRows;
  for (const auto& [key, f] : FlowsInOrder(sums)) {
    if (flowRows.size() == 30) break;
    flowRows.push_back({key->first, key->second, FormatInteger(f->OldCases), Mix(f->OldCaseMix),
                        Mix(f->NewCaseMix), Mix(f->NewCaseMix - f->OldCaseMix)});
  }
  page.Table(
      {str(w.From), str(w.To), str(w.Cases), str(w.OldMix), str(w.NewMix), str(w.Difference)},
      flowRows, {false, false, true, true, true, true});

  const auto size = [](const TFileFacts& f) { return f.Known ? FormatInteger(f.Size) : ""; };
  page.Heading(w.Provenance);
  page.Facts({
      {str(w.Program), "kormil-compare " + str(kProgramName) + " " + str(kProgramVersion)},
      {str(w.CommandLine), run.CommandLine},
      {str(w.OldSize), size(run.OldFacts)},
      {str(w.OldModified), run.OldFacts.ModifiedUtc},
      {str(w.NewSize), size(run.NewFacts)},
      {str(w.NewModified), run.NewFacts.ModifiedUtc},
      {str(w.Versions), versions},
  });
  return page.Finish();
}
