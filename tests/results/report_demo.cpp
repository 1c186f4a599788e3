// Writes the demo page of the report builder: every kind of piece, with
// German group texts in Windows-1252 bytes. The report checks run on it.
//   report_demo PAGE.html
// The page is written under a temporary name and renamed when complete;
// a failure is reported on standard error with exit code 1.
#include <cstdio>
#include <exception>
#include <string>

#include "common/text_file.h"
#include "results/html_page.h"

namespace {

// Builds the page in memory by handing each piece to one THtmlPage in reading order, then returns
// the bytes of Finish. Non-ASCII letters are written as hex escapes, so the source itself stays
// plain ASCII.
std::string DemoPage() {
  THtmlPage page("Kormilan \x96 Auswertung des Laufs M\xE4rz 2026", "de");
  page.Fault(
      "Der Lauf wurde beim Fall 1207 abgebrochen: der Grouper lieferte keinen Datensatz. "
      "Die Zahlen unten gelten f\xFCr die 1206 F\xE4lle davor.");

  // A hex escape takes in every hex digit that follows it, and the "b" of "bersicht" is one: the
  // literal is split so that the escape ends after DC. The same holds for the split texts below,
  // before "e", "f" and "d"; "F\xE4lle" needs no split, as "l" is no hex digit.
  page.Heading(
      "\xDC"
      "bersicht");
  page.Facts({{"Eingabedatei", "f\xE4lle_2026-03.dat"},
              {"Kostengewichtsversion", "6.0"},
              {"Grouperversion", "1.8"},
              {"F\xE4lle", "1206"},
              {"Casemix-Index", "1.0873"}});
  page.Paragraph(
      "Die Grafiken zeigen die F\xE4lle und den Casemix je Hauptdiagnosekategorie (MDC); "
      "unter jeder Grafik stehen ihre Zahlen.");

  TBarChart mdc;
  mdc.Title = "F\xE4lle und Casemix je MDC";
  mdc.Caption = "Anzahl F\xE4lle; Casemix als Summe der effektiven Kostengewichte";
  mdc.LabelHeader = "MDC";
  mdc.Series = {{"F\xE4lle", 0}, {"Casemix", 3}};
  // The two series measure different things, a count and a sum of weights, so they do not share an
  // axis.
  mdc.SharedAxis = false;
  // Each row gives its values in the order of Series: for MDC 01, 212 cases and a casemix of
  // 254.317.
  mdc.Rows = {{"01 Nervensystem", {212, 254.317}},
              {"04 Atmungsorgane", {187, 201.925}},
              {"05 Kreislaufsystem", {256, 331.004}},
              {"06 Verdauungsorgane", {198, 176.480}},
              {"08 Muskel-Skelett-System und Bindegewebe", {241, 289.660}},
              {"11 Harnorgane", {64, 52.118}},
              {"14 Schwangerschaft, Geburt und Wochenbett", {48, 27.312}}};
  page.BarChart(mdc);

  page.Heading("Vergleich mit dem Vorjahr");
  TBarChart years;
  years.Title = "Casemix-Index je MDC, 2025 und 2026";
  years.Caption = "Casemix-Index (Casemix je Fall)";
  years.LabelHeader = "MDC";
  years.Series = {{"2025", 4}, {"2026", 4}};
  // Both series are the same index for two years, so SharedAxis keeps its default here.
  years.Rows = {{"01 Nervensystem", {1.1620, 1.1996}},
                {"04 Atmungsorgane", {1.1315, 1.0798}},
                {"05 Kreislaufsystem", {1.2107, 1.2930}},
                {"06 Verdauungsorgane", {0.9304, 0.8913}}};
  page.BarChart(years);

  TBarChart diff;
  diff.Title = "Ver\xE4nderung der F\xE4lle je Gruppe";
  diff.Caption = "F\xE4lle 2026 minus F\xE4lle 2025";
  diff.LabelHeader = "Gruppe";
  diff.Series = {{"Differenz", 0}};
  // Values of both signs, from -23 to 14, with labels holding a soft hyphen (AD), low and high
  // quotes (84, 93), a dash (96) and a ">", which HTML text has to escape.
  diff.Rows = {{"907 Gro\xDF"
                "e Eingriffe am H\xFC"
                "ftgelenk",
                {14}},
               {"920 Kom\xADplexe Behandlung", {-9}},
               {"1901 P\xE4"
                "diatrie, Neugeborene",
                {5}},
               {"904 \x84Intensiv\x93 \x96 Beatmung > 95 Stunden", {-23}},
               {"Sonstige", {2}}};
  page.BarChart(diff);

  page.Heading("Aufenthaltsdauer");
  THistogram stay;
  stay.Title = "Aufenthaltsdauer der F\xE4lle der Gruppe 907";
  stay.Caption = "Tage vom Eintritt bis zum Austritt";
  stay.ValueLabel = "Aufenthaltsdauer in Tagen";
  stay.CountLabel = "F\xE4lle";
  // 32 counts; the last, 7, stands out from the zeros and ones before it because it is the
  // overflow bin, which gathers all longer stays.
  stay.Counts = {0, 3, 9, 17, 28, 35, 41, 38, 30, 26, 21, 17, 14, 11, 9, 8,
                 6, 5, 4, 4,  3,  2,  2,  1,  1,  1,  0,  1,  0,  0,  1, 7};
  stay.OverflowBin = true;
  // Markers need not be whole days: 8.4 falls between two of them.
  stay.Markers = {{"untere Grenzverweildauer", 3},
                  {"mittlere Verweildauer", 8.4},
                  {"obere Grenzverweildauer", 17}};
  stay.Note = "Links der unteren und ab der oberen Grenzverweildauer liegen die Ausreisser.";
  page.Histogram(stay);

  page.Heading("Gruppen mit den meisten F\xE4llen");
  // The flags at the end go with the columns, one each: false for the two text columns, true for
  // the three of figures. The cells are ready-made strings, so the table does no rounding.
  page.Table({"Gruppe", "Bezeichnung", "F\xE4lle", "Casemix", "CMI"},
             {{"907",
               "Gro\xDF"
               "e Eingriffe am H\xFC"
               "ftgelenk",
               "212", "254.317", "1.1996"},
              {"904", "Beatmung > 95 Stunden, \x84Langlieger\x93", "187", "1201.925", "6.4274"},
              {"1901",
               "P\xE4"
               "diatrie & Neonatologie",
               "64", "52.118", "0.8143"}},
             {false, false, true, true, true});
  return page.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: report_demo PAGE.html\n");
    return 1;
  }
  try {
    TLineWriter out;
    if (!out.Create(argv[1])) {
      std::fprintf(stderr, "report_demo: cannot create \"%s\"\n", argv[1]);
      return 1;
    }
    // The page is built only once the file could be created; an exception from either step skips
    // Close and ends in the handler below.
    out.WriteBytes(DemoPage());
    // Closed explicitly inside the try block, so that an exception here still gives exit code 1
    // and the success line is not printed.
    out.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "report_demo: %s\n", e.what());
    return 1;
  }
  std::printf("report_demo: wrote %s\n", argv[1]);
  return 0;
}
