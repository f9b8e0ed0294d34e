// The PROMETHEE Sort window as a person meets it: opened from its command on
// a problem with three classes and limiting profiles, its radio groups, the
// sorted categories, a class moved, the scenario tabs and the picture.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "analysis/promsort_window.h"
#include "engine/sort.h"
#include "files/problem_file.h"
#include "shell/main_window.h"
#include "fake_ui.h"
#include "analysis/analysis_texts.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

QString Fixture() { return QStringLiteral(ORV_FIXTURES "/sort_classes.qzg"); }

QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

void ClickRadio(QButtonGroup* g, int id) {
  QAbstractButton* b = g->button(id);
  QVERIFY(b && b->isEnabled());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

}  // namespace

class PromSortTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;
  PromSortWindow* win_ = nullptr;

  Store& St() { return form_->St(); }
  Session& Sess() { return form_->Sess(); }

  // The grid's text for action a in class j.
  QString GridCell(int a, int j) {
    const auto& rows = win_->gridModel->Rows();
    const int r = static_cast<int>(std::find(rows.begin(), rows.end(), a) - rows.begin());
    return win_->gridModel->index(r, j + 1).data().toString();
  }
  // "X" in the columns of the stored phi interval, nothing elsewhere.
  void CheckGridFollowsStore(int s) {
    for (int a : SortableActions(St())) {
      const TSortCell& c = SortCellOf(St(), a, s);
      for (int j = 0; j <= St().LastClass; ++j) {
        const bool x = c.Assigned && (j == c.SortLow[kSortPhi] || j == c.SortHigh[kSortPhi]);
        QCOMPARE(GridCell(a, j), c.Assigned ? QString(x ? "X" : "") : QString("n/a"));
      }
    }
  }

 private slots:
  void initTestCase() {
    ui_.otherwise = true;
    UiSeam::Install(&ui_);
  }
  void cleanupTestCase() { UiSeam::Install(nullptr); }

  void init() {
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    ui_.files = {Fixture()};
    form_->openItem->trigger();
    QCOMPARE(St().LastClass, 2);
    QAction* command = form_->Windows().Action(WinId::PromSort);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    win_ = qobject_cast<PromSortWindow*>(form_->Windows().Window(WinId::PromSort));
    QVERIFY(win_ && win_->isVisible());
  }
  void cleanup() {
    form_.reset();
    win_ = nullptr;
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
  }

  // "Clases" and "Categories" open the shell's dialogs; the window shows
  // what they changed, "Categories" on its second page.
  void classesAndCategoriesButtonsOpenTheirDialogs() {
    struct Case {
      QPushButton* PromSortWindow::*button;
      QString caption;
      int page;
    };
    const Case cases[] = {{&PromSortWindow::classesButton, QStringLiteral("Clases"), 0},
                          {&PromSortWindow::categoriesButton, QStringLiteral("Categorias de alternativas"), 1}};
    for (const Case& c : cases) {
      QPushButton* button = win_->*c.button;
      QVERIFY(button->isEnabled());
      ui_.dialogs.clear();
      ui_.onExec = [this](QDialog&) {
        St().Classes[0].Name = "Renombrada";  // what the dialog stored
        return int(QDialog::Accepted);
      };
      win_->pages->setCurrentIndex(2);
      QTest::mouseClick(button, Qt::LeftButton);
      QCOMPARE(ui_.dialogs.size(), 1);
      QVERIFY2(ui_.dialogs[0].contains(c.caption), qPrintable(ui_.dialogs[0]));
      QCOMPARE(win_->pages->currentIndex(), c.page);
      QCOMPARE(win_->classTree->topLevelItem(0)->text(1), QStringLiteral("Renombrada"));
      St().Classes[0].Name = "Otra";
    }
    ui_.onExec = nullptr;
  }

  void opensFromItsCommandAndSorts() {
    QAction* command = form_->Windows().Action(WinId::PromSort);
    QCOMPARE(command->shortcut(), QKeySequence(Qt::ALT | Qt::Key_T));
    QVERIFY(form_->viewToolbar->actions().contains(command));
    QCOMPARE(win_->windowTitle(), txt::kPromSortCaption);
    QCOMPARE(win_->size(), QSize(476, 378));
    QCOMPARE(win_->pages->currentIndex(), 0);
    QCOMPARE(win_->pages->count(), 4);
    QCOMPARE(win_->pages->tabText(3), QStringLiteral("Visual Sort"));
    QVERIFY(win_->VisualSortVisible());
    QVERIFY(!win_->allActionsButton->isEnabled() && !win_->profilesCheck->isEnabled());

    // The classes, worst first, with their categories.
    QCOMPARE(win_->classTree->topLevelItemCount(), 3);
    QCOMPARE(win_->classTree->topLevelItem(2)->text(1), QStringLiteral("Preferente"));
    QCOMPARE(win_->classTree->topLevelItem(1)->text(2), QStringLiteral("Límite alto"));
    QVERIFY(!win_->worseLabel->isHidden() && !win_->betterLabel->isHidden());

    // "Clasificar" goes to the results: eight suppliers, the first column
    // headed by the problem's word for actions.
    QTest::mouseClick(win_->sortButton, Qt::LeftButton);
    QCOMPARE(win_->pages->currentIndex(), 2);
    QCOMPARE(win_->gridModel->rowCount(), 8);
    QCOMPARE(win_->gridModel->columnCount(), 4);
    QCOMPARE(win_->gridModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Proveedores"));
    QCOMPARE(win_->gridModel->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor(0, 0x80, 0));
    QVERIFY(win_->gridModel->headerData(3, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(win_->gridModel->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    CheckGridFollowsStore(1);
    QCOMPARE(GridCell(5, 2), QStringLiteral("X"));  // Acme, "Preferente"
    QCOMPARE(GridCell(7, 0), QStringLiteral("X"));  // Cobalto, "Riesgo"

    // PROMETHEE I: one "X" per flow whose interval holds the class.
    QTest::mouseClick(win_->promethee1Radio, Qt::LeftButton, {}, QPoint(8, win_->promethee1Radio->height() / 2));
    QVERIFY(!win_->gridModel->Promethee2());
    const TSortCell& c = SortCellOf(St(), 8, 1);  // Delta
    for (int j = 0; j <= 2; ++j) {
      QString want;
      if (c.SortLow[kSortPhiPlus] <= j && j <= c.SortHigh[kSortPhiPlus]) want += 'X';
      if (c.SortLow[kSortPhiMinus] <= j && j <= c.SortHigh[kSortPhiMinus]) want += 'X';
      QCOMPARE(GridCell(8, j), want);
    }

    // Closing hides it and clears the flag.
    win_->close();
    QVERIFY(!win_->isVisible());
    QVERIFY(!form_->Windows().WindowOpen(WinId::PromSort));
    QVERIFY(!command->isChecked());
  }

  void radioGroupsHideVisualSort() {
    QVERIFY(Sess().IsSaved);
    QVERIFY(!win_->distanceBox->isEnabled());
    ClickRadio(win_->profilesGroup, 1);  // "  Central"
    QVERIFY(!St().SortLimitProfiles);
    QVERIFY(!Sess().IsSaved);
    QVERIFY(!win_->VisualSortVisible());
    QVERIFY(win_->distanceBox->isEnabled());
    // Distances now, "Min" by default; "Preferente" has no profiles: 2 x nC.
    // In the fixture's own number format (Belgian, "LOCALS" 2).
    QCOMPARE(GridCell(5, 2), QStringLiteral("6,00"));
    ClickRadio(win_->distanceGroup, 2);  // "Max"
    QCOMPARE(St().SortDistance, 2);
    QCOMPARE(GridCell(5, 2), QStringLiteral("0,00"));
    QCOMPARE(GridCell(5, 0),
             QString::fromStdString(FormatFixed(SortCellOf(St(), 5, 1).SortDist[0], 2,
                                                form_->NumberFormat())));

    ClickRadio(win_->orderGroup, 1);  // "Sin ordenar"
    QVERIFY(!St().SortOrdered);
    QVERIFY(!win_->profilesBox->isEnabled());
    QVERIFY(win_->profilesGroup->button(1)->isChecked());
    QVERIFY(win_->worseLabel->isHidden());

    ClickRadio(win_->orderGroup, 0);
    QVERIFY(win_->profilesBox->isEnabled());
    QVERIFY(!win_->VisualSortVisible());
    ClickRadio(win_->profilesGroup, 0);
    QVERIFY(St().SortLimitProfiles);
    QVERIFY(win_->VisualSortVisible());
    QVERIFY(!win_->distanceBox->isEnabled());
    CheckGridFollowsStore(1);

    // The settings come back from the store after a change elsewhere.
    St().SortLimitProfiles = false;
    St().SortDistance = 1;
    form_->RedrawWins();
    QVERIFY(win_->profilesGroup->button(1)->isChecked());
    QVERIFY(win_->distanceGroup->button(1)->isChecked());
    QVERIFY(!win_->VisualSortVisible());
  }

  // Each edit of the window is one step of the one change path: named in
  // "Deshacer", undone and redone to the same bytes, with the window following
  // the store; a click that changes nothing records nothing.
  void editsAreUndoSteps() {
    const std::string original = FormatProblemFile(St());
    const QString firstClass = win_->classTree->topLevelItem(0)->text(1);
    ClickRadio(win_->orderGroup, 0);  // ordered already
    QCOMPARE(form_->Hist().UndoCount(), 0);
    QVERIFY(Sess().IsSaved);
    QVERIFY(!form_->undoItem->isEnabled());

    ClickRadio(win_->profilesGroup, 1);
    win_->classTree->setCurrentItem(win_->classTree->topLevelItem(2));
    QTest::mouseClick(win_->classFirstButton, Qt::LeftButton);
    QCOMPARE(form_->Hist().UndoCount(), 2);
    QCOMPARE(form_->undoItem->text(), QStringLiteral("Deshacer orden de las clases"));
    const std::string edited = FormatProblemFile(St());
    QVERIFY(edited != original);

    form_->undoItem->trigger();
    QCOMPARE(form_->undoItem->text(), QStringLiteral("Deshacer perfiles"));
    form_->undoItem->trigger();
    QCOMPARE(FormatProblemFile(St()), original);
    QVERIFY(Sess().IsSaved);
    QVERIFY(win_->profilesGroup->button(0)->isChecked());
    QCOMPARE(win_->classTree->topLevelItem(0)->text(1), firstClass);
    CheckGridFollowsStore(1);

    form_->redoItem->trigger();
    form_->redoItem->trigger();
    QCOMPARE(FormatProblemFile(St()), edited);
    QVERIFY(!Sess().IsSaved);
    QVERIFY(win_->profilesGroup->button(1)->isChecked());
  }

  void categoryMovedOutAndIn() {
    QCOMPARE(Items(win_->inList), QStringList{QStringLiteral("Proveedores")});
    QVERIFY(Items(win_->outList).contains(QStringLiteral("Archivo")));
    // Nothing selected: nothing moves.
    QTest::mouseClick(win_->outButton, Qt::LeftButton);
    QCOMPARE(win_->inList->count(), 1);

    win_->pages->setCurrentIndex(1);
    win_->inList->setCurrentRow(0);
    QTest::mouseClick(win_->outButton, Qt::LeftButton);
    QVERIFY(!St().ActCats[3].ToSort);
    QVERIFY(!Sess().IsSaved);
    QCOMPARE(win_->inList->count(), 0);
    QVERIFY(Items(win_->outList).contains(QStringLiteral("Proveedores")));
    QCOMPARE(win_->pages->currentIndex(), 1);
    QCOMPARE(win_->gridModel->rowCount(), 0);
    QCOMPARE(win_->actionList->count(), 0);

    // "Archivo" in by a double click: one archived supplier to sort.
    const int row = static_cast<int>(Items(win_->outList).indexOf(QStringLiteral("Archivo")));
    QListWidgetItem* item = win_->outList->item(row);
    win_->outList->setCurrentItem(item);
    QVERIFY(win_->outList->isVisible());
    const QRect r = win_->outList->visualItemRect(item);
    // A double click arrives after the press of its first click.
    QTest::mousePress(win_->outList->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(win_->outList->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(win_->outList->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(St().ActCats[5].ToSort);
    QCOMPARE(Items(win_->inList), QStringList{QStringLiteral("Archivo")});
    QCOMPARE(win_->gridModel->rowCount(), 1);
    QVERIFY(SortCellOf(St(), 13, 1).Assigned);
    CheckGridFollowsStore(1);
  }

  void classMovedKeepsTheProfiles() {
    const int lowProf = St().ActCats[1].ProfID, highProf = St().ActCats[2].ProfID;
    win_->classTree->setCurrentItem(win_->classTree->topLevelItem(2));
    QTest::mouseClick(win_->classFirstButton, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(St().Classes[0].Name), QStringLiteral("Preferente"));
    QCOMPARE(QString::fromStdString(St().Classes[1].Name), QStringLiteral("Riesgo"));
    QCOMPARE(St().ActCats[1].ProfID, lowProf);
    QCOMPARE(St().ActCats[2].ProfID, highProf);
    QVERIFY(!Sess().IsSaved);
    QCOMPARE(win_->classTree->indexOfTopLevelItem(win_->classTree->currentItem()), 0);
    QCOMPARE(win_->classTree->topLevelItem(0)->text(1), QStringLiteral("Preferente"));
    QCOMPARE(win_->gridModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Preferente"));
    // The same profiles bound the same positions: Acme stays in the top one.
    QCOMPARE(GridCell(5, 2), QStringLiteral("X"));
    // Down one, then an impossible move up from the top.
    QTest::mouseClick(win_->classDownButton, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(St().Classes[1].Name), QStringLiteral("Preferente"));
    win_->classTree->setCurrentItem(win_->classTree->topLevelItem(0));
    QTest::mouseClick(win_->classUpButton, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(St().Classes[0].Name), QStringLiteral("Riesgo"));
  }

  void followsTheScenarioTabs() {
    form_->scenarioTabs->setCurrentIndex(2);
    QCOMPARE(form_->CurrentScenario(), 2);
    QCOMPARE(win_->pages->currentIndex(), 0);
    CheckGridFollowsStore(2);
    // "Todos" has no preference parameters: nothing assigned.
    form_->scenarioTabs->setCurrentIndex(0);
    QCOMPARE(GridCell(5, 0), QStringLiteral("n/a"));
    const Picture pic = win_->Geometry(300, 300);
    QCOMPARE(static_cast<int>(pic.Items.size()), 4);  // diamond and scales only
  }

  void visualSortDrawsTheChosenAction() {
    win_->pages->setCurrentIndex(3);
    QCOMPARE(win_->actionList->count(), 8);
    QCOMPARE(win_->Selected(), 0);
    QListWidgetItem* item = win_->actionList->item(3);  // Delta
    QTest::mouseClick(win_->actionList->viewport(), Qt::LeftButton, {},
                      win_->actionList->visualItemRect(item).center());
    QCOMPARE(win_->Selected(), 8);
    QVERIFY(Sess().IsSaved);  // choosing an action changes nothing kept
    const Picture pic = win_->Geometry(win_->paintBox->width(), win_->paintBox->height());
    const PicItem& name = pic.Items.back();
    QCOMPARE(QString::fromStdString(name.Text), QStringLiteral("Delta"));
    QVERIFY(name.Bold);
    QImage img;
    win_->GetBitmap(img);
    QCOMPARE(img.size(), win_->paintBox->size());
    // The selection stays through a change elsewhere, and goes when the
    // action stops being sortable.
    form_->RedrawWins();
    QCOMPARE(win_->Selected(), 8);
    St().Actions[8].Active = false;
    form_->Compute(0, -1);
    form_->RedrawWins();
    QCOMPARE(win_->Selected(), 0);
    QCOMPARE(win_->actionList->count(), 7);
  }
};

QTEST_MAIN(PromSortTest)
#include "promsort_test.moc"
