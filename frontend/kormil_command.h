// The rules of the window (window_rules.h) in Qt's types, for the Qt
// window, and the file work around a run. Plain functions: no window needed.
#ifndef KORMILAN_FRONTEND_KORMIL_COMMAND_H
#define KORMILAN_FRONTEND_KORMIL_COMMAND_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "frontend/window_rules.h"

using window_rules::kBfsFilter;
using window_rules::kErrorOutputLimit;
using window_rules::kSpgFilter;

// Qt's text of the shared UTF-8 text `text`.
inline QString QText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Input format for the dialog filter a file was chosen with, numbered from 1:
// filter 2 (SPG case lines) gives "DRG", every other number "MS".
QString InputFormatForFilter(int filterNumber);

// The grouper version of an item of the grouper version list: the item
// without its first and its last character ("[1.8]" gives "1.8"). Items
// shorter than two characters give "".
QString GrouperVersionFromItem(const QString& item);

// The language piece of the language button with index `index` (0 "keine",
// 1 "deutsch", 2 "französisch"): "", " -language=D", " -language=F"; any
// other index gives "".
QString LanguagePiece(int index);

// The result file kormil writes for `inFileName`: the name up to, not
// including, the last "." of its last path component (after the last "/"),
// then "_drg.txt"; a last component without "." gets "_drg.txt" appended.
QString ResultFileNameFor(const QString& inFileName);

// The report page kormil writes for `-report=`, named after the result file:
// `resultFileName` with the extension of its last path component (from its
// last ".") replaced by ".html"; a last component without "." gets ".html"
// appended. "/x/fall_drg.txt" gives "/x/fall_drg.html", "/a.b/result" gives
// "/a.b/result.html".
QString ReportFileNameFor(const QString& resultFileName);

// What one run of kormil is asked to do.
struct TKormilRun {
  QString InFileName;
  QString InFormat;        // "MS" or "DRG"
  QString CwVersion;       // e.g. "6.0"
  QString GrouperVersion;  // e.g. "1.8"
  QString Language;        // LanguagePiece(): "", " -language=D" or " -language=F"
  QString ReportFile;      // where kormil writes its report page; "" for none
};

// The command line shown to the user, e.g.
//   kormil "-infile=/daten/fall.dat" -informat=MS "-cw=6.0" "-grouper=1.8" -language=D
// and with a report file ` "-report=/daten/fall_drg.html"` at the end.
// For display only: kormil is started from CommandArguments(), never from it.
QString CommandLineText(const TKormilRun& run);

// The arguments kormil is started with, one element each, so that a file name
// with blanks or quotes reaches kormil whole:
//   {"-infile=...", "-informat=MS", "-cw=6.0", "-grouper=1.8", "-language=D"}
// and, with a report file, "-report=..." last (without one, no such
// argument).
QStringList CommandArguments(const TKormilRun& run);

// True when the file `name` can be opened and holds at least one whole unit
// of 128 bytes; a missing or shorter file counts as no result.
bool ResultFilePresent(const QString& name);

// The error text when kormil cannot be started.
QString StartFailedMessage(const QString& commandLine);

// The information text when kormil left no result; `programDir` ends in "/".
QString MissingResultMessage(const QString& programDir);

// The information text after a run that left a result.
QString FinishedMessage();

// The error text when the report page of the last run is to be opened but
// the file `reportFile` is not there (kormil did not write it, or it was
// moved since).
QString MissingReportMessage(const QString& reportFile);

// kormil ended with an exit code other than 0 (or was killed, -1) but left a
// result file: the file holds the lines written before the fault. What
// kormil wrote on its standard error, an empty line, then the code
// (WithErrorOutput).
QString FailedRunMessage(int exitCode, const QString& errorText);

// Appends `more` to `kept` and keeps at most the last `limit` bytes. When
// bytes were cut, the rest of the line they were cut from goes too, unless
// that would leave nothing, so that the kept text starts at a line.
void KeepErrorTail(QByteArray& kept, const QByteArray& more,
                   qsizetype limit = static_cast<qsizetype>(window_rules::kErrorOutputLimit));

// The kept standard error as a message shows it: decoded in the local code
// page, without leading and trailing white space, lines broken with "\r".
QString ErrorOutputText(const QByteArray& kept);

// `message` with kormil's own words first: `errorText`, an empty line, then
// the message. An empty `errorText` leaves the message as it is.
QString WithErrorOutput(const QString& message, const QString& errorText);

// Where the command line of each run is written: `tempDir` + "/kormilan.txt"
// when the first argument after the program name is exactly "-df", else "".
QString CommandFileFor(const QStringList& arguments, const QString& tempDir);

// Writes `commandLine` as the only line (ended by CR LF) of `name`, created
// or overwritten. False when the file cannot be written.
bool WriteCommandFile(const QString& name, const QString& commandLine);

#endif
