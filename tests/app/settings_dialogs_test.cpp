// Window layouts, the options with their locale editor, the problem's
// information and the creation wizard, each driven from its command; the
// dialogs are answered by a seam.
#include <QDateTime>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "dialogs/info_dialog.h"
#include "dialogs/layouts_window.h"
#include "dialogs/options_dialog.h"
#include "dialogs/wizard_dialog.h"
#include "files/problem_file.h"
#include "shell/main_window.h"
#include "shell/new_problem_dialog.h"
#include "shell/window_slots.h"
#include "fake_ui.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

// Each case gets a fresh main window in an emptied temporary folder, with the fake UI installed
// before the window is built. Dialogs are answered through on_, keyed by the dialog's objectName,
// so a case prepares an answer before it triggers the command.
class SettingsDialogsTest : public QObject {
  Q_OBJECT

 private:
  // Holds the "settings" and "docs" folders that the window is given; init empties it, so no
  // settings file is left over from an earlier case.
  QTemporaryDir dir_;
  // The fake UI records the dialog titles, messages and errors that the window shows; cleanup
  // fails the case if any error is left in it.
  FakeUi ui_;
  // Built by Start and destroyed by Leave or cleanup; a case that calls Leave must call Start
  // before it uses the window again.
  std::unique_ptr<MainWindow> form_;
  // What the next dialog of each kind (by objectName) does; a dialog
  // nobody prepared for is cancelled.
  QHash<QString, std::function<int(QDialog&)>> on_;

  Store& St() { return form_->St(); }
  AnalysisWindows& Wins() { return form_->Windows(); }
  QString SettingsFolder() { return dir_.filePath("settings"); }
  // The settings file that Leave writes and the next Start reads back; IniText reads it as UTF-8.
  QString IniPath() { return QDir(SettingsFolder()).filePath("PROMETHEE.ini"); }
  // Builds the window over the settings and docs folders with the plain number format, so it reads
  // any settings file already there, then places it at a fixed corner and waits until it is on the
  // screen.
  void Start() {
    form_ = std::make_unique<MainWindow>(ShellFolders{SettingsFolder(), dir_.filePath("docs")},
                                         PlainFormat());
    form_->move(0, 0);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Leaves the program as the frame's close button does: the settings
  // file is written.
  void Leave() {
    // Marks the problem saved, so closing does not stop on the unsaved-changes question.
    form_->Sess().IsSaved = true;
    form_->close();
    // Destroying the window is what ends it here; form_ is null until the next Start.
    form_.reset();
  }
  // Walks the path one part at a time, e.g. "Modelo/Info...": first the menu bar's actions, then
  // the found item's submenu. Anything after a tab in an item's text is ignored. When two items
  // match, the last one wins. It returns null at the first part that matches nothing.
  QAction* MenuItem(const QString& path) {
    QList<QAction*> items = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& p : path.split('/')) {
      found = nullptr;
      for (QAction* a : items)
        if (a->text().section('\t', 0, 0) == p) found = a;
      if (!found) return nullptr;
      if (found->menu()) items = found->menu()->actions();
    }
    return found;
  }
  // Fails the case, with the path as the message, when the item is missing or disabled, so a
  // command that cannot run is never silently skipped.
  void Trigger(const QString& path) {
    QAction* a = MenuItem(path);
    QVERIFY2(a && a->isEnabled(), qPrintable(path));
    a->trigger();
  }
  // Null when the layouts window has not been built, or is not a LayoutsWindow.
  LayoutsWindow* Layouts() {
    return qobject_cast<LayoutsWindow*>(Wins().Window(WinId::Layouts));
  }
  // The text the table model shows, so the result depends on the number format in use.
  QString Shown(int row, int col) { return form_->model->index(row, col).data().toString(); }
  // An empty string when the settings file cannot be opened, e.g. before the first Leave.
  QString IniText() {
    QFile f(IniPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

 private slots:
  // Runs before each case. It clears answers left from the last case and installs the seam before
  // Start, so every dialog the window opens goes through onExec.
  void init() {
    QVERIFY(dir_.isValid());
    // removeRecursively deletes the folder itself, so the next line makes it again.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    ui_ = FakeUi();
    on_.clear();
    // take removes the answer, so each prepared answer serves one exec only; a second dialog of
    // the same kind is rejected unless prepared again.
    ui_.onExec = [this](QDialog& d) {
      auto f = on_.take(d.objectName());
      return f ? f(d) : int(QDialog::Rejected);
    };
    UiSeam::Install(&ui_);
    Start();
  }
  // Marks the problem saved, so destroying the window asks nothing, then removes the seam. Cases
  // that expect an error must clear ui_.errors themselves.
  void cleanup() {
    if (form_) form_->Sess().IsSaved = true;
    form_.reset();
    UiSeam::Install(nullptr);
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
  }

  // ---------------------------------------------------------------- layouts

  void layoutsWindowFollowsItsCommandAndNames() {
    // The layouts command sits under "Snapshots" and starts enabled.
    QAction* command = MenuItem("Snapshots/Layouts");
    QVERIFY(command && command->isEnabled());
    command->trigger();
    LayoutsWindow* w = Layouts();
    QVERIFY(w && w->isVisible());
    // The command's check mark follows the window: it is set on open and cleared when the window
    // is closed by its frame, as below.
    QVERIFY(command->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Layouts"));
    QCOMPARE(w->layoutButtons[0]->text(), QStringLiteral("<predefinido>"));
    QCOMPARE(w->closeAllButton->text(), QStringLiteral("Cerrar todas las ventanas"));
    // Its view tool button is the same command.
    QVERIFY(form_->viewToolbar->actions().contains(command));
    w->close();
    QVERIFY(!Wins().WindowOpen(WinId::Layouts));
    QVERIFY(!command->isChecked());
  }

  // A slot that is not visible closes its window, flag and check mark
  // included; a visible one opens it where the slot says.
  void loadingShowsAndHidesThroughTheRegistry() {
    // GAIA is opened first, so that loading a layout whose slot does not show it must close it.
    Wins().Action(WinId::Gaia)->trigger();
    QVERIFY(Wins().WindowOpen(WinId::Gaia));
    // The layout is edited in place through a reference. The field order is Visible, Maximized,
    // Top, Left, Height, Width, as the asserts below show: {…, 40, 30, 300, 320} puts the window
    // at (30, 40) with size 320 x 300.
    TLayoutInfo& layout = form_->Settings().Layouts[1];
    layout.WId[1] = {true, false, 40, 30, 300, 320};   // ranking
    layout.WId[16] = {true, false, 60, 50, 400, 420};  // the dashboard, shown by layouts only
    Wins().Action(WinId::Layouts)->trigger();
    // Clicking layout button 1 loads Layouts[1] through the window registry.
    Layouts()->layoutButtons[1]->click();
    QVERIFY(!Wins().WindowOpen(WinId::Gaia));
    QVERIFY(!Wins().Action(WinId::Gaia)->isChecked());
    QVERIFY(!Wins().Window(WinId::Gaia)->isVisible());
    QVERIFY(Wins().WindowOpen(WinId::Ranking));
    QVERIFY(Wins().Action(WinId::Ranking)->isChecked());
    QWidget* ranking = Wins().Window(WinId::Ranking);
    // Top 40 and Left 30 from the slot become pos (30, 40).
    QCOMPARE(ranking->pos(), QPoint(30, 40));
    QCOMPARE(ranking->size(), QSize(320, 300));
    QVERIFY(Wins().Window(WinId::Dashboard)->isVisible());

    // A window that cannot open stays closed: GAIA with one active action.
    layout.WId[5].Visible = true;
    // Deactivates every action but the first; with NaActive at 1, GAIA cannot open even though
    // slot 5 now asks for it.
    for (int a = 2; a <= St().Na; ++a) St().Actions[a].Active = false;
    St().NaActive = 1;
    Layouts()->layoutButtons[1]->click();
    QVERIFY(!Wins().WindowOpen(WinId::Gaia));
    QVERIFY(!Wins().Window(WinId::Gaia)->isVisible());
  }

  // "Actualizar" names the layout and stores the windows; slots whose
  // window is not built keep what they held.
  void updateStoresNameAndWindows() {
    // The Diamond is opened, moved and resized to odd values, so the stored slot is easy to
    // recognise.
    Wins().Action(WinId::Diamond)->trigger();
    QWidget* diamond = Wins().Window(WinId::Diamond);
    diamond->move(70, 80);
    diamond->resize(333, 222);
    TLayoutInfo& layout = form_->Settings().Layouts[2];
    // A copy taken before any change, to check that "Cancelar" and the slots of windows that were
    // never built keep what they held.
    const TLayoutInfo before = layout;
    Wins().Action(WinId::Layouts)->trigger();
    // "Cancelar" stores nothing.
    Layouts()->updateButtons[2]->click();
    QCOMPARE(layout.Name, before.Name);
    QCOMPARE(layout.WId[2].Visible, before.WId[2].Visible);
    // An empty name is refused in the dialog.
    on_["TFDLayout"] = [this](QDialog& d) {
      auto& dlg = static_cast<LayoutNameDialog&>(d);
      dlg.nameEdit->clear();
      dlg.accept();
      [&] { QVERIFY(dlg.result() != QDialog::Accepted); }();
      dlg.nameEdit->setText(QStringLiteral("Revisión"));
      dlg.accept();
      return dlg.result();
    };
    Layouts()->updateButtons[2]->click();
    // The one message comes from the refused empty name.
    QCOMPARE(ui_.messages.size(), 1);
    QCOMPARE(layout.Name, std::string("Revisión"));
    QCOMPARE(Layouts()->layoutButtons[2]->text(), QStringLiteral("Revisión"));
    // Slot 2 holds the Diamond; its values must equal the window's position and size at the moment
    // of the update.
    const TWindowSlot& d = layout.WId[2];
    QVERIFY(d.Visible);
    QVERIFY(!d.Maximized);
    QCOMPARE(QPoint(d.Left, d.Top), diamond->pos());
    QCOMPARE(QSize(d.Width, d.Height), diamond->size());
    // The ranking was never opened in this case, so its slot is stored as not visible.
    QVERIFY(!layout.WId[1].Visible);  // the ranking is closed
    // Only windows that the registry has not built keep their old slot values; built ones, open or
    // closed, are overwritten.
    for (const WindowSlotRow& row : WindowSlotTable())
      if (!Wins().Window(row.window)) {
        const TWindowSlot& s = layout.WId[row.slot];
        const TWindowSlot& b = before.WId[row.slot];
        QVERIFY2(s.Visible == b.Visible && s.Top == b.Top && s.Left == b.Left &&
                     s.Width == b.Width && s.Height == b.Height,
                 qPrintable(QString::number(row.slot)));
      }
    QCOMPARE(layout.WId[22].Top, before.WId[22].Top);
    // Stored with the settings, read back at the next start.
    Leave();
    Start();
    QCOMPARE(form_->Settings().Layouts[2].Name, std::string("Revisión"));
    QVERIFY(form_->Settings().Layouts[2].WId[2].Visible);
  }

  // The reset takes open windows out of the maximized state and cascades them from the main
  // window's corner: the ranking at +10 and the Diamond at +20.
  void resetPlacesWindowsFromTheMainCorner() {
    Wins().Action(WinId::Ranking)->trigger();
    Wins().Action(WinId::Diamond)->trigger();
    QWidget* ranking = Wins().Window(WinId::Ranking);
    ranking->setWindowState(Qt::WindowMaximized);
    Wins().Action(WinId::Layouts)->trigger();
    Layouts()->resetButton->click();
    QVERIFY(!ranking->isMaximized());
    QCOMPARE(ranking->pos(), form_->pos() + QPoint(10, 10));
    QCOMPARE(ranking->size(), QSize(487, 509));
    // (The Diamond keeps its picture square: its size is its own.)
    QCOMPARE(Wins().Window(WinId::Diamond)->pos(), form_->pos() + QPoint(20, 20));
    // Visibility stays.
    QVERIFY(Wins().WindowOpen(WinId::Ranking));
    // The reset leaves visibility unchanged: the Rainbow was closed and stays closed, while
    // "Cerrar todas las ventanas" then closes both open windows.
    QVERIFY(!Wins().WindowOpen(WinId::Rainbow));
    Layouts()->closeAllButton->click();
    QVERIFY(!Wins().WindowOpen(WinId::Ranking));
    QVERIFY(!Wins().WindowOpen(WinId::Diamond));
  }

  // A settings file written on a larger desk: every place comes back onto
  // the screen, when read and when loaded.
  void placesOffTheScreenComeBack() {
    // The window is closed first, so that its own write on closing cannot overwrite the file built
    // below.
    Leave();
    TSettings s = DefaultSettings(PlainFormat(), 0, 0, 600, 800);
    // Slot 1 lies far past the right and the bottom of the screen, and slot 2 is far taller than
    // any screen; both must be fitted when the file is read.
    s.Layouts[0].WId[1] = {true, false, 50000, 50000, 509, 487};
    s.Layouts[0].WId[2] = {true, false, 10, 20, 488, 30000};
    QDir().mkpath(SettingsFolder());
    WriteSettingsFile(IniPath().toStdString(), s);
    Start();
    // The available area of the screen the window is on, which is the area every place must fit
    // inside.
    const QRect area = form_->screen()->availableGeometry();
    for (int slot : {1, 2}) {
      const TWindowSlot& w = form_->Settings().Layouts[0].WId[slot];
      QVERIFY2(area.contains(QRect(w.Left, w.Top, w.Width, w.Height)),
               qPrintable(QString::number(slot)));
    }
    // Moved on screen after it was read: loading fits it again.
    form_->Settings().Layouts[0].WId[1].Left = -40000;
    form_->loadLayout(0);
    for (WinId id : {WinId::Ranking, WinId::Diamond}) {
      QWidget* w = Wins().Window(id);
      QVERIFY(w->isVisible());
      QVERIFY2(area.contains(QRect(w->pos(), w->size())),
               qPrintable(QString("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    }
  }

  // ---------------------------------------------------------------- options

  void startUpChoiceStaysAfterCancel() {
    // The checks sit in a void lambda because QVERIFY and QCOMPARE return void. Both radio groups
    // are changed, then the dialog is cancelled. The corner choice is expected to hold after the
    // cancel (StickCorner 4), while the startup choice stays 0.
    on_["TFOptions"] = [](QDialog& d) {
      auto& dlg = static_cast<OptionsDialog&>(d);
      [&] {
        QCOMPARE(dlg.startUpGroup->checkedId(), 0);  // the sample
        QCOMPARE(dlg.stickGroup->checkedId(), 0);
        QVERIFY(!dlg.languageCombo->isEnabled());
        QCOMPARE(dlg.languageCombo->currentText(), QStringLiteral("English"));
        QVERIFY(dlg.autoRecalcCheck->isChecked() && !dlg.autoRecalcCheck->isEnabled());
        QVERIFY(!dlg.autoSaveCheck->isEnabled() && !dlg.browseButton->isEnabled());
        QVERIFY(dlg.folderEdit->isReadOnly());
      }();
      dlg.startUpGroup->button(1)->click();  // "Nuevo problema"
      dlg.stickGroup->button(4)->click();    // "Abajo a la derecha"
      return int(QDialog::Rejected);
    };
    Trigger("Opciones");
    QCOMPARE(form_->Settings().StartUpMode, 0);
    QCOMPARE(form_->Settings().StickCorner, 4);
    Leave();
    // The settings file uses CR LF line ends, with a key line followed by its value line.
    QVERIFY(IniText().contains("STARTUP\r\n0\r\n"));
    Start();
    QCOMPARE(St().Na, 2);
    QCOMPARE(St().Nc, 1);
    QCOMPARE(St().Ns, 1);
    QVERIFY(form_->windowTitle().endsWith("(no guardado)"));
  }

  // "Ok" makes the chosen entry the format in use: status bar, table and
  // settings file follow; the problem's saved flag does not move.
  void okAppliesTheChosenLocale() {
    // At start the weight shows a decimal comma, from the format of the problem in use.
    QCOMPARE(Shown(kRowWeight, kFirstCritCol), QStringLiteral("1,00"));  // the sample's Belgian
    on_["TFOptions"] = [](QDialog& d) {
      auto& dlg = static_cast<OptionsDialog&>(d);
      [&] { QCOMPARE(dlg.localeCombo->currentText(), QStringLiteral("Belgium")); }();
      // Entry 5 is the one the status bar then names "USA [$/.]", so the weight is shown as 1.00.
      dlg.localeCombo->setCurrentIndex(5);
      return int(QDialog::Accepted);
    };
    // Clicking status panel 3 opens the same options dialog; ui_.dialogs records its title.
    emit form_->statusPanels->PanelClicked(3);
    QCOMPARE(ui_.dialogs, QStringList{"Opciones"});
    QCOMPARE(form_->statusPanels->Texts().value(3), QStringLiteral("Locale: USA [$/.]"));
    QCOMPARE(Shown(kRowWeight, kFirstCritCol), QStringLiteral("1.00"));
    QCOMPARE(St().CurrentLocale, 5);
    // Changing the format does not touch the problem's saved flag.
    QVERIFY(form_->Sess().IsSaved);
    QVERIFY(IniText().startsWith("LOCALS\r\n5\r\n"));
    // A settings file that cannot be written says so.
    QFile::remove(IniPath());
    QVERIFY(QDir().mkpath(IniPath() + "/taken"));
    // Even an "Ok" with nothing changed writes the settings file.
    on_["TFOptions"] = [](QDialog&) { return int(QDialog::Accepted); };
    Trigger("Opciones");
    QCOMPARE(ui_.errors, QStringList{"No se puede guardar el archivo INI"});
    ui_.errors.clear();
  }

  // The editor shows the entry selected, not the one in use; its "Ok"
  // changes the table at once and the format in use only through the
  // options' "Ok".
  void localeEditorEditsTheSelectedEntry() {
    // Entry 5 is put in use first, so that editing entry 2 can be told apart from the format in
    // use.
    form_->Settings().CurrentLocale = 5;
    form_->ApplyLocale();
    QString thousand, decimal, caption;
    // Records what the editor shows, then sets the thousands separator to a space and the decimals
    // to 3, and accepts.
    on_["TFLocals"] = [&](QDialog& d) {
      auto& dlg = static_cast<LocaleDialog&>(d);
      caption = dlg.windowTitle();
      thousand = dlg.thousandEdit->text();
      decimal = dlg.decimalEdit->text();
      dlg.thousandEdit->setText(QStringLiteral(" "));
      dlg.decimalsSpin->setValue(3);
      dlg.accept();
      return dlg.result();
    };
    // Picks entry 2 and opens the editor from inside the options dialog, then cancels the options.
    // The table entry changes, but the format in use stays entry 5.
    on_["TFOptions"] = [](QDialog& d) {
      auto& dlg = static_cast<OptionsDialog&>(d);
      dlg.localeCombo->setCurrentIndex(2);
      dlg.editButton->click();
      return int(QDialog::Rejected);
    };
    Trigger("Opciones");
    QCOMPARE(caption, QStringLiteral("Localización para Belgium"));
    QCOMPARE(thousand, QStringLiteral("."));
    QCOMPARE(decimal, QStringLiteral(","));
    const TLocaleEntry& belgium = form_->Settings().LocaleTable[2];
    QCOMPARE(belgium.ThousandSep, std::string(" "));
    QCOMPARE(belgium.CurrDecs, 3);
    QCOMPARE(form_->Settings().CurrentLocale, 5);
    QCOMPARE(form_->NumberFormat().DecimalSep, std::string("."));
  }

  // Each case builds an editor over entry 2 directly and accepts bad values. It must stay
  // unaccepted and show exactly one message containing the text in names: empty separators, a
  // digit, "-" or a letter as a separator, equal separators ("distinto"), or an empty currency
  // ("Moneda").
  void localeEditorRefusesWhatTheNumbersCannotUse() {
    const TLocaleTable before = form_->Settings().LocaleTable;
    struct Case {
      const char *thousand, *decimal, *currency, *names;
    } cases[] = {
        {"", ",", "€", "Thousand separator"}, {".", "", "€", "Decimal separator"},
        {"5", ",", "€", "Thousand separator"}, {".", "-", "€", "Decimal separator"},
        {"e", ",", "€", "Thousand separator"}, {",", ",", "€", "distinto"},
        {".", ",", "", "Moneda"},
    };
    for (const Case& c : cases) {
      ui_.messages.clear();
      LocaleDialog dlg(before[2], form_.get());
      dlg.thousandEdit->setText(QString::fromUtf8(c.thousand));
      dlg.decimalEdit->setText(QString::fromUtf8(c.decimal));
      dlg.currencyEdit->setText(QString::fromUtf8(c.currency));
      dlg.accept();
      QVERIFY2(dlg.result() != QDialog::Accepted, c.names);
      QCOMPARE(ui_.messages.size(), 1);
      QVERIFY2(ui_.messages[0].contains(QString::fromUtf8(c.names)), qPrintable(ui_.messages[0]));
    }
    // The refused dialogs leave the table entry untouched.
    QCOMPARE(form_->Settings().LocaleTable[2].ThousandSep, before[2].ThousandSep);
  }

  // ---------------------------------------------------------------- information

  void infoOkStoresAndMarksNotSaved() {
    // A copy taken before any change, to compare the fields after cancel, after "Ok" and after
    // undo.
    const TInfPro before = St().InfPro;
    // "Cancelar": nothing changes.
    on_["TFInfo"] = [](QDialog& d) {
      static_cast<InfoDialog&>(d).authorEdit->setText(QStringLiteral("nadie"));
      return int(QDialog::Rejected);
    };
    Trigger("Modelo/Info...");
    QCOMPARE(St().InfPro.Author, before.Author);
    QCOMPARE(St().InfPro.DateSaved, before.DateSaved);
    QVERIFY(form_->Sess().IsSaved);

    // "Ok" stores the author and the multi-line description, moves DateSaved forward and marks the
    // problem unsaved, which the title shows; ActionSt is kept.
    on_["TFInfo"] = [](QDialog& d) {
      auto& dlg = static_cast<InfoDialog&>(d);
      dlg.authorEdit->setText(QStringLiteral("Renée"));
      dlg.descriptionEdit->setPlainText(QStringLiteral("Dos líneas\nde texto"));
      return int(QDialog::Accepted);
    };
    Trigger("Modelo/Info...");
    QCOMPARE(St().InfPro.Author, std::string("Renée"));
    QCOMPARE(St().InfPro.Desc, std::string("Dos líneas\nde texto"));
    QCOMPARE(St().InfPro.ActionSt, before.ActionSt);
    QVERIFY(St().InfPro.DateSaved > before.DateSaved);
    QVERIFY(!form_->Sess().IsSaved);
    QVERIFY(form_->windowTitle().endsWith("(no guardado)"));
    QString saved, created;
    // A third opening reads back the date fields; the saved date is read-only and disabled.
    on_["TFInfo"] = [&](QDialog& d) {
      auto& dlg = static_cast<InfoDialog&>(d);
      saved = dlg.savedEdit->text();
      created = dlg.createdEdit->text();
      [&] { QVERIFY(!dlg.savedEdit->isEnabled() && dlg.savedEdit->isReadOnly()); }();
      return int(QDialog::Rejected);
    };
    Trigger("Modelo/Info...");
    QCOMPARE(saved, ShownDateTime(St().InfPro.DateSaved));
    QCOMPARE(created, ShownDateTime(before.DateCreated));
    QVERIFY(saved.contains(" - "));
    // In Spanish, whatever the system's language.
    const QDateTime when(QDate(2026, 12, 14), QTime(10, 5));
    QCOMPARE(ShownDateTime(25569.0 + double(when.toMSecsSinceEpoch()) / 86400000.0),
             QStringLiteral("14 dic 2026 - 10:05"));
    // One step back.
    form_->undo();
    QCOMPARE(St().InfPro.Author, before.Author);
  }

  // ---------------------------------------------------------------- wizard

  void wizardReopensWhereItWasLeft() {
    // The wizard exists as soon as the window is built, before its command runs.
    CreationWizardDialog* wizard = form_->wizard;
    QVERIFY(wizard);
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Ambrel es su guía!"));
    const QStringList first = wizard->PageText(0).split('\n');
    QCOMPARE(first.value(0), QStringLiteral("¡Bienvenidos!"));
    QCOMPARE(first.value(1), QString());
    QCOMPARE(first.last(),
             QStringLiteral("Oprimir \"Siguiente >\" para iniciar o \"Cancelar\" para salir."));
    QCOMPARE(wizard->PageText(1).split('\n').last(),
             QStringLiteral("the \"Model | Scenarios...\" menu item."));
    QCOMPARE(wizard->PageText(4), QStringLiteral("Trabajo en curso... ;-)"));
    // Collects the captions of the push buttons on one page, in findChildren order.
    auto buttons = [&](int page) {
      QStringList captions;
      for (QPushButton* b : wizard->pages->widget(page)->findChildren<QPushButton*>())
        captions << b->text();
      return captions;
    };
    QCOMPARE(buttons(0), (QStringList{"Cancelar", "Siguiente >"}));
    QCOMPARE(buttons(2), (QStringList{"< Precedente", "Cancelar", "Siguiente >"}));
    QCOMPARE(buttons(4), (QStringList{"< Precedente", "Cancelar", "Aplicar"}));

    // Page 1 asks for the information, then goes on whatever the answer;
    // closed on page 3, it opens there again.
    on_["TDataWizard"] = [](QDialog& d) {
      auto& w = static_cast<CreationWizardDialog&>(d);
      w.nextPage();
      w.nextPage();
      return int(QDialog::Rejected);
    };
    Trigger("Archivo/Asistente de Creación de Problema...");
    QCOMPARE(ui_.dialogs, (QStringList{"Ambrel es su guía!", "Problema Info"}));
    // The rejected information leaves the problem saved.
    QVERIFY(form_->Sess().IsSaved);
    int opened = -1;
    on_["TDataWizard"] = [&](QDialog& d) {
      // The wizard reopens on the page where it was left, index 2.
      opened = static_cast<CreationWizardDialog&>(d).page();
      return int(QDialog::Rejected);
    };
    // A second command opens the same wizard object.
    Trigger("Asistentes/Crear...");
    QCOMPARE(opened, 2);
    QCOMPARE(St().Na, 6);  // the wizard builds no problem
  }

  // ---------------------------------------------------------------- new problem

  void refusedNewSizeKeepsTheProblem() {
    // The sizes before the attempt, to show that a refused size changes nothing.
    const int na = St().Na, nc = St().Nc;
    on_["TFNew"] = [](QDialog& d) {
      auto& dlg = static_cast<NewProblemDialog&>(d);
      // Sizes the dialog refuses on accept, so the dialog stays unaccepted and shows one message
      // naming 100000.
      dlg.SetSizes(1000, 1000, 1);
      dlg.accept();
      return dlg.result();
    };
    Trigger("Archivo/Nuevo...");
    QCOMPARE(ui_.messages.size(), 1);
    QVERIFY(ui_.messages[0].contains("100000"));
    QCOMPARE(St().Na, na);
    QCOMPARE(St().Nc, nc);
    QVERIFY(form_->Sess().IsSaved);
  }

  // A new problem keeps the number format in use; a file brings its own.
  void newProblemKeepsTheFormatInUse() {
    // Entry 5 is put in use before the new problem; accepting "Nuevo..." with the dialog's
    // defaults must keep it.
    form_->Settings().CurrentLocale = 5;
    form_->ApplyLocale();
    on_["TFNew"] = [](QDialog&) { return int(QDialog::Accepted); };
    Trigger("Archivo/Nuevo...");
    QCOMPARE(St().CurrentLocale, 5);
    QCOMPARE(form_->statusPanels->Texts().value(3), QStringLiteral("Locale: USA [$/.]"));
  }
};

QTEST_MAIN(SettingsDialogsTest)
#include "settings_dialogs_test.moc"
