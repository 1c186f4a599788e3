// Drives the real window: clicks its buttons, starts a stand-in kormil that
// records its arguments and writes a result file of a size the input file
// names, and catches the messages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "frontend/kormil_command.h"
#include "frontend/kormilator_main.h"
#include "spg/version_profiles.h"
#include "tests/frontend/qstring_printer.h"
#include "tests/support/test_support.h"

namespace {

const QString kNoFile = QStringLiteral("Keine Datei gewählt");
const QString kFinished = QStringLiteral("Gruppierung beendet!");

QString Q(const std::string& s) { return QString::fromStdString(s); }

class KormilatorWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Q(DataDir)));
    ASSERT_TRUE(QDir().mkpath(Q(ProgDir)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_KORMIL), Q(ProgDir + "kormil")));
  }

  // Hooks that answer the dialog with NextChoice, collect messages and
  // viewed files, and run the stand-in copied into ProgDir as kormil.
  TFormHooks TestHooks() {
    TFormHooks hooks;
    hooks.ChooseFile = [this] {
      ++DialogsShown;
      return NextChoice;
    };
    hooks.OpenViewer = [this](const QString& name) { Viewed << name; };
    hooks.ShowMessage = [this](TMessageKind kind, const QString& text) {
      Messages.push_back({kind, text});
      const QCursor* cursor = QApplication::overrideCursor();
      WaitCursorAtMessage.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    };
    hooks.AskQuestion = [this](const QString& text) {
      Questions << text;
      return AnswerYes;
    };
    hooks.ProgramDir = Q(ProgDir);
    return hooks;
  }

  void Open(TFormHooks hooks) {
    Form = std::make_unique<TForm1>(std::move(hooks));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  template <class T>
  T* Child(const char* name) {
    T* w = Form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Text(const char* name) { return Child<QLabel>(name)->text(); }
  bool Enabled(const char* name) { return Child<QWidget>(name)->isEnabled(); }
  void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
  // A check box or radio button is clicked on its indicator.
  void ClickIndicator(const char* name) {
    auto* button = Child<QAbstractButton>(name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }

  // An input file in DataDir for which the stand-in writes a result of
  // `resultSize` bytes.
  QString DataFile(const std::string& name, int resultSize) {
    WriteFileBytes(DataDir + name, std::to_string(resultSize) + "\n");
    return Q(DataDir + name);
  }
  void Choose(const QString& fileName, int filterNumber = 1) {
    NextChoice = {fileName, filterNumber};
    Click("OpenBtn");
  }
  std::string RecordedStart() { return ReadFileBytes(DataDir + "kormil-args.txt"); }
  QString LastMessage() { return Messages.empty() ? QString() : Messages.back().second; }

  TTempDir Dir{"frontend"};
  std::string DataDir = Dir / "daten/";
  std::string ProgDir = Dir / "prog/";
  TOpenChoice NextChoice;
  int DialogsShown = 0;
  std::vector<std::pair<TMessageKind, QString>> Messages;
  std::vector<bool> WaitCursorAtMessage;
  QStringList Viewed;
  QStringList Questions;
  bool AnswerYes = false;
  std::unique_ptr<TForm1> Form;
};

TEST_F(KormilatorWindow, ControlsCaptionsAndInitialState) {
  Open(TestHooks());
  EXPECT_EQ(Form->objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Kormilan 6.0/1.8/10 19.12.2007"));
  EXPECT_EQ(Form->size(), QSize(659, 276));
  EXPECT_STREQ(Form->metaObject()->className(), "TForm1");

  const struct {
    const char* Name;
    const char* Caption;
    bool Enabled;
  } buttons[] = {
      {"OpenBtn", "&Öffnen", true},
      {"BtnviewSource", "", false},
      {"BtnViewDest", "", false},
      {"StartBtn", "&Starten", false},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(Child<QAbstractButton>(b.Name)->text(), QString::fromUtf8(b.Caption)) << b.Name;
    EXPECT_EQ(Enabled(b.Name), b.Enabled) << b.Name;
  }
  const struct {
    const char* Name;
    const char* Title;
  } boxes[] = {{"GroupBox3", "Input Datei "},       {"GroupBox1", "Gruppierung "},
               {"GroupBox4", "Costweight Version"}, {"GroupBox5", "Grouper Version "},
               {"Sprache", "DRG Texte "},           {"GroupBox2", "Output Datei "}};
  for (const auto& b : boxes)
    EXPECT_EQ(Child<QGroupBox>(b.Name)->title(), QString::fromUtf8(b.Title)) << b.Name;
  EXPECT_EQ(Text("OpenLabel"), kNoFile);
  EXPECT_EQ(Text("SaveLabel"), kNoFile);
  EXPECT_EQ(Text("Label1"), QString());
  EXPECT_TRUE(Child<QLabel>("Label1")->wordWrap());

  for (const char* name : {"GroupBox4", "GroupBox5", "Sprache"})
    EXPECT_EQ(Child<QWidget>(name)->size(), QSize(150, 100)) << name;
  EXPECT_EQ(Child<QWidget>("GroupBox3")->height(), 72);
  EXPECT_EQ(Child<QWidget>("GroupBox2")->height(), 46);
  EXPECT_EQ(Child<QWidget>("Panel1")->width(), 156);
  EXPECT_EQ(Child<QWidget>("Panel1")->geometry().right(), Form->width() - 1);
  EXPECT_TRUE(Child<QWidget>("Panel2")->isAncestorOf(Child<QWidget>("GroupBox1")));
  EXPECT_TRUE(Child<QWidget>("Panel1")->isAncestorOf(Child<QWidget>("StartBtn")));

  auto items = [](QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  };
  auto* cwList = Child<QListWidget>("cwList");
  auto* grouperList = Child<QListWidget>("GrouperList");
  // The cost-weight versions are those the profile table offers.
  QStringList offered;
  for (std::string_view v : OfferedVersions())
    offered << QString::fromUtf8(v.data(), qsizetype(v.size()));
  EXPECT_EQ(items(cwList), offered);
  EXPECT_EQ(items(grouperList),
            QStringList({"[1.3]", "[1.4]", "[1.5]", "[1.6]", "[1.7]", "[1.8]"}));
  // The newest version is selected.
  EXPECT_EQ(cwList->currentItem()->text(), offered.back());
  EXPECT_EQ(grouperList->currentItem()->text(), QStringLiteral("[1.8]"));

  const auto languages = Child<QWidget>("Sprache")->findChildren<QRadioButton*>();
  ASSERT_EQ(languages.size(), 3);
  EXPECT_EQ(languages[0]->text(), QStringLiteral("keine"));
  EXPECT_EQ(languages[1]->text(), QStringLiteral("deutsch"));
  EXPECT_EQ(languages[2]->text(), QString::fromUtf8("franz\xC3\xB6sisch"));
  EXPECT_TRUE(languages[0]->isChecked());

  EXPECT_EQ(Child<QFileDialog>("OpenDialog1")->nameFilters(),
            QStringList({"BFS-Dateien (*.dat)", "SPG Dateien (*.spi)"}));
}

// The shown command line and the argument list kormil gets, for each filter,
// language and version, and for file names that a shell would split or
// expand. kormil is also asked for its progress, which the line does not
// show.
TEST_F(KormilatorWindow, CommandLineForEachChoice) {
  const struct {
    const char* File;
    int Filter;
    int CwRow;       // -1: as selected at creation
    int GrouperRow;  // -1: as selected at creation
    int Language;
    const char* Shown;  // "%1" stands for the data directory
    const char* Args;
  } cases[] = {
      {"fall.dat", 1, 3, -1, 1,
       R"(kormil "-infile=%1fall.dat" -informat=MS "-cw=6.0" "-grouper=1.8" -language=D)",
       "-infile=%1fall.dat\n-informat=MS\n-cw=6.0\n-grouper=1.8\n-language=D\n-progress=-\n"},
      {"fall.spi", 2, 0, 0, 0,
       R"(kormil "-infile=%1fall.spi" -informat=DRG "-cw=3.1" "-grouper=1.3")",
       "-infile=%1fall.spi\n-informat=DRG\n-cw=3.1\n-grouper=1.3\n-progress=-\n"},
      {"mit Leer zeichen.dat", 1, 2, 3, 2,
       R"(kormil "-infile=%1mit Leer zeichen.dat" -informat=MS "-cw=5.1" "-grouper=1.6" -language=F)",
       "-infile=%1mit Leer "
       "zeichen.dat\n-informat=MS\n-cw=5.1\n-grouper=1.6\n-language=F\n-progress=-\n"},
      {"a\"b $HOME;`x` *.spi", 2, 1, 4, 0,
       R"(kormil "-infile=%1a"b $HOME;`x` *.spi" -informat=DRG "-cw=4.1" "-grouper=1.7")",
       "-infile=%1a\"b $HOME;`x` *.spi\n-informat=DRG\n-cw=4.1\n-grouper=1.7\n-progress=-\n"},
  };
  Open(TestHooks());
  const auto languages = Child<QWidget>("Sprache")->findChildren<QRadioButton*>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const QString in = DataFile(c.File, 128);
    Choose(in, c.Filter);
    EXPECT_EQ(Text("OpenLabel"), in);
    EXPECT_EQ(Text("SaveLabel"), ResultFileNameFor(in));
    if (c.CwRow >= 0) Child<QListWidget>("cwList")->setCurrentRow(c.CwRow);
    if (c.GrouperRow >= 0) Child<QListWidget>("GrouperList")->setCurrentRow(c.GrouperRow);
    QTest::mouseClick(languages[c.Language], Qt::LeftButton, {},
                      QPoint(6, languages[c.Language]->height() / 2));
    Click("StartBtn");

    EXPECT_EQ(Text("Label1"), QString::fromUtf8(c.Shown).arg(Q(DataDir)));
    EXPECT_EQ(Q(RecordedStart()), QStringLiteral("cwd=") + Q(Dir / "prog") + u'\n' +
                                      QString::fromUtf8(c.Args).arg(Q(DataDir)));
    EXPECT_EQ(LastMessage(), kFinished);
  }
}

TEST_F(KormilatorWindow, ButtonStatesThroughRuns) {
  Open(TestHooks());
  const QString good = DataFile("gut.dat", 128);
  const QString bad = DataFile("leer.dat", 0);

  NextChoice = {};  // cancelled: nothing changes
  Click("OpenBtn");
  EXPECT_EQ(DialogsShown, 1);
  EXPECT_EQ(Text("OpenLabel"), kNoFile);
  EXPECT_FALSE(Enabled("StartBtn"));
  EXPECT_FALSE(Enabled("BtnviewSource"));

  Choose(good);
  EXPECT_TRUE(Enabled("StartBtn"));
  EXPECT_TRUE(Enabled("BtnviewSource"));
  EXPECT_FALSE(Enabled("BtnViewDest"));

  Click("StartBtn");
  EXPECT_EQ(LastMessage(), kFinished);
  EXPECT_TRUE(Enabled("BtnViewDest"));
  EXPECT_EQ(WaitCursorAtMessage, std::vector<bool>({true}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  NextChoice = {};  // cancelling after a run keeps the run's file
  Click("OpenBtn");
  EXPECT_EQ(Text("OpenLabel"), good);
  EXPECT_TRUE(Enabled("BtnViewDest"));

  Choose(bad);
  EXPECT_FALSE(Enabled("BtnViewDest"));
  EXPECT_TRUE(Enabled("StartBtn"));
  EXPECT_TRUE(Enabled("BtnviewSource"));

  Click("StartBtn");
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Information);
  EXPECT_NE(LastMessage(), kFinished);
  EXPECT_FALSE(Enabled("BtnViewDest"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Choose(good);
  Click("StartBtn");
  EXPECT_EQ(LastMessage(), kFinished);
  EXPECT_TRUE(Enabled("BtnViewDest"));
}

// Success is judged by the result file alone: at least one whole 128 bytes.
TEST_F(KormilatorWindow, ShortOrMissingResultFileMeansNoResult) {
  const QString missing = QStringLiteral(
                              "3M-Grouper Output-Dateinicht gefunden. \r"
                              "Kontrollieren Sie den Pfad in ") +
                          Q(ProgDir) + QStringLiteral("kormil.ini \rund starten Sie Kormilan neu!");
  const struct {
    int Size;
    bool Success;
  } cases[] = {{0, false}, {1, false}, {127, false}, {128, true}, {1000, true}};
  Open(TestHooks());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    Choose(DataFile("fall" + std::to_string(c.Size) + ".dat", c.Size));
    Click("StartBtn");
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, TMessageKind::Information);
    EXPECT_EQ(LastMessage(), c.Success ? kFinished : missing);
    EXPECT_EQ(Enabled("BtnViewDest"), c.Success);
  }
}

// A kormil that fails part-way leaves whole lines behind and exit code 1:
// the window names the fault instead of reporting a finished run, and the
// partial file may still be viewed.
TEST_F(KormilatorWindow, FailedRunIsNotReportedAsFinished) {
  Open(TestHooks());
  WriteFileBytes(DataDir + "kaputt.dat", "1000\nfail\n");
  Choose(Q(DataDir + "kaputt.dat"));
  Click("StartBtn");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Error);
  EXPECT_EQ(LastMessage(), QStringLiteral("kormil: result run stopped at record 3\r\r"
                                          "Gruppierung mit Fehler abgebrochen (Exitcode 1). \r"
                                          "Die Output-Datei ist unvollst\u00e4ndig."));
  EXPECT_TRUE(Enabled("BtnViewDest"));
}

// kormil that leaves no result names the cause on its standard error: the
// box shows it first, then the window's own text. A flood of output neither
// hangs kormil nor fills the box: its last 4 KB are shown, from a line start.
TEST_F(KormilatorWindow, MissingResultShowsKormilsStandardError) {
  const QString missing = MissingResultMessage(Q(ProgDir));
  Open(TestHooks());
  WriteFileBytes(DataDir + "fehler.dat", "0\nfail\n");
  Choose(Q(DataDir + "fehler.dat"));
  Click("StartBtn");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Information);
  EXPECT_EQ(LastMessage(), QStringLiteral("kormil: result run stopped at record 3\r\r") + missing);
  EXPECT_FALSE(Enabled("BtnViewDest"));

  WriteFileBytes(DataDir + "flut.dat", "0\nflood\n");
  Choose(Q(DataDir + "flut.dat"));
  Click("StartBtn");
  ASSERT_EQ(Messages.size(), 2u);
  ASSERT_TRUE(LastMessage().endsWith(QStringLiteral("\r\r") + missing));
  const QString errors = LastMessage().chopped(missing.size() + 2);
  EXPECT_TRUE(errors.startsWith(QStringLiteral("kormil: flood line ")))
      << errors.left(60).toStdString();
  EXPECT_TRUE(errors.endsWith(QStringLiteral("\rkormil: flood ends here")));
  EXPECT_LE(errors.size(), kErrorOutputLimit);
  EXPECT_EQ(ReadFileBytes(DataDir + "kormil-runs.txt"), "start\nend\nstart\nend\n");
}

// While kormil runs the window handles its events (the timer fires), shows
// the wait cursor and has its buttons disabled; another start is ignored and
// the window stays open. The result, written only at kormil's end, is judged
// after it.
TEST_F(KormilatorWindow, WindowIsBusyButAliveWhileKormilRuns) {
  const char* buttons[] = {"OpenBtn",   "BtnviewSource", "BtnViewDest", "StartBtn",
                           "ReportBox", "cwList",        "GrouperList", "Sprache"};
  Open(TestHooks());
  Choose(DataFile("schnell.dat", 128));
  Click("StartBtn");
  ASSERT_TRUE(Enabled("BtnViewDest"));
  WriteFileBytes(DataDir + "langsam.dat", "128\nsleep 600\n");
  Choose(Q(DataDir + "langsam.dat"));
  ASSERT_FALSE(Enabled("BtnViewDest"));
  std::remove((DataDir + "kormil-runs.txt").c_str());

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++ticks > 1) return;
    for (const char* name : buttons) EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_TRUE(Enabled("CancelBtn"));
    const QCursor* cursor = QApplication::overrideCursor();
    EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
    Form->StartBtnClick();
    // Closing asks whether to cancel; "no" keeps the run and the window.
    EXPECT_FALSE(Form->close());
  });
  timer.start(20);
  Click("StartBtn");
  timer.stop();

  EXPECT_GT(ticks, 0);
  EXPECT_EQ(ReadFileBytes(DataDir + "kormil-runs.txt"), "start\nend\n");
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(LastMessage(), kFinished);
  for (const char* name : buttons) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("CancelBtn"));
  EXPECT_EQ(Questions, QStringList({QString::fromUtf8(CloseDuringRunQuestion())}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Form->isVisible());
}

// Closing the window during a run and answering "yes" cancels the run and
// closes the window once kormil has ended, without a message.
TEST_F(KormilatorWindow, ClosingDuringARunCancelsItWhenTheUserSaysSo) {
  Open(TestHooks());
  WriteFileBytes(DataDir + "langsam.dat", "128\nsleep 20000\n");
  Choose(Q(DataDir + "langsam.dat"));
  AnswerYes = true;
  QTimer::singleShot(200, [&] { EXPECT_FALSE(Form->close()); });
  QElapsedTimer clock;
  clock.start();
  Click("StartBtn");
  EXPECT_LT(clock.elapsed(), 10000);  // well before the stand-in's end
  QTest::qWait(50);                   // the close comes once the run is over
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Questions.size(), 1);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(ReadFileBytes(DataDir + "kormil-runs.txt"), "start\n");
}

// The real kormil on the sample, its stand-in grouper pausing after each
// record: the bar and the label follow the grouper stage, "Abbrechen" ends
// the run at once, kormil leaves no result and no temporary or partial file
// (the complete intermediate files of the stages before stay), and the
// window says the run was cancelled.
TEST_F(KormilatorWindow, AbbrechenEndsASlowRunAndLeavesNothingHalfDone) {
  WriteFileBytes(DataDir + "sample.dat", ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
  TFormHooks hooks = TestHooks();
  hooks.ProgramDir = Q(BinDir());
  Open(std::move(hooks));
  Choose(Q(DataDir + "sample.dat"), 1);
  ::setenv("KORMIL_GROUPER_PAUSE_MS", "150", 1);

  std::vector<int> grouperValues;
  QString label;
  QElapsedTimer sinceCancel;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (sinceCancel.isValid()) return;
    label = Text("ProgressLabel");
    if (!label.startsWith(QStringLiteral("Grouper:"))) return;
    const int value = Child<QProgressBar>("ProgressBar")->value();
    if (grouperValues.empty() || grouperValues.back() != value) grouperValues.push_back(value);
    if (grouperValues.size() < 3) return;
    EXPECT_TRUE(Enabled("CancelBtn"));
    sinceCancel.start();
    Click("CancelBtn");
  });
  watch.start(20);
  Click("StartBtn");
  watch.stop();
  const qint64 cancelToEnd = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
  ::unsetenv("KORMIL_GROUPER_PAUSE_MS");

  ASSERT_GE(grouperValues.size(), 3u) << "the bar did not move";
  EXPECT_TRUE(std::is_sorted(grouperValues.begin(), grouperValues.end()));
  EXPECT_GT(grouperValues.back(), 0);
  EXPECT_LT(grouperValues.back(), 100);
  EXPECT_TRUE(label.contains(QStringLiteral(" von 65\n"))) << label.toStdString();
  EXPECT_GE(cancelToEnd, 0);
  EXPECT_LT(cancelToEnd, 2000);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Information);
  EXPECT_EQ(LastMessage(), QString::fromUtf8(CancelledMessage()));
  EXPECT_FALSE(Enabled("BtnViewDest"));
  EXPECT_FALSE(Enabled("CancelBtn"));
  EXPECT_EQ(Text("ProgressLabel"), QString());
  EXPECT_EQ(QDir(Q(DataDir)).entryList(QDir::Files, QDir::Name),
            QStringList({"sample.dat", "sample.gri", "sample.txt"}));
}

// Without a directory of its own the window starts kormil in, and points
// the user to kormil.ini of, the directory of the running executable.
TEST_F(KormilatorWindow, ProgramDirDefaultsToTheFrontEndsDirectory) {
  TFormHooks hooks = TestHooks();
  hooks.ProgramDir.clear();
  hooks.KormilProgram = QStringLiteral(FAKE_KORMIL);
  Open(std::move(hooks));
  Choose(DataFile("fall.dat", 5));
  Click("StartBtn");
  const QString appDir = QCoreApplication::applicationDirPath() + u'/';
  EXPECT_EQ(Form->ProgramDir(), appDir);
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("Kontrollieren Sie den Pfad in ") + appDir +
                                     QStringLiteral("kormil.ini \r")))
      << LastMessage().toStdString();
  EXPECT_EQ(RecordedStart().substr(0, RecordedStart().find('\n') + 1),
            "cwd=" + QCoreApplication::applicationDirPath().toStdString() + "\n");
}

TEST_F(KormilatorWindow, KormilThatCannotBeStartedIsReported) {
  Open(TestHooks());
  Choose(DataFile("fall.dat", 128));
  Click("StartBtn");
  ASSERT_TRUE(Enabled("BtnViewDest"));

  ASSERT_TRUE(QFile::remove(Q(ProgDir + "kormil")));
  Click("StartBtn");
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Error);
  // Why the start failed, an empty line, then the window's own text.
  const QString shown = QStringLiteral("\r\rGroupererror:\r") + Text("Label1");
  EXPECT_TRUE(LastMessage().endsWith(shown)) << LastMessage().toStdString();
  EXPECT_FALSE(LastMessage().chopped(shown.size()).trimmed().isEmpty());
  EXPECT_TRUE(Text("Label1").startsWith(QStringLiteral("kormil \"-infile=")));
  EXPECT_TRUE(Enabled("BtnViewDest"));  // stays as it was
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KormilatorWindow, ViewersShowTheInputAndTheResultFile) {
  Open(TestHooks());
  const QString in = DataFile("fall.dat", 200);
  Click("BtnviewSource");  // disabled before a file is chosen
  Click("BtnViewDest");
  EXPECT_TRUE(Viewed.isEmpty());
  Choose(in);
  Click("BtnviewSource");
  Click("StartBtn");
  Click("BtnViewDest");
  EXPECT_EQ(Viewed, QStringList({in, Q(DataDir + "fall_drg.txt")}));
}

// "Bericht erstellen" is off at first; off, kormil is not asked for a report
// and "Bericht" stays disabled after a finished run.
TEST_F(KormilatorWindow, ReportBoxOffAsksForNoReport) {
  Open(TestHooks());
  auto* box = Child<QCheckBox>("ReportBox");
  EXPECT_EQ(box->text(), QStringLiteral("Bericht erstellen"));
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(Child<QWidget>("Panel1")->isAncestorOf(box));
  EXPECT_EQ(Child<QAbstractButton>("ReportBtn")->text(), QStringLiteral("Bericht"));
  EXPECT_FALSE(Enabled("ReportBtn"));

  Choose(DataFile("fall.dat", 128));
  Click("StartBtn");
  EXPECT_EQ(LastMessage(), kFinished);
  EXPECT_EQ(RecordedStart().find("-report="), std::string::npos) << RecordedStart();
  EXPECT_FALSE(Text("Label1").contains(QStringLiteral("-report=")));
  EXPECT_FALSE(FileExists(DataDir + "fall_drg.html"));
  EXPECT_FALSE(Enabled("ReportBtn"));
  Form->ReportBtnClick();
  EXPECT_TRUE(Viewed.isEmpty());
}

// On, kormil gets the report file beside the result file as one argument;
// after the finished run "Bericht" opens exactly that file, and says so
// when the file has gone.
TEST_F(KormilatorWindow, ReportOnIsAskedForAndOpenedAfterAFinishedRun) {
  Open(TestHooks());
  const QString report = Q(DataDir + "mit Leer zeichen_drg.html");
  ClickIndicator("ReportBox");
  ASSERT_TRUE(Child<QCheckBox>("ReportBox")->isChecked());
  Choose(DataFile("mit Leer zeichen.dat", 128));
  EXPECT_FALSE(Enabled("ReportBtn"));
  Click("StartBtn");
  EXPECT_EQ(LastMessage(), kFinished);
  EXPECT_EQ(Q(RecordedStart()).split(u'\n').at(5), QStringLiteral("-report=") + report);
  EXPECT_TRUE(Text("Label1").endsWith(QStringLiteral(" \"-report=") + report + u'"'));
  EXPECT_EQ(Form->ReportFileName(), report);
  ASSERT_TRUE(Enabled("ReportBtn"));
  Click("ReportBtn");
  EXPECT_EQ(Viewed, QStringList({report}));

  // Off, the report is not offered; on again, it is.
  ClickIndicator("ReportBox");
  EXPECT_FALSE(Enabled("ReportBtn"));
  ClickIndicator("ReportBox");
  EXPECT_TRUE(Enabled("ReportBtn"));

  ASSERT_TRUE(QFile::remove(report));
  Click("ReportBtn");
  EXPECT_EQ(Viewed.size(), 1);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Error);
  EXPECT_EQ(LastMessage(), MissingReportMessage(report));

  // Another input file: the report of the last one is not its report.
  Choose(DataFile("andere.dat", 128));
  EXPECT_FALSE(Enabled("ReportBtn"));
}

// Only a finished run offers its report: not a run that failed (even when
// kormil wrote the report file), left no result, or could not be started.
TEST_F(KormilatorWindow, ReportIsNotOfferedAfterAFailedRun) {
  const struct {
    const char* Name;
    const char* Input;
  } failures[] = {
      {"teil.dat", "1000\nfail\n"},
      {"fehler.dat", "0\nfail\n"},
      {"leer.dat", "0\n"},
  };
  Open(TestHooks());
  ClickIndicator("ReportBox");
  for (const auto& f : failures) {
    SCOPED_TRACE(f.Name);
    Choose(DataFile("gut.dat", 128));
    Click("StartBtn");
    ASSERT_TRUE(Enabled("ReportBtn"));
    WriteFileBytes(DataDir + f.Name, f.Input);
    Choose(Q(DataDir + f.Name));
    Click("StartBtn");
    EXPECT_NE(RecordedStart().find("\n-report="), std::string::npos);
    EXPECT_NE(LastMessage(), kFinished);
    EXPECT_FALSE(Enabled("ReportBtn"));
  }
  EXPECT_TRUE(FileExists(DataDir + "teil_drg.html"));

  Choose(DataFile("gut.dat", 128));
  Click("StartBtn");
  ASSERT_TRUE(Enabled("ReportBtn"));
  ASSERT_TRUE(QFile::remove(Q(ProgDir + "kormil")));
  Click("StartBtn");
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("\r\rGroupererror:")));
  EXPECT_FALSE(Enabled("ReportBtn"));
  EXPECT_TRUE(Enabled("ReportBox"));
}

TEST_F(KormilatorWindow, CommandFileHoldsTheCommandLineOfTheLastRun) {
  TFormHooks hooks = TestHooks();
  hooks.CommandFile = Q(Dir / "kormilan.txt");
  Open(std::move(hooks));
  Choose(DataFile("erste.dat", 128));
  Click("StartBtn");
  Choose(DataFile("zweite.spi", 128), 2);
  Click("StartBtn");
  EXPECT_EQ(ReadFileBytes(Dir / "kormilan.txt"), Text("Label1").toStdString() + "\r\n");
  EXPECT_NE(Text("Label1").indexOf(QStringLiteral("zweite.spi")), -1);
}

// Qt's own texts in German, as the window's: the open-file dialog and the
// buttons of the question asked on closing.
TEST_F(KormilatorWindow, QtsOwnTextsAreGerman) {
  ASSERT_TRUE(InstallGermanQtTexts());
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  QStringList texts;
  for (QAbstractButton* b : buttons->buttons()) texts << b->text();
  texts.sort();
  EXPECT_EQ(texts, QStringList({"&\u00d6ffnen", "Abbrechen"}));
  QMessageBox question(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
  EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
}

// Runs `answer` on the first modal window that appears.
void AnswerNextModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start(20);
}

// The dialog and the message box the window shows when nothing replaces
// them: the dialog's filter picks the input format, the box breaks the
// message at "\r".
TEST_F(KormilatorWindow, OwnDialogAndMessageBox) {
  const QString in = DataFile("fall.spi", 128);
  TFormHooks hooks;
  hooks.ProgramDir = Q(Dir / "leer/");  // no kormil there
  Open(std::move(hooks));

  // The dialog as drawn by Qt, so that the test can fill it in.
  Child<QFileDialog>("OpenDialog1")->setOption(QFileDialog::DontUseNativeDialog);
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "not the file dialog";
      modal->close();
      return;
    }
    EXPECT_EQ(dialog->objectName(), QStringLiteral("OpenDialog1"));
    dialog->selectNameFilter(QStringLiteral("SPG Dateien (*.spi)"));
    // The file name field of the dialog, as if typed into.
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (fileName) fileName->setText(in);
    QMetaObject::invokeMethod(dialog, "accept");
    if (dialog->isVisible()) dialog->reject();  // the test fails below, but does not hang
  });
  Click("OpenBtn");
  ASSERT_EQ(Text("OpenLabel"), in);

  QString boxText;
  AnswerNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      modal->close();
      return;
    }
    boxText = box->text();
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->button(QMessageBox::Ok)->click();
  });
  Click("StartBtn");
  EXPECT_TRUE(boxText.endsWith(QStringLiteral("\n\nGroupererror:\n") + Text("Label1")))
      << boxText.toStdString();
  EXPECT_TRUE(Text("Label1").contains(QStringLiteral(" -informat=DRG ")));
}

// The whole pipeline as installed: the built kormil of the build's program
// directory (the front-end's program directory here) with its kormil.ini,
// indexes and grouper, on the sample BFS file. The result is the one kormil
// writes when started by hand with the same choices.
TEST_F(KormilatorWindow, RealKormilGroupsTheSampleFile) {
  const std::string sample = SourceDir() + "data/examples/sample.dat";
  ASSERT_TRUE(FileExists(sample));
  WriteFileBytes(DataDir + "sample.dat", ReadFileBytes(sample));
  TFormHooks hooks = TestHooks();
  hooks.ProgramDir = Q(BinDir());
  Open(std::move(hooks));
  Choose(Q(DataDir + "sample.dat"), 1);
  const auto languages = Child<QWidget>("Sprache")->findChildren<QRadioButton*>();
  languages[1]->click();
  Click("StartBtn");
  EXPECT_EQ(LastMessage(), kFinished);
  EXPECT_TRUE(Enabled("BtnViewDest"));
  const std::string viaWindow = ReadFileBytes(DataDir + "sample_drg.txt");
  // The window's choice: the newest version, grouper 1.8.
  const std::string newest(OfferedVersions().back());

  TTempDir byHand("frontend");
  WriteFileBytes(byHand / "sample.dat", ReadFileBytes(sample));
  const TRunResult run =
      RunProgram({BinDir() + "kormil", "-infile=" + byHand / "sample.dat", "-informat=MS",
                  "-cw=" + newest, "-grouper=1.8", "-language=D"},
                 BinDir());
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_GE(viaWindow.size(), 128u);
  EXPECT_EQ(viaWindow, ReadFileBytes(byHand / "sample_drg.txt"));
}

// "Fall erklären" beside the result file: enabled once a run left a result
// and a case id is typed; the account of kormil-explain, as it writes it, in
// the viewer; a case it cannot explain is told with its reason first.
TEST_F(KormilatorWindow, FallErklaerenShowsTheAccountOfACase) {
  WriteFileBytes(DataDir + "sample.dat", ReadFileBytes(SourceDir() + "data/examples/sample.dat"));
  TFormHooks hooks = TestHooks();
  hooks.ProgramDir = Q(BinDir());
  hooks.ExplainFile = Q(Dir / "erklaerung.txt");
  Open(std::move(hooks));
  auto* caseId = Child<QLineEdit>("CaseIdEdit");
  EXPECT_EQ(Child<QAbstractButton>("ExplainBtn")->text(), QString::fromUtf8("Fall erkl\u00e4ren"));
  Choose(Q(DataDir + "sample.dat"), 1);
  caseId->setText(QStringLiteral("C03"));
  EXPECT_FALSE(Enabled("ExplainBtn"));  // no result yet
  Click("StartBtn");
  ASSERT_EQ(LastMessage(), kFinished);
  EXPECT_TRUE(Enabled("ExplainBtn"));
  caseId->clear();
  EXPECT_FALSE(Enabled("ExplainBtn"));

  QTest::keyClicks(caseId, QStringLiteral("C03"));
  Click("ExplainBtn");
  ASSERT_EQ(Viewed, QStringList({Q(Dir / "erklaerung.txt")}));
  const TRunResult byHand =
      RunProgram({BinDir() + "kormil-explain", DataDir + "sample_drg.txt", "C03"}, BinDir());
  ASSERT_EQ(byHand.ExitCode, 0) << byHand.Stderr;
  EXPECT_EQ(ReadFileBytes(Dir / "erklaerung.txt"), byHand.Stdout);
  EXPECT_EQ(Messages.size(), 1u);

  caseId->setText(QStringLiteral("KEIN"));
  Click("ExplainBtn");
  EXPECT_EQ(Viewed.size(), 1);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages.back().first, TMessageKind::Error);
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("kormil-explain: ")))
      << LastMessage().toStdString();
  EXPECT_TRUE(
      LastMessage().endsWith(QString::fromUtf8("\r\rDer Fall kann nicht erkl\u00e4rt werden.")))
      << LastMessage().toStdString();
}

}  // namespace
