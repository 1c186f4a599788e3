// One self-contained HTML page of kormil's reports (the run report, the
// comparison page): headings, key/value facts, paragraphs, tables, and charts
// drawn as inline SVG, each chart followed by a table of its figures.
//
// The page conventions, kept by every piece written here:
// - Self-contained: one inline <style>, inline SVG, no script, nothing that
//   loads a file, a font or a network address; the page works when mailed.
// - Pure ASCII: texts are the program's 8-bit bytes (Windows-1252, the
//   group texts with their umlauts and accents) and are written through
//   AppendHtmlText; the page declares UTF-8, which ASCII is a part of.
// - Well-formed XML as well as HTML5: lower-case tags, every element closed,
//   attributes quoted, so a strict XML parser can check a page.
// - Numbers with "." as decimal point under every locale, their whole part
//   grouped by threes for reading: "1'234'567.5" on a German page, with a
//   no-break space on a French one (the files beside the page keep their
//   plain numbers).
// - Printable on A4: the content is 180 mm (680 CSS pixels) wide, and charts
//   and tables are not split across pages when they fit on one.
// Lines of the page end in CR LF.
//
// Not thread-safe: one page is built by one thread. Separate pages share
// nothing.
#ifndef KORMILAN_RESULTS_HTML_PAGE_H
#define KORMILAN_RESULTS_HTML_PAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_format.h"  // GroupDigits

// One word or phrase of a page's word table (Windows-1252 bytes), made
// only from a string literal at compile time. It has no default, so a word
// table (a struct of these, filled with designated initializers) that
// leaves a word out does not compile.
class TPageWord {
 public:
  template <std::size_t N>
  consteval TPageWord(const char (&text)[N]) : Text(text, N - 1) {}
  constexpr operator std::string_view() const { return Text; }

 private:
  std::string_view Text;
};

// Appends `bytes` (Windows-1252) as ASCII HTML text, usable both between
// tags and inside a quoted attribute value:
// - & < > " ' become &amp; &lt; &gt; &quot; &#39;;
// - bytes 0x80-0xFF become decimal character references of the characters
//   Windows-1252 gives them (0x80 "&#8364;" for the euro sign, 0xE4
//   "&#228;" for a-umlaut);
// - TAB, LF and CR become a blank (a text of the page is one line of
//   flowing text);
// - the bytes that stand for no character -- the other control bytes
//   0x00-0x1F, 0x7F, and the five bytes Windows-1252 leaves undefined (0x81,
//   0x8D, 0x8F, 0x90, 0x9D) -- become "&#65533;", the replacement sign, so a
//   reader sees that something was there instead of losing it unseen (XML
//   forbids those characters, even as references);
// - every other byte stands as it is.
void AppendHtmlText(std::string& out, std::string_view bytes);

// AppendHtmlText into a new string.
std::string HtmlText(std::string_view bytes);

// The separator of digit groups on a page in `lang`: "'" (de), the
// no-break space 0xA0 (fr).
std::string_view DigitSeparator(std::string_view lang);

// One key/value line of a facts table ("Cases", "1234").
struct THtmlFact {
  std::string Label;
  std::string Value;
  bool Numeric = false;  // the value is a number: its digits are grouped
};

// One series of a bar chart: its name in the legend and the table header,
// and the decimals its values are written with.
struct TBarSeries {
  std::string Name;
  int Decimals = 0;
};

// One row of a bar chart: its label and one value per series (missing
// values, and values that are not finite numbers, count as 0).
struct TBarRow {
  std::string Label;
  std::vector<double> Values;
};

// A horizontal bar chart: one row per label, one bar per row and series.
// The label column is as wide as the longest label, up to 45 % of the
// chart; a longer label is wrapped onto further lines, never cut. A scale
// whose series are all written without decimals (counts) has whole-number
// ticks.
// Negative values (differences) are drawn left of the zero line. With two
// series on one axis (SharedAxis, e.g. old and new case mix) the bars of a
// row stand side by side on one scale; with figures of different units
// (cases and case mix) each series gets a panel and a scale of its own.
struct TBarChart {
  std::string Title;
  std::string Caption;             // the unit or a short explanation, under the title
  std::string LabelHeader;         // the header of the label column in the figures table
  std::vector<TBarSeries> Series;  // one or two drawn; any further one only in the table
  bool SharedAxis = true;
  std::vector<TBarRow> Rows;
};

// A vertical line in a histogram: its label (shown as it stands, with the
// value it marks when that matters) and its position on the axis of
// the binned values (bin v covers [v, v + 1), so position 4 is the left edge
// of bin 4). A position outside the drawn range stands at the nearer edge.
struct THistogramMarker {
  std::string Label;
  double Position = 0;
};

// A histogram with fixed bins of width 1 starting at FirstValue (e.g. stay
// in days 0, 1, ..., N), and with OverflowBin the last count is the bin
// "N+1 and more" (labelled "N+1+").
struct THistogram {
  std::string Title;
  std::string Caption;     // the unit or a short explanation, under the title
  std::string ValueLabel;  // what the bins count over ("Aufenthaltsdauer in Tagen")
  std::string CountLabel;  // what a bin counts ("F\xE4lle")
  std::int32_t FirstValue = 0;
  std::vector<std::int64_t> Counts;
  bool OverflowBin = false;
  std::vector<THistogramMarker> Markers;
  std::string Note;         // shown under the chart when not empty
  double PlotHeight = 180;  // the height of the bars' area in pixels (90: a small one)
};

// Builds one page. Every text argument is Windows-1252 bytes (see
// AppendHtmlText); every piece appears in the order of the calls, except the
// fault boxes, which stand first, right under the page title, whatever
// the moment they were added (a run learns of its fault at its end).
class THtmlPage {
 public:
  // `title` heads the page and names it in the browser; `lang` is the
  // language of its texts, "de" or "fr" (any other value is written as it
  // stands and gets the German texts of the builder).
  THtmlPage(std::string_view title, std::string_view lang);

  // A red box at the top of the page: the run failed, and why.
  void Fault(std::string_view text);
  // A section heading.
  void Heading(std::string_view text);
  // A two-column table of labels and values.
  void Facts(const std::vector<THtmlFact>& facts);
  // A paragraph of text.
  void Paragraph(std::string_view text);
  // A bar chart and the table of its figures. An empty chart (no rows or no
  // series) is written as its title and a line saying there are no figures.
  void BarChart(const TBarChart& chart);
  // A histogram and the table of its figures; an empty one as for BarChart.
  void Histogram(const THistogram& histogram);
  // A table: `headers` name the columns, `rows` hold the cells (a shorter
  // row leaves its last cells empty, longer rows are cut), and the columns
  // whose entry in `numeric` is true are aligned right, their numbers with
  // digits grouped.
  void Table(const std::vector<std::string>& headers,
             const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numeric);

  // The whole page. The builder stays usable: Finish again after more
  // pieces gives the page with them.
  std::string Finish() const;

 private:
  std::string Title;
  std::string Lang;
  std::string Faults;  // the fault boxes, written
  std::string Body;    // every other piece, written
  int Charts = 0;      // numbers the charts for their ids
};

#endif
