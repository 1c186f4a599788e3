// The page builder: escaping and the Windows-1252 mapping, the page frame,
// the fault box, and the charts' drawing against their figures tables.
#include "results/html_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_format.h"

namespace {

// The value of attribute `name` in the first tag of `tag` ("" when missing).
std::string Attr(const std::string& tag, const std::string& name) {
  // The leading space keeps "width" from matching inside a longer name such as "stroke-width".
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  // A match behind the first ">" belongs to a later tag or to text, so it counts as missing.
  if (at == std::string::npos || at > tag.find('>')) return "";
  const std::size_t start = at + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

// For attributes that must be there: a missing one reaches ToDecimal as an empty text.
double NumAttr(const std::string& tag, const std::string& name) {
  return ToDecimal(Attr(tag, name));
}

// Every tag in `text` that starts with `open` (e.g. "<rect class=\"bar s1\""),
// up to its ">".
std::vector<std::string> Tags(const std::string& text, const std::string& open) {
  // `open` is compared as plain text, so a class can be part of it only where class is the first
  // attribute. A trailing space, as in "<line ", keeps out longer tag names.
  std::vector<std::string> tags;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
    tags.push_back(text.substr(at, text.find('>', at) - at + 1));
  return tags;
}

// The text between `from` and the next `to` after it.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  // When `to` is missing, end is npos and the length becomes so large that substr returns
  // everything after `from`.
  const std::size_t end = text.find(to, start + from.size());
  return text.substr(start + from.size(), end - start - from.size());
}

// The texts of the cells `cell` ("<td>", "<td class=\"num\">") in order.
std::vector<std::string> Cells(const std::string& text, const std::string& cell) {
  // The whole opening tag is matched, so "<td>" skips the cells of class num. Tests can thus read
  // the labels and the figures of a table separately.
  std::vector<std::string> cells;
  for (std::size_t at = text.find(cell); at != std::string::npos; at = text.find(cell, at + 1)) {
    const std::size_t start = at + cell.size();
    cells.push_back(text.substr(start, text.find("</td>", start) - start));
  }
  return cells;
}

// Builds a page with this one chart and drops everything before the figure, so that the title and
// style sheet in the page head cannot match a search. The rest of the page after the figure stays
// in the result. A page without a figure makes substr throw, which fails the test.
std::string Chart(const TBarChart& chart) {
  THtmlPage page("t", "de");
  page.BarChart(chart);
  const std::string html = page.Finish();
  return html.substr(html.find("<figure"));
}

// The input is Windows-1252 bytes, the output ASCII with numeric references. The row with a zero
// byte gives its length of 7, because a plain literal would end at that byte. In the last row CR
// and LF each become a space of their own, so "b\r\nc" has two spaces.
TEST(HtmlText, EscapesAndMapsWindows1252) {
  struct TCase {
    std::string Bytes;
    std::string Html;
  };
  const TCase cases[] = {
      {"plain text 1.5%", "plain text 1.5%"},
      {"a&b <c> \"d\" 'e'", "a&amp;b &lt;c&gt; &quot;d&quot; &#39;e&#39;"},
      {"&amp;", "&amp;amp;"},  // escaped again: the text is bytes, not HTML
      // Latin-1 range: the same code point.
      {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF \xE9\xE8\xEA\xE7\xE0",
       "&#228;&#246;&#252;&#196;&#214;&#220;"
       "&#223; &#233;&#232;&#234;&#231;&#224;"},
      {"\xA0\xAD\xFF", "&#160;&#173;&#255;"},
      // 0x80-0x9F by the Windows-1252 table.
      {"\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E",
       "&#8364;&#8218;&#402;&#8222;&#8230;&#8224;&#8225;&#710;&#8240;&#352;&#8249;&#338;&#381;"},
      {"\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F",
       "&#8216;&#8217;&#8220;&#8221;&#8226;&#8211;&#8212;&#732;&#8482;&#353;&#8250;&#339;&#382;"
       "&#376;"},
      // The five undefined bytes and the control bytes: the replacement sign.
      {"\x81\x8D\x8F\x90\x9D", "&#65533;&#65533;&#65533;&#65533;&#65533;"},
      {std::string("a\0b\x01\x1B\x1F\x7F", 7), "a&#65533;b&#65533;&#65533;&#65533;&#65533;"},
      // Line ends and tabs: one line of flowing text.
      {"a\tb\r\nc", "a b  c"},
  };
  for (const TCase& c : cases) EXPECT_EQ(HtmlText(c.Bytes), c.Html) << c.Bytes;
}

// Pure ASCII output reads the same whatever encoding a viewer assumes. The counter is an int
// because a char could never reach 256. Where char is signed, bytes from 0x80 up are negative and
// fail the first comparison; where it is unsigned, they fail the second.
TEST(HtmlText, EveryByteGivesPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    const std::string html = HtmlText(std::string(1, static_cast<char>(b)));
    for (char ch : html) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "byte " << b << " gives " << html;
  }
}

TEST(HtmlPage, FrameAndFaultFirst) {
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // here the "be" of "ber".
  THtmlPage page(
      "Lauf \xFC"
      "ber <alles>",
      "fr");
  page.Heading("Vue d'ensemble");
  page.Paragraph("Texte");
  // Called last, yet the box must stand between the h1 and the first h2. The page therefore has to
  // place it when it is put together, not where the call comes.
  page.Fault("Le traitement s'est arr\xEAt\xE9");  // known only at the end of the run
  const std::string html = page.Finish();

  // rfind with position 0 can match only at the very start, so a result of 0 means that the page
  // begins with this text.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "lang=\"fr\">\r\n<head>\r\n<meta charset=\"utf-8\"/>\r\n",
                       0),
            0u);
  EXPECT_NE(html.find("<title>Lauf &#252;ber &lt;alles&gt;</title>"), std::string::npos);
  const std::size_t fault = html.find("<div class=\"fault\"");
  ASSERT_NE(fault, std::string::npos);
  EXPECT_LT(html.find("<h1>"), fault);
  EXPECT_LT(fault, html.find("<h2>"));
  EXPECT_NE(html.find("arr&#234;t&#233;</div>"), std::string::npos);
  // Self-contained, and every line ends in CR LF.
  for (const char* outside : {"src=", "href=", "url(", "@import", "<script", "<link", "<img"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
  // "</html>" and CR LF are 9 characters.
  EXPECT_EQ(html.substr(html.size() - 9), "</html>\r\n");
  for (std::size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1))
    ASSERT_EQ(html[at - 1], '\r') << "at byte " << at;
}

// Two series with separate axes give two panels side by side, drawn as classes s1 and s2. The
// number beside each series name sets the decimals of its figures: with 3, 254.3171 is listed as
// 254.317. The third row has one value for two series, and the missing one must appear as a bar of
// width 0 and as 0.000 in the table, not as a gap.
TEST(HtmlPage, BarChartDrawsOneBarPerRowAndListsItsFigures) {
  TBarChart chart;
  chart.Title = "F\xE4lle";
  chart.LabelHeader = "MDC";
  chart.Series = {{"F\xE4lle", 0}, {"Casemix", 3}};
  chart.SharedAxis = false;
  chart.Rows = {{"01 Nerven", {212, 254.3171}},
                {"08 Muskel-Skelett-System und Bindegewebe, sehr lang", {241, 289.66}},
                {"11 Harn", {64}}};  // its case mix is missing: 0
  const std::string html = Chart(chart);

  // A single svg holds both panels. Its viewBox repeats width and height, so one drawing unit is
  // one unit of the picture's size.
  const std::vector<std::string> svg = Tags(html, "<svg ");
  ASSERT_EQ(svg.size(), 1u);
  EXPECT_GT(NumAttr(svg[0], "width"), 600);
  EXPECT_GT(NumAttr(svg[0], "height"), 60);
  EXPECT_EQ(Attr(svg[0], "viewBox"), "0 0 " + Attr(svg[0], "width") + " " + Attr(svg[0], "height"));
  const std::vector<std::string> first = Tags(html, "<rect class=\"bar s1\"");
  const std::vector<std::string> second = Tags(html, "<rect class=\"bar s2\"");
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (const std::string& bar : first) EXPECT_EQ(Attr(bar, "fill"), "#1f5f99");
  // Bars are as long as their values on the panel's scale.
  EXPECT_NEAR(NumAttr(first[0], "width") / NumAttr(first[1], "width"), 212.0 / 241, 0.01);
  EXPECT_EQ(NumAttr(second[2], "width"), 0);
  // The second series has its own panel, right of the first.
  EXPECT_GT(NumAttr(second[0], "x"), NumAttr(first[1], "x") + NumAttr(first[1], "width"));
  // A long label is wrapped in the chart, never cut, and whole in its title
  // and the table.
  EXPECT_EQ(html.find("&#8230;"), std::string::npos);
  // The label's group holds the full text in a title element, followed by the visible lines.
  // Cutting between that title and the end of the group leaves just the drawn lines, of which
  // there must be two.
  const std::string label =
      Between(html, "<title>08 Muskel-Skelett-System und Bindegewebe, sehr lang</title>", "</g>");
  EXPECT_EQ(Tags(label, "<text ").size(), 2u) << label;
  EXPECT_NE(label.find(">08 Muskel-Skelett-System und Bindegewebe, sehr</text>"), std::string::npos)
      << label;
  EXPECT_NE(label.find(">lang</text>"), std::string::npos) << label;

  const std::string table = Between(html, "<table class=\"figures\">", "</table>");
  EXPECT_NE(table.find("<th>MDC</th><th class=\"num\">F&#228;lle</th><th "
                       "class=\"num\">Casemix</th>"),
            std::string::npos);
  EXPECT_EQ(Cells(table, "<td>"),
            (std::vector<std::string>{
                "01 Nerven", "08 Muskel-Skelett-System und Bindegewebe, sehr lang", "11 Harn"}));
  // The figures come row by row, with both series of a row next to each other.
  EXPECT_EQ(Cells(table, "<td class=\"num\">"),
            (std::vector<std::string>{"212", "254.317", "241", "289.660", "64", "0.000"}));
}

// The row with value 0 is there to reveal where the zero line lies, so no scale has to be known.
// Positive bars start at that x, negative bars end there, hence x + width is compared. The
// tolerance of 0.11 allows x and width to be rounded separately.
TEST(HtmlPage, NegativeValuesLieLeftOfTheZeroLine) {
  TBarChart chart;
  chart.Title = "Differenz";
  chart.Series = {{"Differenz", 1}};
  chart.Rows = {{"a", {14}}, {"b", {-9.25}}, {"c", {0}}, {"d", {-23}}};
  const std::string html = Chart(chart);
  const std::vector<std::string> bars = Tags(html, "<rect class=\"bar s1\"");
  ASSERT_EQ(bars.size(), 4u);
  // The zero line: the bar of 0 has no width and stands on it.
  const double zero = NumAttr(bars[2], "x");
  EXPECT_EQ(NumAttr(bars[2], "width"), 0);
  EXPECT_DOUBLE_EQ(NumAttr(bars[0], "x"), zero);
  EXPECT_NEAR(NumAttr(bars[1], "x") + NumAttr(bars[1], "width"), zero, 0.11);
  EXPECT_NEAR(NumAttr(bars[3], "x") + NumAttr(bars[3], "width"), zero, 0.11);
  // The same scale holds on both sides of zero: 23 / 14 is about 1.64.
  EXPECT_NEAR(NumAttr(bars[3], "width") / NumAttr(bars[0], "width"), 23.0 / 14, 0.01);
  EXPECT_NE(html.find(">-9.2</text>"), std::string::npos);  // the value at its bar (tie to even)
  EXPECT_EQ(Cells(html, "<td class=\"num\">"),
            (std::vector<std::string>{"14.0", "-9.2", "0.0", "-23.0"}));
}

TEST(HtmlPage, SharedAxisSetsTheBarsOfARowSideBySide) {
  TBarChart chart;
  chart.Title = "CMI";
  chart.Series = {{"2025", 4}, {"2026", 4}};
  chart.Rows = {{"a", {1.0, 1.5}}, {"b", {0.5, 0.25}}};
  const std::string html = Chart(chart);
  const std::vector<std::string> first = Tags(html, "<rect class=\"bar s1\"");
  const std::vector<std::string> second = Tags(html, "<rect class=\"bar s2\"");
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(Attr(first[0], "x"), Attr(second[0], "x"));
  EXPECT_GT(NumAttr(second[0], "y"), NumAttr(first[0], "y"));
  EXPECT_LT(NumAttr(second[0], "y"), NumAttr(first[1], "y"));
  EXPECT_NEAR(NumAttr(second[0], "width") / NumAttr(first[0], "width"), 1.5, 0.01);
}

// Six counts from value 0 give the bins 0 to 5, and the overflow flag turns the last label into
// "5+". The markers are handed over in descending order (99, then 2) but are expected in ascending
// order, both in the drawing and in the text line.
TEST(HtmlPage, HistogramBinsMarkersAndNote) {
  THistogram h;
  h.Title = "Aufenthaltsdauer";
  h.ValueLabel = "Tage";
  h.CountLabel = "F\xE4lle";
  h.FirstValue = 0;
  h.Counts = {0, 3, 9, 17, 4, 25};
  h.OverflowBin = true;
  h.Markers = {{"obere Grenze", 99}, {"untere Grenze", 2}};
  h.Note = "Hinweis";
  THtmlPage page("t", "de");
  page.Histogram(h);
  const std::string html = page.Finish();

  const std::vector<std::string> svg = Tags(html, "<svg ");
  ASSERT_EQ(svg.size(), 1u);
  EXPECT_FALSE(Attr(svg[0], "width").empty());
  EXPECT_FALSE(Attr(svg[0], "height").empty());
  const std::vector<std::string> bars = Tags(html, "<rect class=\"bar s1\"");
  ASSERT_EQ(bars.size(), 6u);
  // Bins of equal width, one after the other; height by count.
  const double step = NumAttr(bars[1], "x") - NumAttr(bars[0], "x");
  EXPECT_NEAR(NumAttr(bars[5], "x") - NumAttr(bars[0], "x"), 5 * step, 0.5);
  EXPECT_NEAR(NumAttr(bars[3], "height") / NumAttr(bars[2], "height"), 17.0 / 9, 0.02);
  EXPECT_EQ(NumAttr(bars[0], "height"), 0);
  // Markers: at the left edge of bin 2, and beyond the range at the right end.
  const std::vector<std::string> lines = Tags(html, "<line ");
  std::vector<double> markerX;
  for (const std::string& line : lines)
    if (Attr(line, "stroke-dasharray") != "") markerX.push_back(NumAttr(line, "x1"));
  ASSERT_EQ(markerX.size(), 2u);
  // A bar is inset by a tenth of a bin, so the bin's left edge lies 0.1 step before the bar's x
  // and its right edge 0.9 step after it. With a step of 50, the marker for 2 stands 5 left of bar
  // 2. The marker for 99 lies beyond the last bin and is held at the right end of bar 5's bin, 45
  // after its x.
  EXPECT_NEAR(markerX[0], NumAttr(bars[2], "x") - step * 0.1, 0.2);
  EXPECT_NEAR(markerX[1], NumAttr(bars[5], "x") + step * 0.9, 0.2);
  // The overflow bin's label, the note, the figures and the markers as text.
  EXPECT_NE(html.find(">5+</text>"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"note\">Hinweis</p>"), std::string::npos);
  EXPECT_NE(html.find("<th class=\"num\">5+</th>"), std::string::npos);
  EXPECT_EQ(Cells(html, "<td class=\"num\">"),
            (std::vector<std::string>{"0", "3", "9", "17", "4", "25"}));
  EXPECT_NE(html.find("Markierungen: untere Grenze; obere Grenze</p>"), std::string::npos);
}

// With a highest count of 2, an axis divided into even parts could easily get ticks such as 0.5 or
// 1.5, which make no sense for cases.
TEST(HtmlPage, HistogramOfFewCasesCountsInWholeNumbers) {
  THistogram h;
  h.Title = "t";
  h.Counts = {1, 0, 2};
  THtmlPage page("t", "de");
  page.Histogram(h);
  const std::string html = page.Finish();
  EXPECT_EQ(html.find(".5</text>"), std::string::npos);
  EXPECT_NE(html.find(">2</text>"), std::string::npos);
}

// A chart with a series but no rows and a histogram without counts both keep their figure and
// title. A note in the page's language takes the place of the drawing.
TEST(HtmlPage, EmptyChartsSayThereAreNoFigures) {
  THtmlPage page("t", "fr");
  TBarChart chart;
  chart.Title = "Vide";
  chart.Series = {{"n", 0}};
  page.BarChart(chart);
  THistogram histogram;
  histogram.Title = "Vide aussi";
  page.Histogram(histogram);
  const std::string html = page.Finish();
  EXPECT_EQ(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("<h3>Vide</h3>\r\n<p class=\"note\">Aucun chiffre.</p></figure>"),
            std::string::npos);
  EXPECT_NE(html.find("<h3>Vide aussi</h3>\r\n<p class=\"note\">Aucun chiffre.</p></figure>"),
            std::string::npos);
}

// The header fixes the number of columns: a row with too few cells is filled up with an empty one,
// and the third cell "cut" is dropped. The flags {false, true} mark the second column as numeric,
// in the head as well as in the body.
TEST(HtmlPage, TablesAndFacts) {
  THtmlPage page("t", "de");
  page.Facts({{"F\xE4lle", "1206"}});
  page.Table({"Gruppe", "F\xE4lle"}, {{"907", "12"}, {"A & B"}, {"1", "2", "cut"}}, {false, true});
  const std::string html = page.Finish();
  EXPECT_NE(html.find("<tr><th>F&#228;lle</th><td>1206</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("<thead><tr><th>Gruppe</th><th class=\"num\">F&#228;lle</th></tr></thead>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td>907</td><td class=\"num\">12</td></tr>\r\n"
                      "<tr><td>A &amp; B</td><td class=\"num\"></td></tr>\r\n"
                      "<tr><td>1</td><td class=\"num\">2</td></tr>\r\n"),
            std::string::npos);
}

}  // namespace

// Only the digits before the decimal point are grouped, in threes from the right, and a minus sign
// stays in front. Texts that are not plain numbers come back unchanged: the date, the lone minus,
// and "1234.", which has no digit after its point.
TEST(HtmlPage, DigitsAreGroupedOnThePagesOnly) {
  struct TCase {
    std::string_view Number, Grouped;
  };
  // The list type is written out because nested braces alone give the loop no element type to
  // deduce.
  for (const TCase& c : std::initializer_list<TCase>{{"0", "0"},
                                                     {"999", "999"},
                                                     {"1000", "1'000"},
                                                     {"-251192.7290", "-251'192.7290"},
                                                     {"1234567", "1'234'567"},
                                                     {"12.3456", "12.3456"},
                                                     {"2026-12-17", "2026-12-17"},
                                                     {"1234.", "1234."},
                                                     {"", ""},
                                                     {"-", "-"}})
    EXPECT_EQ(GroupDigits(c.Number, "'"), c.Grouped) << c.Number;
  // 0xA0 is the no-break space of Windows-1252, which keeps a number from being split at a line
  // end. HtmlText writes it as &#160;, the form expected below.
  EXPECT_EQ(DigitSeparator("fr"), "\xA0");

  // Tables, facts and chart figures group their numbers; other texts stay.
  THtmlPage page("t", "fr");
  // The third member marks a fact as a number. Without it 123456 stays as it is, since a file name
  // or an identifier must not be changed.
  page.Facts({{"Cas", "251192", true}, {"Fichier", "123456"}});
  // Here the column flag decides: 4321 stands in a text column and stays, 98765.4321 in a numeric
  // one and is grouped.
  page.Table({"a", "b"}, {{"4321", "98765.4321"}}, {false, true});
  TBarChart chart;
  chart.Series = {{"Cas", 0}};
  chart.Rows = {{"x", {12345}}};
  page.BarChart(chart);
  const std::string html = page.Finish();
  EXPECT_NE(html.find("<td>251&#160;192</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>123456</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>4321</td><td class=\"num\">98&#160;765.4321</td>"), std::string::npos);
  // The value is grouped both at the bar and in the figures table below the chart.
  EXPECT_NE(html.find(">12&#160;345</text>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">12&#160;345</td>"), std::string::npos);
}

// A series with 0 decimals counts things. For a largest value of 2 the axis must step by 1; ">0."
// would be the start of a tick such as 0.5.
TEST(HtmlPage, CountAxesHaveWholeNumberTicks) {
  TBarChart chart;
  chart.Series = {{"F\xE4lle", 0}};
  chart.Rows = {{"DISCHARGE_BEFORE_ADMISSION", {2}}};
  const std::string html = Chart(chart);
  EXPECT_EQ(html.find(">0."), std::string::npos);
  EXPECT_NE(html.find(">1</text>"), std::string::npos);
  EXPECT_NE(html.find(">2</text>"), std::string::npos);
}
