// The page builder of kormil's reports: escaping, the page frame and its
// style, the SVG charts and their figures tables.
#include "results/html_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/number_format.h"

namespace {

// The characters of the bytes 0x80-0x9F in Windows-1252; 0 where the code
// page defines none. 0xA0-0xFF are the code points of the same number.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// Used for the markup as well as the style text, so a finished page has one kind of line end
// throughout.
constexpr const char* kLineEnd = "\r\n";

// The one accent colour of the charts, a lighter shade of it for a second
// series, and the greys of grid, axis and secondary text.
constexpr const char* kAccent = "#1f5f99";
constexpr const char* kAccentLight = "#8db4dc";
constexpr const char* kGrid = "#e3e6ea";
constexpr const char* kAxis = "#8a94a3";
// The same red as the rule for "svg text.marker" in kPageStyle. The marker's line takes its colour
// from here and its label from the style, so the two must be changed together.
constexpr const char* kMarker = "#b42318";

// Every chart is this wide: the 180 mm of an A4 page with 15 mm margins.
constexpr double kChartWidth = 680;
// Average advance of a character of the 11 px chart font, for fitting
// labels; generous, so a label measured to fit does fit.
constexpr double kCharWidth = 6.4;

// The class names are those written by the functions below. The font sizes matter to the layout
// too: kCharWidth and TextWidth measure the 11 px text, and the histogram multiplies by 0.92, a
// little more than 10/11, for the 10 px text of class "small". A change of size here needs new
// measures there, or labels will run into each other.
const char* const kPageStyle =
    "@page { size: A4; margin: 15mm; }\r\n"
    "body { margin: 24px auto; max-width: 680px; padding: 0 12px; color: #1d2430;\r\n"
    "  font-family: system-ui, -apple-system, \"Segoe UI\", Roboto, \"Helvetica Neue\",\r\n"
    "    Arial, \"Liberation Sans\", \"DejaVu Sans\", sans-serif;\r\n"
    "  font-size: 14px; line-height: 1.45; background: #fff; }\r\n"
    "h1 { font-size: 22px; margin: 0 0 14px; padding-bottom: 6px;\r\n"
    "  border-bottom: 2px solid #174a78; }\r\n"
    "h2 { font-size: 17px; margin: 26px 0 8px; color: #174a78; }\r\n"
    "h3 { font-size: 14px; margin: 0; }\r\n"
    "p { margin: 6px 0 10px; }\r\n"
    ".fault { margin: 0 0 16px; padding: 8px 12px; border: 1px solid #b42318;\r\n"
    "  border-left-width: 5px; background: #fdecea; color: #7a1a12; font-weight: 600; }\r\n"
    "table { border-collapse: collapse; margin: 6px 0 16px; font-size: 12.5px;\r\n"
    "  break-inside: avoid; page-break-inside: avoid; }\r\n"
    "th, td { padding: 3px 10px 3px 0; border-bottom: 1px solid #e3e6ea;\r\n"
    "  text-align: left; vertical-align: top; }\r\n"
    "thead th { border-bottom: 1px solid #8a94a3; font-weight: 600; }\r\n"
    "th.num, td.num { text-align: right; font-variant-numeric: tabular-nums;\r\n"
    "  white-space: nowrap; padding: 3px 0 3px 14px; }\r\n"
    "table.facts th { font-weight: normal; color: #4a5568; padding-right: 24px; }\r\n"
    "table.figures { font-size: 11.5px; color: #2d3748; }\r\n"
    "table.figures th { font-weight: normal; color: #4a5568; }\r\n"
    "figure { margin: 20px 0 8px; break-inside: avoid; page-break-inside: avoid; }\r\n"
    ".caption, .note { font-size: 12px; color: #4a5568; margin: 0 0 6px; }\r\n"
    "svg { display: block; max-width: 100%; height: auto; }\r\n"
    "svg text { font-size: 11px; fill: #1d2430; }\r\n"
    "svg text.small { font-size: 10px; fill: #4a5568; }\r\n"
    "svg text.value { paint-order: stroke; stroke: #fff; stroke-width: 3px;\r\n"
    "  stroke-linejoin: round; }\r\n"
    "svg text.marker { fill: #b42318; }\r\n"
    "@media print {\r\n"
    "  body { margin: 0; padding: 0; max-width: none; font-size: 10.5pt; }\r\n"
    "  h2, h3 { break-after: avoid; page-break-after: avoid; }\r\n"
    "}\r\n";

struct TTexts {
  TPageWord NoFigures, Markers, Thousands;
};

// Any language other than "fr" gets the German texts. The words are Windows-1252 bytes, like the
// other texts of a page, and must go through the escaping before they reach it. The French
// separator is the no-break space, so a grouped number is not split at a line end.
const TTexts& TextsFor(const std::string& lang) {
  static constexpr TTexts de = {
      .NoFigures = "Keine Zahlen.", .Markers = "Markierungen", .Thousands = "'"};
  static constexpr TTexts fr = {
      .NoFigures = "Aucun chiffre.", .Markers = "Rep\xE8res", .Thousands = "\xA0"};
  return lang == "fr" ? fr : de;
}

// A coordinate of the charts, to a tenth of a pixel.
std::string Px(double v) { return FormatFixed(v, 1); }

// The fewest decimals (at most 4) that write `v` exactly enough.
int DecimalsOf(double v) {
  // The tolerance absorbs binary rounding in the scaled value. For 2.5 the first pass is off by
  // 0.5 and the second finds 25, so the answer is 1; for 0.25 it is 2.
  for (int d = 0; d < 4; ++d) {
    const double scaled = v * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6) return d;
  }
  return 4;
}

// `v` for reading: `decimals` after the point, digits grouped.
std::string Number(double v, int decimals, const TTexts& texts) {
  // Without decimals the value is rounded half away from zero, so 2.5 reads as 3. The text is
  // escaped after grouping because the separator itself needs it: the apostrophe becomes &#39; and
  // the no-break space &#160;.
  const std::string plain = decimals <= 0
                                ? FormatInteger(static_cast<std::int64_t>(std::llround(v)))
                                : FormatFixed(v, decimals);
  return HtmlText(GroupDigits(plain, texts.Thousands));
}

std::string Count(std::int64_t n, const TTexts& texts) {
  return HtmlText(GroupDigits(FormatInteger(n), texts.Thousands));
}

// A text of at most `maxChars` characters: a longer one is cut and ends in
// an ellipsis. Bytes are characters here (Windows-1252).
std::string FitLabel(std::string_view text, std::size_t maxChars) {
  // The text is cut before it is escaped, so an entity is never split. With a limit of 30, a text
  // of 31 characters keeps its first 29 and the ellipsis takes the last place. A limit below 2
  // leaves no room for that and returns the whole text.
  if (text.size() <= maxChars || maxChars < 2) return HtmlText(text);
  return HtmlText(text.substr(0, maxChars - 1)) + "&#8230;";
}

// The estimate from a character count alone, used for numbers and for the spacing of the legend.
// The overload below looks at the characters themselves.
double TextWidth(std::size_t chars) { return static_cast<double>(chars) * kCharWidth; }

// The width of `text` in the 11 px chart font, by the kind of each
// character, on the wide side of the common sans-serif faces (capitals are
// wider than the average kCharWidth: "DISCHARGE_BEFORE_ADMISSION").
double TextWidth(std::string_view text) {
  // "Mi." measures 10.2 + 3.3 + 3.3 = 16.8. The upper range takes in the accented capitals of
  // Windows-1252; accented small letters fall through to the average width.
  double width = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 'M' || b == 'W' || b == 'm' || b == 'w')
      width += 10.2;
    else if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE))
      width += 8.0;
    else if (b == 'i' || b == 'j' || b == 'l' || b == '.' || b == ',' || b == ':' || b == ';' ||
             b == '\'' || b == '|' || b == '!')
      width += 3.3;
    else if (b == ' ' || b == 'f' || b == 't' || b == 'r' || b == '(' || b == ')' || b == '-')
      width += 4.3;
    else
      width += kCharWidth;
  }
  return width;
}

// `text` in lines no wider than `maxWidth`, broken at blanks; a word wider
// than that stands on a line of its own (it is never cut).
std::vector<std::string> WrapLabel(std::string_view text, double maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    // Leading, trailing and repeated blanks give empty words. Skipping them reduces each run of
    // blanks to the single one that is put between two words.
    if (word.empty()) continue;
    // The test needs a line already begun, which is what lets a word that is too wide stand alone
    // instead of leaving an empty line before it.
    if (!line.empty() && TextWidth(line) + TextWidth(" ") + TextWidth(word) > maxWidth) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  // An empty text still gives one empty line. BarChart relies on this when it subtracts 1 from the
  // number of lines, which is unsigned.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// An axis from Low to High with grid lines every Step, covering the values.
struct TScale {
  double Low = 0, High = 1, Step = 1;
};

// Picks a step of 1, 2, 2.5, 5 or 10 times a power of ten and widens the range to whole steps.
// Zero is forced into the range because bars start there. For 0 to 37 in 5 steps the raw step is
// 7.4, which becomes 10, and the axis ends at 40. The number of steps is therefore a wish, not a
// promise.
TScale NiceScale(double low, double high, int wantedSteps) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (!(high > low)) high = low + 1;  // all zero, or not numbers
  const double raw = (high - low) / wantedSteps;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double factor = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10;
  TScale s;
  s.Step = factor * magnitude;
  // The small tolerance keeps a bound that lies on a step, apart from rounding noise, from gaining
  // another empty step.
  s.Low = std::floor(low / s.Step + 1e-9) * s.Step;
  s.High = std::ceil(high / s.Step - 1e-9) * s.Step;
  // Low and High must differ, since TMap divides by their distance.
  if (s.High <= s.Low) s.High = s.Low + s.Step;
  return s;
}

// Maps axis values onto pixels from From to To.
struct TMap {
  TScale Scale;
  double From, To;
  // From may be greater than To. The histogram maps from the bottom of its plot to the top that
  // way, because SVG counts y downwards.
  double operator()(double v) const {
    return From + (v - Scale.Low) / (Scale.High - Scale.Low) * (To - From);
  }
};

void AppendSvgStart(std::string& out, double width, double height, std::string_view label) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + Px(width) +
         "\" height=\"" + Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
         "\" aria-label=\"" + HtmlText(label) + "\">" + kLineEnd;
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2, const char* colour,
                const char* extra = "") {
  out += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) +
         "\" stroke=\"" + colour + "\"" + extra + "/>" + kLineEnd;
}

// `text` must be written already (escaped).
void AppendText(std::string& out, double x, double y, const char* anchor, const std::string& text,
                const char* extra = "") {
  out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
         ">" + text + "</text>" + kLineEnd;
}

void AppendBar(std::string& out, double x, double y, double w, double h, const char* colour,
               std::size_t series) {
  // The class counts the series from 1, so series 0 is "s1". Sizes below zero are raised to zero,
  // as a negative width or height is an error in SVG.
  out += "<rect class=\"bar s" + FormatInteger(static_cast<std::int64_t>(series) + 1) + "\" x=\"" +
         Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(std::max(w, 0.0)) + "\" height=\"" +
         Px(std::max(h, 0.0)) + "\" fill=\"" + colour + "\"/>" + kLineEnd;
}

const char* SeriesColour(std::size_t series) { return series == 0 ? kAccent : kAccentLight; }

void AppendFigureStart(std::string& out, int number, std::string_view title,
                       std::string_view caption) {
  out += "<figure id=\"chart-" + FormatInteger(number) + "\">" + kLineEnd;
  out += "<h3>" + HtmlText(title) + "</h3>" + kLineEnd;
  if (!caption.empty()) out += "<p class=\"caption\">" + HtmlText(caption) + "</p>" + kLineEnd;
}

// A missing value, an infinity or NaN counts as 0. The scale, the bars and the figures table all
// read their values through this function, so they agree on such a row.
double ValueOf(const TBarRow& row, std::size_t series) {
  if (series >= row.Values.size() || !std::isfinite(row.Values[series])) return 0.0;
  return row.Values[series];
}

// The bars of `series` for every row in the panel from x0 to x1, on a scale
// of its own; rows start at `top` and are `rowHeight` apart.
void AppendBarPanel(std::string& out, const TBarChart& chart,
                    const std::vector<std::size_t>& series, double x0, double x1, double top,
                    double rowHeight, double barHeight, const TTexts& texts) {
  // Starting both bounds at 0 keeps zero on the axis, and tells later whether there are values on
  // either side of it.
  double low = 0, high = 0;
  std::size_t valueChars = 1;
  bool counts = true;  // every series without decimals: whole-number ticks
  for (std::size_t s : series) counts = counts && chart.Series[s].Decimals <= 0;
  for (const TBarRow& row : chart.Rows)
    for (std::size_t s : series) {
      const double v = ValueOf(row, s);
      low = std::min(low, v);
      high = std::max(high, v);
      // Measured with the apostrophe, which is one byte like the French separator, so the length
      // holds for both languages.
      valueChars =
          std::max(valueChars,
                   GroupDigits(FormatFixed(v, std::max(chart.Series[s].Decimals, 0)), "'").size());
    }
  // Room for the values written beside the bar ends.
  const double room = TextWidth(valueChars) + 6;
  const double plotWidth = x1 - x0;
  TScale scale = NiceScale(low, high, plotWidth > 300 ? 5 : 3);
  // Counts have no half ticks. For a highest value of 2 in 5 steps NiceScale gives a step of 0.5;
  // it becomes 1 and the axis still ends at 2. The bounds are moved to whole numbers as well, at
  // least one step apart.
  if (counts && scale.Step < 1) {
    scale.Step = 1;
    scale.Low = std::floor(scale.Low);
    scale.High = std::max(std::ceil(scale.High), scale.Low + 1);
  }
  // The axis gives up room just on the sides that have values, so the number beside the longest
  // bar stays within the panel.
  TMap map{scale, x0 + (low < 0 ? room : 0), x1 - (high > 0 ? room : 0)};
  const double bottom = top + rowHeight * static_cast<double>(chart.Rows.size());
  const int tickDecimals = DecimalsOf(map.Scale.Step);

  out += "<g class=\"grid\">";
  out += kLineEnd;
  // The steps are added up in floating point, so the loop runs half a step past High in order not
  // to lose the last line. For the same reason zero is recognised by nearness and not by equality.
  for (double t = map.Scale.Low; t <= map.Scale.High + map.Scale.Step / 2; t += map.Scale.Step) {
    const double x = map(t);
    const bool zero = std::fabs(t) < map.Scale.Step / 2;
    AppendLine(out, x, top - 4, x, bottom + 2, zero ? kAxis : kGrid);
    AppendText(out, x, bottom + 15, "middle", Number(t, tickDecimals, texts), " class=\"small\"");
  }
  out += "</g>";
  out += kLineEnd;

  const double zero = map(0);
  for (std::size_t r = 0; r < chart.Rows.size(); ++r) {
    // Centres the bars of a row in its height: two bars of 11 in a row of 26 start 2 pixels below
    // the row's top.
    const double slotTop = top + rowHeight * static_cast<double>(r) +
                           (rowHeight - barHeight * static_cast<double>(series.size())) / 2;
    for (std::size_t i = 0; i < series.size(); ++i) {
      const std::size_t s = series[i];
      const double v = ValueOf(chart.Rows[r], s);
      const double end = map(v);
      const double y = slotTop + barHeight * static_cast<double>(i);
      // A negative bar starts at its value and runs right to the zero line. Taking 1 from the
      // height leaves a gap between neighbouring bars.
      AppendBar(out, std::min(zero, end), y, std::fabs(end - zero), barHeight - 1, SeriesColour(s),
                s);
      const std::string value = Number(v, chart.Series[s].Decimals, texts);
      if (v < 0)
        AppendText(out, end - 4, y + barHeight - 3, "end", value, " class=\"small value\"");
      else
        AppendText(out, end + 4, y + barHeight - 3, "start", value, " class=\"small value\"");
    }
  }
}

// The table of a bar chart's figures: label and one column per series.
void AppendBarFigures(std::string& out, const TBarChart& chart, const TTexts& texts) {
  // Has a column for every series of the chart, whereas the drawing takes at most the first two.
  out += "<table class=\"figures\"><thead><tr><th>" + HtmlText(chart.LabelHeader) + "</th>";
  for (const TBarSeries& s : chart.Series) out += "<th class=\"num\">" + HtmlText(s.Name) + "</th>";
  out += "</tr></thead>";
  out += kLineEnd;
  out += "<tbody>";
  out += kLineEnd;
  for (const TBarRow& row : chart.Rows) {
    out += "<tr><td>" + HtmlText(row.Label) + "</td>";
    for (std::size_t s = 0; s < chart.Series.size(); ++s)
      out +=
          "<td class=\"num\">" + Number(ValueOf(row, s), chart.Series[s].Decimals, texts) + "</td>";
    out += "</tr>";
    out += kLineEnd;
  }
  out += "</tbody></table>";
  out += kLineEnd;
}

// The markers from left to right.
std::vector<THistogramMarker> SortedMarkers(const THistogram& h) {
  // Works on a copy, and the stable sort leaves markers of equal position in the order given.
  // Histogram and its figures both call this, so the note lists the labels in the order in which
  // they stand in the drawing.
  std::vector<THistogramMarker> markers = h.Markers;
  std::stable_sort(
      markers.begin(), markers.end(),
      [](const THistogramMarker& a, const THistogramMarker& b) { return a.Position < b.Position; });
  return markers;
}

std::string BinLabel(const THistogram& h, std::size_t bin) {
  const std::int64_t value = h.FirstValue + static_cast<std::int64_t>(bin);
  // With a first value of 0 and 31 bins, the last bin of a histogram with an overflow bin is
  // labelled "30+".
  const bool overflow = h.OverflowBin && bin + 1 == h.Counts.size();
  return FormatInteger(value) + (overflow ? "+" : "");
}

// The histogram's figures, bins across in blocks that fit the page width.
void AppendHistogramFigures(std::string& out, const THistogram& h, const TTexts& texts) {
  constexpr std::size_t kBinsPerBlock = 12;
  out += "<table class=\"figures\"><tbody>";
  out += kLineEnd;
  // Each block is a row of bin labels with a row of counts under it: 30 bins make blocks of 12, 12
  // and 6.
  for (std::size_t start = 0; start < h.Counts.size(); start += kBinsPerBlock) {
    const std::size_t end = std::min(h.Counts.size(), start + kBinsPerBlock);
    out += "<tr><th>" + HtmlText(h.ValueLabel) + "</th>";
    for (std::size_t b = start; b < end; ++b)
      out += "<th class=\"num\">" + BinLabel(h, b) + "</th>";
    out += "</tr>";
    out += kLineEnd;
    out += "<tr><th>" + HtmlText(h.CountLabel) + "</th>";
    for (std::size_t b = start; b < end; ++b)
      out += "<td class=\"num\">" + Count(h.Counts[b], texts) + "</td>";
    out += "</tr>";
    out += kLineEnd;
  }
  out += "</tbody></table>";
  out += kLineEnd;
  const std::vector<THistogramMarker> markers = SortedMarkers(h);
  if (!markers.empty()) {
    out += "<p class=\"note\">";
    AppendHtmlText(out, texts.Markers);
    out += ": ";
    for (std::size_t i = 0; i < markers.size(); ++i) {
      if (i > 0) out += "; ";
      out += HtmlText(markers[i].Label);
    }
    out += "</p>";
    out += kLineEnd;
  }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view bytes) {
  // Every byte leaves as printable ASCII, either itself or as an entity. This is why Windows-1252
  // input can stand on a page that declares utf-8. Quotes are escaped as well, since the result is
  // also put inside attributes such as aria-label and lang.
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\'':
        out += "&#39;";
        continue;
      case '\t':
      case '\n':
      case '\r':
        out += ' ';
        continue;
      default:
        break;
    }
    if (b >= 0x20 && b < 0x7F) {
      out += ch;
      continue;
    }
    // The byte 0x80 becomes &#8364; through the table, and 0xE8 keeps its number as &#232;.
    // Control characters and bytes the code page leaves undefined become the replacement character
    // U+FFFD, because a reference to a control character is not valid markup.
    unsigned code = b;
    if (b < 0x20 || b == 0x7F)
      code = 0xFFFD;
    else if (b < 0xA0)
      code = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
    out += "&#" + FormatInteger(code) + ";";
  }
}

std::string HtmlText(std::string_view bytes) {
  std::string out;
  AppendHtmlText(out, bytes);
  return out;
}

std::string_view DigitSeparator(std::string_view lang) {
  // The texts are static, so the returned view does not depend on the temporary string made for
  // the call.
  return TextsFor(std::string(lang)).Thousands;
}

THtmlPage::THtmlPage(std::string_view title, std::string_view lang) : Title(title), Lang(lang) {}

void THtmlPage::Fault(std::string_view text) {
  // Faults are gathered apart from the body. Finish puts them straight under the title, however
  // late in the building of the page they were reported.
  Faults += "<div class=\"fault\" role=\"alert\">" + HtmlText(text) + "</div>" + kLineEnd;
}

void THtmlPage::Heading(std::string_view text) {
  Body += "<h2>" + HtmlText(text) + "</h2>" + kLineEnd;
}

void THtmlPage::Facts(const std::vector<THtmlFact>& facts) {
  Body += "<table class=\"facts\"><tbody>";
  Body += kLineEnd;
  // A numeric value arrives as plain digits and is grouped here for the language of the page;
  // other values are written as they are.
  for (const THtmlFact& f : facts)
    Body += "<tr><th>" + HtmlText(f.Label) + "</th><td>" +
            HtmlText(f.Numeric ? GroupDigits(f.Value, TextsFor(Lang).Thousands) : f.Value) +
            "</td></tr>" + kLineEnd;
  Body += "</tbody></table>";
  Body += kLineEnd;
}

void THtmlPage::Paragraph(std::string_view text) {
  Body += "<p>" + HtmlText(text) + "</p>" + kLineEnd;
}

// Lays out the label column, the legend and one or two panels, then writes the same figures as a
// table. There are three forms: one series, two series on a shared axis with their bars paired in
// each row, and two series in panels side by side with a scale each. A chart without rows or
// series still takes a number, so the ids of later charts do not depend on whether this one had
// figures.
void THtmlPage::BarChart(const TBarChart& chart) {
  const TTexts& texts = TextsFor(Lang);
  AppendFigureStart(Body, ++Charts, chart.Title, chart.Caption);
  if (chart.Rows.empty() || chart.Series.empty()) {
    Body += "<p class=\"note\">" + HtmlText(texts.NoFigures) + "</p></figure>" + kLineEnd;
    return;
  }
  const bool twoSeries = chart.Series.size() > 1;
  const bool grouped = twoSeries && chart.SharedAxis;
  const double barHeight = grouped ? 11 : 14;
  // The label column is as wide as the widest label line, at most 45 % of
  // the width; the panels share the rest. Longer labels are wrapped, and
  // every row is as high as the one with the most lines.
  constexpr double kLabelLine = 13;
  std::vector<std::vector<std::string>> labels;
  double widest = 0;
  std::size_t mostLines = 1;
  for (const TBarRow& row : chart.Rows) {
    // 45 % of 680 is 306, less the 8 pixels added again in labelWidth. A single word wider than
    // 298 can still make the column wider, as words are not cut.
    labels.push_back(WrapLabel(row.Label, kChartWidth * 0.45 - 8));
    for (const std::string& line : labels.back()) widest = std::max(widest, TextWidth(line));
    mostLines = std::max(mostLines, labels.back().size());
  }
  const double labelWidth = widest + 8;
  // One line of label needs 13 + 7 = 20, the least height of a row with one bar; two lines need
  // 33.
  const double rowHeight =
      std::max(grouped ? 26.0 : 20.0, kLabelLine * static_cast<double>(mostLines) + 7);
  const double legend = twoSeries ? 22 : 0;
  const double top = legend + 8;
  // The last 22 pixels hold the tick labels, which AppendBarPanel writes 15 below the bottom of
  // the rows.
  const double height = top + rowHeight * static_cast<double>(chart.Rows.size()) + 22;

  // Two panels of their own side by side, or one panel for every series.
  const double x0 = labelWidth + 12, x1 = kChartWidth - 4, gap = 24;
  const bool panels = twoSeries && !grouped;
  // With a label column of 150 the panels share 162 to 676: each is (514 - 24) / 2 = 245 wide, and
  // the second starts at 431. That is under 300, so each panel asks for 3 steps instead of 5.
  const double panelWidth = panels ? (x1 - x0 - gap) / 2 : x1 - x0;

  AppendSvgStart(Body, kChartWidth, height, chart.Title);
  if (twoSeries) {
    // The legend: above its panel, or side by side above the one panel.
    double x = x0;
    for (std::size_t s = 0; s < 2; ++s) {
      if (panels) x = x0 + (panelWidth + gap) * static_cast<double>(s);
      Body += "<rect x=\"" + Px(x) + "\" y=\"4\" width=\"12\" height=\"12\" fill=\"" +
              SeriesColour(s) + "\"/>" + kLineEnd;
      AppendText(Body, x + 17, 14, "start", FitLabel(chart.Series[s].Name, 30));
      x += 17 + TextWidth(std::min<std::size_t>(chart.Series[s].Name.size(), 30)) + 24;
    }
  }
  for (std::size_t r = 0; r < chart.Rows.size(); ++r) {
    const std::vector<std::string>& lines = labels[r];
    // Centres the block of lines on the row; the 4 brings the baseline below the middle. With top
    // 30, a row of 33 and two lines, the baselines are at 44 and 57.
    const double y = top + rowHeight * static_cast<double>(r) + rowHeight / 2 + 4 -
                     kLabelLine * static_cast<double>(lines.size() - 1) / 2;
    // The title carries the unbroken label, which browsers show as a tooltip over the wrapped
    // lines.
    Body += "<g><title>" + HtmlText(chart.Rows[r].Label) + "</title>";
    Body += kLineEnd;
    for (std::size_t l = 0; l < lines.size(); ++l)
      AppendText(Body, labelWidth, y + kLabelLine * static_cast<double>(l), "end",
                 HtmlText(lines[l]));
    Body += "</g>";
    Body += kLineEnd;
  }
  if (!twoSeries) {
    AppendBarPanel(Body, chart, {0}, x0, x1, top, rowHeight, barHeight, texts);
  } else if (grouped) {
    AppendBarPanel(Body, chart, {0, 1}, x0, x1, top, rowHeight, barHeight, texts);
  } else {
    AppendBarPanel(Body, chart, {0}, x0, x0 + panelWidth, top, rowHeight, barHeight, texts);
    // Counted back from the right edge, this start is x0 + panelWidth + gap, the place where the
    // legend put the name of the second series.
    AppendBarPanel(Body, chart, {1}, x1 - panelWidth, x1, top, rowHeight, barHeight, texts);
  }
  Body += "</svg>";
  Body += kLineEnd;
  AppendBarFigures(Body, chart, texts);
  Body += "</figure>";
  Body += kLineEnd;
}

// Draws one bar per bin. The heights depend on each other from the top down: marker labels first,
// then room for the counts, then the plot. The marker rows must therefore be assigned before any y
// coordinate is known, and the markers are drawn in a later pass.
void THtmlPage::Histogram(const THistogram& h) {
  const TTexts& texts = TextsFor(Lang);
  AppendFigureStart(Body, ++Charts, h.Title, h.Caption);
  if (h.Counts.empty()) {
    Body += "<p class=\"note\">" + HtmlText(texts.NoFigures) + "</p></figure>" + kLineEnd;
    return;
  }
  const std::size_t bins = h.Counts.size();
  std::int64_t most = 0;
  std::size_t countChars = 1;
  for (std::int64_t c : h.Counts) {
    most = std::max(most, c);
    countChars = std::max(countChars, GroupDigits(FormatInteger(c), "'").size());
  }
  const double left = 58, right = 8;
  // The plot is 614 pixels wide, so 31 bins get about 19.8 each.
  const double binWidth = (kChartWidth - left - right) / static_cast<double>(bins);
  // Counts stand above their bars, turned upright when they are wider than a bar.
  const bool upright = TextWidth(countChars) * 0.92 + 2 > binWidth;
  const double headroom = upright ? TextWidth(countChars) * 0.92 + 6 : 14;

  // Marker labels in a strip above the plot, a row further down for a label
  // that would run into the one before it.
  const std::vector<THistogramMarker> markers = SortedMarkers(h);
  // The upper limit is the right edge of the last bin. A marker at a whole number stands on the
  // left edge of that value's bin, and one outside the range is drawn at the nearer end of the
  // plot.
  const double first = h.FirstValue, last = h.FirstValue + static_cast<double>(bins);
  auto axisX = [&](double v) { return left + (std::clamp(v, first, last) - first) * binWidth; };
  std::vector<int> markerRow(markers.size(), 0);
  std::vector<double> rowEnd;
  // Each label takes the first row whose last label ends at least 6 pixels before it starts, or
  // else opens a new row. Comparing with the last label is enough because the markers come sorted
  // from left to right.
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const double w = TextWidth(markers[i].Label) * 0.92;
    const double x = std::clamp(axisX(markers[i].Position), left + w / 2, kChartWidth - w / 2);
    std::size_t row = 0;
    while (row < rowEnd.size() && rowEnd[row] > x - w / 2 - 6) ++row;
    if (row == rowEnd.size()) rowEnd.push_back(0);
    rowEnd[row] = x + w / 2;
    markerRow[i] = static_cast<int>(row);
  }
  // The 14 pixels per row are also the step of labelY below; the two must stay equal for the
  // labels to fit the strip.
  const double strip = 14 * static_cast<double>(rowEnd.size());
  const double plotTop = strip + headroom + 4, plotHeight = h.PlotHeight;
  const double plotBottom = plotTop + plotHeight;
  const double height = plotBottom + 36;
  TMap y{NiceScale(0, static_cast<double>(most), 4), plotBottom, plotTop};
  // For a highest count of 2 the scale would step by 0.5. It is replaced by whole steps from 0 to
  // 2, and with all counts zero by the range 0 to 1, so the mapping never divides by zero.
  if (y.Scale.Step < 1) y.Scale = {0, std::max(1.0, static_cast<double>(most)), 1};  // counts

  AppendSvgStart(Body, kChartWidth, height, h.Title);
  Body += "<g class=\"grid\">";
  Body += kLineEnd;
  for (double t = 0; t <= y.Scale.High + y.Scale.Step / 2; t += y.Scale.Step) {
    AppendLine(Body, left - 4, y(t), kChartWidth - right, y(t), t == 0 ? kAxis : kGrid);
    AppendText(Body, left - 8, y(t) + 4, "end", Number(t, DecimalsOf(y.Scale.Step), texts),
               " class=\"small\"");
  }
  Body += "</g>";
  Body += kLineEnd;
  const std::string countLabel = FitLabel(h.CountLabel, 30);
  // The text is placed at the origin and moved by the transform, so the rotation turns it about
  // its own anchor, halfway up the plot.
  Body += "<text x=\"0\" y=\"0\" text-anchor=\"middle\" class=\"small\" transform=\"translate(12," +
          Px((plotTop + plotBottom) / 2) + ") rotate(-90)\">" + countLabel + "</text>" + kLineEnd;

  // Bin labels every so many bins so they do not touch; the overflow bin
  // always has its label.
  std::size_t labelChars = 1;
  for (std::size_t b = 0; b < bins; ++b) labelChars = std::max(labelChars, BinLabel(h, b).size());
  // Labels of 3 characters need 19.2 + 4 = 23.2 pixels; with bins of 19.8 that rounds up to every
  // second bin.
  const std::size_t every = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::ceil((TextWidth(labelChars) + 4) / binWidth)));
  std::vector<bool> labelled(bins);
  for (std::size_t b = 0; b < bins; b += every) labelled[b] = true;
  if (h.OverflowBin) {
    labelled[bins - 1] = true;
    // Clears the labels too close to that of the overflow bin. With 32 bins of about 19.2 and
    // labels needing 23.2, bin 30 loses its label to bin 31. The index is tested before it is
    // lowered, so the loop ends at bin 0 without wrapping round.
    for (std::size_t b = bins - 1;
         b-- > 0 && static_cast<double>(bins - 1 - b) * binWidth < TextWidth(labelChars) + 4;)
      labelled[b] = false;
  }
  for (std::size_t b = 0; b < bins; ++b) {
    const double top = y(static_cast<double>(h.Counts[b]));
    // The bar fills the middle 80 % of its bin, which leaves a tenth free on each side.
    AppendBar(Body, left + binWidth * (static_cast<double>(b) + 0.1), top, binWidth * 0.8,
              plotBottom - top, kAccent, 0);
  }
  // The markers over the bars, the counts over the markers (with a white
  // halo, so a marker line does not cross them out).
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const double x = axisX(markers[i].Position);
    const double w = TextWidth(markers[i].Label) * 0.92;
    const double labelY = 11 + 14 * markerRow[i];
    // The dashed line stands at the marker's position, while its label may be moved sideways to
    // stay within the chart. Near the edges the two need not be centred on each other.
    AppendLine(Body, x, labelY + 3, x, plotBottom, kMarker,
               " stroke-width=\"1.5\" stroke-dasharray=\"4 3\"");
    AppendText(Body, std::clamp(x, left + w / 2, kChartWidth - w / 2), labelY, "middle",
               FitLabel(markers[i].Label, 40), " class=\"small marker\"");
  }
  for (std::size_t b = 0; b < bins; ++b) {
    const std::int64_t c = h.Counts[b];
    const double top = y(static_cast<double>(c));
    const double mid = left + binWidth * (static_cast<double>(b) + 0.5);
    // Empty bins carry no number in the drawing; their zeros are found in the figures table below
    // it.
    if (c != 0) {
      if (upright)
        Body += "<text x=\"0\" y=\"0\" class=\"small value\" transform=\"translate(" +
                Px(mid + 3.5) + "," + Px(top - 3) + ") rotate(-90)\">" + Count(c, texts) +
                "</text>" + kLineEnd;
      else
        AppendText(Body, mid, top - 3, "middle", Count(c, texts), " class=\"small value\"");
    }
    if (labelled[b])
      AppendText(Body, mid, plotBottom + 14, "middle", BinLabel(h, b), " class=\"small\"");
  }
  AppendText(Body, (left + kChartWidth - right) / 2, plotBottom + 31, "middle",
             FitLabel(h.ValueLabel, 80), " class=\"small\"");
  Body += "</svg>";
  Body += kLineEnd;
  if (!h.Note.empty()) Body += "<p class=\"note\">" + HtmlText(h.Note) + "</p>" + kLineEnd;
  AppendHistogramFigures(Body, h, texts);
  Body += "</figure>";
  Body += kLineEnd;
}

// The headers fix the number of columns. A row that is too short is filled up with empty cells,
// and cells beyond the headers are not written. Columns past the end of `numeric` are treated as
// text. Numeric cells are expected as plain digits and are grouped here.
void THtmlPage::Table(const std::vector<std::string>& headers,
                      const std::vector<std::vector<std::string>>& rows,
                      const std::vector<bool>& numeric) {
  auto cellClass = [&](std::size_t c) {
    return c < numeric.size() && numeric[c] ? " class=\"num\"" : "";
  };
  Body += "<table><thead><tr>";
  for (std::size_t c = 0; c < headers.size(); ++c)
    Body += std::string("<th") + cellClass(c) + ">" + HtmlText(headers[c]) + "</th>";
  Body += "</tr></thead>";
  Body += kLineEnd;
  Body += "<tbody>";
  Body += kLineEnd;
  for (const std::vector<std::string>& row : rows) {
    Body += "<tr>";
    for (std::size_t c = 0; c < headers.size(); ++c)
      Body += std::string("<td") + cellClass(c) + ">" +
              (c >= row.size() ? std::string()
               : c < numeric.size() && numeric[c]
                   ? HtmlText(GroupDigits(row[c], TextsFor(Lang).Thousands))
                   : HtmlText(row[c])) +
              "</td>";
    Body += "</tr>";
    Body += kLineEnd;
  }
  Body += "</tbody></table>";
  Body += kLineEnd;
}

// Puts the page together without changing the builder, so more can be added afterwards and the
// page finished again.
std::string THtmlPage::Finish() const {
  std::string page;
  // The extra 4096 bytes are for the frame and the style; if they are too few, the string simply
  // grows.
  page.reserve(Body.size() + Faults.size() + 4096);
  page += "<!DOCTYPE html>";
  page += kLineEnd;
  page +=
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + HtmlText(Lang) + "\">" + kLineEnd;
  page += "<head>";
  page += kLineEnd;
  page += "<meta charset=\"utf-8\"/>";
  page += kLineEnd;
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>";
  page += kLineEnd;
  page += "<title>" + HtmlText(Title) + "</title>" + kLineEnd;
  page += "<style>";
  page += kLineEnd;
  page += kPageStyle;
  page += "</style>";
  page += kLineEnd;
  page += "</head>";
  page += kLineEnd;
  page += "<body>";
  page += kLineEnd;
  page += "<h1>" + HtmlText(Title) + "</h1>" + kLineEnd;
  page += Faults;
  page += Body;
  page += "</body>";
  page += kLineEnd;
  page += "</html>";
  page += kLineEnd;
  return page;
}
