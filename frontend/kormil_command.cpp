/*
 * Hands the window's questions to the shared rules as UTF-8 standard strings and turns the answers
 * back into Qt's types, so that no wording is decided here. The displayed command line and the
 * argument list both pass through SharedRun and so start from the same values. Only
 * ResultFilePresent and WriteCommandFile touch the disk, and both report failure as false.
 */
#include "frontend/kormil_command.h"

#include <QByteArray>
#include <QFile>

#include "common/path_names.h"

namespace wr = window_rules;

namespace {

std::string U8(const QString& text) { return text.toStdString(); }

// The fields are filled by position and all have the same type here, so a changed order would
// still compile but mix up the values.
wr::TWindowRun SharedRun(const TKormilRun& run) {
  return {U8(run.InFileName),     U8(run.InFormat), U8(run.CwVersion),
          U8(run.GrouperVersion), U8(run.Language), U8(run.ReportFile)};
}

}  // namespace

QString InputFormatForFilter(int filterNumber) {
  return QText(wr::InputFormatForFilter(filterNumber));
}

QString GrouperVersionFromItem(const QString& item) {
  return QText(wr::GrouperVersionFromItem(U8(item)));
}

QString LanguagePiece(int index) { return QText(wr::LanguagePiece(index)); }

QString ResultFileNameFor(const QString& inFileName) {
  return QText(DefaultResultFileName(U8(inFileName)));
}

QString ReportFileNameFor(const QString& resultFileName) {
  return QText(wr::ReportFileNameFor(U8(resultFileName)));
}

QString CommandLineText(const TKormilRun& run) {
  return QText(wr::CommandLineText(SharedRun(run)));
}

QStringList CommandArguments(const TKormilRun& run) {
  QStringList args;
  for (const std::string& arg : wr::CommandArguments(SharedRun(run))) args << QText(arg);
  return args;
}

bool ResultFilePresent(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Whole-number division: 127 bytes give 0 and so false, 128 give 1 and so true.
  return file.size() / 128 > 0;
}

QString StartFailedMessage(const QString& commandLine) {
  return QText(wr::StartFailedMessage(U8(commandLine)));
}

QString MissingResultMessage(const QString& programDir) {
  return QText(wr::MissingResultMessage(U8(programDir)));
}

QString FinishedMessage() { return QText(wr::FinishedMessage()); }

QString MissingReportMessage(const QString& reportFile) {
  return QText(wr::MissingReportMessage(U8(reportFile)));
}

QString FailedRunMessage(int exitCode, const QString& errorText) {
  return QText(wr::FailedRunMessage(exitCode, U8(errorText)));
}

void KeepErrorTail(QByteArray& kept, const QByteArray& more, qsizetype limit) {
  std::string bytes = kept.toStdString();
  // The explicit size keeps zero bytes in the output. A negative `limit` would turn into a huge
  // one in the cast below.
  wr::KeepErrorTail(bytes, std::string_view(more.constData(), size_t(more.size())),
                    static_cast<std::size_t>(limit));
  kept = QByteArray::fromStdString(bytes);
}

QString ErrorOutputText(const QByteArray& kept) {
  // Decoded only here, once the bytes are collected, so a character split between two reads is
  // whole again.
  return QText(wr::ErrorOutputText(U8(QString::fromLocal8Bit(kept))));
}

QString WithErrorOutput(const QString& message, const QString& errorText) {
  return QText(wr::WithErrorOutput(U8(message), U8(errorText)));
}

QString CommandFileFor(const QStringList& arguments, const QString& tempDir) {
  std::vector<std::string> args;
  for (const QString& arg : arguments) args.push_back(U8(arg));
  return QText(wr::CommandFileFor(args, U8(tempDir)));
}

bool WriteCommandFile(const QString& name, const QString& commandLine) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray line = commandLine.toLocal8Bit() + "\r\n";
  // The write is buffered, so a full disk may show only at the flush.
  return file.write(line) == line.size() && file.flush();
}
