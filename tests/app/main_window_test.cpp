// The main window driven as a person would: through the table's editors, the
// check boxes, the tabs and the file commands. Message boxes and file
// dialogs are answered by a seam.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <deque>
#include <functional>
#include <random>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QPushButton>

#include "files/file_texts.h"
#include "engine/compute.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/app_start.h"
#include "shell/frozen_panes.h"
#include "shell/main_window.h"
#include "shell/program_data.h"
#include "shell/new_problem_dialog.h"
#include "shell/texts.h"
#include "shell/analysis_windows.h"
#include "views/ranking_geometry.h"
#include "views/ranking_window.h"
#include "fake_ui.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;

  ShellFolders Folders() { return {dir_.filePath("settings"), dir_.filePath("docs")}; }
  QString Path(const QString& name) { return dir_.filePath(name); }
  Store& St() { return form_->St(); }
  Session& Sess() { return form_->Sess(); }
  void Start() {
    form_ = std::make_unique<MainWindow>(Folders(), PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  QModelIndex Cell(int row, int col) { return form_->model->index(row, col); }
  QString Shown(int row, int col) { return Cell(row, col).data().toString(); }

  // Clicks a cell, types into its editor and presses Enter.
  void Type(int row, int col, const QString& text) {
    QTableView* v = form_->mainGrid;
    QModelIndex ix = Cell(row, col);
    v->scrollTo(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    auto* edit = Editor<QLineEdit>();
    QVERIFY2(edit, "no editor opened");
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
  }
  // The open editor; closed ones linger until deleted later.
  template <typename T>
  T* Editor() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (T* e : form_->mainGrid->viewport()->findChildren<T*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  void ClickCell(int row, int col) {
    QTableView* v = form_->mainGrid;
    QModelIndex ix = Cell(row, col);
    v->scrollTo(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
  }
  void WriteIni(const QByteArray& text) {
    QDir().mkpath(Folders().Settings);
    QFile f(QDir(Folders().Settings).filePath("PROMETHEE.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    ui_ = FakeUi();
    UiSeam::Install(&ui_);
  }
  void cleanup() {
    if (form_) {
      Sess().IsSaved = true;  // no question while closing
      form_.reset();
    }
    UiSeam::Install(nullptr);
    QVERIFY2(ui_.answers.empty(), "a prepared answer was not asked for");
  }

  void startsOnTheSampleProblem() {
    Start();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta - sin nombre (guardado)"));
    QCOMPARE(St().Na, 6);
    QCOMPARE(form_->model->rowCount(), St().Na + 18);
    QCOMPARE(form_->model->columnCount(), St().Nc + 4);
    QCOMPARE(form_->scenarioTabs->count(), St().Ns + 1);
    QCOMPARE(form_->scenarioTabs->tabText(0), txt::kAll);
    QCOMPARE(Sess().CurrentTab, 1);
    for (QAction* a : form_->recentItems) QCOMPARE(a->text(), txt::kRecentEmpty);
    QCOMPARE(form_->statusPanels->Texts().value(0), QStringLiteral("Alternativas: 6 (6 activo)"));
    QCOMPARE(form_->statusPanels->Texts().value(4), QStringLiteral("Guardado"));
    QCOMPARE(Shown(kRowWeight, 2), QStringLiteral("Peso"));
    QVERIFY(QFileInfo(Folders().Documents + "/Images").isDir());
  }

  void typedWeightChangesTheFlows() {
    Start();
    int k = form_->model->CritAt(4);
    int best = St().Order[1][1];
    std::vector<double> before;
    for (int a = 1; a <= St().Na; ++a) before.push_back(St().Phi[a][1]);
    Type(kRowWeight, 4, "25");
    QCOMPARE(St().Criteria[k].Pref[1].Weight, 25.0);
    QCOMPARE(Shown(kRowWeight, 4), QStringLiteral("25,00"));  // the sample's Belgian format
    bool changed = false;
    for (int a = 1; a <= St().Na; ++a) changed = changed || St().Phi[a][1] != before[a - 1];
    QVERIFY(changed);
    QVERIFY(form_->windowTitle().endsWith("(no guardado)"));
    QCOMPARE(form_->statusPanels->Texts().value(4), QStringLiteral("NO guardado"));
    Q_UNUSED(best);
    // A word in the weight row is refused without a message.
    Type(kRowWeight, 4, "mucho");
    QCOMPARE(St().Criteria[k].Pref[1].Weight, 25.0);
    QVERIFY(ui_.errors.isEmpty());
  }

  void questionMarkMakesAnEvaluationMissing() {
    Start();
    int k = form_->model->CritAt(4), a = form_->model->ActionAt(18);
    Type(18, 4, "?");
    QVERIFY(St().Cells[FlatIndex(St(), k, a, 1)].Missing);
    QCOMPARE(Shown(18, 4), QStringLiteral("n/a"));
    // A word in an evaluation is a conversion error; nothing is stored.
    Type(19, 4, "doce");
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(ui_.errors[0].contains("doce"));
    QVERIFY(!St().Cells[FlatIndex(St(), k, form_->model->ActionAt(19), 1)].Missing);
    // A number clears the missing mark and recolours the column.
    Type(18, 4, "1000000");
    QVERIFY(!St().Cells[FlatIndex(St(), k, a, 1)].Missing);
    QCOMPARE(St().Criteria[k].Stat[1].Max, 1000000.0);
    QColor want = St().Criteria[k].Pref[1].Min ? QColor(Qt::red) : QColor(0, 0x80, 0);
    QCOMPARE(Cell(18, 4).data(Qt::ForegroundRole).value<QColor>(), want);
  }

  void thresholdRowsFollowThePreferenceFunction() {
    Start();
    int k = form_->model->CritAt(4);
    TPrefParams& p = St().Criteria[k].Pref[1];
    form_->model->setData(form_->model->index(kRowPrefFn, 4), 2, ListIndexRole);  // V-shape
    QCOMPARE(p.PrefFn, 3);
    QCOMPARE(Shown(kRowQ, 4), QStringLiteral("n/a"));
    QVERIFY(Shown(kRowP, 4) != QStringLiteral("n/a"));
    double q = p.Q;
    Type(kRowQ, 4, "7");  // does not apply: refused
    QCOMPARE(p.Q, q);
    QCOMPARE(Shown(kRowQ, 4), QStringLiteral("n/a"));
    Type(kRowP, 4, "x1");  // applies, not a number: conversion error
    QCOMPARE(ui_.errors.size(), 1);
    Type(kRowP, 4, "12");
    QCOMPARE(p.P, 12.0);
    // The direction list through its editor.
    ClickCell(kRowMinMax, 4);
    auto* combo = Editor<QComboBox>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    bool wasMin = p.Min;
    combo->setCurrentIndex(wasMin ? 1 : 0);
    emit combo->activated(combo->currentIndex());
    QApplication::processEvents();
    QCOMPARE(p.Min, !wasMin);
    QCOMPARE(Shown(kRowMinMax, 4), QString(wasMin ? "max" : "min"));
  }

  // The table and its frozen panes share one delegate: an editor's commit
  // and close reach only the view that holds it, with nothing on stderr.
  void editorsCloseOnceWithoutWarnings() {
    Start();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
          if (type != QtDebugMsg) warnings << text;
        });
    Type(kRowWeight, 4, "3");   // Enter
    Type(18, 4, "doce");        // refused with a message
    Type(kRowUnit, 4, "km");    // a head row, under the frozen head
    ClickCell(kRowMinMax, 4);   // a list, chosen
    if (auto* combo = Editor<QComboBox>()) {
      combo->setCurrentIndex(1 - combo->currentIndex());
      emit combo->activated(combo->currentIndex());
    }
    ClickCell(19, 4);           // an editor left by a click elsewhere
    if (auto* edit = Editor<QLineEdit>()) QTest::keyClicks(edit, "5");
    ClickCell(19, 5);
    QApplication::processEvents();
    qInstallMessageHandler(previous);
    ui_.errors.clear();
    QStringList belong;
    for (const QString& w : warnings)
      if (w.contains("does not belong")) belong << w;
    QVERIFY2(belong.isEmpty(), qPrintable(belong.join('\n')));
  }

  void nothingIsEditableOnTodos() {
    Start();
    form_->scenarioTabs->setCurrentIndex(0);
    QCOMPARE(Sess().CurrentTab, 0);
    QCOMPARE(Shown(kRowWeight, 4), QStringLiteral("n/a"));
    QCOMPARE(Shown(18, 4), QStringLiteral("(todos)"));
    QCOMPARE(Shown(kRowName, 2), txt::kAll);
    QVERIFY(Shown(kRowMean, 4) != QStringLiteral("n/a"));  // statistics over all scenarios
    ClickCell(18, 4);
    QVERIFY(!Editor<QLineEdit>());
    QVERIFY(!form_->model->setData(Cell(kRowWeight, 4), "3", Qt::EditRole));
    QVERIFY(Sess().IsSaved);
    form_->scenarioTabs->setCurrentIndex(1);
    QCOMPARE(Sess().CurrentTab, 1);
  }

  // The tab shown belongs to the session: a view follows it, while the
  // problem, its results, its file and the undo history stay as they were.
  void switchingTabsLeavesTheProblemAlone() {
    Start();
    form_->addNewScenario();  // no evaluations yet: ranked otherwise than scenario 1
    QCOMPARE(St().Ns, 2);
    form_->Windows().Show(WinId::Ranking);
    auto* ranking = qobject_cast<RankingWindow*>(form_->Windows().Window(WinId::Ranking));
    QVERIFY(ranking && ranking->isVisible());
    const Store before = St();
    const std::string bytes = FormatProblemFile(St());
    const long long version = form_->Hist().Version();
    const bool saved = Sess().IsSaved;
    // The labels and where they stand: the flows place them.
    auto texts = [](const Picture& pic) {
      std::vector<std::string> out;
      for (const PicItem& it : pic.Items)
        if (it.Kind == PicKind::Text)
          out.push_back(it.Text + "@" + std::to_string(it.P[0].x) + "," +
                        std::to_string(it.P[0].y));
      return out;
    };
    std::vector<std::vector<std::string>> shown;
    for (int tab : {1, 2, 0, 1}) {
      form_->scenarioTabs->setCurrentIndex(tab);
      QCOMPARE(Sess().CurrentTab, tab);
      const std::vector<std::string> drawn = texts(ranking->Geometry(471, 446));
      QCOMPARE(drawn, texts(RankingGeometry(St(), St().ScenOrder[tab], ranking->ViewState(),
                                            form_->NumberFormat(), 471, 446)));
      shown.push_back(drawn);
      QCOMPARE(FormatProblemFile(St()), bytes);
      QVERIFY(St().Phi == before.Phi && St().PhiPlus == before.PhiPlus &&
              St().PhiMinus == before.PhiMinus && St().Order == before.Order);
      QCOMPARE(form_->Hist().Version(), version);
      QCOMPARE(Sess().IsSaved, saved);
    }
    QVERIFY(shown[0] != shown[1]);
    QVERIFY(shown[3] == shown[0]);
  }

  void lastActiveItemsCannotBeUnticked() {
    Start();
    for (int c = 4; c < form_->model->columnCount(); ++c) ClickCell(kRowCheck, c);
    QCOMPARE(St().NcActive, 1);
    QVERIFY(St().Criteria[form_->model->CritAt(form_->model->columnCount() - 1)].Active);
    QVERIFY(Cell(kRowCheck, form_->model->columnCount() - 1).data(CheckedRole).toBool());
    QCOMPARE(Cell(kRowUnit, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
    for (int r = 18; r < form_->model->rowCount(); ++r) ClickCell(r, kColCheck);
    QCOMPARE(St().NaActive, 2);
    ClickCell(18, kColCheck);  // ticking again is always allowed
    QCOMPARE(St().NaActive, 3);
  }

  void answeringNoChangesNothing() {
    Start();
    Type(kRowWeight, 4, "9");
    QVERIFY(!Sess().IsSaved);
    int na = St().Na;
    QString title = form_->windowTitle();
    ui_.answers = {false, false, false};
    ui_.files = {Path("never.qzg")};
    form_->newProblem();
    form_->openProblem();
    form_->loadTemplate();
    QCOMPARE(ui_.questions, QStringList({txt::kConfirmLoss, txt::kConfirmLoss, txt::kConfirmLoss}));
    QCOMPARE(St().Na, na);
    QVERIFY(!Sess().IsSaved);
    QVERIFY(Sess().CurrentFile.empty());
    QCOMPARE(form_->windowTitle(), title);
    QCOMPARE(ui_.files.size(), size_t(1));  // no dialog was shown
    ui_.files.clear();
  }

  void saveReopenAndCompare() {
    Start();
    Type(18, 5, "42");
    ui_.files = {Path("uno")};  // the suffix is added
    form_->saveAs();
    QString file = Path("uno.qzg");
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta - uno.qzg (guardado)"));
    QCOMPARE(QString::fromStdString(form_->Settings().RecentFiles[0]), file);
    QCOMPARE(form_->recentItems[0]->text(), file);
    QVERIFY(!form_->saveItem->isEnabled());
    std::string saved = FormatProblemFile(St());
    Type(18, 5, "43");
    ui_.answers = {true};
    ui_.files = {file};
    form_->openProblem();
    QCOMPARE(FormatProblemFile(St()), saved);
    QCOMPARE(Shown(18, 5).left(2), QStringLiteral("42"));
    QVERIFY(Sess().IsSaved);
    // Save as onto an existing file asks first; No keeps the file.
    Type(18, 5, "44");
    ui_.files = {file};
    ui_.answers = {false};
    form_->saveAs();
    QCOMPARE(ui_.questions.last(),
             QStringLiteral("El archivo ya existe y será reemplazado. Está seguro?"));
    QVERIFY(!Sess().IsSaved);
    // Save writes to the current file without asking.
    form_->save();
    QVERIFY(Sess().IsSaved);
    QVERIFY(FormatProblemFile(St()) != saved);
  }

  void recentFilesOrder() {
    Start();
    QStringList names{"a.qzg", "b.qzg", "c.qzg"};
    for (const QString& n : names) {
      ui_.files = {Path(n)};
      form_->saveAs();
    }
    auto recent = [this] {
      QStringList l;
      for (QAction* a : form_->recentItems) l << QFileInfo(a->text()).fileName();
      return l;
    };
    QCOMPARE(recent(), QStringList({"c.qzg", "b.qzg", "a.qzg", "<vacío>", "<vacío>"}));
    form_->LoadRecentFile(3);
    QCOMPARE(recent(), QStringList({"a.qzg", "c.qzg", "b.qzg", "<vacío>", "<vacío>"}));
    QCOMPARE(QFileInfo(QString::fromStdString(Sess().CurrentFile)).fileName(), QStringLiteral("a.qzg"));
    // A recent file that is gone: nothing happens, no message.
    QFile::remove(Path("b.qzg"));
    form_->LoadRecentFile(3);
    QVERIFY(ui_.errors.isEmpty());
    form_->LoadRecentFile(4);  // "<vacío>"
    QCOMPARE(recent()[0], QStringLiteral("a.qzg"));
  }

  void unreadableFileChangesNothing() {
    Start();
    ui_.files = {Path("keep.qzg")};
    form_->saveAs();
    std::string before = FormatProblemFile(St());
    QFile junk(Path("junk.qzg"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("hola\r\nmundo\r\n");
    junk.close();
    ui_.files = {junk.fileName()};
    form_->openProblem();
    QCOMPARE(ui_.errors,
             QStringList({QString::fromStdString(ftxt::NotAProblem(junk.fileName().toStdString()))}));
    QCOMPARE(FormatProblemFile(St()), before);
    QCOMPARE(QString::fromStdString(Sess().CurrentFile), Path("keep.qzg"));
    QCOMPARE(QFileInfo(form_->recentItems[0]->text()).fileName(), QStringLiteral("keep.qzg"));
    QCOMPARE(form_->recentItems[1]->text(), txt::kRecentEmpty);
  }

  void legacyFileInTheRecentListIsReadAsLegacy() {
    QString legacy = QStringLiteral(ORV_FIXTURES "/legacy.qzg");
    QVERIFY2(QFileInfo::exists(legacy), "the legacy fixture is missing");
    Store probe;
    bool ordinaryReads = true;
    try {
      ReadProblemFile(probe, legacy.toStdString(), false);
    } catch (const std::exception&) {
      ordinaryReads = false;
    }
    QVERIFY2(!ordinaryReads, "the fixture must be readable only in the legacy mode");
    WriteIni(("RECENT\r\n" + legacy + "\r\n\r\n\r\n\r\n\r\n").toUtf8());
    Start();
    form_->LoadRecentFile(1);
    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(QString::fromStdString(Sess().CurrentFile), legacy);
  }

  void templatesLeaveTheProblemUnnamed() {
    Start();
    Type(kRowWeight, 4, "3");
    ui_.files = {Path("plantilla.qzt")};
    form_->saveTemplate();
    QVERIFY(QFileInfo::exists(Path("plantilla.qzt")));
    QVERIFY(!Sess().IsSaved);  // the problem itself was not saved
    QVERIFY(Sess().CurrentFile.empty());
    QCOMPARE(form_->recentItems[0]->text(), txt::kRecentEmpty);
    ui_.answers = {true};
    ui_.files = {Path("plantilla.qzt")};
    form_->loadTemplate();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta - sin nombre (no guardado)"));
    QCOMPARE(St().Criteria[form_->model->CritAt(4)].Pref[1].Weight, 3.0);
    ui_.files = {Path("nuevo.qzg")};
    form_->save();  // asks for a name
    QVERIFY(QFileInfo::exists(Path("nuevo.qzg")));
  }

  void newProblemThroughTheDialog() {
    Start();
    ui_.onExec = [](QDialog& d) {
      auto& dlg = dynamic_cast<NewProblemDialog&>(d);
      if (dlg.windowTitle() != QStringLiteral("Crear un nuevo problema")) return 0;
      dlg.SetSizes(3, 2, 2);
      dlg.accept();
      return dlg.result();
    };
    form_->newProblem();
    QCOMPARE(St().Na, 3);
    QCOMPARE(St().Nc, 2);
    QCOMPARE(St().Ns, 2);
    QCOMPARE(form_->scenarioTabs->count(), 3);
    QCOMPARE(form_->model->rowCount(), 21);
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta - sin nombre (no guardado)"));
    // Too large: the dialog says why and stays; the problem stays.
    ui_.answers = {true};
    ui_.onExec = [](QDialog& d) {
      auto& dlg = dynamic_cast<NewProblemDialog&>(d);
      dlg.SetSizes(1000, 100, 2);
      dlg.accept();
      int r = dlg.result();
      dlg.reject();
      return r == QDialog::Accepted ? r : dlg.result();
    };
    form_->newProblem();
    QCOMPARE(ui_.messages.size(), 1);
    QCOMPARE(St().Na, 3);
    // A number typed past a limit is refused with the limit, never cut to
    // what the box would take.
    struct Typed {
      QSpinBox* NewProblemDialog::*box;
      const char* text;
      QString message;
    };
    const Typed typed[] = {
        {&NewProblemDialog::scenariosSpin, "12", "El número de escenarios no puede pasar de 10."},
        {&NewProblemDialog::criteriaSpin, "10001", "El número de criterios no puede pasar de 10000."},
        {&NewProblemDialog::actionsSpin, "12000", "El número de alternativas no puede pasar de 10000."},
    };
    for (const Typed& t : typed) {
      ui_.messages.clear();
      NewProblemDialog dlg;
      dlg.show();
      QSpinBox* box = dlg.*t.box;
      box->selectAll();
      QTest::keyClicks(box, QString::fromLatin1(t.text));
      dlg.accept();
      QCOMPARE(dlg.result(), int(QDialog::Rejected));
      QCOMPARE(ui_.messages, QStringList{t.message});
    }
    NewProblemDialog dlg;
    dlg.actionsSpin->setValue(1);
    QCOMPARE(dlg.Actions(), 2);
  }

  void settingsFileInAnotherOrderWithABadValue() {
    QString recent = Path("ultimo.qzg");
    WriteIni("STICK\r\n3\r\nnoise\r\nSTARTUP\r\nuno\r\nRECENT\r\n" + recent.toUtf8() +
             "\r\n<vacío>\r\n<vacío>\r\n<vacío>\r\n<vacío>\r\nLOCALS\r\n2\r\n");
    Start();
    QCOMPARE(form_->Settings().StickCorner, 3);
    QCOMPARE(form_->Settings().StartUpMode, -1);
    QCOMPARE(form_->recentItems[0]->text(), recent);
    QCOMPARE(form_->Settings().CurrentLocale, 2);
    QCOMPARE(QString::fromStdString(form_->NumberFormat().DecimalSep), QStringLiteral(","));
    QVERIFY(form_->statusPanels->Texts().value(3).startsWith("Locale: Belgium [€/,]"));
    // The Belgian format in the table.
    Type(kRowWeight, 4, "2,5");
    QCOMPARE(St().Criteria[form_->model->CritAt(4)].Pref[1].Weight, 2.5);
    QCOMPARE(Shown(kRowWeight, 4), QStringLiteral("2,50"));
    Type(kRowWeight, 4, "3.5");  // the other decimal point is not a number here
    QCOMPARE(St().Criteria[form_->model->CritAt(4)].Pref[1].Weight, 2.5);
  }

  void lastFileThatFailsFallsBackToTheSample() {
    QFile bad(Path("roto.qzg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("PROMETHEE\r\nbasura\r\n");
    bad.close();
    WriteIni("STARTUP\r\n1\r\nRECENT\r\n" + bad.fileName().toUtf8() + "\r\n\r\n\r\n\r\n\r\n");
    Start();
    QCOMPARE(St().Na, 6);
    QVERIFY(Sess().CurrentFile.empty());
    QCOMPARE(ui_.errors.size(), 1);
  }

  void closingAsksAndWritesTheSettings() {
    Start();
    Type(kRowWeight, 4, "4");
    ui_.answers = {false};
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    QVERIFY(QFileInfo::exists(form_->SettingsFile()));
    ui_.answers = {true};
    form_->exitProgram();
    QVERIFY(!form_->isVisible());
  }

  void fileNamedOnTheCommandLineOpensOnce() {
    Start();
    ui_.files = {Path("cmd.qzg")};
    form_->saveAs();
    form_.reset();
    Start();
    form_->SetStartFile(Path("cmd.qzg"));
    form_->OpenStartFile();
    QCOMPARE(QString::fromStdString(Sess().CurrentFile), Path("cmd.qzg"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta - cmd.qzg (guardado)"));
  }

  // "Ayuda/Ejemplos": the examples come from share/orvanta beside the
  // program (here the build folder's, found from the test program's own
  // place); the first use copies them all into the documents folder and
  // opens the chosen copy; a copy changed by the user is kept.
  void examplesAreCopiedToTheDocumentsFolderAndOpened() {
    const QStringList files = ExampleFiles(ProgramDataFolder());
    QVERIFY2(!files.isEmpty(), qPrintable(ProgramDataFolder()));
    Start();
    QList<QAction*> items = form_->examplesMenu->actions();
    QCOMPARE(items.size(), files.size());
    QCOMPARE(items[0]->text(), ExampleCaption(files[0]));
    const QString copies = QDir(Folders().Documents).filePath(txt::kExamplesFolder);
    QVERIFY(!QFileInfo::exists(copies));

    items[0]->trigger();
    for (const QString& f : files) {
      const QFileInfo copy(QDir(copies).filePath(QFileInfo(f).fileName()));
      QVERIFY2(copy.isFile(), qPrintable(copy.filePath()));
      QVERIFY(copy.isWritable());
    }
    const QString first = QDir(copies).filePath(QFileInfo(files[0]).fileName());
    QCOMPARE(QString::fromStdString(Sess().CurrentFile), first);
    QCOMPARE(form_->windowTitle(),
             "Orvanta - " + QFileInfo(first).fileName() + " (guardado)");
    QVERIFY(!QString::fromStdString(St().InfPro.Desc).isEmpty());  // the source is named

    // The user's own version of the copy stays.
    QVERIFY(QFile::remove(first));
    QVERIFY(QFile::copy(QStringLiteral(ORV_FIXTURES "/small.qzg"), first));
    items[0]->trigger();
    QCOMPARE(St().Na, 3);

    // Unsaved changes are asked about first; "No" keeps them.
    Sess().IsSaved = false;
    ui_.answers = {false};
    items[0]->trigger();
    QVERIFY(!Sess().IsSaved);
  }

  void examplesThatCannotBeCopiedAreReported() {
    Start();
    // The documents folder's place is taken by a file.
    QDir().mkpath(QFileInfo(Folders().Documents).path());
    QFile blocker(QDir(Folders().Documents).filePath(txt::kExamplesFolder));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string before = Sess().CurrentFile;
    form_->examplesMenu->actions()[0]->trigger();
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(ui_.errors[0].contains(txt::kExamplesFolder));
    QCOMPARE(Sess().CurrentFile, before);
  }

  void copyPutsTheSelectionAsTabSeparatedText() {
    Start();
    QTableView* v = form_->mainGrid;
    v->selectionModel()->select(QItemSelection(Cell(18, 2), Cell(19, 5)),
                                QItemSelectionModel::ClearAndSelect);
    form_->copyTable();
    QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QStringList first = lines[0].split('\t');
    QCOMPARE(first.size(), 4);
    QCOMPARE(first[0], QString::fromStdString(St().Actions[St().ActOrder[1]].Name));
    QCOMPARE(first[2], QStringLiteral("25,500"));  // the bare number of "€ 25,500"
  }

  void foldButtonsHideTheirRows() {
    Start();
    ClickCell(kRowPrefHead, kColFold);
    for (int r = kRowMinMax; r <= kRowS; ++r) QVERIFY(form_->mainGrid->isRowHidden(r));
    QVERIFY(!form_->mainGrid->isRowHidden(kRowStatHead));
    ClickCell(kRowPrefHead, kColFold);
    QVERIFY(!form_->mainGrid->isRowHidden(kRowWeight));
  }

  // The problem's own format ("LOCALS"; the sample's is Belgian) is the one
  // format of the program: status bar, table and copy follow it at once.
  void problemBringsItsNumberFormat() {
    Start();
    QCOMPARE(form_->statusPanels->Texts().value(3), QStringLiteral("Locale: Belgium [€/,]"));
    QCOMPARE(Shown(kRowWeight, 4), QStringLiteral("1,00"));
    QCOMPARE(Shown(18, 4), QStringLiteral("€ 25,500"));  // Price, 3 decimals
    // Copy gives bare numbers: no currency, no grouping, the separator in use.
    auto copied = [&](int row0, int row1, int col) {
      form_->mainGrid->selectionModel()->select(QItemSelection(Cell(row0, col), Cell(row1, col)),
                                                QItemSelectionModel::ClearAndSelect);
      form_->copyTable();
      return QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    };
    QCOMPARE(copied(18, 19, 4), (QStringList{"25,500", "38,000"}));
    Type(18, 4, "1234567,5");
    QCOMPARE(Shown(18, 4), QStringLiteral("€ 1.234.567,500"));
    QCOMPARE(copied(18, 18, 4), QStringList{"1234567,500"});

    // A file in another format switches everything to it.
    St().CurrentLocale = 5;  // USA
    WriteProblemFile(St(), Path("usa.qzg").toStdString());
    Sess().IsSaved = true;
    ui_.files = {Path("usa.qzg")};
    form_->openProblem();
    QCOMPARE(form_->statusPanels->Texts().value(3), QStringLiteral("Locale: USA [$/.]"));
    QCOMPARE(form_->Settings().CurrentLocale, 5);
    QCOMPARE(Shown(kRowWeight, 4), QStringLiteral("1.00"));
    QCOMPARE(copied(18, 18, 4), QStringList{"1234567.500"});
  }

  // What is typed and not yet confirmed is stored before the tab changes,
  // before a command runs and before the window closes.
  void openEditorIsStoredBeforeTabCommandAndClose() {
    Start();
    form_->addScenarioItem->trigger();
    form_->scenarioTabs->setCurrentIndex(1);
    QCOMPARE(Sess().CurrentTab, 1);
    const int k = form_->model->CritAt(4);
    const double other = St().Criteria[k].Pref[2].Weight;
    auto typeOnly = [&](const QString& text) {
      ClickCell(kRowWeight, 4);
      auto* edit = Editor<QLineEdit>();
      QVERIFY2(edit, "no editor opened");
      edit->selectAll();
      QTest::keyClicks(edit, text);
    };
    typeOnly("7");
    form_->scenarioTabs->setCurrentIndex(2);
    QCOMPARE(St().Criteria[k].Pref[1].Weight, 7.0);
    QCOMPARE(St().Criteria[k].Pref[2].Weight, other);
    QVERIFY(!Editor<QLineEdit>());

    typeOnly("9");
    form_->recalcItem->trigger();
    QCOMPARE(St().Criteria[k].Pref[2].Weight, 9.0);
    QCOMPARE(St().Criteria[k].Pref[1].Weight, 7.0);

    // A bad value is dropped with its message and the command still runs.
    ClickCell(18, 5);
    auto* edit = Editor<QLineEdit>();
    QVERIFY(edit);
    QTest::keyClicks(edit, "doce");
    form_->recalcItem->trigger();
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(!Editor<QLineEdit>());

    typeOnly("11");
    ui_.answers = {false};  // "No" to leaving unsaved: the window stays
    form_->close();
    QCOMPARE(St().Criteria[k].Pref[2].Weight, 11.0);
    QCOMPARE(ui_.questions.size(), 1);
  }

  void keyboardAndCellsAsInASpreadsheet() {
    Start();
    QTableView* v = form_->mainGrid;
    // Enter stores and moves to the next row.
    Type(18, 5, "77");
    QCOMPARE(v->currentIndex().row(), 19);
    QCOMPARE(v->currentIndex().column(), 5);
    QCOMPARE(St().Cells[FlatIndex(St(), form_->model->CritAt(5), form_->model->ActionAt(18), 1)].Value,
             77.0);
    // Space ticks and unticks a check box cell.
    const int a = form_->model->ActionAt(19);
    v->setCurrentIndex(Cell(19, kColCheck));
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Space);
    QVERIFY(!St().Actions[a].Active);
    QTest::keyClick(v, Qt::Key_Space);
    QVERIFY(St().Actions[a].Active);
    // Typing on a cell that cannot be edited goes nowhere.
    v->setCurrentIndex(Cell(kRowMean, 4));
    QTest::keyClicks(v, "a");
    QCOMPARE(v->currentIndex(), Cell(kRowMean, 4));
    QVERIFY(!Editor<QLineEdit>());
    // A list opens on the first click.
    ClickCell(kRowPrefFn, 4);
    auto* combo = Editor<QComboBox>();
    QVERIFY(combo);
    QVERIFY(combo->view()->isVisible());
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Escape);
    // A name cut short in its button reads in full in its tool tip.
    QCOMPARE(Cell(18, kColName).data(Qt::ToolTipRole).toString(), Shown(18, kColName));
    QCOMPARE(Cell(kRowName, 4).data(Qt::ToolTipRole).toString(), Shown(kRowName, 4));
    // Opening a problem brings back the columns' widths.
    v->setColumnWidth(5, 300);
    form_->PrepSheet();
    QCOMPARE(v->columnWidth(5), v->horizontalHeader()->defaultSectionSize());
  }

  // Scrolled right, the fold, check, name and shape columns stay in view.
  void nameColumnsStayInViewWhenScrollingRight() {
    Start();
    for (int i = 0; i < 6; ++i) form_->addCriterionItem->trigger();
    form_->resize(500, 500);
    QApplication::processEvents();
    QTableView* v = form_->mainGrid;
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QVERIFY(v->horizontalScrollBar()->value() > 0);
    QVERIFY(v->columnViewportPosition(kColName) < 0);  // the table's own column is gone
    QTableView* frozen = form_->frozenColumns;
    QVERIFY(frozen->isVisible());
    const int width = v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3);
    QCOMPARE(frozen->width(), width);
    QCOMPARE(frozen->x(), v->frameWidth());
    // What shows there is the action's name; a click on it acts on that row.
    const QRect name = frozen->visualRect(Cell(20, kColName));
    QVERIFY(name.isValid() && name.left() >= 0 && name.right() <= width);
    QCOMPARE(frozen->indexAt(name.center()), Cell(20, kColName));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, name.center());
    QCOMPARE(form_->SelectedActionPos, 3);
    // Scrolling down moves both together; folded rows fold in both.
    v->verticalScrollBar()->setValue(3);
    QCOMPARE(frozen->verticalScrollBar()->value(), 3);
    form_->foldClicked(kRowPrefHead);
    QVERIFY(frozen->isRowHidden(kRowWeight));
    form_->foldClicked(kRowPrefHead);
    QVERIFY(!frozen->isRowHidden(kRowWeight));
  }

  void keysPressNameButtons() {
    // Enter and Space on a name button press it as a click does: the same
    // button of the same action or criterion, the current cell staying.
    Start();
    struct Presses : SheetHandler {
      SheetHandler& shell;
      std::vector<std::pair<int, int>> pressed;  // column, row
      explicit Presses(SheetHandler& s) : shell(s) {}
      bool Apply(const QString& caption, const EditOperation& op) override {
        return shell.Apply(caption, op);
      }
      void NotANumber(const QString& text) override { shell.NotANumber(text); }
      void buttonClicked(int col, int row) override { pressed.emplace_back(col, row); }
      void foldClicked(int row) override { shell.foldClicked(row); }
    } presses(*form_);
    form_->model->SetHandler(&presses);
    QTableView* v = form_->mainGrid;
    // The action names lie under the frozen columns: clicked there.
    const QModelIndex action = Cell(kFirstActionRow + 2, kColName);
    const QModelIndex criterion = Cell(kRowName, kFirstCritCol + 1);
    QTest::mouseClick(form_->frozenColumns->viewport(), Qt::LeftButton, {},
                      form_->frozenColumns->visualRect(action).center());
    ClickCell(criterion.row(), criterion.column());
    using Press = std::pair<int, int>;
    QCOMPARE(presses.pressed, (std::vector<Press>{{kColName, action.row()},
                                                  {criterion.column(), kRowName}}));
    for (const QModelIndex& button : {action, criterion})
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        presses.pressed.clear();
        v->setCurrentIndex(button);
        v->setFocus();
        QTest::keyClick(v, key);
        QCOMPARE(presses.pressed, (std::vector<Press>{{button.column(), button.row()}}));
        QCOMPARE(v->currentIndex(), button);
        QVERIFY(!Editor<QLineEdit>());
      }
    // Enter on a check box presses no button and ticks nothing.
    presses.pressed.clear();
    const int a = form_->model->ActionAt(kFirstActionRow);
    v->setCurrentIndex(Cell(kFirstActionRow, kColCheck));
    QTest::keyClick(v, Qt::Key_Return);
    QVERIFY(presses.pressed.empty());
    QVERIFY(St().Actions[a].Active);
    form_->model->SetHandler(form_.get());
  }

  void headRowsStayInViewWhenScrollingDown() {
    Start();
    form_->resize(900, 850);
    for (int i = 0; i < 40; ++i) form_->addActionItem->trigger();
    for (int i = 0; i < 8; ++i) form_->addCriterionItem->trigger();
    QApplication::processEvents();
    QTableView* v = form_->mainGrid;
    QTableView* head = form_->frozenHead;
    QTableView* corner = form_->frozenCorner;
    const QModelIndex weight = Cell(kRowWeight, kFirstCritCol + 1);
    // At the top the table shows its head rows itself.
    QCOMPARE(v->verticalScrollBar()->value(), 0);
    QVERIFY(!head->isVisible() && !corner->isVisible());
    const QRect weightAtTop = v->visualRect(weight);
    const QRect nameAtTop = v->visualRect(Cell(kRowName, kColName));
    v->verticalScrollBar()->setValue(20);
    QApplication::processEvents();
    QVERIFY(v->rowViewportPosition(kRowWeight) < 0);  // the table's own row is gone
    QVERIFY(head->isVisible() && corner->isVisible());
    // The head lies on the top of the table's cells, the corner on its left.
    QCOMPARE(head->geometry(), QRect(v->viewport()->pos(),
                                     QSize(v->viewport()->width(),
                                           kFirstActionRow * v->rowHeight(kRowWeight))));
    QCOMPARE(corner->geometry(),
             QRect(v->viewport()->pos(), QSize(form_->frozenColumns->width(), head->height())));
    QCOMPARE(head->visualRect(weight), weightAtTop);
    QCOMPARE(head->indexAt(weightAtTop.center()), weight);
    QCOMPARE(corner->visualRect(Cell(kRowName, kColName)), nameAtTop);
    // Scrolling right moves the head with the criteria; the corner stays.
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QVERIFY(v->horizontalScrollBar()->value() > 0);
    const int last = form_->model->columnCount() - 1;
    QCOMPARE(head->visualRect(Cell(kRowWeight, last)).x(),
             v->visualRect(Cell(kFirstActionRow + 30, last)).x());
    QCOMPARE(corner->visualRect(Cell(kRowName, kColName)), nameAtTop);
    // A head cell made current is in view already: the actions stay where
    // they are, the criteria come out from under the frozen columns.
    v->setCurrentIndex(weight);
    QCOMPARE(v->verticalScrollBar()->value(), 20);
    QVERIFY(v->columnViewportPosition(weight.column()) >= form_->frozenColumns->width());
    // An action's cell under the head comes out from under it.
    const QModelIndex hidden = Cell(25, kFirstCritCol);
    QVERIFY(v->rowViewportPosition(hidden.row()) < head->height());
    v->setCurrentIndex(hidden);
    QVERIFY(!head->isVisible() || v->rowViewportPosition(hidden.row()) >= head->height());
    QVERIFY(v->rowViewportPosition(hidden.row()) >= 0);
    // The wheel over the head scrolls the actions, not the head.
    v->verticalScrollBar()->setValue(20);
    QWheelEvent wheel(QPointF(30, 30), head->viewport()->mapToGlobal(QPoint(30, 30)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(head->viewport(), &wheel);
    QVERIFY(v->verticalScrollBar()->value() > 20);
    QCOMPARE(head->verticalScrollBar()->value(), 0);
    // A weight clicked in the frozen head is typed into in place: the
    // head returns to its place with the editor on the cell.
    v->verticalScrollBar()->setValue(20);
    QApplication::processEvents();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, head->visualRect(weight).center());
    auto* edit = Editor<QLineEdit>();
    QVERIFY2(edit, "no editor opened");
    QCOMPARE(v->verticalScrollBar()->value(), 0);
    QVERIFY(!head->isVisible());
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->geometry().center(), v->visualRect(weight).center());
    edit->selectAll();
    QTest::keyClicks(edit, "7");
    QTest::keyClick(edit, Qt::Key_Return);
    const int k = St().CritOrder[weight.column() - kFirstCritCol + 1];
    QCOMPARE(St().Criteria[k].Pref[1].Weight, 7.0);
    // Folding the preferences shortens the head.
    v->verticalScrollBar()->setValue(20);
    form_->foldClicked(kRowPrefHead);
    QApplication::processEvents();
    QVERIFY(head->isRowHidden(kRowWeight) && corner->isRowHidden(kRowWeight));
    QCOMPARE(head->height(), (kFirstActionRow - (kRowS - kRowPrefHead)) * v->rowHeight(kRowName));
  }

  void desktopConventions() {
    SetUpApplication();
    Start();
    // Qt's own buttons speak Spanish.
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Sí"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("No"));
    // Nothing of the platform's is added to the title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    // Every status panel holds its text in full.
    form_->UpdateStatus(false);
    const QFontMetrics fm = form_->statusPanels->fontMetrics();
    for (int i = 0; i < form_->statusPanels->Texts().size(); ++i)
      QVERIFY2(form_->statusPanels->PanelWidth(i) >= fm.horizontalAdvance(form_->statusPanels->Texts()[i]) + 6,
               qPrintable(form_->statusPanels->Texts()[i]));
    // A dialog's caption can be read in full.
    NewProblemDialog dlg(form_.get());
    dlg.adjustSize();
    QVERIFY(dlg.width() >= dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()) + 80);
  }

  void systemNumberFormat() {
    TLocaleEntry de = SystemLocaleEntry(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QString::fromStdString(de.DecimalSep), QStringLiteral(","));
    QCOMPARE(QString::fromStdString(de.ThousandSep), QStringLiteral("."));
    QCOMPARE(QString::fromStdString(de.CurrSt), QStringLiteral("€"));
    QCOMPARE(de.CurrFmt, 3);  // "1,50 €"
    TLocaleEntry us = SystemLocaleEntry(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(QString::fromStdString(us.DecimalSep), QStringLiteral("."));
    QCOMPARE(us.CurrFmt, 0);
    QCOMPARE(us.CurrDecs, 2);
  }

  void longComputationRunsOffTheUiThread() {
    Start();
    Store& st = St();
    // 6,000 actions; criterion 1 Gaussian with relative thresholds, which
    // is computed pair by pair.
    QVERIFY(NewProblem(st, 6000, 2, 1));
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> value(1, 1000);
    for (int c = 1; c <= 2; ++c)
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
        cell.Value = value(gen);
        cell.Missing = false;
      }
    TPrefParams& t = st.Criteria[1].Pref[1];
    t.PrefFn = kPrefGaussian;
    t.Abs = false;
    t.S = 0.2;
    orv::Compute(st, -1, -1);
    form_->GetReady();
    const Store before = st;

    t.S = 0.3;
    form_->Compute(1, 1);
    QVERIFY(form_->ComputeRunning());
    // The windows go on with the previous results meanwhile.
    QCOMPARE(st.Phi[1][1], before.Phi[1][1]);
    QCOMPARE(st.Cells[FlatIndex(st, 1, 1, 1)].UniPhi, before.Cells[FlatIndex(st, 1, 1, 1)].UniPhi);
    // Edits go on too: a quick one computed at once, a long one later.
    st.Criteria[2].Pref[1].Weight = 3;
    form_->Compute(2, 1);
    st.Cells[FlatIndex(st, 1, 7, 1)].Value = 5000;
    form_->Compute(1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->ComputeRunning(), 120000);

    Store ref = st;
    orv::Compute(ref, -1, -1);
    for (int a = 1; a <= st.Na; ++a) {
      QCOMPARE(st.Phi[a][1], ref.Phi[a][1]);
      QCOMPARE(st.Phi[a][0], ref.Phi[a][0]);
    }
    QCOMPARE(st.Order[1][1], ref.Order[1][1]);
    QVERIFY(st.Phi[1][1] != before.Phi[1][1]);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
