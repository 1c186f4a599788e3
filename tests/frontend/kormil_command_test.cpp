/*
 * Checks, table by table, the functions that turn the choices for a run into what kormil is given
 * and what the user is shown. File names are derived first: the input name gives the result name,
 * and that gives the report name. One TKormilRun then yields both the argument list and the line
 * to display, which may also be written to a command file. The last tests cover the way back,
 * where kormil's standard error is cut to a limit and put before a message. No window is opened
 * and no kormil started, only the command file test touches the disk.
 */
#include "frontend/kormil_command.h"

#include <gtest/gtest.h>

#include "tests/frontend/qstring_printer.h"
#include "tests/support/test_support.h"

namespace {

// A dot counts only after the last slash, so "/data.old/cases" has no extension and just gains the
// suffix. A leading dot counts too: "/daten/.dat" leaves an empty stem and gives "_drg.txt".
TEST(ResultFileNameFor, ReplacesTheExtensionOfTheLastComponentOnly) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"/daten/fall.dat", "/daten/fall_drg.txt"},
      {"/data.old/cases", "/data.old/cases_drg.txt"},
      {"/daten/fall.2007.spi", "/daten/fall.2007_drg.txt"},
      {"/daten/mit Leer zeichen.dat", "/daten/mit Leer zeichen_drg.txt"},
      {"fall", "fall_drg.txt"},
      {"/daten/.dat", "/daten/_drg.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResultFileNameFor(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

// The report page is named after the result file: only the extension of
// the last path component goes.
TEST(ReportFileNameFor, ReplacesTheExtensionOfTheLastComponentOnly) {
  // "_drg" is not required: "/a.b/result" simply gains ".html".
  const struct {
    const char* Result;
    const char* Report;
  } cases[] = {
      {"/x/y_drg.txt", "/x/y_drg.html"},
      {"/x/y_drg", "/x/y_drg.html"},
      {"/a.b/result", "/a.b/result.html"},
      {"/a.b/fall.2007_drg.txt", "/a.b/fall.2007_drg.html"},
      {"/daten/mit Leer zeichen_drg.txt", "/daten/mit Leer zeichen_drg.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportFileNameFor(QString::fromUtf8(c.Result)), QString::fromUtf8(c.Report))
        << c.Result;
}

// Without a report file the arguments and the shown line are those kormil
// got before reports existed; with one, "-report=" comes last, one argument
// however many blanks the name holds.
TEST(CommandArguments, ReportFileComesLastAsOneArgument) {
  const struct {
    const char* In;
    // Holds its own leading blank, as in the shown line; the argument list has it without the
    // blank, and an empty text adds no argument at all.
    const char* Language;
    const char* Report;
    QStringList Args;
    const char* Shown;
  } cases[] = {
      {"/x/y.dat",
       " -language=D",
       "",
       {"-infile=/x/y.dat", "-informat=MS", "-cw=6.0", "-grouper=1.8", "-language=D"},
       R"(kormil "-infile=/x/y.dat" -informat=MS "-cw=6.0" "-grouper=1.8" -language=D)"},
      {"/x/y.dat",
       "",
       "",
       {"-infile=/x/y.dat", "-informat=MS", "-cw=6.0", "-grouper=1.8"},
       R"(kormil "-infile=/x/y.dat" -informat=MS "-cw=6.0" "-grouper=1.8")"},
      {"/x/y.dat",
       " -language=D",
       "/x/y_drg.html",
       {"-infile=/x/y.dat", "-informat=MS", "-cw=6.0", "-grouper=1.8", "-language=D",
        "-report=/x/y_drg.html"},
       R"(kormil "-infile=/x/y.dat" -informat=MS "-cw=6.0" "-grouper=1.8" -language=D "-report=/x/y_drg.html")"},
      {"/d/mit Leer zeichen.dat",
       "",
       "/d/mit Leer zeichen_drg.html",
       {"-infile=/d/mit Leer zeichen.dat", "-informat=MS", "-cw=6.0", "-grouper=1.8",
        "-report=/d/mit Leer zeichen_drg.html"},
       R"(kormil "-infile=/d/mit Leer zeichen.dat" -informat=MS "-cw=6.0" "-grouper=1.8" "-report=/d/mit Leer zeichen_drg.html")"},
  };
  for (const auto& c : cases) {
    TKormilRun run;
    run.InFileName = QString::fromUtf8(c.In);
    run.InFormat = QStringLiteral("MS");
    run.CwVersion = QStringLiteral("6.0");
    run.GrouperVersion = QStringLiteral("1.8");
    run.Language = QString::fromUtf8(c.Language);
    run.ReportFile = QString::fromUtf8(c.Report);
    // Both forms come from the same run, so a change to one that misses the other shows up here.
    EXPECT_EQ(CommandArguments(run), c.Args) << c.Report;
    EXPECT_EQ(CommandLineText(run), QString::fromUtf8(c.Shown)) << c.Report;
  }
}

// The match is exact and case-sensitive, and the program name counts as element 0. An empty list
// must be accepted as well.
TEST(CommandFileFor, OnlyDfAsTheFirstArgumentAsksForTheFile) {
  const struct {
    QStringList Args;
    const char* File;
  } cases[] = {
      {{"Kormilator", "-df"}, "/tmp/x/kormilan.txt"},
      {{"Kormilator"}, ""},
      {{}, ""},
      {{"Kormilator", "x", "-df"}, ""},
      {{"Kormilator", "-DF"}, ""},
      {{"Kormilator", "-df=1"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandFileFor(c.Args, QStringLiteral("/tmp/x")), QString::fromUtf8(c.File))
        << c.Args.join(u' ').toStdString();
}

TEST(WriteCommandFile, WritesTheLineWithCrLfAndReplacesOldContent) {
  TTempDir dir("frontend");
  const std::string name = dir / "kormilan.txt";
  // The old content is 39 bytes and the new 33, so a write that did not truncate would leave a
  // visible tail.
  WriteFileBytes(name, "an older and much longer command line\r\n");
  ASSERT_TRUE(WriteCommandFile(QString::fromStdString(name),
                               QStringLiteral("kormil \"-infile=/d/Größe.dat\"")));
  EXPECT_EQ(ReadFileBytes(name), "kormil \"-infile=/d/Größe.dat\"\r\n");
  // A missing directory is reported by the return value.
  EXPECT_FALSE(WriteCommandFile(QString::fromStdString(dir / "no/such/dir/kormilan.txt"), "x"));
}

// kormil's standard error is kept from the back, and starts at a line.
TEST(KeepErrorTail, KeepsTheLastBytesFromTheStartOfALine) {
  const struct {
    const char* Kept;
    const char* More;
    // Counts the bytes of Kept and More together. With 12, the 18 bytes of "line one\nline two\n"
    // are cut to "ne\nline two\n", then the broken first line goes and 9 remain.
    qsizetype Limit;
    const char* Result;
  } cases[] = {
      {"kormil: a\n", "kormil: b\n", 100, "kormil: a\nkormil: b\n"},
      {"", "0123456789", 10, "0123456789"},
      // Cut inside "line one": its rest goes.
      {"line one\nline two\n", "", 12, "line two\n"},
      // Cut right after a line end: the next line stays whole.
      {"line one\nline two\n", "", 9, "line two\n"},
      // Cut inside the only line: the bytes are kept as they are.
      {"abcdefghij\n", "", 5, "ghij\n"},
      {"abcdefghij", "", 4, "ghij"},
      // The old text goes before the new.
      {"old 1\nold 2\n", "new\n", 10, "old 2\nnew\n"},
  };
  for (const auto& c : cases) {
    QByteArray kept(c.Kept);
    KeepErrorTail(kept, QByteArray(c.More), c.Limit);
    EXPECT_EQ(kept, QByteArray(c.Result)) << c.Kept << "+" << c.More << " limit " << c.Limit;
  }

  // Taken in many small pieces, a long output ends as in one piece.
  QByteArray whole;
  for (int i = 0; i < 1000; ++i) whole += "kormil: line " + QByteArray::number(i) + "\n";
  QByteArray inPieces;
  // Pieces of 37 bytes end in the middle of lines, so trimming must work on unfinished lines too.
  for (qsizetype at = 0; at < whole.size(); at += 37) KeepErrorTail(inPieces, whole.mid(at, 37));
  QByteArray inOne;
  KeepErrorTail(inOne, whole);
  EXPECT_EQ(inPieces, inOne);
  // Dropping a broken first line can leave less than the limit, hence no test for equality.
  EXPECT_LE(inOne.size(), kErrorOutputLimit);
  EXPECT_TRUE(inOne.startsWith("kormil: line ")) << inOne.left(40).toStdString();
  EXPECT_TRUE(inOne.endsWith("kormil: line 999\n"));
}

TEST(WithErrorOutput, StandardErrorComesFirstThenAnEmptyLineAndTheMessage) {
  // Outer white space goes, and "\r\n" and "\n" alike become the single "\r" that breaks lines in
  // a message.
  EXPECT_EQ(WithErrorOutput(QStringLiteral("Text"),
                            ErrorOutputText("\n  kormil: first\r\nkormil: second\n\n")),
            QStringLiteral("kormil: first\rkormil: second\r\rText"));
  // Blank output counts as none, so the message gets no empty lines in front.
  EXPECT_EQ(WithErrorOutput(QStringLiteral("Text"), ErrorOutputText(" \r\n\n")),
            QStringLiteral("Text"));
}

}  // namespace
