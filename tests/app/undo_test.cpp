// The one change path seen from the window: edits through the table model
// and the commands, Deshacer and Rehacer, the saved flag and the history.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/compute.h"
#include "files/problem_file.h"
#include "shell/app_start.h"
#include "shell/main_window.h"
#include "shell/recovery.h"
#include "shell/texts.h"
#include "shell_fixture.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

namespace {

// What differs between the store's results and a full computation of its
// inputs; empty when nothing does.
QString Stale(const Store& st) {
  Store ref = st;
  Compute(ref, -1, -1);
  if (st.NaActive != ref.NaActive || st.NcActive != ref.NcActive || st.NsActive != ref.NsActive)
    return "active counts";
  if (st.Phi != ref.Phi || st.PhiPlus != ref.PhiPlus || st.PhiMinus != ref.PhiMinus)
    return "flows";
  if (st.Order != ref.Order) return "ranking";
  if (st.NDims != ref.NDims || st.DimPhi != ref.DimPhi || st.DimWeight != ref.DimWeight)
    return "dimensions";
  if (st.PerfScore != ref.PerfScore) return "performance";
  for (std::size_t i = 0; i < st.Cells.size(); ++i)
    if (st.Cells[i].UniPhi != ref.Cells[i].UniPhi || st.Cells[i].UniPhiPlus != ref.Cells[i].UniPhiPlus)
      return QStringLiteral("unicriterion flows of cell %1").arg(i);
  for (int c = 1; c <= st.Nc; ++c)
    for (int s = 0; s <= st.Ns; ++s)
      if (st.Criteria[c].Stat[s].Mean != ref.Criteria[c].Stat[s].Mean ||
          st.Criteria[c].Stat[s].NoData != ref.Criteria[c].Stat[s].NoData)
        return QStringLiteral("statistics of criterion %1").arg(c);
  return {};
}

}  // namespace

class UndoTest : public QObject, public test::ShellFixture {
  Q_OBJECT

 private:
  bool Edit(int row, int col, const QVariant& value, int role = Qt::EditRole) {
    return F().model->setData(F().model->index(row, col), value, role);
  }
  double Value(int pos, int col) {
    const int k = F().model->CritAt(col), a = F().model->ActionAt(kFirstActionRow + pos - 1);
    return St().Cells[FlatIndex(St(), k, a, F().model->Scen())].Value;
  }

 private slots:
  void init() {
    ui_ = FakeUi{};
    ui_.otherwise = true;
    StartShell();
  }
  void cleanup() { StopShell(); }

  void commandsNameTheStepAndFollowTheHistory() {
    QAction* undo = F().undoItem;
    QAction* redo = F().redoItem;
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    QVERIFY(F().mainToolbar->actions().contains(undo));
    QVERIFY(F().mainToolbar->actions().contains(redo));

    struct State { QString undo, redo; bool canUndo, canRedo; };
    auto check = [&](const State& s) {
      QCOMPARE(undo->text(), s.undo);
      QCOMPARE(redo->text(), s.redo);
      QCOMPARE(undo->isEnabled(), s.canUndo);
      QCOMPARE(redo->isEnabled(), s.canRedo);
    };
    check({"Deshacer", "Rehacer", false, false});
    const int col = kFirstCritCol;
    const double before = Value(2, col);
    QVERIFY(Edit(kFirstActionRow + 1, col, "61"));
    QCOMPARE(Value(2, col), 61.0);
    check({"Deshacer evaluación", "Rehacer", true, false});
    QVERIFY(Edit(kRowWeight, col + 1, "3"));
    check({"Deshacer peso", "Rehacer", true, false});
    // A refused edit records nothing.
    QVERIFY(!Edit(kRowWeight, col + 1, "tres"));
    QVERIFY(!Edit(kRowWeight, col + 1, "3"));  // the same value: no change
    check({"Deshacer peso", "Rehacer", true, false});

    undo->trigger();
    check({"Deshacer evaluación", "Rehacer peso", true, true});
    undo->trigger();
    QCOMPARE(Value(2, col), before);
    check({"Deshacer", "Rehacer evaluación", false, true});
    redo->trigger();
    QCOMPARE(Value(2, col), 61.0);
    check({"Deshacer evaluación", "Rehacer peso", true, true});
    // A new change after an undo forgets what could be redone.
    QVERIFY(Edit(kRowCheck, col + 2, false, Qt::CheckStateRole));
    check({"Deshacer desactivar criterio", "Rehacer", true, false});
    QVERIFY(Stale(St()).isEmpty());
  }

  void undoingBackToTheSavedStateReadsSavedAgain() {
    QVERIFY(Saved());
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "5"));
    QVERIFY(!Saved());
    F().undoItem->trigger();
    QVERIFY(Saved());
    QVERIFY(!F().saveItem->isEnabled());
    F().redoItem->trigger();
    QVERIFY(!Saved());

    // Saved in the middle of the history: that state is the saved one.
    ui_.files = {Path("mid.qzg")};
    F().saveAs();
    QVERIFY(Saved());
    F().addNewAction();
    QCOMPARE(St().Na, 7);
    QVERIFY(!Saved());
    F().undoItem->trigger();
    QCOMPARE(St().Na, 6);
    QVERIFY(Saved());
    F().undoItem->trigger();
    QVERIFY(!Saved());
    F().redoItem->trigger();
    QVERIFY(Saved());
    QCOMPARE(F().model->rowCount(), kFirstActionRow + 6);
  }

  void openingOrCreatingClearsTheHistory() {
    ui_.files = {Path("p.qzg")};
    F().saveAs();
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "5"));
    QVERIFY(F().undoItem->isEnabled());
    ui_.files = {Path("p.qzg")};
    F().openProblem();
    QVERIFY(!F().undoItem->isEnabled());
    QVERIFY(!F().redoItem->isEnabled());
    QVERIFY(Saved());

    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "7"));
    F().undoItem->trigger();
    QVERIFY(F().redoItem->isEnabled());
    ui_.files = {Path("p.qzg")};
    F().openProblem();
    QVERIFY(!F().redoItem->isEnabled());
  }

  void theCapKeepsTheNewestHundredSteps() {
    const int col = kFirstCritCol;
    for (int i = 1; i <= 105; ++i) QVERIFY(Edit(kFirstActionRow, col, QString::number(i)));
    QCOMPARE(F().Hist().UndoCount(), History::kMaxSteps);
    while (F().undoItem->isEnabled()) F().undoItem->trigger();
    QCOMPARE(Value(1, col), 5.0);  // steps 1 to 5 are gone
    QVERIFY(!Saved());
  }

  // 200 random edits through the table model and the commands; after every
  // step the store equals a full computation of its inputs. Undoing all of
  // them gives back the original bytes, redoing all the final ones.
  void randomEditsUndoAndRedoToTheSameBytes() {
    F().Hist().SetLimits(1000, History::kMaxBytes);
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string original = FormatProblemFile(St());
    for (int step = 0; step < 200; ++step) {
      const int col = kFirstCritCol + pick(0, St().Nc - 1);
      const int row = kFirstActionRow + pick(0, St().Na - 1);
      switch (pick(0, 13)) {
        case 0: case 1: case 2:
          Edit(row, col, pick(0, 8) ? QString::number(pick(0, 40)) : QStringLiteral("?"));
          break;
        case 3: Edit(row, col, pick(0, 5), ListIndexRole); break;
        case 4: Edit(pick(0, 1) ? kRowPrefFn : kRowMinMax, col, pick(0, 5), ListIndexRole); break;
        case 5: Edit(pick(kRowWeight, kRowS), col, QString::number(pick(1, 9))); break;
        case 6: Edit(kRowCheck, col, pick(0, 1) == 1, Qt::CheckStateRole); break;
        case 7: Edit(row, kColCheck, pick(0, 1) == 1, Qt::CheckStateRole); break;
        case 8: F().selectScenarioTab(pick(0, St().Ns)); break;
        case 9:
          F().SelectedActionPos = pick(1, St().Na);
          pick(0, 2) ? F().duplicateAction() : F().deleteAction();
          break;
        case 10:
          F().SelectedCritPos = pick(1, St().Nc);
          pick(0, 2) ? F().duplicateCriterion() : F().deleteCriterion();
          break;
        case 11: pick(0, 1) ? F().addNewScenario() : F().deleteScenario(); break;
        case 12: F().addNewAction(); break;
        case 13: Edit(kRowUnit, col, QStringLiteral("u%1").arg(step)); break;
      }
      const QString stale = Stale(St());
      QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(stale)));
      QCOMPARE(F().model->rowCount(), kFirstActionRow + St().Na);
      QCOMPARE(F().model->columnCount(), kFirstCritCol + St().Nc);
      QCOMPARE(F().scenarioTabs->count(), St().Ns + 1);
    }
    QVERIFY(F().Hist().UndoCount() > 100);
    const std::string final = FormatProblemFile(St());
    while (F().undoItem->isEnabled()) {
      F().undoItem->trigger();
      QVERIFY(Stale(St()).isEmpty());
    }
    QCOMPARE(FormatProblemFile(St()), original);
    QVERIFY(Saved());
    QCOMPARE(F().scenarioTabs->count(), St().Ns + 1);
    while (F().redoItem->isEnabled()) F().redoItem->trigger();
    QCOMPARE(FormatProblemFile(St()), final);
    QVERIFY(Stale(St()).isEmpty());
  }

  QStringList RecoveryFiles() {
    return QDir(dir_.filePath("settings")).entryList({"recovery-*"}, QDir::Files);
  }

  // The copy of an unsaved problem is offered back by the next main window
  // once its writer is gone; "Sí" gives the same problem, unsaved and bound
  // to its file; a clean exit leaves no copy behind.
  void aCrashedWindowsWorkIsOfferedBack() {
    ui_.files = {Path("orig.qzg")};
    F().saveAs();
    QVERIFY(RecoveryFiles().isEmpty());
    QVERIFY(Edit(kFirstActionRow + 2, kFirstCritCol + 1, "77"));
    QVERIFY(F().Recovery().Pending());
    F().Recovery().WriteNow();  // what the timer does 5 s after the burst
    QVERIFY(QFile::exists(F().Recovery().Path()));
    const std::string bytes = FormatProblemFile(St());

    // The first window's program counts as gone, as after a crash.
    const auto alive = RecoveryFile::OwnerAlive;
    RecoveryFile::OwnerAlive = [](qint64, const QString&) { return false; };
    ui_.questions.clear();
    MainWindow second(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                       PlainFormat());
    RecoveryFile::OwnerAlive = alive;
    QCOMPARE(ui_.questions.size(), 1);
    const QString q = ui_.questions[0];
    QVERIFY2(q.startsWith("Se encontró una copia de recuperación de orig.qzg ("), qPrintable(q));
    QVERIFY2(q.endsWith("). ¿Recuperarla?"), qPrintable(q));
    QVERIFY(q.contains(QDate::currentDate().toString("dd/MM/yyyy")));
    QCOMPARE(FormatProblemFile(second.St()), bytes);
    QVERIFY(!second.Sess().IsSaved);
    QCOMPARE(QString::fromStdString(second.Sess().CurrentFile), Path("orig.qzg"));
    QVERIFY(second.windowTitle().startsWith("Orvanta - orig.qzg"));
    QVERIFY(second.windowTitle().endsWith(txt::kNotSaved));
    QVERIFY(!second.undoItem->isEnabled());
    // The copy is the second window's own now: a third sees nothing.
    ui_.questions.clear();
    RecoveryFile::OwnerAlive = [](qint64, const QString&) { return true; };
    { MainWindow third(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                        PlainFormat()); }
    RecoveryFile::OwnerAlive = alive;
    QVERIFY(ui_.questions.isEmpty());
    QCOMPARE(RecoveryFiles().size(), 2);  // the problem and its name

    // A clean exit (answering the question about the unsaved changes).
    second.show();
    QVERIFY(second.close());
    QVERIFY(RecoveryFiles().isEmpty());
  }

  // Through the program's own start-up, with a file named on the command
  // line: the recovered work is shown unsaved (so it can be saved, and
  // leaving asks), the file does not replace it, and its copy stays.
  void aRecoveredCopyStaysUnsavedThroughStartUp() {
    ui_.files = {Path("orig.qzg")};
    F().saveAs();
    QVERIFY(Edit(kFirstActionRow + 1, kFirstCritCol, "4321"));
    F().Recovery().WriteNow();
    const std::string bytes = FormatProblemFile(St());

    const auto alive = RecoveryFile::OwnerAlive;
    RecoveryFile::OwnerAlive = [](qint64, const QString&) { return false; };
    MainWindow second(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                      PlainFormat());
    RecoveryFile::OwnerAlive = alive;
    QVERIFY(second.Recovered());
    ShowMainWindow(second, {QStringLiteral("orvanta"), Path("orig.qzg")});
    QApplication::processEvents();
    QApplication::processEvents();
    QCOMPARE(FormatProblemFile(second.St()), bytes);
    QVERIFY(!second.Sess().IsSaved);
    QVERIFY(second.windowTitle().endsWith(txt::kNotSaved));
    QVERIFY(second.saveItem->isEnabled());
    QVERIFY(QFile::exists(second.Recovery().Path()));
    second.Sess().IsSaved = true;  // leaves without the question
  }

  // A crashed program can leave a zombie (it answers kill() and its
  // executable can no longer be read): its copy is offered.
  void aZombieWritersCopyIsOffered() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    QVERIFY(child > 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
          return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z");
        }(),
        5000);
    const bool alive = RecoveryFile::OwnerAlive(child, QStringLiteral("%1-1").arg(child));
    ::waitpid(child, nullptr, 0);
    QVERIFY(!alive);
  }

  // A FIFO or a huge file where the settings file or a copy's name file
  // should be: start-up neither blocks nor reads it, and says so.
  void oddFilesInTheSettingsFolderDoNotStopStartUp() {
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "12"));
    F().Recovery().WriteNow();
    const QString side = F().Recovery().Path().chopped(4) + ".name";
    QFile::remove(side);
    QCOMPARE(::mkfifo(QFile::encodeName(side).constData(), 0600), 0);
    const QString ini = QDir(dir_.filePath("settings")).filePath(kSettingsFileName);
    QFile::remove(ini);
    QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    const auto alive = RecoveryFile::OwnerAlive;
    RecoveryFile::OwnerAlive = [](qint64, const QString&) { return false; };
    ui_.questions.clear();
    ui_.errors.clear();
    {
      MainWindow second(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                        PlainFormat());
      RecoveryFile::OwnerAlive = alive;
      QCOMPARE(ui_.errors.size(), 1);
      QVERIFY2(ui_.errors[0].contains(txt::SettingsUnread("").left(30)), qPrintable(ui_.errors[0]));
      QCOMPARE(ui_.questions.size(), 1);  // the copy, without a name
      QVERIFY(ui_.questions[0].contains(txt::kUnnamed));
      QVERIFY(second.Recovered());
      second.Sess().IsSaved = true;
    }
    RecoveryFile::OwnerAlive = alive;
  }

  void answeringNoDeletesTheCopyAndSavingRemovesIt() {
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "12"));
    F().Recovery().WriteNow();
    QCOMPARE(RecoveryFiles().size(), 2);
    const auto alive = RecoveryFile::OwnerAlive;
    RecoveryFile::OwnerAlive = [](qint64, const QString&) { return false; };
    ui_.otherwise = false;
    {
      MainWindow second(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                         PlainFormat());
      QVERIFY(second.Sess().IsSaved);  // the sample, as without a copy
    }
    RecoveryFile::OwnerAlive = alive;
    ui_.otherwise = true;
    QVERIFY(RecoveryFiles().isEmpty());

    // Undoing back to the saved state, and saving, remove the copy too.
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "13"));
    F().Recovery().WriteNow();
    QCOMPARE(RecoveryFiles().size(), 2);
    F().undoItem->trigger();
    F().undoItem->trigger();
    QVERIFY(Saved());
    QVERIFY(RecoveryFiles().isEmpty());
    QVERIFY(Edit(kFirstActionRow, kFirstCritCol, "14"));
    F().Recovery().WriteNow();
    ui_.files = {Path("s.qzg")};
    F().saveAs();
    QVERIFY(RecoveryFiles().isEmpty());
    QVERIFY(!F().Recovery().Pending());
  }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
