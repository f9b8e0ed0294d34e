// The hierarchy, weighing and preference function assistants and the weight
// presets on the sample problem, each opened from its command as a person
// would; dialogs are answered through the seam and the store is read after.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "dialogs/hierarchy_dialog.h"
#include "dialogs/pf_wizard_dialog.h"
#include "dialogs/pf_wizard_geometry.h"
#include "dialogs/presets_window.h"
#include "dialogs/weights_dialog.h"
#include "engine/compute.h"
#include "fake_ui.h"
#include "shell/main_window.h"
#include "shell/texts.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

namespace {

// Sample criteria: 1 Price, 2 Power, 3 Consumption, 4 Habitability, 5 Comfort.
constexpr int kPrice = 1, kPower = 2, kConsumption = 3;

void Click(QTableView* v, int row, int col) {
  const QModelIndex ix = v->model()->index(row, col);
  v->scrollTo(ix);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
}

}  // namespace

class AssistantsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;
  Store& St() { return form_->St(); }
  double Weight(int c) { return St().Criteria[c].Pref[1].Weight; }
  // A number as the window's format writes it ("." the decimal separator here).
  QString Num(QString text) {
    return text.replace('.', QString::fromStdString(form_->NumberFormat().DecimalSep));
  }

 private slots:
  void init() {
    UiSeam::Install(&ui_);
    ui_ = FakeUi{};
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->selectScenarioTab(1);
  }
  void cleanup() {
    form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
  }

  // "Ponderar...": the grid shows the hierarchy; a typed value, a "+" click
  // and the modes act on the working weights only until "Aplicar".
  void WeighingAssistantAppliesItsWeights() {
    QVERIFY(form_->weighingItem->isEnabled());
    bool shown = false;
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<WeightsDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      shown = true;
      WeightsTableModel& m = *dlg->model;
      // Head row, three clusters, five groups, five criteria.
      [&] { QCOMPARE(m.rowCount(), 14); }();
      dlg->absoluteButton->click();
      QTableView* grid = dlg->weightGrid;
      auto rowOf = [&](int c) {
        for (int r = 1; r < m.rowCount(); ++r)
          if (m.index(r, weighgrid::kColName).data().toString() ==
              QString::fromStdString(St().Criteria[c].Name))
            return r;
        return -1;
      };
      const int price = rowOf(kPrice);
      // Refused texts keep the value; 40 is taken.
      [&] {
        QVERIFY(!m.setData(m.index(price, weighgrid::kColValue), "120", Qt::EditRole));
        QVERIFY(!m.setData(m.index(price, weighgrid::kColValue), "abc", Qt::EditRole));
        QVERIFY(m.setData(m.index(price, weighgrid::kColValue), "40", Qt::EditRole));
        QCOMPARE(m.index(price, weighgrid::kColValue).data().toString(), Num("40.0 %"));
        QCOMPARE(m.index(price, weighgrid::kColBar).data(WeighBarRole).toInt(), 40);
        // Lock the price; typing 60 for the power leaves it alone.
        Click(grid, price, weighgrid::kColLock);
        QVERIFY(m.index(price, weighgrid::kColLock).data(WeighLockRole).toBool());
        QVERIFY(m.setData(m.index(rowOf(kPower), weighgrid::kColValue), "60", Qt::EditRole));
        QCOMPARE(m.index(price, weighgrid::kColValue).data().toString(), Num("40.0 %"));
        QCOMPARE(m.index(rowOf(kConsumption), weighgrid::kColValue).data().toString(),
                 Num("0.0 %"));
        // The mode button: "%" -> stars, locks cleared.
        Click(grid, 0, weighgrid::kColValue);
        QCOMPARE(m.index(0, weighgrid::kColMinus).data().toString(), QStringLiteral("Mode: stars"));
        QVERIFY(!m.index(price, weighgrid::kColLock).data(WeighLockRole).isValid());
        // Back to "%" for what is applied.
        Click(grid, 0, weighgrid::kColValue);
        Click(grid, 0, weighgrid::kColValue);
        QCOMPARE(m.index(0, weighgrid::kColMinus).data().toString(), QStringLiteral("Mode: %"));
      }();
      return int(QDialog::Accepted);
    };
    form_->weighingItem->trigger();
    QVERIFY(shown);
    QCOMPARE(Weight(kPrice), 40.0);
    QCOMPARE(Weight(kPower), 60.0);
    QCOMPARE(Weight(kConsumption), 0.0);
    QVERIFY(!form_->Sess().IsSaved);
    QVERIFY(form_->undoItem->isEnabled());

    // "Cancelar" stores nothing.
    ui_.onExec = [](QDialog& d) {
      if (auto* dlg = qobject_cast<WeightsDialog*>(&d)) dlg->equalButton->click();
      return int(QDialog::Rejected);
    };
    form_->weighingItem->trigger();
    QCOMPARE(Weight(kPrice), 40.0);

    // "Todos" has no weights: the commands are off.
    form_->selectScenarioTab(0);
    QVERIFY(!form_->weighingItem->isEnabled());
    QVERIFY(!form_->weighingKeysItem->isEnabled());
  }

  // Hierarchical "Igualar" and "+" on a criterion, through the grid's cells.
  void WeighingGridButtonsAndFolds() {
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<WeightsDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      WeightsTableModel& m = *dlg->model;
      QTableView* grid = dlg->weightGrid;
      [&] {
        dlg->equalButton->click();
        Click(grid, 0, weighgrid::kColValue);  // "%" -> stars
        Click(grid, 0, weighgrid::kColValue);  // stars -> "0-100"
        QCOMPARE(m.index(0, weighgrid::kColMinus).data().toString(), QStringLiteral("Mode: 0-100"));
        int power = -1;
        for (int r = 1; r < m.rowCount(); ++r)
          if (m.index(r, weighgrid::kColName).data().toString() == "Power") power = r;
        QCOMPARE(m.index(power, weighgrid::kColValue).data().toString(), Num("50.00"));
        Click(grid, power, weighgrid::kColPlus);
        QCOMPARE(m.index(power, weighgrid::kColValue).data().toString(), Num("51.00"));
        // Folding cluster 1 hides its two groups and two criteria.
        const int rows = m.rowCount();
        int cluster1 = -1;
        for (int r = 1; r < rows; ++r)
          if (m.index(r, weighgrid::kColName).data().toString() == "Economy") cluster1 = r;
        Click(grid, cluster1, weighgrid::kColFold);
        QCOMPARE(m.rowCount(), rows - 4);
        dlg->gridMenu->actions().at(1)->trigger();  // "Expand"
        QCOMPARE(m.rowCount(), rows);
        QCOMPARE(dlg->gridMenu->actions().at(0)->text(), QStringLiteral("Contract"));
      }();
      return int(QDialog::Accepted);
    };
    form_->weighingItem->trigger();
    // Three clusters a third each (cluster 0 holds the power alone).
    QVERIFY(qAbs(Weight(kPower) - 100.0 / 3) < 1e-9);
    QVERIFY(qAbs(Weight(kPrice) - 100.0 / 6) < 1e-9);
  }

  void PresetsApplyAndUpdate() {
    QAction* toggle = form_->Windows().Action(WinId::WeightPresets);
    QVERIFY(toggle && toggle->isEnabled());
    toggle->trigger();
    auto* win = qobject_cast<PresetsWindow*>(form_->Windows().Window(WinId::WeightPresets));
    QVERIFY(win && win->isVisible());
    QCOMPARE(win->windowTitle(), QStringLiteral("Preselección de pesos"));

    // "Actualizar" on preset 2: a name, and the shares of the weights.
    St().Criteria[kPrice].Pref[1].Weight = 5;  // sum 9: 5 / 9 of 100
    ui_.onExec = [](QDialog& d) {
      auto* dlg = qobject_cast<PresetNameDialog*>(&d);
      if (!dlg || dlg->windowTitle() != "Actualizar Preset") return int(QDialog::Rejected);
      dlg->nameEdit->setText(QStringLiteral("Precio"));
      return int(QDialog::Accepted);
    };
    win->updateButtons[1]->click();
    QCOMPARE(St().Presets[2].Name, std::string("Precio"));
    QVERIFY(qAbs(St().Presets[2].W[kPrice] - 500.0 / 9) < 1e-9);
    QCOMPARE(win->presetButtons[1]->text(), QStringLiteral("Precio"));

    // Applying another preset sets the weights and recomputes.
    for (int c = 1; c <= St().Nc; ++c) St().Presets[4].W[c] = c == kPower ? 10 : 1;
    const double phiBefore = St().Phi[1][1];
    win->presetButtons[3]->click();
    QCOMPARE(Weight(kPower), 10.0);
    QCOMPARE(Weight(kPrice), 1.0);
    QVERIFY(St().Phi[1][1] != phiBefore);
    QVERIFY(!form_->Sess().IsSaved);
    form_->undoItem->trigger();
    QCOMPARE(Weight(kPrice), 5.0);

    // "Todos": nothing to apply to.
    form_->selectScenarioTab(0);
    QVERIFY(!win->presetButtons[0]->isEnabled());
    QVERIFY(!win->updateButtons[0]->isEnabled());
    toggle->trigger();
    QVERIFY(!win->isVisible());
  }

  // Row 7's "Ayuda..." opens the assistant; "Porcentaje", Linear and the
  // suggestions are stored on "Aplicar".
  void PrefFunctionAssistantFromRowSeven() {
    const int col = kFirstCritCol;  // the price
    const QModelIndex fn = form_->model->index(kRowPrefFn, col);
    QCOMPARE(fn.data(ListRole).toStringList().last(), QStringLiteral("Ayuda..."));
    bool shown = false;
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<PfWizardDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      shown = true;
      [&] {
        QCOMPARE(dlg->pages->currentIndex(), 0);
        QVERIFY(dlg->statsLabel->text().contains("Evaluado en moneda."));
        dlg->nextButton->click();
        QCOMPARE(dlg->State().PfwSuggType, int(kPrefLinear));
        dlg->typeButtons[kPrefLevel - 1]->click();
        QCOMPARE(dlg->chosenLabel->text(), QStringLiteral("Nivel"));
        QCOMPARE(dlg->chosenLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        dlg->suggestedButton->click();
        QCOMPARE(dlg->chosenLabel->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        dlg->nextButton->click();
        dlg->caseRadios[0]->click();  // "Mas importante en el caso 1"
        QCOMPARE(dlg->thresholdCombo->currentText(), QStringLiteral("Porcentaje"));
        dlg->nextButton->click();
        QVERIFY(!dlg->thresholdGroups[2]->isVisibleTo(dlg));  // no S for Linear
        dlg->suggestButtons[0]->click();
        dlg->suggestButtons[1]->click();
        // A typed P: the letters go, the number stays.
        dlg->thresholdEdits[1]->setText(Num("0.5abc"));
        dlg->thresholdEdits[1]->setModified(true);
        emit dlg->thresholdEdits[1]->editingFinished();
        QCOMPARE(dlg->State().PfwP, 0.5);
        dlg->nextButton->click();
        QVERIFY(!dlg->applyButton->isHidden());
      }();
      return int(QDialog::Accepted);
    };
    form_->model->setData(fn, 6, ListIndexRole);
    QTRY_VERIFY(shown);
    const TPrefParams& p = St().Criteria[kPrice].Pref[1];
    QCOMPARE(int(p.PrefFn), int(kPrefLinear));
    QVERIFY(!p.Abs);
    QCOMPARE(p.Q, 0.025);
    QCOMPARE(p.P, 0.5);
    QCOMPARE(fn.data().toString(), QStringLiteral("Lineal"));
    QVERIFY(!form_->Sess().IsSaved);

    // Cancelled: nothing stored, still "not saved" only from before.
    form_->Sess().IsSaved = true;
    shown = false;
    ui_.onExec = [&](QDialog& d) {
      shown = qobject_cast<PfWizardDialog*>(&d) != nullptr;
      return int(QDialog::Rejected);
    };
    form_->model->setData(fn, 6, ListIndexRole);
    QTRY_VERIFY(shown);
    QCOMPARE(int(St().Criteria[kPrice].Pref[1].PrefFn), int(kPrefLinear));
    QCOMPARE(fn.data().toString(), QStringLiteral("Lineal"));
    QVERIFY(form_->Sess().IsSaved);
  }

  // A V-shape keeps a Q it does not read. Choosing "Lineal" with that Q
  // above P is refused at "Aplicar", as is a table edit that would cross
  // them; a problem that holds them crossed shows it on both cells.
  void CrossedThresholdsAreRefusedAndShown() {
    const int col = kFirstCritCol;  // the price
    TPrefParams& p = St().Criteria[kPrice].Pref[1];
    p.PrefFn = kPrefVShape;
    p.Q = 5;
    p.P = 2;
    p.Abs = true;
    form_->Compute(-1, -1);
    form_->FillSheet();
    bool shown = false, accepted = false;
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<PfWizardDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      shown = true;
      dlg->nextButton->click();
      dlg->typeButtons[kPrefLinear - 1]->click();
      dlg->nextButton->click();
      dlg->nextButton->click();
      dlg->nextButton->click();
      dlg->applyButton->click();
      accepted = dlg->result() == QDialog::Accepted;
      return dlg->result();
    };
    const QModelIndex fn = form_->model->index(kRowPrefFn, col);
    form_->model->setData(fn, 6, ListIndexRole);
    QTRY_VERIFY(shown);
    QVERIFY(!accepted);
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY2(ui_.errors[0].startsWith("El umbral de indiferencia Q ("), qPrintable(ui_.errors[0]));
    QCOMPARE(int(St().Criteria[kPrice].Pref[1].PrefFn), int(kPrefVShape));
    // The list refuses "Lineal" too, with the same message.
    QVERIFY(!form_->model->setData(fn, kPrefLinear - 1, ListIndexRole));
    QCOMPARE(ui_.errors.size(), 2);
    QCOMPARE(int(St().Criteria[kPrice].Pref[1].PrefFn), int(kPrefVShape));
    ui_.errors.clear();

    // As read from a file: Linear with Q above P.
    p.PrefFn = kPrefLinear;
    form_->Compute(-1, -1);
    form_->FillSheet();
    const QModelIndex q = form_->model->index(kRowQ, col), pc = form_->model->index(kRowP, col);
    for (const QModelIndex& ix : {q, pc}) {
      QCOMPARE(ix.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
      QCOMPARE(ix.data(Qt::ToolTipRole).toString(), txt::kThresholdsCrossedTip);
    }
    QVERIFY(!form_->model->setData(q, Num("3"), Qt::EditRole));  // still above P
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(St().Criteria[kPrice].Pref[1].Q, 5.0);
    ui_.errors.clear();
    QVERIFY(form_->model->setData(q, Num("1.5"), Qt::EditRole));
    QCOMPARE(St().Criteria[kPrice].Pref[1].Q, 1.5);
    QVERIFY(!q.data(Qt::ForegroundRole).isValid());
    QVERIFY(!q.data(Qt::ToolTipRole).isValid());
  }

  // "Jerarquizar...": a group into a cluster and a criterion into a group,
  // each an undo step, the dimensions recomputed.
  void HierarchyAssistantMovesGroupsAndCriteria() {
    QVERIFY(form_->hierarchyItem->isEnabled());
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<HierarchyDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      [&] {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Asistente de Jerarquización"));
        QCOMPARE(dlg->clusterList->count(), 3);
        QVERIFY(!dlg->testButton->isEnabled());
        dlg->nextButton->click();
        // Cluster "Luxury" (2): IN holds Space and Comfort.
        dlg->groupPageCluster->setCurrentIndex(2);
        emit dlg->groupPageCluster->activated(2);
        QCOMPARE(dlg->groupsIn->count(), 2);
        // "Fuel" (group 2) into it by a double click in OUT.
        QListWidgetItem* fuel = dlg->groupsOut->findItems("Fuel", Qt::MatchExactly).value(0);
        QVERIFY(fuel);
        emit dlg->groupsOut->itemDoubleClicked(fuel);
        QCOMPARE(dlg->groupsIn->count(), 3);
        dlg->nextButton->click();
        // Page 3, cluster "Ninguno" (0), its group 0: "Consumption" in.
        dlg->critPageCluster->setCurrentIndex(0);
        emit dlg->critPageCluster->activated(0);
        QCOMPARE(dlg->critsIn->count(), 1);  // Power
        dlg->critsOut->setCurrentItem(
            dlg->critsOut->findItems("Consumption", Qt::MatchExactly).value(0));
        dlg->critInButton->click();
        QCOMPARE(dlg->critsIn->count(), 2);
      }();
      return int(QDialog::Accepted);
    };
    form_->hierarchyItem->trigger();
    QCOMPARE(St().CritCats[2].ClusterID, 2);
    QCOMPARE(St().Criteria[kConsumption].CatID, 0);
    QVERIFY(!form_->Sess().IsSaved);
    form_->undoItem->trigger();
    QCOMPARE(St().Criteria[kConsumption].CatID, 2);
    QCOMPARE(St().CritCats[2].ClusterID, 2);
  }

  // "Eliminar" asks, then the cluster goes and its groups fall to cluster 0.
  void HierarchyAssistantDeletesACluster() {
    ui_.answers = {false, true};
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<HierarchyDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      [&] {
        dlg->clusterList->setCurrentRow(0);  // the built-in cluster: not offered
        QVERIFY(!dlg->deleteClusterButton->isEnabled());
        dlg->clusterList->setCurrentRow(1);
        QVERIFY(dlg->deleteClusterButton->isEnabled());
        dlg->deleteClusterButton->click();  // No
        QCOMPARE(dlg->clusterList->count(), 3);
        dlg->deleteClusterButton->click();  // Yes
        QCOMPARE(dlg->clusterList->count(), 2);
      }();
      return int(QDialog::Accepted);
    };
    form_->hierarchyItem->trigger();
    QCOMPARE(ui_.questions.value(0), QStringLiteral("Eliminar cluster \"Economy\". Confirmar"));
    QCOMPARE(ui_.captions.value(0), QStringLiteral("Confirmar"));
    QCOMPARE(St().LastCluster, 1);
    QCOMPARE(St().CritCats[1].ClusterID, 0);
    QCOMPARE(St().CritCats[3].ClusterID, 1);  // Luxury moved down
  }

  // The graph by its coordinates: evaluations 10, 20, 40, Linear with the
  // suggested thresholds, in 340 x 210 (x scale 10 pixels per unit).
  void GraphGeometry() {
    Store st;
    st.Na = 3;
    st.Nc = 1;
    st.Ns = 1;
    SizeTables(st);
    for (int a = 1; a <= 3; ++a) {
      st.ActOrder[a] = a;
      st.Actions[a].Active = true;
      st.Cells[FlatIndex(st, 1, a, 1)] = TEvalCell{a == 3 ? 40.0 : 10.0 * a, 0, 0, 0, 0, 0, false};
    }
    st.CritOrder[1] = 1;
    st.ScenOrder[1] = 1;
    st.Criteria[1].Pref[1].PrefFn = kPrefLinear;
    RebuildActive(st);
    ComputeStats(st, 1, 1);
    PfwState w = PfwLoad(st, 1, 1);
    QVERIFY(PfwTakeSuggestion(w, PfwThreshold::P));
    QVERIFY(PfwTakeSuggestion(w, PfwThreshold::Q));
    const Picture pic = PfwGraphGeometry(w, 340, 210);
    std::vector<PicItem> red, dotted;
    for (const PicItem& it : pic.Items) {
      if (it.Pen == kClRed) red.push_back(it);
      if (it.Dotted) dotted.push_back(it);
    }
    QCOMPARE(int(red.size()), 3);
    const int q = RoundEven(5 + 10 * w.PfwQ), p = RoundEven(5 + 10 * w.PfwP);
    QCOMPARE(red[0].P[0], (PicPoint{5, 205}));
    QCOMPARE(red[0].P[1], (PicPoint{q, 205}));
    QCOMPARE(red[1].P[1], (PicPoint{p, 5}));
    QCOMPARE(red[2].P[1], (PicPoint{335, 5}));
    QCOMPARE(red[0].PenWidth, 3);
    QCOMPARE(int(dotted.size()), 3);
    QCOMPARE(dotted[0].P[0].x, 105);  // smallest difference 10
    QCOMPARE(dotted[1].P[0].x, 205);  // mean 20
    QCOMPARE(dotted[2].P[0].x, 305);  // range 30

    // Relative thresholds with the smallest evaluation 0: still on the area.
    w.PfwAbs = false;
    w.PfwMin = 0;
    w.PfwQ = 0.025;
    w.PfwP = 0.25;
    const Picture rel = PfwGraphGeometry(w, 340, 210);
    QVERIFY(!rel.Items.empty());
    for (const PicItem& it : rel.Items)
      for (int i = 0; i < it.N; ++i) {
        QVERIFY(it.P[i].x >= 0 && it.P[i].x <= 340);
        QVERIFY(it.P[i].y >= 0 && it.P[i].y <= 210);
      }
  }
};

QTEST_MAIN(AssistantsTest)
#include "assistants_test.moc"
