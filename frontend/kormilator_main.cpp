#include "frontend/kormilator_main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "frontend/kormil_command.h"

namespace {

// The wait cursor over the whole application while it lives.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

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
  BuildControls();
  FormCreate();
}

void TForm1::BuildControls() {
  resize(659, 276);

  Panel2 = MakePanel(this, "Panel2");
  Panel1 = MakePanel(this, "Panel1");
  Panel1->setFixedWidth(156);
  auto* formLayout = new QHBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);
  formLayout->addWidget(Panel2, 1);
  formLayout->addWidget(Panel1);

  GroupBox3 = MakeGroupBox(Panel2, "GroupBox3", QStringLiteral("Input Datei "));
  GroupBox3->setFixedHeight(72);
  GroupBox1 = MakeGroupBox(Panel2, "GroupBox1", QStringLiteral("Gruppierung "));
  GroupBox2 = MakeGroupBox(Panel2, "GroupBox2", QStringLiteral("Output Datei "));
  GroupBox2->setFixedHeight(46);
  auto* panel2Layout = new QVBoxLayout(Panel2);
  panel2Layout->setContentsMargins(2, 2, 2, 2);
  panel2Layout->setSpacing(0);
  panel2Layout->addWidget(GroupBox3);
  panel2Layout->addWidget(GroupBox1, 1);
  panel2Layout->addWidget(GroupBox2);

  // Input file.
  OpenBtn = new QPushButton(QStringLiteral("&Öffnen"), GroupBox3);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  OpenBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  BtnviewSource = MakeViewButton(GroupBox3, "BtnviewSource");
  OpenLabel = MakeLabel(GroupBox3, "OpenLabel", QStringLiteral("Keine Datei gewählt"));
  auto* inputLayout = new QHBoxLayout(GroupBox3);
  inputLayout->setContentsMargins(8, 4, 8, 4);
  inputLayout->addWidget(OpenBtn);
  inputLayout->addWidget(BtnviewSource);
  inputLayout->addWidget(OpenLabel, 1);

  // Versions and language.
  GroupBox4 = MakeGroupBox(GroupBox1, "GroupBox4", QStringLiteral("Costweight Version"));
  GroupBox4->setFixedSize(150, 100);
  cwList = MakeList(
      GroupBox4, "cwList",
      {QStringLiteral("3.1"), QStringLiteral("4.1"), QStringLiteral("5.1"), QStringLiteral("6.0")});
  GroupBox5 = MakeGroupBox(GroupBox1, "GroupBox5", QStringLiteral("Grouper Version "));
  GroupBox5->setFixedSize(150, 100);
  GrouperList =
      MakeList(GroupBox5, "GrouperList",
               {QStringLiteral("[1.3]"), QStringLiteral("[1.4]"), QStringLiteral("[1.5]"),
                QStringLiteral("[1.6]"), QStringLiteral("[1.7]"), QStringLiteral("[1.8]")});
  Sprache = MakeGroupBox(GroupBox1, "Sprache", QStringLiteral("DRG Texte "));
  Sprache->setFixedSize(150, 100);
  SpracheItems = new QButtonGroup(Sprache);
  auto* spracheLayout = new QVBoxLayout(Sprache);
  spracheLayout->setContentsMargins(8, 2, 8, 4);
  spracheLayout->setSpacing(0);
  const QString languages[] = {QStringLiteral("keine"), QStringLiteral("deutsch"),
                               QStringLiteral("französisch")};
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(languages[i], Sprache);
    SpracheItems->addButton(item, i);
    spracheLayout->addWidget(item);
  }
  SpracheItems->button(0)->setChecked(true);
  Label1 = MakeLabel(GroupBox1, "Label1", QString());
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* choiceLayout = new QHBoxLayout;
  choiceLayout->setSpacing(8);
  choiceLayout->addWidget(GroupBox4);
  choiceLayout->addWidget(GroupBox5);
  choiceLayout->addWidget(Sprache);
  choiceLayout->addStretch(1);
  auto* runLayout = new QVBoxLayout(GroupBox1);
  runLayout->setContentsMargins(8, 2, 8, 2);
  runLayout->setSpacing(2);
  runLayout->addLayout(choiceLayout);
  runLayout->addWidget(Label1, 1);

  // Result file.
  BtnViewDest = MakeViewButton(GroupBox2, "BtnViewDest");
  SaveLabel = MakeLabel(GroupBox2, "SaveLabel", QStringLiteral("Keine Datei gewählt"));
  auto* outputLayout = new QHBoxLayout(GroupBox2);
  outputLayout->setContentsMargins(8, 0, 8, 2);
  outputLayout->addWidget(BtnViewDest);
  outputLayout->addWidget(SaveLabel, 1);

  // Start.
  StartBtn = new QPushButton(QStringLiteral("&Starten"), Panel1);
  StartBtn->setObjectName(QStringLiteral("StartBtn"));
  StartBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  StartBtn->setMinimumHeight(32);
  StartBtn->setEnabled(false);
  auto* startLayout = new QVBoxLayout(Panel1);
  startLayout->setContentsMargins(12, 12, 12, 12);
  startLayout->addStretch(1);
  startLayout->addWidget(StartBtn);
  startLayout->addStretch(1);

  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setNameFilters({QString::fromUtf8(kBfsFilter), QString::fromUtf8(kSpgFilter)});

  connect(OpenBtn, &QPushButton::clicked, this, &TForm1::OpenBtnClick);
  connect(BtnviewSource, &QToolButton::clicked, this, &TForm1::BtnviewSourceClick);
  connect(BtnViewDest, &QToolButton::clicked, this, &TForm1::BtnViewDestClick);
  connect(StartBtn, &QPushButton::clicked, this, &TForm1::StartBtnClick);
}

void TForm1::FormCreate() {
  setWindowTitle(QStringLiteral("Kormilan 6.0/1.8/10 19.12.2007"));
  cwList->setCurrentRow(cwList->count() - 1);
  GrouperList->setCurrentRow(GrouperList->count() - 1);
}

TOpenChoice TForm1::ChooseWithDialog() {
  if (OpenDialog1->exec() != QDialog::Accepted) return {};
  const QStringList files = OpenDialog1->selectedFiles();
  if (files.isEmpty()) return {};
  const qsizetype filter = OpenDialog1->nameFilters().indexOf(OpenDialog1->selectedNameFilter());
  return {files.first(), filter < 0 ? 1 : static_cast<int>(filter) + 1};
}

void TForm1::OpenBtnClick() {
  const TOpenChoice choice = Hooks.ChooseFile();
  if (choice.FileName.isEmpty()) return;
  FilterNumber = choice.FilterNumber;
  FInFileName = choice.FileName;
  OpenLabel->setText(FInFileName);
  FOutFileName = ResultFileNameFor(FInFileName);
  SaveLabel->setText(FOutFileName);
  BtnviewSource->setEnabled(true);
  StartBtn->setEnabled(true);
  BtnViewDest->setEnabled(false);
}

void TForm1::BtnviewSourceClick() { Hooks.OpenViewer(FInFileName); }

void TForm1::BtnViewDestClick() { Hooks.OpenViewer(FOutFileName); }

int TForm1::SpracheIndex() const { return SpracheItems->checkedId(); }

void TForm1::StartBtnClick() {
  TBusyCursor busy;

  FProgramDir = Hooks.ProgramDir;
  if (FProgramDir.isEmpty()) FProgramDir = QCoreApplication::applicationDirPath();
  if (!FProgramDir.endsWith(u'/')) FProgramDir += u'/';

  TKormilRun run;
  run.InFileName = FInFileName;
  run.InFormat = InputFormatForFilter(FilterNumber);
  run.CwVersion = cwList->currentItem() ? cwList->currentItem()->text() : QString();
  run.GrouperVersion = GrouperList->currentItem()
                           ? GrouperVersionFromItem(GrouperList->currentItem()->text())
                           : QString();
  run.Language = LanguagePiece(SpracheIndex());
  const QString commandLine = CommandLineText(run);
  Label1->setText(commandLine);
  Label1->repaint();

  if (!Hooks.CommandFile.isEmpty() && !WriteCommandFile(Hooks.CommandFile, commandLine)) {
    std::fprintf(stderr, "Kormilator: cannot write %s\n", qPrintable(Hooks.CommandFile));
  }

  // kormil runs hidden from its argument list, never through a shell, in
  // its own directory, where it finds kormil.ini.
  QProcess kormil;
  kormil.setProgram(Hooks.KormilProgram.isEmpty() ? FProgramDir + QStringLiteral("kormil")
                                                  : Hooks.KormilProgram);
  kormil.setArguments(CommandArguments(run));
  kormil.setWorkingDirectory(FProgramDir);
  kormil.setStandardInputFile(QProcess::nullDevice());
  kormil.setStandardOutputFile(QProcess::nullDevice());
  // Standard error is kept: it names the fault of a run that fails.
  kormil.start();
  if (!kormil.waitForStarted(-1)) {
    Hooks.ShowMessage(TMessageKind::Error, StartFailedMessage(commandLine));
    return;
  }
  kormil.waitForFinished(-1);
  const bool failed = kormil.exitStatus() != QProcess::NormalExit || kormil.exitCode() != 0;

  if (ResultFilePresent(FOutFileName)) {
    // A run that failed part-way leaves the lines written before the fault:
    // the file may be viewed, but the run is not reported as finished.
    if (failed)
      Hooks.ShowMessage(
          TMessageKind::Error,
          FailedRunMessage(kormil.exitStatus() == QProcess::NormalExit ? kormil.exitCode() : -1,
                           QString::fromLocal8Bit(kormil.readAllStandardError())));
    else
      Hooks.ShowMessage(TMessageKind::Information, FinishedMessage());
    BtnViewDest->setEnabled(true);
  } else {
    Hooks.ShowMessage(TMessageKind::Information, MissingResultMessage(FProgramDir));
  }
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
