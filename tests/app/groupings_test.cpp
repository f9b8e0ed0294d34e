// The grouping dialogs, the activation, grouping and filter windows and the
// ordering dialog, opened through their commands on the sample problem and
// driven through their controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "dialogs/activation_window.h"
#include "dialogs/colour_box.h"
#include "dialogs/filter_window.h"
#include "dialogs/grouping_dialog.h"
#include "dialogs/sort_dialog.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "fake_ui.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

// Menu texts can carry a second part after a tab; only the part before the first tab is compared,
// and a text with no tab is taken whole.
QString Caption(const QAction* a) { return a->text().section('\t', 0, 0); }

// Flips the item's state through the model: Checked becomes Unchecked, and anything else, partly
// checked included, becomes Checked.
void Click(QStandardItem* item) {
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace

// Each test gets a fresh FakeUi and a new MainWindow on the sample problem from init, and cleanup
// tears both down, so no queue, recorded text or window survives from one test into the next.
class GroupingsTest : public QObject {
  Q_OBJECT

 private:
  // Holds the settings and documents folders the window is built on, so tests never touch the
  // user's own.
  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;

  Store& St() { return form_->St(); }
  // Walks the menu bar one path segment at a time: "Control/Activar" finds "Control" among the
  // bar's items, takes its menu's items, then finds "Activar" there. Any missing segment gives
  // nullptr.
  QAction* MenuItem(const QString& path) {
    QList<QAction*> items = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& p : path.split('/')) {
      found = nullptr;
      for (QAction* a : items)
        if (Caption(a) == p) found = a;
      if (!found) return nullptr;
      // A found item without a menu leaves the list unchanged, so the next segment is searched in
      // the same list.
      if (found->menu()) items = found->menu()->actions();
    }
    return found;
  }
  void Trigger(const QString& path) {
    QAction* a = MenuItem(path);
    // A failure here returns from Trigger only; it is recorded, but the calling test goes on.
    QVERIFY2(a && a->isEnabled(), qPrintable(path));
    a->trigger();
  }
  // The next dialog shown runs f, then closes by its "Cerrar".
  template <class D>
  void OnDialog(std::function<void(D&)> f) {
    // The handler stays installed for every later dialog until another OnDialog replaces it.
    ui_.onExec = [f](QDialog& d) {
      auto* dlg = qobject_cast<D*>(&d);
      // A dialog of another class is cancelled rather than cast and driven wrongly.
      if (!dlg) {
        qWarning("unexpected dialog %s", qPrintable(d.windowTitle()));
        return int(QDialog::Rejected);
      }
      f(*dlg);
      // A rejected result is 0, so a dialog that f left open or unaccepted is closed by its
      // button; one accepted and hidden by f keeps its result.
      if (dlg->isVisible() || dlg->result() == 0) dlg->closeButton->click();
      return dlg->result();
    };
  }
  // Triggers the menu item, then takes the first visible top-level widget with that object name;
  // nullptr if none is found or the widget is not a W.
  template <class W>
  W* OpenTool(const QString& path, const char* objectName) {
    Trigger(path);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(objectName) && w->isVisible())
        return qobject_cast<W*>(w);
    return nullptr;
  }
  // The item of page tree standing for (kind, id), column col.
  QStandardItem* Row(TreeToolWindow* w, int page, RowKind kind, int id, int col) {
    // The page number picks the tree view; each row's kind is read from column 0's UserRole + 1
    // and its name from the last column.
    auto* view = qobject_cast<QTreeView*>(w->pages->widget(page));
    auto* m = qobject_cast<QStandardItemModel*>(view->model());
    // Searches depth first through the children of each row's first column; with two rows of the
    // same kind and name the first found wins.
    std::function<QStandardItem*(QStandardItem*)> find = [&](QStandardItem* parent) -> QStandardItem* {
      for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* first = parent->child(r, 0);
        const QString name = parent->child(r, m->columnCount() - 1)->text();
        if (first->data(Qt::UserRole + 1).toInt() == static_cast<int>(kind) && name == NameOf(kind, id))
          return parent->child(r, col);
        if (QStandardItem* deeper = find(first)) return deeper;
      }
      return nullptr;
    };
    // Starting at the invisible root makes the top-level rows part of the search.
    return find(m->invisibleRootItem());
  }
  // Ids index the store's arrays directly, so id must be in range for that kind.
  QString NameOf(RowKind kind, int id) {
    const Store& st = St();
    switch (kind) {
      case RowKind::ActCat: return QString::fromStdString(st.ActCats[id].Name);
      case RowKind::Action: return QString::fromStdString(st.Actions[id].Name);
      case RowKind::Cluster: return QString::fromStdString(st.Clusters[id].Name);
      case RowKind::CritCat: return QString::fromStdString(st.CritCats[id].Name);
      case RowKind::Criterion: return QString::fromStdString(st.Criteria[id].Name);
      case RowKind::Coalition: return QString::fromStdString(st.Coalitions[id].Name);
      case RowKind::Scenario: return QString::fromStdString(st.Scenarios[id].Name);
    }
    // Reached only for a value outside the listed kinds; its empty name matches no row.
    return {};
  }
  // Position a - 1 holds action a, as actions are numbered from 1 to Na.
  std::vector<bool> OwnActive() {
    std::vector<bool> v;
    for (int a = 1; a <= St().Na; ++a) v.push_back(St().Actions[a].Active);
    return v;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    // Assigning a new FakeUi empties every queue and record left by the previous test before the
    // window is built.
    ui_ = FakeUi();
    // Installed before the window exists, so anything the window asks or shows while starting goes
    // to the fake.
    UiSeam::Install(&ui_);
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(St().Na, 6);
  }
  void cleanup() {
    // Marked saved so destroying the window asks no question about unsaved changes.
    form_->Sess().IsSaved = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form_.get()) w->hide();
    form_.reset();
    UiSeam::Install(nullptr);
  }

  // Each "Modelo" item opens its dialog; "Nuevo" adds one entry as one undo
  // step with the table's defaults.
  void groupingDialogsOpenFromTheirMenuItems() {
    const struct {
      const char* path;
      const char* objectName;
      Grouping kind;
    } cases[] = {
        {"Modelo/Categorias de alternativas...", "TFActCat", Grouping::ActCat},
        {"Modelo/Grupos de Criterios...", "TFCritCat", Grouping::CritCat},
        {"Modelo/Clusters...", "TFClusters", Grouping::Cluster},
        {"Modelo/Coaliciones", "TFCoal", Grouping::Coalition},
        {"Modelo/Clases...", "TFClasses", Grouping::Class},
    };
    for (const auto& c : cases) {
      // Ids start at 0, so the list shows before + 1 entries: with before = 2 the rows are 0 to 2,
      // and "Nuevo" selects row 3 named "new3".
      const int before = LastGroupingId(St(), c.kind);
      QString name;
      OnDialog<GroupingDialog>([&](GroupingDialog& d) {
        name = d.objectName();
        QCOMPARE(d.entryList->count(), before + 1);
        d.newButton->click();
        QCOMPARE(d.entryList->currentRow(), before + 1);
        QCOMPARE(d.nameEdit->text(), QStringLiteral("new%1").arg(before + 1));
      });
      Trigger(c.path);
      QCOMPARE(name, QString::fromLatin1(c.objectName));
      QCOMPARE(LastGroupingId(St(), c.kind), before + 1);
      // A single undo removing the entry shows "Nuevo" was one undo step.
      form_->undo();
      QCOMPARE(LastGroupingId(St(), c.kind), before);
    }
  }

  void aNewCoalitionIsABlueCircleWithABlackOutline() {
    OnDialog<GroupingDialog>([](GroupingDialog& d) {
      d.newButton->click();
      QCOMPARE(d.shapeCombo->currentText(), QStringLiteral("círculo"));
      QCOMPARE(d.fillBox->currentText(), QStringLiteral("Blue"));
      QCOMPARE(d.outlineBox->currentText(), QStringLiteral("Black"));
      // A colour outside the 16 leaves the entry shown.
      d.fillBox->ShowColour(0x123456);
      QCOMPARE(d.fillBox->currentText(), QStringLiteral("Blue"));
    });
    Trigger("Modelo/Coaliciones");
  }

  void categoryActiveBoxSwitchesItsActionsAndIsProtected() {
    OnDialog<GroupingDialog>([this](GroupingDialog& d) {
      d.entryList->setCurrentRow(1);  // "Luxury cars": actions 2 and 4
      QCOMPARE(d.nameEdit->text(), QStringLiteral("Luxury cars"));
      d.activeCheck->click();
      // Actions 2 and 4 off leave positions 1 and 3 false and 6 - 2 = 4 active.
      QCOMPARE(OwnActive(), (std::vector<bool>{true, false, true, false, true, true}));
      QCOMPARE(St().NaActive, 4);
      // "Tourism cars" and "ninguno" off would leave no action: refused,
      // the box ticked again.
      d.entryList->setCurrentRow(2);
      d.activeCheck->click();
      QVERIFY(St().ActCats[2].Active == false);
      d.entryList->setCurrentRow(0);
      d.activeCheck->click();
      QVERIFY(d.activeCheck->isChecked());
      QVERIFY(St().ActCats[0].Active);
      QCOMPARE(St().NaActive, 2);
      // Entry 0 keeps its name.
      d.nameEdit->setText(QStringLiteral("other"));
      // Emitted by hand because setText alone does not signal the end of an edit.
      emit d.nameEdit->editingFinished();
      QCOMPARE(d.nameEdit->text(), QStringLiteral("ninguno"));
    });
    Trigger("Modelo/Categorias de alternativas...");
  }

  void aCategoryNamedByAClassIsNotDeleted() {
    // Class 0 now names category 1, the entry deleted below.
    St().Classes[0].CatID = 1;
    // The whole file text is the snapshot, so any change to the problem would show.
    const std::string before = FormatProblemFile(St());
    OnDialog<GroupingDialog>([](GroupingDialog& d) {
      d.entryList->setCurrentRow(1);
      d.deleteButton->click();
    });
    Trigger("Modelo/Categorias de alternativas...");
    QCOMPARE(ui_.errors, QStringList{QStringLiteral("Esta categoría está en uso.")});
    QCOMPARE(FormatProblemFile(St()), before);
  }

  void activationWindowSwitchesGroupsAndProtectsTheLastItems() {
    auto* w = OpenTool<ActivationWindow>("Control/Activar", "TFActivation");
    QVERIFY(w);
    QVERIFY(MenuItem("Control/Activar")->isChecked());
    // Group "Fuel" off: only Consumption goes, in the store and the table.
    Click(Row(w, 1, RowKind::CritCat, 2, 1));
    for (int c = 1; c <= St().Nc; ++c) QCOMPARE(St().Criteria[c].Active, c != 3);
    QCOMPARE(Row(w, 1, RowKind::Criterion, 3, 1)->checkState(), Qt::Unchecked);
    QCOMPARE(St().NcActive, 4);
    // A category off, then on again, ticks all its actions.
    St().Actions[2].Active = false;
    Click(Row(w, 0, RowKind::ActCat, 1, 1));
    Click(Row(w, 0, RowKind::ActCat, 1, 1));
    QCOMPARE(OwnActive(), std::vector<bool>(6, true));
    // One scenario: its box changes nothing.
    const std::string before = FormatProblemFile(St());
    Click(Row(w, 2, RowKind::Scenario, 1, 1));
    QCOMPARE(FormatProblemFile(St()), before);
    QCOMPARE(Row(w, 2, RowKind::Scenario, 1, 1)->checkState(), Qt::Checked);
    // The last active criteria: every cluster off is refused at the last.
    Click(Row(w, 1, RowKind::Cluster, 0, 1));
    Click(Row(w, 1, RowKind::Cluster, 1, 1));
    Click(Row(w, 1, RowKind::Cluster, 2, 1));
    QVERIFY(St().Clusters[2].Active);
    QCOMPARE(Row(w, 1, RowKind::Cluster, 2, 1)->checkState(), Qt::Checked);
    QCOMPARE(St().NcActive, 2);
    // "Activar todos" on the criteria page.
    w->pages->setCurrentIndex(1);
    w->activateAllButton->click();
    QCOMPARE(St().NcActive, 5);
  }

  void groupingWindowGroupsAGroup() {
    auto* w = OpenTool<GroupingWindow>("Control/Grupo", "TFGrouping");
    QVERIFY(w);
    const int dims = St().NDims;
    // Grouping cluster 2 takes one dimension away; ungrouping all gives it back.
    Click(Row(w, 0, RowKind::Cluster, 2, 1));
    QVERIFY(St().Clusters[2].Grouped);
    QCOMPARE(St().NDims, dims - 1);
    w->ungroupAllButton->click();
    QVERIFY(!St().Clusters[2].Grouped);
    QCOMPARE(St().NDims, dims);
  }

  void filterWindowFiltersTheTabsScenario() {
    auto* w = OpenTool<FilterWindow>("Control/Filtrar", "TFFilter");
    QVERIFY(w);
    // One row per criterion; row 1 is the criterion shown second.
    QCOMPARE(w->model->rowCount(), St().Nc);
    // Power (display position 2) at least 80: "Economic" (50) goes.
    const int row = 1;
    w->model->item(row, 0)->setCheckState(Qt::Checked);
    w->model->item(row, 1)->setText(QStringLiteral("80"));
    w->model->item(row, 2)->setText(QStringLiteral("<="));
    // The not-available text in column 4 leaves no upper bound, as the FilterMaxType check shows.
    w->model->item(row, 4)->setText(txt::kNA);
    QCOMPARE(St().Criteria[2].FilterMin, 80.0);
    QCOMPARE(St().Criteria[2].FilterMinType, kBoundInclusive);
    QCOMPARE(St().Criteria[2].FilterMaxType, kBoundNone);
    // Not a number: the bound stays.
    w->model->item(row, 1)->setText(QStringLiteral("abc"));
    QCOMPARE(St().Criteria[2].FilterMin, 80.0);
    // The cell's text comes back to "80" only once events have run, so the comparison is retried.
    QTRY_COMPARE(w->model->item(row, 1)->text(), QStringLiteral("80"));
    w->filterButton->click();
    QCOMPARE(ui_.messages.last(), QStringLiteral("Alternativas filtradas: 2 desactivado - 4 restante"));
    QVERIFY(!St().Actions[3].Active && !St().Actions[5].Active);
    // Filtering again finds nothing new: 0 deactivated, 4 still active.
    w->filterButton->click();
    QCOMPARE(ui_.messages.last(), QStringLiteral("Alternativas filtradas: 0 desactivado - 4 restante"));
    // Leaving fewer than two: refused with its message.
    w->model->item(row, 1)->setText(QStringLiteral("100"));
    w->filterButton->click();
    QCOMPARE(ui_.errors.last(), QStringLiteral("Filtrar dejaría menos de dos alternativas activas."));
    QCOMPARE(St().NaActive, 4);
    // "Todos" has nothing to filter.
    form_->selectScenarioTab(0);
    QVERIFY(!w->filterButton->isEnabled());
  }

  void sortByNameDescendingThenCloseChangesNothing() {
    const std::string before = FormatProblemFile(St());
    OnDialog<SortDialog>([](SortDialog& d) {
      auto& c = d.controls[SortDialog::Actions];
      c.descending->setChecked(true);
      c.sorts[0]->click();
      QCOMPARE(c.list->item(0)->text(), QStringLiteral("Tourism B"));
      // "Aplicar" is enabled but never pressed; the dialog closes and the file text must stay as
      // it was.
      QVERIFY(d.applyButton->isEnabled());
    });
    Trigger("Control/Clasificar");
    QCOMPARE(FormatProblemFile(St()), before);
  }

  void firstScenarioMovedLastKeepsTheShownScenarioTab() {
    // Two more scenarios make three, on tabs 1 to 3.
    form_->addNewScenario();
    form_->addNewScenario();
    form_->selectScenarioTab(1);
    const int shown = St().ScenOrder[1];
    OnDialog<SortDialog>([](SortDialog& d) {
      auto& c = d.controls[SortDialog::Scenarios];
      c.list->setCurrentRow(0);
      c.last->click();
      QCOMPARE(c.list->currentRow(), 2);
      // "first" on the top entry does nothing and leaves "Aplicar" on.
      c.list->setCurrentRow(0);
      c.first->click();
      QVERIFY(d.applyButton->isEnabled());
      // Applying disables the button until the next change.
      d.applyButton->click();
      QVERIFY(!d.applyButton->isEnabled());
    });
    Trigger("Control/Clasificar");
    // The scenario moved last now sits at tab 3, and the shown tab followed it there.
    QCOMPARE(St().ScenOrder[3], shown);
    QCOMPARE(form_->scenarioTabs->tabText(3), QString::fromStdString(St().Scenarios[shown].Name));
    QCOMPARE(form_->Sess().CurrentTab, 3);
    QCOMPARE(St().ScenOrder[form_->Sess().CurrentTab], shown);
  }

  void netFlowPutsTheInactiveLast() {
    SetActive(St(), ItemKind::Action, 2, false);
    // Recalculated so the flows and the order leave out action 2 before sorting.
    form_->recalculate();
    OnDialog<SortDialog>([this](SortDialog& d) {
      auto& c = d.controls[SortDialog::Actions];
      c.sorts[3]->click();
      // Of six rows, 0 to 5, the inactive action comes last and the first row holds the action
      // ranked first in scenario 1.
      QCOMPARE(c.list->item(5)->text(), QString::fromStdString(St().Actions[2].Name));
      QCOMPARE(c.list->item(0)->text(), QString::fromStdString(St().Actions[St().Order[1][1]].Name));
    });
    Trigger("Control/Clasificar");
  }
};

// Runs each private slot as a test inside one application, with init before it and cleanup after
// it.
QTEST_MAIN(GroupingsTest)
#include "groupings_test.moc"
