// Shows the window, runs kormil on one input file as a user would (open,
// start), answers the message on standard output and saves a picture of
// the window after the run, or with --during-run while the grouper stage is
// under way (slow the grouper down for it: KORMIL_GROUPER_PAUSE_MS=100).
//   kormilator_screenshot OUT.png INPUT-FILE [PROGRAM-DIR] [--during-run]
// PROGRAM-DIR holds kormil and kormil.ini (default: beside this program).
// The pictures in docs/ come from runs on the sample file under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/bin/kormilator_screenshot
//       docs/kormilator.png /tmp/kormilan/daten/faelle_2008.dat
//   KORMIL_GROUPER_PAUSE_MS=100 QT_QPA_PLATFORM=xcb xvfb-run -a
//       build/tests/bin/kormilator_screenshot docs/kormilator-run.png
//       /tmp/kormilan/daten/faelle_2008.dat build/bin --during-run
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "frontend/kormilator_main.h"

namespace {

bool SavePicture(TForm1& form, const QString& name) {
  QPixmap picture = form.screen()->grabWindow(form.winId());
  if (picture.isNull() || picture.size() != form.size()) picture = form.grab();
  if (picture.save(name, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallGermanQtTexts();
  QStringList args = QCoreApplication::arguments();
  const bool duringRun = args.removeAll(QStringLiteral("--during-run")) > 0;
  if (args.size() < 3) {
    std::fprintf(stderr,
                 "usage: kormilator_screenshot OUT.png INPUT-FILE [PROGRAM-DIR] [--during-run]\n");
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
  bool saved = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const auto* label = form.findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    const auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    if (saved || !label->text().startsWith(QStringLiteral("Grouper:")) || bar->value() < 40)
      return;
    saved = true;
    if (!SavePicture(form, args.at(1))) QCoreApplication::exit(1);
  });
  if (duringRun) watch.start(20);
  form.StartBtnClick();
  watch.stop();
  if (duringRun) {
    if (!saved) std::fprintf(stderr, "the grouper stage went by too fast for a picture\n");
    return saved ? 0 : 1;
  }
  QTest::qWait(300);
  return SavePicture(form, args.at(1)) ? 0 : 1;
}
