// The window of Kormilator: pick an input file, the versions and the
// language, start kormil, follow its progress and let the user cancel it,
// report whether a result file appeared and show the input and the result
// file, and the report page when one was asked for.
#ifndef KORMILAN_FRONTEND_KORMILATOR_MAIN_H
#define KORMILAN_FRONTEND_KORMILATOR_MAIN_H

#include <QString>
#include <QWidget>
#include <functional>

#include "frontend/run_progress.h"

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProcess;
class QProgressBar;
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
  // Shows the open-file dialog. Default: InputFileDialog, modal.
  std::function<TOpenChoice()> ChooseFile;
  // Opens a file in a viewer without waiting: the input file, the result
  // file and the report page (an HTML file, which the desktop shows in its
  // browser). Default: the desktop's viewer for the file's type.
  std::function<void(const QString& fileName)> OpenViewer;
  // Shows a message with an OK button and returns when it is answered.
  // The text breaks lines with "\r". Default: a message box.
  std::function<void(TMessageKind kind, const QString& text)> ShowMessage;
  // Asks a question with the buttons Yes and No and returns true for Yes.
  // Default: a message box.
  std::function<bool(const QString& text)> AskQuestion;
  // Directory of kormil and its kormil.ini; a missing final "/" is added.
  // Default: the directory of the running executable.
  QString ProgramDir;
  // The program started as kormil. Default: ProgramDir + "kormil".
  QString KormilProgram;
  // When not empty, each run writes its command line to this file.
  QString CommandFile;
  // Where the account of "Fall erklären" is written to be shown. Default:
  // ExplainFileName() in the temporary directory.
  QString ExplainFile;
};

// Loads Qt's own German texts (the file dialog's "Öffnen" and "Abbrechen",
// the buttons of message boxes), as the window's own texts are German.
// False when they are not installed; the window then shows Qt's English.
bool InstallGermanQtTexts();

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(TFormHooks hooks = {}, QWidget* parent = nullptr);

  // The chosen input file.
  const QString& InFileName() const { return FInFileName; }
  // The report page the last run was asked to write ("" when the check box
  // "Bericht erstellen" was off, before a run and after a new input file).
  const QString& ReportFileName() const { return FReportFileName; }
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
  // Opens the report page of the last run in the viewer, or says that the
  // file is not there. Does nothing when the last run was not asked for one.
  void ReportBtnClick();
  // Runs kormil on the chosen file, waits for it and reports the outcome:
  // no result file is reported as missing, a result file left by a failed
  // run (exit code not 0) as incomplete; every failure shows first what
  // kormil wrote on its standard error, then the window's own text. While
  // kormil runs, the window keeps handling its events (it repaints), shows
  // the wait cursor, the progress of kormil's stages ("ProgressBar",
  // "ProgressLabel") and the enabled button "Abbrechen", and disables every
  // control that would change the run; a call during a run does nothing.
  // Returns when the outcome has been reported.
  // With "Bericht erstellen" on, kormil is also asked for a report page
  // (ReportFileNameFor() of the result file); the button "Bericht" is enabled
  // only after such a run finished with exit code 0 and a result file, and
  // only while the check box stays on.
  void StartBtnClick();
  // Runs kormil-explain (beside kormil) on the result file for the case id
  // in the field beside "Fall erklären" and shows its account in the viewer;
  // a case it cannot explain, or whose check fails, is told in a message
  // with kormil-explain's reason first.
  void ExplainBtnClick();
  // Ends the run in hand as SIGTERM does: kormil stops its grouper and
  // removes the files it was writing. The run is then reported as
  // cancelled. Does nothing when no run goes on.
  void CancelBtnClick();

 protected:
  // While kormil runs, the window asks whether to cancel the run: yes
  // cancels it and closes the window once kormil has ended; no keeps both.
  void closeEvent(QCloseEvent* event) override;
  // "Fall erklären" follows the button that opens the result file.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  TOpenChoice ChooseWithDialog();
  void ShowMessageBox(TMessageKind kind, const QString& text);
  int LanguageIndex() const;
  // Enables "Bericht" when the last run made a report and the box is on.
  void UpdateReportButton();
  void ShowProgress(const TRunProgress& progress);
  void UpdateExplainButton();
  QString KormilDirectory() const;

  TFormHooks Hooks;
  QString FProgramDir;
  QString FInFileName;
  QString FOutFileName;
  QString FReportFileName;
  bool FReportReady = false;  // the last run was asked for a report and succeeded
  int InputFilterNumber = 1;
  bool FRunning = false;        // from the start of a run until its outcome is reported
  QProcess* FKormil = nullptr;  // kormil while it runs
  bool FCancelled = false;      // the user cancelled the run in hand
  bool FCloseAfterRun = false;  // the user closed the window during the run

  QFrame* SetupPanel = nullptr;
  QGroupBox* InputFileBox = nullptr;
  QPushButton* OpenInputButton = nullptr;
  QToolButton* ViewInputButton = nullptr;
  QLabel* InputFileLabel = nullptr;
  QGroupBox* GroupingBox = nullptr;
  QGroupBox* CostWeightVersionBox = nullptr;
  QListWidget* CostWeightVersionList = nullptr;
  QGroupBox* GrouperVersionBox = nullptr;
  QListWidget* GrouperVersionList = nullptr;
  QGroupBox* LanguageBox = nullptr;
  QButtonGroup* LanguageButtons = nullptr;
  QLabel* CommandLineLabel = nullptr;
  QGroupBox* ResultFileBox = nullptr;
  QToolButton* ViewResultButton = nullptr;
  QLabel* ResultFileLabel = nullptr;
  QLineEdit* CaseIdEdit = nullptr;
  QPushButton* ExplainButton = nullptr;
  QCheckBox* ReportBox = nullptr;
  QPushButton* ReportButton = nullptr;
  QFrame* StartPanel = nullptr;
  QPushButton* StartButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* ProgressLabel = nullptr;
  QFileDialog* InputFileDialog = nullptr;
};

#endif
