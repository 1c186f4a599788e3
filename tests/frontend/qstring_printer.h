// Shows QString values readably in test failures.
#ifndef KORMILAN_TESTS_FRONTEND_QSTRING_PRINTER_H
#define KORMILAN_TESTS_FRONTEND_QSTRING_PRINTER_H

#include <QString>
#include <ostream>

// Works on a copy and prints it in quotes with CR and LF as visible \r and \n, keeping failure
// messages on one line.
inline void PrintTo(const QString& text, std::ostream* os) {
  QString shown = text;
  shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
  *os << '"' << shown.toStdString() << '"';
}

#endif
