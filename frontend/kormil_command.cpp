#include "frontend/kormil_command.h"

#include <QByteArray>
#include <QFile>

namespace {

// `name` without the extension of its last path component: up to, not
// including, the last "." after the last "/"; `name` itself when there is none.
QString WithoutLastExtension(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot >= 0 && dot > slash) ? name.left(dot) : name;
}

}  // namespace

QString InputFormatForFilter(int filterNumber) {
  return filterNumber == 2 ? QStringLiteral("DRG") : QStringLiteral("MS");
}

QString GrouperVersionFromItem(const QString& item) {
  if (item.size() < 2) return QString();
  return item.mid(1, item.size() - 2);
}

QString LanguagePiece(int index) {
  switch (index) {
    case 1:
      return QStringLiteral(" -language=D");
    case 2:
      return QStringLiteral(" -language=F");
    default:
      return QString();
  }
}

QString ResultFileNameFor(const QString& inFileName) {
  return WithoutLastExtension(inFileName) + QStringLiteral("_drg.txt");
}

QString ReportFileNameFor(const QString& resultFileName) {
  return WithoutLastExtension(resultFileName) + QStringLiteral(".html");
}

QString CommandLineText(const TKormilRun& run) {
  return QStringLiteral("kormil \"-infile=") + run.InFileName + QStringLiteral("\" -informat=") +
         run.InFormat + QStringLiteral(" \"-cw=") + run.CwVersion + QStringLiteral("\"") +
         QStringLiteral(" \"-grouper=") + run.GrouperVersion + QStringLiteral("\"") + run.Language +
         (run.ReportFile.isEmpty() ? QString()
                                   : QStringLiteral(" \"-report=") + run.ReportFile + u'"');
}

QStringList CommandArguments(const TKormilRun& run) {
  QStringList args{
      QStringLiteral("-infile=") + run.InFileName, QStringLiteral("-informat=") + run.InFormat,
      QStringLiteral("-cw=") + run.CwVersion, QStringLiteral("-grouper=") + run.GrouperVersion};
  // The piece starts with the blank that separates it on the shown line.
  if (!run.Language.isEmpty()) args << run.Language.mid(1);
  if (!run.ReportFile.isEmpty()) args << QStringLiteral("-report=") + run.ReportFile;
  return args;
}

bool ResultFilePresent(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.size() / 128 > 0;
}

QString StartFailedMessage(const QString& commandLine) {
  return QStringLiteral("Groupererror:") + QChar(u'\r') + commandLine;
}

QString MissingResultMessage(const QString& programDir) {
  return QStringLiteral("3M-Grouper Output-Dateinicht gefunden. ") + QChar(u'\r') +
         QStringLiteral("Kontrollieren Sie den Pfad in ") + programDir +
         QStringLiteral("kormil.ini ") + QChar(u'\r') +
         QStringLiteral("und starten Sie Kormilan neu!");
}

QString FinishedMessage() { return QStringLiteral("Gruppierung beendet!"); }

QString MissingReportMessage(const QString& reportFile) {
  return QStringLiteral("Bericht-Datei nicht gefunden:") + QChar(u'\r') + reportFile;
}

QString FailedRunMessage(int exitCode, const QString& errorText) {
  return WithErrorOutput(QStringLiteral("Gruppierung mit Fehler abgebrochen (Exitcode ") +
                             QString::number(exitCode) + QStringLiteral("). ") + QChar(u'\r') +
                             QStringLiteral("Die Output-Datei ist unvollst\u00e4ndig."),
                         errorText.trimmed());
}

void KeepErrorTail(QByteArray& kept, const QByteArray& more, qsizetype limit) {
  kept += more;
  if (kept.size() <= limit) return;
  qsizetype cut = kept.size() - limit;
  if (kept.at(cut - 1) != '\n') {
    // Cut inside a line: its rest goes as well.
    const qsizetype lineEnd = kept.indexOf('\n', cut);
    if (lineEnd >= 0 && lineEnd + 1 < kept.size()) cut = lineEnd + 1;
  }
  kept.remove(0, cut);
}

QString ErrorOutputText(const QByteArray& kept) {
  QString text = QString::fromLocal8Bit(kept).trimmed();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(u'\n', u'\r');
  return text;
}

QString WithErrorOutput(const QString& message, const QString& errorText) {
  if (errorText.isEmpty()) return message;
  return errorText + QChar(u'\r') + QChar(u'\r') + message;
}

QString CommandFileFor(const QStringList& arguments, const QString& tempDir) {
  if (arguments.size() < 2 || arguments.at(1) != QStringLiteral("-df")) return QString();
  return tempDir + QStringLiteral("/kormilan.txt");
}

bool WriteCommandFile(const QString& name, const QString& commandLine) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray line = commandLine.toLocal8Bit() + "\r\n";
  return file.write(line) == line.size() && file.flush();
}
