// The action, criterion, scenario and scales dialogs, opened as a person
// opens them (the table's name buttons, the "Modelo" menu, the status bar)
// and driven through their controls; questions and file dialogs are
// answered by the seam.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "dialogs/action_dialog.h"
#include "dialogs/criterion_dialog.h"
#include "dialogs/scales_dialog.h"
#include "dialogs/scenario_dialog.h"
#include "engine/compute.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "fake_ui.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

namespace {

// Types into a line edit and leaves it, as Enter does.
void TypeInto(QLineEdit* e, const QString& text) {
  e->setFocus();
  // Selecting all first makes the typed text replace the old text instead of joining it.
  e->selectAll();
  QTest::keyClicks(e, text);
  // Return ends the edit, so the dialog stores the text as leaving the field would.
  QTest::keyClick(e, Qt::Key_Return);
}

// Chooses a list entry as a click on it does.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, and dialogs that act only on a user's choice
  // listen to that signal, so it is emitted by hand.
  emit box->activated(index);
}

// Drops everything after the tab, which is the shortcut text, so menu paths match on the caption
// alone.
QString Caption(const QAction* a) { return a->text().section('\t', 0, 0); }

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> form_;
  // Counts the dialogs of the expected type that OnDialog's handler ran in; init sets it back to
  // 0.
  int shown_ = 0;  // dialogs the test's code ran in

  Store& St() { return form_->St(); }
  void Start() {
    form_ = std::make_unique<MainWindow>(
        ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")}, PlainFormat());
    form_->show();
    // Waiting until the window is exposed lets later clicks and key events reach real widgets.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // The next dialog shown runs f, then closes by its "Cerrar".
  template <class D>
  void OnDialog(std::function<void(D&)> f) {
    // A dialog of another type is warned about and rejected; otherwise f runs and the dialog's own
    // result is returned, so f decides the outcome through the buttons it clicks.
    ui_.onExec = [this, f](QDialog& d) {
      auto* dlg = qobject_cast<D*>(&d);
      if (!dlg) {
        qWarning("unexpected dialog %s", qPrintable(d.windowTitle()));
        return int(QDialog::Rejected);
      }
      ++shown_;
      f(*dlg);
      return dlg->result();
    };
  }
  template <class D>
  static void Close(D& d) {
    // "Cerrar" is also what stores and accepts; scaleLevelsComeAndGo shows it can leave the dialog
    // rejected when a level value is bad.
    d.closeButton->click();
  }
  // Walks a slash-separated path from the menu bar: each part is matched by caption at the current
  // level, the last match wins, and a submenu becomes the next level; for example
  // "Modelo/Criterios..." finds "Modelo" on the bar and then "Criterios..." inside it. Any part
  // not found gives null.
  QAction* MenuItem(const QString& path) {
    QList<QAction*> items = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& p : path.split('/')) {
      found = nullptr;
      for (QAction* a : items)
        if (Caption(a) == p) found = a;
      if (!found) return nullptr;
      if (found->menu()) items = found->menu()->actions();
    }
    return found;
  }
  void Trigger(const QString& path) {
    QAction* a = MenuItem(path);
    // Fails the test, naming the path, when the item is missing or disabled.
    QVERIFY2(a && a->isEnabled(), qPrintable(path));
    a->trigger();
  }
  // Display position of criterion k, or 0 when no position holds it; for example with CritOrder[1]
  // == 3, CritPos(3) is 1.
  int CritPos(int k) {
    for (int j = 1; j <= St().Nc; ++j)
      if (St().CritOrder[j] == k) return j;
    return 0;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    // The temporary folder is emptied and recreated, so each test starts with no settings or
    // problems saved by an earlier one.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    ui_ = FakeUi();
    // The fresh fake is installed before the window is built, so every question the window asks is
    // answered by it.
    UiSeam::Install(&ui_);
    shown_ = 0;
    Start();
  }
  void cleanup() {
    form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
    // Each prepared answer must be taken by a question; a leftover one means an expected question
    // never came.
    QVERIFY2(ui_.answers.empty(), "a prepared answer was not asked for");
  }

  // Every way in opens its dialog on the item named, and looking changes
  // nothing: the problem stays saved, with no step to undo.
  void openedFromTableMenusAndStatusBar() {
    struct Way {
      const char* what;
      std::function<void()> open;
      QString title;
      // Display position of the item the dialog should open on.
      int pos;  // the entry the list shows
    };
    // The current cell sits on action position 4 and criterion position 3, which is what the menu
    // items and status panels open on, as their entries below expect.
    form_->mainGrid->setCurrentIndex(form_->model->index(kFirstActionRow + 3, kFirstCritCol + 2));
    const Way ways[] = {
        {"action button", [&] { form_->buttonClicked(kColName, kFirstActionRow + 1); },
         "Propriedades de la alternativa", 2},
        {"criterion button", [&] { form_->buttonClicked(kFirstCritCol + 4, kRowName); },
         "Propriedades del criterio", 5},
        {"scenario button", [&] { form_->buttonClicked(kColName, kRowName); },
         "Propriedades del escenario", 1},
        {"Alternativas...", [&] { Trigger("Modelo/Alternativas..."); },
         "Propriedades de la alternativa", 4},
        {"Criterios...", [&] { Trigger("Modelo/Criterios..."); }, "Propriedades del criterio", 3},
        {"Escenarios...", [&] { Trigger("Modelo/Escenarios..."); }, "Propriedades del escenario",
         1},
        {"Escalas cualitativas", [&] { Trigger("Modelo/Escalas cualitativas"); },
         "Escalas cualitativas", 0},
        {"panel 0", [&] { emit form_->statusPanels->PanelClicked(0); }, "Propriedades de la alternativa",
         4},
        {"panel 1", [&] { emit form_->statusPanels->PanelClicked(1); }, "Propriedades del criterio", 3},
        {"panel 2", [&] { emit form_->statusPanels->PanelClicked(2); }, "Propriedades del escenario", 1},
    };
    for (const Way& w : ways) {
      ui_.dialogs.clear();
      int shownEntry = -1;
      // Records the list's current entry and clicks whichever close button the dialog has,
      // "BClose" or "BtnClose", then returns the dialog's result.
      ui_.onExec = [&](QDialog& d) {
        auto* list = d.findChild<QComboBox*>(QStringLiteral("CBList"));
        shownEntry = list ? list->currentIndex() : -1;
        if (auto* b = d.findChild<QPushButton*>(QStringLiteral("BClose"))) b->click();
        if (auto* b = d.findChild<QPushButton*>(QStringLiteral("BtnClose"))) b->click();
        return d.result();
      };
      w.open();
      // Exactly one dialog opened, with the expected title.
      QCOMPARE(ui_.dialogs, QStringList{w.title});
      // Actions and criteria list from position 1, scenarios from entry 0.
      const int want = w.title.contains("escenario") || w.title.startsWith("Escalas")
                           ? w.pos
                           : w.pos - 1;
      QVERIFY2(shownEntry == want, w.what);
      // Only opening and closing: the problem stays saved and there is nothing to undo.
      QVERIFY2(form_->Sess().IsSaved, w.what);
      QVERIFY2(!form_->undoItem->isEnabled(), w.what);
    }
  }

  void actionDialogStoresEachFieldOnce() {
    // The action shown second in the table, the one the name button below opens.
    const int a = St().ActOrder[2];
    OnDialog<ActionDialog>([&](ActionDialog& d) {
      QCOMPARE(d.objectName(), QStringLiteral("TFAction"));
      // The sample problem has six actions.
      QCOMPARE(d.actionCombo->count(), 6);
      QCOMPARE(d.nameEdit->text(), QStringLiteral("Luxury 1"));
      QCOMPARE(d.categoryCombo->currentText(), QStringLiteral("Luxury cars"));
      // The sample brings its number format: decimal comma.
      QCOMPARE(d.latEdit->text(), QStringLiteral("48,7754"));
      QVERIFY(d.latEdit->isReadOnly() && d.longEdit->isReadOnly() && d.addressEdit->isReadOnly());
      QCOMPARE(d.latEdit->toolTip(), QStringLiteral("Oprimir \"Localización\" para definirla."));
      QVERIFY(d.locationButton->isEnabled());  // opens the locator
      TypeInto(d.nameEdit, "Luxury 1");  // the same text: nothing stored
      QVERIFY(form_->Sess().IsSaved);
      TypeInto(d.nameEdit, "Coche");
      // Category entry 0 stands for CatID 0, as checked after the dialog closes.
      Choose(d.categoryCombo, 0);
      // The seventh action.
      d.newButton->click();
      QCOMPARE(d.actionCombo->count(), 7);
      QCOMPARE(d.actionCombo->currentText(), QStringLiteral("alternativa7"));
      QCOMPARE(d.shortNameEdit->text(), QStringLiteral("A7"));
      QCOMPARE(d.descriptionEdit->toPlainText(), QStringLiteral("Esta es la alternativa alternativa7"));
      QCOMPARE(d.addressEdit->text(), QString::fromLatin1(HomeLocation.Label));
      Close(d);
    });
    form_->buttonClicked(kColName, kFirstActionRow + 1);
    // The handler ran exactly once, so no other dialog took its place.
    QCOMPARE(shown_, 1);
    QCOMPARE(St().Actions[a].Name, std::string("Coche"));
    QCOMPARE(St().Actions[a].CatID, 0);
    QCOMPARE(St().Na, 7);
    // The table has one row per action below its fixed rows.
    QCOMPARE(form_->model->rowCount(), 7 + kFirstActionRow);
    QCOMPARE(form_->model->index(kFirstActionRow + 1, kColName).data().toString(),
             QStringLiteral("Coche"));
    QVERIFY(!form_->Sess().IsSaved);
    // The window title gains the not-saved mark once anything is stored.
    QVERIFY(form_->windowTitle().endsWith(txt::kNotSaved));
  }

  void actionDeletedOnlyAfterYes() {
    OnDialog<ActionDialog>([&](ActionDialog& d) {
      // Position 6, the action named "Sport" in the questions below.
      d.LoadData(6);
      // Answers are prepared just before each click, since each delete asks its own question.
      ui_.answers = {false};
      d.deleteButton->click();
      QCOMPARE(St().Na, 6);
      ui_.answers = {true};
      d.deleteButton->click();
      QCOMPARE(St().Na, 5);
      // The shown position becomes the last one.
      QCOMPARE(d.position(), 5);
      QCOMPARE(d.nameEdit->text(), QStringLiteral("Economic"));
      Close(d);
    });
    Trigger("Modelo/Alternativas...");
    // Both clicks asked the same question under the same caption; only the second, answered yes,
    // deleted.
    QCOMPARE(ui_.captions, (QStringList{txt::kConfirm, txt::kConfirm}));
    QCOMPARE(ui_.questions, (QStringList{QStringLiteral("Eliminar alternativa Sport ?"),
                                         QStringLiteral("Eliminar alternativa Sport ?")}));
    QCOMPARE(form_->model->rowCount(), 5 + kFirstActionRow);
  }

  void lastActiveActionsAndCriteriaStay() {
    // Leaves only actions 1 and 2 and criterion 1 active; Compute brings the active counts up to
    // date.
    for (int a = 3; a <= 6; ++a) St().Actions[a].Active = false;
    for (int k = 2; k <= 5; ++k) St().Criteria[k].Active = false;
    Compute(St(), -1, -1);
    OnDialog<ActionDialog>([&](ActionDialog& d) {
      d.LoadData(1);
      // The click tries to switch off one of the two remaining active actions; the check stays on
      // and the store keeps it active.
      d.activeCheck->click();
      QVERIFY(d.activeCheck->isChecked());
      Choose(d.categoryCombo, 0);  // "ninguno" is active: allowed
      QCOMPARE(St().Actions[1].CatID, 0);
      Close(d);
    });
    Trigger("Modelo/Alternativas...");
    QVERIFY(St().Actions[1].Active);
    QCOMPARE(St().NaActive, 2);
    OnDialog<CriterionDialog>([&](CriterionDialog& d) {
      d.LoadData(1);
      // The same for the only active criterion: the check stays on.
      d.activeCheck->click();
      QVERIFY(d.activeCheck->isChecked());
      Close(d);
    });
    Trigger("Modelo/Criterios...");
    QVERIFY(St().Criteria[1].Active);
    QCOMPARE(St().NcActive, 1);
  }

  void locationIsReadWholeOrNotAtAll() {
    OnDialog<ActionDialog>([&](ActionDialog& d) {
      d.LoadData(1);
      const int a = St().ActOrder[1];
      const TAction before = St().Actions[a];
      // Neither an out-of-range latitude nor letters are accepted, and the action still compares
      // equal to its copy, so no field is stored on its own.
      for (const char* lat : {"91", "abc"}) {
        QVERIFY(!d.storeLocation({lat, "4", "Gent"}));
        QVERIFY(St().Actions[a] == before);
      }
            QVERIFY(!d.storeLocation({"51.05", "3.72", "Gent"}));  // the decimal point of another format
      // With the sample's decimal comma, all three fields are taken and shown back.
      QVERIFY(d.storeLocation({"51,05", "3,72", "Gent"}));
      QCOMPARE(St().Actions[a].Latitude, 51.05);
      QCOMPARE(d.addressEdit->text(), QStringLiteral("Gent"));
      QCOMPARE(d.longEdit->text(), QStringLiteral("3,72"));
      // One error for each refused location above.
      QCOMPARE(ui_.errors.size(), 3);
      Close(d);
    });
    Trigger("Modelo/Alternativas...");
    ui_.errors.clear();
  }

  void picturesFromElsewhereNeverHurt() {
    // The problem saved in a folder of its own, with its pictures beside.
    const QString folder = dir_.filePath("problem");
    QDir().mkpath(folder + "/Images");
    QImage tour(40, 30, QImage::Format_RGB32);
    tour.fill(Qt::red);
    QVERIFY(tour.save(folder + "/Images/TourB.jpg", "JPG"));
    ui_.files = {folder + "/car.qzg"};
    form_->saveAs();
    const QString fifo = folder + "/pipe.jpg";
    // A named pipe with a picture name; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
      QString pic;
      bool found;
    };
    // A relative backslash path and a foreign absolute path whose file name differs only in case
    // are both expected to be found; a device, a pipe, a file with an oversized header and an
    // absent name are expected to fall back to the placeholder.
    const Case cases[] = {
        {"Images\\TourB.jpg", true},
        {"/dev/zero", false},
        {fifo, false},
        {QStringLiteral(ORV_FIXTURES "/huge_header.png"), false},
        {"C:\\Users\\ana\\Kestrova\\images\\tourb.JPG", true},
        {"Images\\None.jpg", false},
    };
    for (const Case& c : cases) {
      St().Actions[St().ActOrder[1]].Pic = c.pic.toStdString();
      // Starts at the failing value, so a dialog that never opens fails the check below.
      bool isDefault = !c.found;
      OnDialog<ActionDialog>([&](ActionDialog& d) {
        isDefault = d.pictureIsDefault;
        QVERIFY(!d.picture->pixmap().isNull());  // the placeholder at worst
        Close(d);
      });
      form_->buttonClicked(kColName, kFirstActionRow);
      QVERIFY2(isDefault == !c.found, qPrintable(c.pic));
    }
    // A click on the picture chooses another.
    ui_.files = {folder + "/Images/TourB.jpg"};
    OnDialog<ActionDialog>([&](ActionDialog& d) {
      QTest::mouseClick(d.picture, Qt::LeftButton);
      QVERIFY(!d.pictureIsDefault);
      Close(d);
    });
    form_->buttonClicked(kColName, kFirstActionRow);
    QCOMPARE(QString::fromStdString(St().Actions[St().ActOrder[1]].Pic),
             folder + "/Images/TourB.jpg");
  }

  void criterionGroupsInDisplayOrder() {
    // Groups shown in reverse order: the list still stands for their ids.
    for (int p = 0; p <= St().LastCritCat; ++p) St().CritCatOrder[p] = St().LastCritCat - p;
    OnDialog<CriterionDialog>([&](CriterionDialog& d) {
      d.LoadData(CritPos(3));  // Consumption, group 2 "Fuel"
      QCOMPARE(d.groupCombo->currentText(), QStringLiteral("Fuel"));
      QCOMPARE(d.groupCombo->itemText(0), QStringLiteral("Comfort"));
      Choose(d.groupCombo, 0);
      QCOMPARE(St().Criteria[3].CatID, 4);
      // Decimals by the arrows only; currency patterns with the criterion's
      // own currency.
      QVERIFY(d.decimalsSpin->findChild<QLineEdit*>()->isReadOnly());
      d.decimalsSpin->stepUp();
      QCOMPARE(St().Criteria[3].Decs, 2);
      // An arrow key held down: one undo step for all the values it passes.
      const int steps = form_->Hist().UndoCount();
      QWidget* keys = d.decimalsSpin->findChild<QLineEdit*>();
      // One ordinary press and two auto-repeat presses, then the release; the repeats join the
      // first press's undo step.
      for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(keys, &press);
      }
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
      QApplication::sendEvent(keys, &release);
      QVERIFY(St().Criteria[3].Decs >= 4);  // passed two values or more
      QCOMPARE(form_->Hist().UndoCount(), steps + 1);
      d.decimalsSpin->stepDown();  // a step of its own
      QCOMPARE(form_->Hist().UndoCount(), steps + 2);
      // Two undos: one for the stepDown, one for the whole held key, back to 2 decimals.
      form_->undo();
      form_->undo();
      QCOMPARE(St().Criteria[3].Decs, 2);
      // Consumption is neither a currency nor a qualitative criterion, so both lists are off.
      QVERIFY(!d.currencyCombo->isEnabled() && !d.scaleCombo->isEnabled());
      d.LoadData(CritPos(1));  // Price, in euros
      QVERIFY(d.currencyCombo->isEnabled() && !d.scaleCombo->isEnabled());
      QCOMPARE(d.currencyFormatCombo->count(), 4);
      QCOMPARE(d.currencyFormatCombo->itemText(0), QStringLiteral("€1"));
      QCOMPARE(d.negativeFormatCombo->count(), 16);
      QCOMPARE(d.negativeFormatCombo->currentText(), QStringLiteral("€ -1"));
      // Currency entry 2 is the pound; the format list is rebuilt with it, and the store takes
      // "£".
      Choose(d.currencyCombo, 2);
      QCOMPARE(d.currencyFormatCombo->itemText(3), QStringLiteral("1 £"));
      Close(d);
    });
    Trigger("Modelo/Criterios...");
    QCOMPARE(St().Criteria[1].CurrSt, std::string("£"));
  }

  void qualitativeToNumericAndBackKeepsTheScale() {
    OnDialog<CriterionDialog>([&](CriterionDialog& d) {
      d.LoadData(CritPos(4));  // Habitability on "5-point"
      QCOMPARE(d.scaleCombo->currentText(), QStringLiteral("5-point"));
      QVERIFY(d.scaleCombo->isEnabled());
      // Switching the kind to numeric disables the scale list; switching back shows the scale
      // kept.
      Choose(d.kindCombo, stNum);
      QVERIFY(!d.scaleCombo->isEnabled());
      Choose(d.kindCombo, stQual);
      QCOMPARE(d.scaleCombo->currentText(), QStringLiteral("5-point"));
      Close(d);
    });
    // Opened through the criterion's name button, at column kFirstCritCol plus its position minus
    // 1.
    form_->buttonClicked(kFirstCritCol + CritPos(4) - 1, kRowName);
    QCOMPARE(St().Criteria[4].ScaleID, 3);
    QCOMPARE(St().Criteria[4].ScaleType, stQual);
  }

  void fivePointKeepsItsLevelsInEveryScenario() {
    // Power evaluated 0..5 and 6 in two scenarios, on "9-point" first.
    form_->addScenarioItem->trigger();
    for (int s = 1; s <= 2; ++s)
      for (int a = 1; a <= 6; ++a) {
        TEvalCell& e = St().Cells[FlatIndex(St(), 2, a, s)];
        // Actions 1 to 5 get 0 to 4 and action 6 gets 6.
        e.Value = a == 6 ? 6 : a - 1;
        e.Missing = false;
      }
    St().Criteria[2].ScaleType = stQual;
    St().Criteria[2].ScaleID = 4;
    Compute(St(), -1, -1);
    for (bool yes : {false, true}) {
      OnDialog<CriterionDialog>([&](CriterionDialog& d) {
        d.LoadData(CritPos(2));
        ui_.answers = {yes};
        // Entry 2 is "5-point"; the question asks before evaluations are changed, and a no keeps
        // "9-point".
        Choose(d.scaleCombo, 2);
        QCOMPARE(d.scaleCombo->currentText(), yes ? QStringLiteral("5-point")
                                                 : QStringLiteral("9-point"));
        Close(d);
      });
      Trigger("Modelo/Criterios...");
      // The question counts 4 evaluations: values 0 and 6 in each of the two scenarios, the ones
      // made missing on yes.
      QVERIFY(ui_.questions.last().startsWith("4 evaluaciones"));
      for (int s = 1; s <= 2; ++s)
        for (int a = 1; a <= 6; ++a) {
          const bool missing = St().Cells[FlatIndex(St(), 2, a, s)].Missing;
          QCOMPARE(missing, yes && (a == 1 || a == 6));
        }
    }
    // After the yes round the criterion stays on scale 3 with its unit named after it.
    QCOMPARE(St().Criteria[2].ScaleID, 3);
    QCOMPARE(St().Criteria[2].UnitCrit, std::string("5-point"));
  }

  void scenarioEntryZeroIsShownOnly() {
    form_->addScenarioItem->trigger();
    St().Scenarios[2].Weight = 3;
    OnDialog<ScenarioDialog>([&](ScenarioDialog& d) {
      QCOMPARE(d.scenarioCombo->itemText(0), QStringLiteral("Todos"));
      QCOMPARE(d.scenarioCombo->count(), 3);
      QVERIFY(!d.newButton->isEnabled());
      Choose(d.scenarioCombo, 0);
      for (QWidget* w : {static_cast<QWidget*>(d.nameEdit), static_cast<QWidget*>(d.shortNameEdit),
                         static_cast<QWidget*>(d.weightEdit),
                         static_cast<QWidget*>(d.deleteButton)})
        QVERIFY(!w->isEnabled());
      // A click on a disabled button is ignored, so nothing is deleted.
      d.deleteButton->click();  // disabled: nothing
      Choose(d.scenarioCombo, 2);
      QCOMPARE(d.weightEdit->text(), QStringLiteral("3"));
      d.weightEdit->clear();  // an empty weight keeps the stored one
      Choose(d.scenarioCombo, 1);
      QCOMPARE(St().Scenarios[2].Weight, 3.0);
      // The weight is typed with the sample's decimal comma, 2.5, and is stored when the dialog
      // closes.
      d.weightEdit->setText("2,5");
      TypeInto(d.nameEdit, "Bea");
      Close(d);
    });
    emit form_->statusPanels->PanelClicked(2);
    QCOMPARE(St().Scenarios[1].Weight, 2.5);
    // Entry 0 keeps weight 1 and its name after all the edits.
    QCOMPARE(St().Scenarios[0].Weight, 1.0);
    QCOMPARE(St().Scenarios[0].Name, std::string("Todos"));
    QCOMPARE(form_->scenarioTabs->tabText(1), QStringLiteral("Bea"));
    // Closing the dialog leaves the current tab on scenario 1.
    QCOMPARE(form_->Sess().CurrentTab, 1);
  }

  void scenarioDeletedOnlyAfterYes() {
    // A second scenario, so one can be deleted and one remains.
    form_->addScenarioItem->trigger();
    OnDialog<ScenarioDialog>([&](ScenarioDialog& d) {
      Choose(d.scenarioCombo, 2);
      ui_.answers = {false};
      d.deleteButton->click();
      QCOMPARE(St().Ns, 2);
      ui_.answers = {true};
      d.deleteButton->click();
      QCOMPARE(St().Ns, 1);
      // The entry DeleteScenario leaves: the previous one.
      QCOMPARE(d.position(), 1);
      QCOMPARE(d.scenarioCombo->count(), 2);
      QCOMPARE(d.nameEdit->text(), QStringLiteral("Ambrel"));
      Close(d);
    });
    form_->buttonClicked(kColName, kRowName);
    QCOMPARE(ui_.questions, (QStringList{QStringLiteral("Eliminar escenario escenario2 ?"),
                                         QStringLiteral("Eliminar escenario escenario2 ?")}));
    QCOMPARE(ui_.captions.value(0), txt::kConfirm);
    QCOMPARE(form_->scenarioTabs->count(), 2);
  }

  void scaleLevelsComeAndGo() {
    OnDialog<ScalesDialog>([&](ScalesDialog& d) {
      QCOMPARE(d.scaleCombo->count(), 4);
      QVERIFY(!d.builderButton->isEnabled());
      QVERIFY(d.levelCountSpin->findChild<QLineEdit*>()->isReadOnly());
      // A new scale starts with two levels and the next free name.
      d.newButton->click();
      QCOMPARE(d.scaleCombo->currentText(), QStringLiteral("escala5"));
      QCOMPARE(d.levelCountSpin->value(), 2);
      d.levelCountSpin->setValue(5);
      // Level l sits in grid row l - 1; column 1 holds its name and column 2 its value.
      auto cell = [&](int level, int col) { return d.levelGrid->item(level - 1, col)->text(); };
      // Raising the count fills new levels with "nivel" plus the level number and that number as
      // the value.
      for (int l = 3; l <= 5; ++l) {
        QCOMPARE(cell(l, 1), QStringLiteral("nivel%1").arg(l));
        QCOMPARE(cell(l, 2), QString::number(l));
      }
      d.levelGrid->item(4, 1)->setText("cinco");
      // Lowering to 3 blanks level 5 and makes it read-only, yet raising back to 5 brings "cinco"
      // back.
      d.levelCountSpin->setValue(3);
      QCOMPARE(cell(5, 1), QString());
      QVERIFY(!(d.levelGrid->item(4, 1)->flags() & Qt::ItemIsEditable));
      d.levelCountSpin->setValue(5);
      QCOMPARE(cell(5, 1), QStringLiteral("cinco"));
      QCOMPARE(d.levelGrid->columnWidth(1), 95);
      QCOMPARE(d.levelGrid->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
      // "abc" in level 4: named, nothing stored, the dialog stays.
      d.levelGrid->item(3, 2)->setText("abc");
      d.closeButton->click();
      // The bad value keeps the dialog open as rejected; the scale still has the two levels it was
      // made with.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QCOMPARE(St().Scales[5].Nlevels, 2);
      QVERIFY(ui_.errors.value(0).contains("Nivel 4"));
      d.levelGrid->item(3, 2)->setText("4");
      Close(d);
      // With the value fixed, the close is accepted and the five levels are stored.
      QCOMPARE(d.result(), int(QDialog::Accepted));
    });
    Trigger("Modelo/Escalas cualitativas");
    QCOMPARE(St().NScales, 5);
    QCOMPARE(St().Scales[5].Nlevels, 5);
    QCOMPARE(St().Scales[5].LevelStr[5], std::string("cinco"));
    ui_.errors.clear();
  }

  void scalesAreTenAtMostAndDeletedWithCare() {
    St().Criteria[2].ScaleID = 7;  // a numeric criterion still on scale 7
    OnDialog<ScalesDialog>([&](ScalesDialog& d) {
      // Eight new scales bring the count from 4 to 10.
      for (int i = 0; i < 8; ++i) d.newButton->click();
      QCOMPARE(St().NScales, 10);
      QCOMPARE(d.scaleCombo->count(), 10);
      // Entry 2 is the standard "5-point" scale, refused with the first message; entry 6, scale 7,
      // is refused as in use by criterion 2.
      Choose(d.scaleCombo, 2);
      d.deleteButton->click();
      Choose(d.scaleCombo, 6);
      d.deleteButton->click();
      // Entry 5, scale 6, is deleted; scale 7 moves down to id 6, keeps its name "escala7", and
      // criterion 2's ScaleID follows it to 6.
      Choose(d.scaleCombo, 5);
      d.deleteButton->click();
      QCOMPARE(d.scaleCombo->count(), 9);
      QCOMPARE(d.scaleId(), 6);
      QCOMPARE(d.nameEdit->text(), QStringLiteral("escala7"));
      Close(d);
    });
    Trigger("Modelo/Escalas cualitativas");
    // The two refusals, in the order they happened.
    QCOMPARE(ui_.messages,
             (QStringList{
                 QStringLiteral("Esta es una escala estandar de Orvanta. No puede ser eliminada."),
                 QStringLiteral("Esta escala está en uso. No puede ser eliminada.")}));
    QCOMPARE(St().NScales, 9);
    QCOMPARE(St().Criteria[2].ScaleID, 6);
  }

  void changedLevelValueAsksOnce() {
    for (bool yes : {true, false}) {
      OnDialog<ScalesDialog>([&](ScalesDialog& d) {
        // Habitability and Comfort use this scale, so changing a level's value touches their
        // evaluations.
        Choose(d.scaleCombo, 2);  // "5-point": Habitability and Comfort
        // Level 5's value becomes 10; the close asks once whether to carry that to the
        // evaluations.
        d.levelGrid->item(4, 2)->setText("10");
        ui_.answers = {yes};
        Close(d);
      });
      Trigger("Modelo/Escalas cualitativas");
      QCOMPARE(ui_.questions.size(), 1);
      // Habitability of action 4 in scenario 1, which had value 5: on yes it takes 10, on no it
      // becomes missing.
      const TEvalCell& luxury2 = St().Cells[FlatIndex(St(), 4, 4, 1)];  // was 5
      QCOMPARE(luxury2.Missing, !yes);
      if (yes) QCOMPARE(luxury2.Value, 10.0);
      // One undo step puts scale and evaluations back.
      form_->undoItem->trigger();
      QCOMPARE(St().Scales[3].LevelVal[5], 5.0);
      QVERIFY(!St().Cells[FlatIndex(St(), 4, 4, 1)].Missing);
      ui_.questions.clear();
    }
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
