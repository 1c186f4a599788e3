/*
 * Starts the Qt application, derives the command file's name from the arguments and runs the
 * window until it closes.
 */
#include <QApplication>
#include <QDir>

#include "frontend/kormil_command.h"
#include "frontend/kormilator_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallGermanQtTexts();
  TFormHooks hooks;
  hooks.CommandFile = CommandFileFor(QCoreApplication::arguments(), QDir::tempPath());
  TForm1 form(std::move(hooks));
  form.show();
  return app.exec();
}
