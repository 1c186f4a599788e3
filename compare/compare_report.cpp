/*
 * Turns the sums and run facts of a comparison into the text of one HTML page. The language picks
 * one of two word tables, and the sections are then added to a single page object: files and
 * status, totals, kinds of change, MDCs, groups, flows and provenance. Case mixes stay whole
 * millionths throughout; only the chart bars go through double. A run that stopped on a fault gets
 * every section too, with the sums reached by then. The inputs are only read, and the caller
 * writes the returned text to its file.
 */
#include "compare/compare_report.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "common/run_settings.h"
#include "results/html_page.h"
#include "results/run_summary.h"

namespace {

// The words of the page in one language (Windows-1252 bytes).
struct TWords {
  // Both tables below name their members in this order, which designated initializers require. A
  // new word has to be set in each table, since a member left out compiles and is merely empty.
  TPageWord Lang, Title, Failed, Files, OldFile, NewFile, Status, Complete, FailedStatus;
  TPageWord Totals, Cases, OldCaseMix, NewCaseMix, CaseMixDifference, OldIndex, NewIndex,
      IndexDifference, OldWithoutWeight, NewWithoutWeight;
  TPageWord Kinds, Kind, ChangedCases, UnchangedCases, FinalGroup, Mdc, CostWeight, OutlierClass,
      OldCases, NewCases, OldMix, NewMix, Difference;
  TPageWord PerMdc, PerMdcCaption, PerGroup, PerGroupCaption, Flows, FlowsCaption, From, To;
  TPageWord Provenance, Program, CommandLine, OldSize, NewSize, OldModified, NewModified, Versions,
      Old, New;
};

// The numbers 20 and 30 in PerGroupCaption and Flows repeat the limits set in FormatCompareReport;
// change them together, in both languages.
constexpr TWords kGerman = {
    .Lang = "de",
    .Title = "Kormilan: Vergleich zweier Gruppierungen",
    .Failed = "Der Vergleich ist fehlgeschlagen: ",
    .Files = "Dateien",
    .OldFile = "Alte Ergebnisdatei",
    .NewFile = "Neue Ergebnisdatei",
    .Status = "Status",
    .Complete = "abgeschlossen",
    .FailedStatus = "fehlgeschlagen",
    .Totals = "Summen",
    .Cases = "F\xE4lle",
    .OldCaseMix = "Casemix alt",
    .NewCaseMix = "Casemix neu",
    .CaseMixDifference = "Casemix-Differenz",
    .OldIndex = "Casemix-Index alt",
    .NewIndex = "Casemix-Index neu",
    .IndexDifference = "Casemix-Index-Differenz",
    .OldWithoutWeight = "F\xE4lle ohne Kostengewicht alt",
    .NewWithoutWeight = "F\xE4lle ohne Kostengewicht neu",
    .Kinds = "\xC4nderungen nach Art",
    .Kind = "Art",
    .ChangedCases = "Ge\xE4nderte F\xE4lle",
    .UnchangedCases = "Unver\xE4nderte F\xE4lle",
    .FinalGroup = "Gruppe",
    .Mdc = "MDC",
    .CostWeight = "Kostengewicht",
    .OutlierClass = "Outlier-Klasse",
    .OldCases = "F\xE4lle alt",
    .NewCases = "F\xE4lle neu",
    .OldMix = "Casemix alt",
    .NewMix = "Casemix neu",
    .Difference = "Differenz",
    .PerMdc = "Casemix-Differenz je MDC",
    .PerMdcCaption = "Casemix neu minus alt; jeder Fall z\xE4hlt auf jeder Seite unter seiner MDC",
    .PerGroup = "Gewinn und Verlust je Gruppe",
    .PerGroupCaption =
        "Casemix neu minus alt der 20 Gruppen mit der gr\xF6ssten \xC4nderung; "
        "jeder Fall z\xE4hlt auf jeder Seite unter seiner Gruppe",
    .Flows = "Die 30 gr\xF6ssten Gruppenwechsel",
    .FlowsCaption = "F\xE4lle, deren Gruppe wechselt, nach alter und neuer Gruppe",
    .From = "von",
    .To = "nach",
    .Provenance = "Herkunft",
    .Program = "Programm",
    .CommandLine = "Befehlszeile",
    .OldSize = "Gr\xF6sse der alten Ergebnisdatei (Bytes)",
    .NewSize = "Gr\xF6sse der neuen Ergebnisdatei (Bytes)",
    .OldModified = "Letzte \xC4nderung der alten Ergebnisdatei (UTC)",
    .NewModified = "Letzte \xC4nderung der neuen Ergebnisdatei (UTC)",
    .Versions = "Versionen (Kostengewicht/Grouper)",
    .Old = "alt",
    .New = "neu",
};

// Some literals are split after an escape because \x takes in every hexadecimal digit that
// follows: "\xE9" directly before "chou" would read the c as part of the number. Before letters
// such as r or s no split is needed.
constexpr TWords kFrench = {
    .Lang = "fr",
    .Title = "Kormilan : comparaison de deux groupages",
    .Failed =
        "La comparaison a \xE9"
        "chou\xE9: ",
    .Files = "Fichiers",
    .OldFile = "Ancien fichier de r\xE9sultats",
    .NewFile = "Nouveau fichier de r\xE9sultats",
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
    .OldCaseMix = "Casemix ancien",
    .NewCaseMix = "Casemix nouveau",
    .CaseMixDifference = "Diff\xE9rence de casemix",
    .OldIndex = "Indice de casemix ancien",
    .NewIndex = "Indice de casemix nouveau",
    .IndexDifference = "Diff\xE9rence d'indice",
    .OldWithoutWeight = "Cas sans co\xFBt relatif ancien",
    .NewWithoutWeight = "Cas sans co\xFBt relatif nouveau",
    .Kinds = "Changements par type",
    .Kind = "Type",
    .ChangedCases = "Cas chang\xE9s",
    .UnchangedCases = "Cas inchang\xE9s",
    .FinalGroup = "Groupe",
    .Mdc = "MDC",
    .CostWeight = "Co\xFBt relatif",
    .OutlierClass = "Classe d'outlier",
    .OldCases = "Cas ancien",
    .NewCases = "Cas nouveau",
    .OldMix = "Casemix ancien",
    .NewMix = "Casemix nouveau",
    .Difference = "Diff\xE9rence",
    .PerMdc = "Diff\xE9rence de casemix par MDC",
    .PerMdcCaption =
        "Casemix nouveau moins ancien; chaque cas compte de chaque c\xF4t\xE9 sous sa MDC",
    .PerGroup = "Gain et perte par groupe",
    .PerGroupCaption =
        "Casemix nouveau moins ancien des 20 groupes au plus grand changement; "
        "chaque cas compte de chaque c\xF4t\xE9 sous son groupe",
    .Flows = "Les 30 plus grands changements de groupe",
    .FlowsCaption = "Cas dont le groupe change, par ancien et nouveau groupe",
    .From = "de",
    .To = "\xE0",
    .Provenance = "Origine",
    .Program = "Programme",
    .CommandLine = "Ligne de commande",
    .OldSize = "Taille de l'ancien fichier de r\xE9sultats (octets)",
    .NewSize = "Taille du nouveau fichier de r\xE9sultats (octets)",
    .OldModified = "Derni\xE8re modification de l'ancien fichier de r\xE9sultats (UTC)",
    .NewModified = "Derni\xE8re modification du nouveau fichier de r\xE9sultats (UTC)",
    .Versions = "Versions (co\xFBt relatif/grouper)",
    .Old = "ancien",
    .New = "nouveau",
};

std::string Mix(std::int64_t millionths) { return CaseMixText(millionths); }

// One table row: the label, then five figures in the column order of figureHeaders. The difference
// is new minus old, so a loss is negative. It cannot overflow, because CompareLines stops before
// the weights of a side exceed half the range.
std::vector<std::string> FigureCells(std::string label, const TCompareFigures& f) {
  return {std::move(label),  FormatInteger(f.OldCases), FormatInteger(f.NewCases),
          Mix(f.OldCaseMix), Mix(f.NewCaseMix),         Mix(f.NewCaseMix - f.OldCaseMix)};
}

}  // namespace

std::string FormatCompareReport(const TCompareSums& sums, const TCompareRun& run) {
  // Any value but 'F' gives German, including the 0 that an empty -language= leaves.
  const TWords& w = run.Language == 'F' ? kFrench : kGerman;
  const auto str = [](std::string_view t) { return std::string(t); };
  THtmlPage page(w.Title, w.Lang);
  // The fault does not end the page: the figures below then cover the line pairs compared before
  // the stop.
  if (!run.Fault.empty()) page.Fault(str(w.Failed) + run.Fault);

  page.Heading(w.Files);
  // The versions in the form of the page's language: "alt: 5.1/1.8, neu: 6.0/1.8".
  const std::string versions =
      str(w.Old) + ": " + run.OldVersions + ", " + str(w.New) + ": " + run.NewVersions;
  // The status makes the same test of run.Fault as the fault message above, so the two cannot
  // disagree.
  page.Facts({{str(w.OldFile), run.OldFile},
              {str(w.NewFile), run.NewFile},
              {str(w.Versions), versions},
              {str(w.Status), str(run.Fault.empty() ? w.Complete : w.FailedStatus)}});

  // The index difference further down is computed from the case mix sums, not by subtracting the
  // two index texts, so it does not depend on how those are rounded.
  const TCompareFigures& t = sums.Total;
  page.Heading(w.Totals);
  page.Facts({
      {str(w.Cases), FormatInteger(t.OldCases), true},
      {str(w.OldCaseMix), Mix(t.OldCaseMix), true},
      {str(w.NewCaseMix), Mix(t.NewCaseMix), true},
      {str(w.CaseMixDifference), Mix(t.NewCaseMix - t.OldCaseMix), true},
      {str(w.OldIndex), CaseMixIndexText(t.OldCaseMix, t.OldCases), true},
      {str(w.NewIndex), CaseMixIndexText(t.NewCaseMix, t.NewCases), true},
      // The same cases on both sides: the index changes by the case mix
      // difference over their number, as the summary file says.
      {str(w.IndexDifference), CaseMixIndexText(t.NewCaseMix - t.OldCaseMix, t.OldCases), true},
      {str(w.OldWithoutWeight), FormatInteger(sums.OldWithoutWeight), true},
      {str(w.NewWithoutWeight), FormatInteger(sums.NewWithoutWeight), true},
  });

  const std::vector<std::string> figureHeaders = {str(w.Kind),     str(w.OldCases),
                                                  str(w.NewCases), str(w.OldMix),
                                                  str(w.NewMix),   str(w.Difference)};
  // Only the first column holds words. The MDC and group tables reuse these flags, so their rows
  // must keep the shape of FigureCells.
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
  // Millionths become whole weights for drawing: 1500000 gives a bar of 1.5. The table takes its
  // texts from the integers instead.
  for (const auto& [mdc, f] : sums.Mdcs)
    mdcs.Rows.push_back({mdc, {double(f.NewCaseMix - f.OldCaseMix) / 1e6}});
  page.BarChart(mdcs);
  std::vector<std::vector<std::string>> mdcRows;
  // Walks sums.Mdcs in the same order as the chart did, so bars and rows line up.
  for (const auto& [mdc, f] : sums.Mdcs) mdcRows.push_back(FigureCells(mdc, f));
  std::vector<std::string> mdcHeaders = figureHeaders;
  // Only the heading of the label column differs from the kinds table.
  mdcHeaders[0] = w.Mdc;
  page.Table(mdcHeaders, mdcRows, figureNumeric);

  // Gain and loss per final group: the 20 largest changes in size, then by
  // group; the table under the chart gives both sides.
  std::vector<std::pair<const std::string*, const TCompareFigures*>> groups;
  // A group whose case mix came out equal still counts as changed when its number of cases moved.
  // The pointers refer to elements of sums itself, which is not changed here, so they stay valid
  // through the sort and the loop below.
  for (const auto& [group, f] : sums.Groups)
    if (f.NewCaseMix != f.OldCaseMix || f.NewCases != f.OldCases) groups.emplace_back(&group, &f);
  // The size without the sign, so that a loss of 3 ranks level with a gain of 3.
  const auto change = [](const TCompareFigures* f) {
    const std::int64_t c = f->NewCaseMix - f->OldCaseMix;
    return c < 0 ? -c : c;
  };
  // Equal sizes keep the order of sums.Groups, which only a stable sort ensures. Changes of -3, 2
  // and 3 for groups A, B and C come out as A, C, B.
  std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    return change(a.second) > change(b.second);
  });
  // The test matters: resize on a shorter list would add pairs of null pointers, which the loop
  // below would dereference.
  if (groups.size() > 20) groups.resize(20);
  TBarChart gains{str(w.PerGroup),
                  str(w.PerGroupCaption),
                  str(w.FinalGroup),
                  {{str(w.Difference), 4}},
                  true,
                  {}};
  // A group with its text, where the result lines gave one.
  const auto named = [&sums](const std::string& group) {
    // Looks up with find because sums is const; a group without a text is shown by its code alone.
    const auto text = sums.GroupTexts.find(group);
    return text == sums.GroupTexts.end() ? group : group + " " + text->second;
  };
  std::vector<std::vector<std::string>> groupRows;
  // One loop fills chart and table, so both show the same groups in the same order.
  for (const auto& [group, f] : groups) {
    gains.Rows.push_back({named(*group), {double(f->NewCaseMix - f->OldCaseMix) / 1e6}});
    groupRows.push_back(FigureCells(named(*group), *f));
  }
  page.BarChart(gains);
  std::vector<std::string> groupHeaders = figureHeaders;
  groupHeaders[0] = w.FinalGroup;
  // With no changed group the table is left out, while the chart is still requested with no rows.
  if (!groupRows.empty()) page.Table(groupHeaders, groupRows, figureNumeric);

  page.Heading(w.Flows);
  page.Paragraph(w.FlowsCaption);
  std::vector<std::vector<std::string>> flowRows;
  // The order comes from FlowsInOrder, so stopping early keeps its first entries; key holds the
  // old group first and the new one second.
  for (const auto& [key, f] : FlowsInOrder(sums)) {
    if (flowRows.size() == 30) break;
    // One count is enough here: a case in a flow has both an old and a new group, so it is counted
    // from the old side.
    flowRows.push_back({named(key->first), named(key->second), FormatInteger(f->OldCases),
                        Mix(f->OldCaseMix), Mix(f->NewCaseMix),
                        Mix(f->NewCaseMix - f->OldCaseMix)});
  }
  // Two label columns lead here, so this table needs its own headers and flags instead of the
  // shared ones.
  page.Table(
      {str(w.From), str(w.To), str(w.Cases), str(w.OldMix), str(w.NewMix), str(w.Difference)},
      flowRows, {false, false, true, true, true, true});

  // An unknown size becomes an empty field, which keeps it distinct from a file of 0 bytes.
  const auto size = [](const TFileFacts& f) { return f.Known ? FormatInteger(f.Size) : ""; };
  page.Heading(w.Provenance);
  page.Facts({
      {str(w.Program), "kormil-compare " + str(kProgramName) + " " + str(kProgramVersion)},
      {str(w.CommandLine), run.CommandLine},
      {str(w.OldSize), size(run.OldFacts), true},
      {str(w.OldModified), run.OldFacts.ModifiedUtc},
      {str(w.NewSize), size(run.NewFacts), true},
      {str(w.NewModified), run.NewFacts.ModifiedUtc},
      {str(w.Versions), versions},
  });
  return page.Finish();
}
