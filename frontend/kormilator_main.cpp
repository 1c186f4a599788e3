#include "frontend/kormilator_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "frontend/kormil_command.h"

namespace {

// The window while a run lasts: the wait cursor over the whole application,
// the given controls disabled and `during` enabled. At the end each control
// gets back the state it had, or the state EnableAfterwards asked for, and
// `during` is disabled again.
class TRunState {
 public:
  TRunState(bool& running, std::initializer_list<QWidget*> controls, QWidget* during)
      : Running(running), During(during) {
    Running = true;
    for (QWidget* control : controls) {
      Controls.push_back({control, control->isEnabled()});
      control->setEnabled(false);
    }
    During->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TRunState() {
    Running = false;
    During->setEnabled(false);
    for (const auto& [control, enabled] : Controls) control->setEnabled(enabled);
    QApplication::restoreOverrideCursor();
  }
  TRunState(const TRunState&) = delete;
  TRunState& operator=(const TRunState&) = delete;

  void EnableAfterwards(QWidget* control, bool enable = true) {
    for (auto& [c, enabled] : Controls)
      if (c == control) enabled = enable;
  }

 private:
  bool& Running;
  QWidget* During;
  std::vector<std::pair<QWidget*, bool>> Controls;
};

// What became of one start of kormil.
struct TKormilEnd {
  bool Started = false;
  QString StartError;      // why it could not be started
  int ExitCode = -1;       // -1 when it did not end by itself
  QByteArray ErrorOutput;  // the last part of its standard error (KeepErrorTail)
};

// Starts `program` from its argument list, never through a shell, in
// `directory` with no input and its standard output discarded, and returns
// when it has ended or could not be started. Meanwhile the application's
// events are handled, so the windows repaint and timers fire; `current`
// points to the running process, for a cancel. Standard error is read as it
// comes, so that kormil never waits on a full pipe: its progress lines go to
// `onProgress`, the rest is kept (KeepErrorTail).
TKormilEnd RunKormil(const QString& program, const QStringList& arguments, const QString& directory,
                     QProcess*& current,
                     const std::function<void(const TRunProgress&)>& onProgress) {
  TKormilEnd end;
  QEventLoop loop;
  QProcess kormil;
  kormil.setProgram(program);
  kormil.setArguments(arguments);
  kormil.setWorkingDirectory(directory);
  kormil.setStandardInputFile(QProcess::nullDevice());
  kormil.setStandardOutputFile(QProcess::nullDevice());

  TErrorOutputSplitter splitter;
  TRunProgress progress;
  const auto readErrors = [&] {
    const QByteArray bytes = kormil.readAllStandardError();
    const std::string before = progress.Stage + ';' + std::to_string(progress.Done);
    const std::string messages =
        splitter.Take(std::string_view(bytes.constData(), size_t(bytes.size())), progress);
    KeepErrorTail(end.ErrorOutput, QByteArray::fromStdString(messages));
    if (progress.Stage + ';' + std::to_string(progress.Done) != before) onProgress(progress);
  };

  bool over = false;
  bool failedToStart = false;
  const auto finish = [&] {
    over = true;
    loop.quit();
  };
  QObject::connect(&kormil, &QProcess::readyReadStandardError, &loop, readErrors);
  QObject::connect(&kormil, &QProcess::finished, &loop, finish);
  QObject::connect(&kormil, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failedToStart = true;
    finish();
  });
  current = &kormil;
  kormil.start();
  // A start that fails at once has already ended the run.
  if (!over) loop.exec();
  // The loop also ends when the application quits; kormil still finishes
  // its run and is not killed half-way.
  if (!over) kormil.waitForFinished(-1);
  current = nullptr;

  if (failedToStart) {
    end.StartError = kormil.errorString();
    return end;
  }
  end.Started = true;
  readErrors();
  KeepErrorTail(end.ErrorOutput, QByteArray::fromStdString(splitter.Rest()));
  if (kormil.exitStatus() == QProcess::NormalExit) end.ExitCode = kormil.exitCode();
  return end;
}

QString Caption(const char* control) { return QText(window_rules::ControlText(control)); }

QStringList Items(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << QText(item);
  return list;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& title) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // File names are shown as they are, never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QToolButton* MakeViewButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  button->setAutoRaise(true);
  button->setEnabled(false);
  return button;
}

QListWidget* MakeList(QGroupBox* box, const char* name, const QStringList& items) {
  auto* list = new QListWidget(box);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(list);
  return list;
}

}  // namespace

bool InstallGermanQtTexts() {
  static QTranslator texts;
  if (!texts.isEmpty()) return true;
  if (!texts.load(QLocale(QLocale::German, QLocale::Switzerland), QStringLiteral("qtbase"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&texts);
}

TForm1::TForm1(TFormHooks hooks, QWidget* parent) : QWidget(parent), Hooks(std::move(hooks)) {
  setObjectName(QStringLiteral("Form1"));
  if (!Hooks.ChooseFile) Hooks.ChooseFile = [this] { return ChooseWithDialog(); };
  if (!Hooks.OpenViewer) {
    Hooks.OpenViewer = [](const QString& fileName) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    };
  }
  if (!Hooks.ShowMessage) {
    Hooks.ShowMessage = [this](TMessageKind kind, const QString& text) {
      ShowMessageBox(kind, text);
    };
  }
  if (!Hooks.AskQuestion) {
    Hooks.AskQuestion = [this](const QString& text) {
      return QMessageBox::question(this, QStringLiteral("Kormilator"), text) == QMessageBox::Yes;
    };
  }
  BuildControls();
  FormCreate();
}

void TForm1::BuildControls() {
  resize(659, 276);

  SetupPanel = MakePanel(this, "Panel2");
  StartPanel = MakePanel(this, "Panel1");
  StartPanel->setFixedWidth(156);
  auto* formLayout = new QHBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);
  formLayout->addWidget(SetupPanel, 1);
  formLayout->addWidget(StartPanel);

  InputFileBox = MakeGroupBox(SetupPanel, "GroupBox3", Caption("GroupBox3"));
  InputFileBox->setFixedHeight(72);
  GroupingBox = MakeGroupBox(SetupPanel, "GroupBox1", Caption("GroupBox1"));
  ResultFileBox = MakeGroupBox(SetupPanel, "GroupBox2", Caption("GroupBox2"));
  ResultFileBox->setFixedHeight(46);
  auto* setupLayout = new QVBoxLayout(SetupPanel);
  setupLayout->setContentsMargins(2, 2, 2, 2);
  setupLayout->setSpacing(0);
  setupLayout->addWidget(InputFileBox);
  setupLayout->addWidget(GroupingBox, 1);
  setupLayout->addWidget(ResultFileBox);

  // Input file.
  OpenInputButton = new QPushButton(Caption("OpenBtn"), InputFileBox);
  OpenInputButton->setObjectName(QStringLiteral("OpenBtn"));
  OpenInputButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ViewInputButton = MakeViewButton(InputFileBox, "BtnviewSource");
  InputFileLabel = MakeLabel(InputFileBox, "OpenLabel", Caption("OpenLabel"));
  auto* inputLayout = new QHBoxLayout(InputFileBox);
  inputLayout->setContentsMargins(8, 4, 8, 4);
  inputLayout->addWidget(OpenInputButton);
  inputLayout->addWidget(ViewInputButton);
  inputLayout->addWidget(InputFileLabel, 1);

  // Versions and language.
  CostWeightVersionBox = MakeGroupBox(GroupingBox, "GroupBox4", Caption("GroupBox4"));
  CostWeightVersionBox->setFixedSize(150, 100);
  CostWeightVersionList =
      MakeList(CostWeightVersionBox, "cwList", Items(window_rules::CostWeightVersionItems()));
  GrouperVersionBox = MakeGroupBox(GroupingBox, "GroupBox5", Caption("GroupBox5"));
  GrouperVersionBox->setFixedSize(150, 100);
  GrouperVersionList =
      MakeList(GrouperVersionBox, "GrouperList", Items(window_rules::GrouperVersionItems()));
  LanguageBox = MakeGroupBox(GroupingBox, "Sprache", Caption("Sprache"));
  LanguageBox->setFixedSize(150, 100);
  LanguageButtons = new QButtonGroup(LanguageBox);
  auto* languageLayout = new QVBoxLayout(LanguageBox);
  languageLayout->setContentsMargins(8, 2, 8, 4);
  languageLayout->setSpacing(0);
  const QStringList languages = Items(window_rules::LanguageItems());
  for (int i = 0; i < languages.size(); ++i) {
    auto* item = new QRadioButton(languages[i], LanguageBox);
    LanguageButtons->addButton(item, i);
    languageLayout->addWidget(item);
  }
  LanguageButtons->button(0)->setChecked(true);
  CommandLineLabel = MakeLabel(GroupingBox, "Label1", QString());
  CommandLineLabel->setWordWrap(true);
  CommandLineLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* choiceLayout = new QHBoxLayout;
  choiceLayout->setSpacing(8);
  choiceLayout->addWidget(CostWeightVersionBox);
  choiceLayout->addWidget(GrouperVersionBox);
  choiceLayout->addWidget(LanguageBox);
  choiceLayout->addStretch(1);
  auto* runLayout = new QVBoxLayout(GroupingBox);
  runLayout->setContentsMargins(8, 2, 8, 2);
  runLayout->setSpacing(2);
  runLayout->addLayout(choiceLayout);
  runLayout->addWidget(CommandLineLabel, 1);

  // Result file.
  ViewResultButton = MakeViewButton(ResultFileBox, "BtnViewDest");
  ResultFileLabel = MakeLabel(ResultFileBox, "SaveLabel", Caption("SaveLabel"));
  // A case of the result file explained: its id and the button.
  CaseIdEdit = new QLineEdit(ResultFileBox);
  CaseIdEdit->setObjectName(QStringLiteral("CaseIdEdit"));
  CaseIdEdit->setFixedWidth(80);
  CaseIdEdit->setPlaceholderText(QStringLiteral("Fall-ID"));
  ExplainButton = new QPushButton(Caption("ExplainBtn"), ResultFileBox);
  ExplainButton->setObjectName(QStringLiteral("ExplainBtn"));
  ExplainButton->setEnabled(false);
  auto* outputLayout = new QHBoxLayout(ResultFileBox);
  outputLayout->setContentsMargins(8, 0, 8, 2);
  outputLayout->addWidget(ViewResultButton);
  outputLayout->addWidget(ResultFileLabel, 1);
  outputLayout->addWidget(CaseIdEdit);
  outputLayout->addWidget(ExplainButton);

  // Start.
  StartButton = new QPushButton(Caption("StartBtn"), StartPanel);
  StartButton->setObjectName(QStringLiteral("StartBtn"));
  StartButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  StartButton->setMinimumHeight(32);
  StartButton->setEnabled(false);
  CancelButton = new QPushButton(Caption("CancelBtn"), StartPanel);
  CancelButton->setObjectName(QStringLiteral("CancelBtn"));
  CancelButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  CancelButton->setEnabled(false);
  // How far the run in hand has come: the stage, its counts, the time left.
  ProgressBar = new QProgressBar(StartPanel);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedHeight(12);
  ProgressLabel = MakeLabel(StartPanel, "ProgressLabel", QString());
  ProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ProgressLabel->setMinimumHeight(3 * ProgressLabel->fontMetrics().lineSpacing());
  // The report page is named after the result file: the check box and the
  // button that opens the page sit at the foot of the panel, level with the
  // result file, so that the result file's name keeps the whole width on the
  // left. The button stays in place, disabled until there is a report.
  ReportBox = new QCheckBox(Caption("ReportBox"), StartPanel);
  ReportBox->setObjectName(QStringLiteral("ReportBox"));
  ReportButton = new QPushButton(Caption("ReportBtn"), StartPanel);
  ReportButton->setObjectName(QStringLiteral("ReportBtn"));
  ReportButton->setEnabled(false);
  auto* startLayout = new QVBoxLayout(StartPanel);
  startLayout->setContentsMargins(12, 12, 12, 6);
  startLayout->addStretch(1);
  startLayout->addWidget(StartButton);
  startLayout->addWidget(CancelButton);
  startLayout->addWidget(ProgressBar);
  startLayout->addWidget(ProgressLabel);
  startLayout->addStretch(1);
  startLayout->addWidget(ReportBox);
  startLayout->addWidget(ReportButton);

  InputFileDialog = new QFileDialog(this);
  InputFileDialog->setObjectName(QStringLiteral("OpenDialog1"));
  InputFileDialog->setFileMode(QFileDialog::ExistingFile);
  InputFileDialog->setAcceptMode(QFileDialog::AcceptOpen);
  InputFileDialog->setNameFilters({QString::fromUtf8(kBfsFilter), QString::fromUtf8(kSpgFilter)});

  connect(OpenInputButton, &QPushButton::clicked, this, &TForm1::OpenBtnClick);
  connect(ViewInputButton, &QToolButton::clicked, this, &TForm1::BtnviewSourceClick);
  connect(ViewResultButton, &QToolButton::clicked, this, &TForm1::BtnViewDestClick);
  connect(StartButton, &QPushButton::clicked, this, &TForm1::StartBtnClick);
  connect(CancelButton, &QPushButton::clicked, this, &TForm1::CancelBtnClick);
  connect(ReportButton, &QPushButton::clicked, this, &TForm1::ReportBtnClick);
  connect(ReportBox, &QCheckBox::toggled, this, &TForm1::UpdateReportButton);
  connect(ExplainButton, &QPushButton::clicked, this, &TForm1::ExplainBtnClick);
  connect(CaseIdEdit, &QLineEdit::textChanged, this, &TForm1::UpdateExplainButton);
  connect(CaseIdEdit, &QLineEdit::returnPressed, this, &TForm1::ExplainBtnClick);
  ViewResultButton->installEventFilter(this);
}

void TForm1::FormCreate() {
  setWindowTitle(Caption("Form1"));
  CostWeightVersionList->setCurrentRow(CostWeightVersionList->count() - 1);
  GrouperVersionList->setCurrentRow(GrouperVersionList->count() - 1);
}

TOpenChoice TForm1::ChooseWithDialog() {
  if (InputFileDialog->exec() != QDialog::Accepted) return {};
  const QStringList files = InputFileDialog->selectedFiles();
  if (files.isEmpty()) return {};
  const qsizetype filter =
      InputFileDialog->nameFilters().indexOf(InputFileDialog->selectedNameFilter());
  return {files.first(), filter < 0 ? 1 : static_cast<int>(filter) + 1};
}

void TForm1::OpenBtnClick() {
  const TOpenChoice choice = Hooks.ChooseFile();
  if (choice.FileName.isEmpty()) return;
  InputFilterNumber = choice.FilterNumber;
  FInFileName = choice.FileName;
  InputFileLabel->setText(FInFileName);
  FOutFileName = ResultFileNameFor(FInFileName);
  ResultFileLabel->setText(FOutFileName);
  ViewInputButton->setEnabled(true);
  StartButton->setEnabled(true);
  ViewResultButton->setEnabled(false);
  // A report of the earlier input file is not this file's report.
  FReportFileName.clear();
  FReportReady = false;
  UpdateReportButton();
}

void TForm1::BtnviewSourceClick() { Hooks.OpenViewer(FInFileName); }

void TForm1::BtnViewDestClick() { Hooks.OpenViewer(FOutFileName); }

void TForm1::ReportBtnClick() {
  if (FReportFileName.isEmpty()) return;
  if (!QFileInfo(FReportFileName).isFile()) {
    Hooks.ShowMessage(TMessageKind::Error, MissingReportMessage(FReportFileName));
    return;
  }
  Hooks.OpenViewer(FReportFileName);
}

void TForm1::UpdateReportButton() {
  ReportButton->setEnabled(FReportReady && ReportBox->isChecked());
}

int TForm1::LanguageIndex() const { return LanguageButtons->checkedId(); }

void TForm1::StartBtnClick() {
  // Runs never overlap: a click that reaches here during a run is ignored.
  if (FRunning) return;
  // The report of an earlier run is offered again only if this run makes a
  // new one: the button stays disabled unless the run below enables it.
  FReportReady = false;
  UpdateReportButton();
  TRunState running(
      FRunning,
      {OpenInputButton, ViewInputButton, ViewResultButton, StartButton, ReportBox, ReportButton,
       CostWeightVersionList, GrouperVersionList, LanguageBox, CaseIdEdit},
      CancelButton);
  FCancelled = false;
  ShowProgress(TRunProgress{});

  FProgramDir = KormilDirectory();

  TKormilRun run;
  run.InFileName = FInFileName;
  run.InFormat = InputFormatForFilter(InputFilterNumber);
  run.CwVersion = CostWeightVersionList->currentItem()
                      ? CostWeightVersionList->currentItem()->text()
                      : QString();
  run.GrouperVersion = GrouperVersionList->currentItem()
                           ? GrouperVersionFromItem(GrouperVersionList->currentItem()->text())
                           : QString();
  run.Language = LanguagePiece(LanguageIndex());
  FReportFileName = ReportBox->isChecked() ? ReportFileNameFor(FOutFileName) : QString();
  run.ReportFile = FReportFileName;
  const QString commandLine = CommandLineText(run);
  CommandLineLabel->setText(commandLine);
  CommandLineLabel->repaint();

  if (!Hooks.CommandFile.isEmpty() && !WriteCommandFile(Hooks.CommandFile, commandLine)) {
    std::fprintf(stderr, "Kormilator: cannot write %s\n", qPrintable(Hooks.CommandFile));
  }

  // kormil runs in its own directory, where it finds kormil.ini; its
  // progress comes on standard error.
  const TKormilEnd end = RunKormil(
      Hooks.KormilProgram.isEmpty() ? FProgramDir + QStringLiteral("kormil") : Hooks.KormilProgram,
      CommandArguments(run) << QString::fromLatin1(kProgressArgument), FProgramDir, FKormil,
      [this](const TRunProgress& progress) { ShowProgress(progress); });
  ShowProgress(TRunProgress{});
  if (FCloseAfterRun) {
    // The user asked to close the window: it closes without a word on the
    // run they cancelled.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  window_rules::TRunEnd runEnd;
  runEnd.Started = end.Started;
  runEnd.StartError = end.StartError.toStdString();
  runEnd.ExitCode = end.ExitCode;
  runEnd.Cancelled = FCancelled;
  // Judged only now that kormil has ended.
  runEnd.ResultPresent = end.Started && ResultFilePresent(FOutFileName);
  runEnd.ReportAsked = !FReportFileName.isEmpty();
  runEnd.ErrorText = ErrorOutputText(end.ErrorOutput).toStdString();
  const window_rules::TRunVerdict verdict =
      window_rules::JudgeRun(runEnd, commandLine.toStdString(), FProgramDir.toStdString());
  if (!verdict.KeepResultButton) running.EnableAfterwards(ViewResultButton, verdict.ResultViewable);
  if (verdict.ReportReady) {
    FReportReady = true;
    running.EnableAfterwards(ReportButton);
  }
  Hooks.ShowMessage(verdict.IsError ? TMessageKind::Error : TMessageKind::Information,
                    QText(verdict.Message));
}

QString TForm1::KormilDirectory() const {
  QString dir = Hooks.ProgramDir;
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ViewResultButton && event->type() == QEvent::EnabledChange) UpdateExplainButton();
  return QWidget::eventFilter(watched, event);
}

void TForm1::UpdateExplainButton() {
  ExplainButton->setEnabled(!FRunning && ViewResultButton->isEnabled() &&
                            !CaseIdEdit->text().trimmed().isEmpty());
}

void TForm1::ExplainBtnClick() {
  UpdateExplainButton();
  if (!ExplainButton->isEnabled()) return;
  const QString dir = KormilDirectory();
  const QString account =
      !Hooks.ExplainFile.isEmpty()
          ? Hooks.ExplainFile
          : QText(window_rules::ExplainFileName(QDir::tempPath().toStdString()));
  QStringList arguments;
  for (const std::string& arg : window_rules::ExplainArguments(
           FOutFileName.toStdString(), CaseIdEdit->text().trimmed().toStdString(), LanguageIndex()))
    arguments << QText(arg);
  QProcess explain;
  explain.setProgram(dir + QStringLiteral("kormil-explain"));
  explain.setArguments(arguments);
  explain.setWorkingDirectory(dir);
  explain.setStandardInputFile(QProcess::nullDevice());
  explain.setStandardOutputFile(account, QIODevice::Truncate);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  explain.start();
  // One account takes a fraction of a second; one that hangs is ended.
  const bool ended = explain.waitForFinished(60000);
  if (!ended && explain.state() != QProcess::NotRunning) {
    explain.kill();
    explain.waitForFinished(-1);
  }
  QApplication::restoreOverrideCursor();
  const QString startError =
      explain.error() == QProcess::FailedToStart || !ended ? explain.errorString() : QString();
  const int exitCode = explain.exitStatus() == QProcess::NormalExit ? explain.exitCode() : -1;
  const window_rules::TExplainVerdict verdict = window_rules::JudgeExplain(
      startError.toStdString(), exitCode, static_cast<std::size_t>(QFileInfo(account).size()),
      ErrorOutputText(explain.readAllStandardError()).toStdString());
  if (verdict.ShowAccount) Hooks.OpenViewer(account);
  if (!verdict.Message.empty())
    Hooks.ShowMessage(verdict.IsError ? TMessageKind::Error : TMessageKind::Information,
                      QText(verdict.Message));
}

void TForm1::CancelBtnClick() {
  if (!FKormil || FCancelled) return;
  FCancelled = true;
  CancelButton->setEnabled(false);
  FKormil->terminate();
  // kormil ends its grouper and removes its files within a second or two; one
  // that does not end by then is killed.
  QPointer<QProcess> kormil(FKormil);
  QTimer::singleShot(5000, FKormil, [kormil] {
    if (kormil && kormil->state() != QProcess::NotRunning) kormil->kill();
  });
}

void TForm1::ShowProgress(const TRunProgress& progress) {
  const int percent = ProgressPercent(progress);
  if (progress.Stage.empty()) {
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
  } else if (percent < 0) {
    ProgressBar->setRange(0, 0);  // busy: the stage does not know its end
  } else {
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(percent);
  }
  ProgressLabel->setText(QString::fromUtf8(ProgressCaption(progress)));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FRunning) {
    event->ignore();
    if (!FCloseAfterRun && Hooks.AskQuestion(QString::fromUtf8(CloseDuringRunQuestion()))) {
      FCloseAfterRun = true;
      CancelBtnClick();
    }
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::ShowMessageBox(TMessageKind kind, const QString& text) {
  // "\r" breaks the lines of the message.
  QString shown = text;
  shown.replace(u'\r', u'\n');
  QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                  QStringLiteral("Kormilator"), shown, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
