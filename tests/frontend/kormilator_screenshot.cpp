// Shows the window, runs kormil on one input file as a user would (open,
// start), answers the message on standard output and saves a picture of
// the window after the run.
//   kormilator_screenshot OUT.png INPUT-FILE [PROGRAM-DIR]
// PROGRAM-DIR holds kormil and kormil.ini (default: beside this program).
// The picture in docs/ comes from a run on the sample file under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/bin/kormilator_screenshot
//       docs/kormilator.png /tmp/kormilan/daten/faelle_2008.dat
#include <QApplication>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "frontend/kormilator_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: kormilator_screenshot OUT.png INPUT-FILE [PROGRAM-DIR]\n");
    return 2;
  }
  TFormHooks hooks;
  hooks.ChooseFile = [&] { return TOpenChoice{args.at(2), args.at(2).endsWith(".spi") ? 2 : 1}; };
  hooks.OpenViewer = [](const QString&) {};
  hooks.ShowMessage = [](TMessageKind, const QString& text) {
    std::printf("%s\n", qPrintable(QString(text).replace(u'\r', u'\n')));
  };
  if (args.size() > 3) hooks.ProgramDir = args.at(3);
  TForm1 form(std::move(hooks));
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;

  // German texts, as a user would pick them.
  form.findChild<QWidget*>(QStringLiteral("Sprache"))->findChildren<QRadioButton*>()[1]->click();
  form.OpenBtnClick();
  form.StartBtnClick();
  QTest::qWait(300);

  QPixmap picture = form.screen()->grabWindow(form.winId());
  if (picture.isNull() || picture.size() != form.size()) picture = form.grab();
  if (!picture.save(args.at(1), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
    return 1;
  }
  return 0;
}
