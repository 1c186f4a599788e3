// The window of Kormilator: pick an input file, the versions and the
// language, start kormil, report whether a result file appeared and show the
// input and the result file.
#ifndef KORMILAN_FRONTEND_KORMILATOR_MAIN_H
#define KORMILAN_FRONTEND_KORMILATOR_MAIN_H

#include <QString>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The outcome of the open-file dialog: the chosen file and the number of the
// filter it was chosen with (1 "BFS-Dateien (*.dat)", 2 "SPG Dateien (*.spi)").
// An empty FileName means the user cancelled.
struct TOpenChoice {
  QString FileName;
  int FilterNumber = 1;
};

enum class TMessageKind { Error, Information };

// What the window needs from outside. Every member left empty takes the
// default named beside it; tests replace them.
struct TFormHooks {
  // Shows the open-file dialog. Default: OpenDialog1, modal.
  std::function<TOpenChoice()> ChooseFile;
  // Opens a file in a viewer without waiting. Default: the desktop's viewer.
  std::function<void(const QString& fileName)> OpenViewer;
  // Shows a message with an OK button and returns when it is answered.
  // The text breaks lines with "\r". Default: a message box.
  std::function<void(TMessageKind kind, const QString& text)> ShowMessage;
  // Directory of kormil and its kormil.ini, ending in "/". Default: the
  // directory of the running executable.
  QString ProgramDir;
  // The program started as kormil. Default: ProgramDir + "kormil".
  QString KormilProgram;
  // When not empty, each run writes its command line to this file.
  QString CommandFile;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(TFormHooks hooks = {}, QWidget* parent = nullptr);

  // The chosen input file and the result file kormil will write for it.
  const QString& InFileName() const { return FInFileName; }
  const QString& OutFileName() const { return FOutFileName; }
  // The directory of kormil as set by the last run ("" before it), ending in "/".
  const QString& ProgramDir() const { return FProgramDir; }

 public slots:
  // Sets the caption and selects the newest cost-weight and grouper versions.
  void FormCreate();
  // Lets the user choose the input file; cancelling changes nothing.
  void OpenBtnClick();
  // Opens the input file in the viewer.
  void BtnviewSourceClick();
  // Opens the result file in the viewer.
  void BtnViewDestClick();
  // Runs kormil on the chosen file, waits for it and reports the outcome,
  // judged only by the result file.
  void StartBtnClick();

 private:
  void BuildControls();
  TOpenChoice ChooseWithDialog();
  void ShowMessageBox(TMessageKind kind, const QString& text);
  int SpracheIndex() const;

  TFormHooks Hooks;
  QString FProgramDir;
  QString FInFileName;
  QString FOutFileName;
  int FilterNumber = 1;

  QFrame* Panel2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QPushButton* OpenBtn = nullptr;
  QToolButton* BtnviewSource = nullptr;
  QLabel* OpenLabel = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QListWidget* cwList = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  QListWidget* GrouperList = nullptr;
  QGroupBox* Sprache = nullptr;
  QButtonGroup* SpracheItems = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QToolButton* BtnViewDest = nullptr;
  QLabel* SaveLabel = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* StartBtn = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
};

#endif
