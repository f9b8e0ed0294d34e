// The menu tree, the tool bars and the commands behind them, driven through
// their QActions as a click would; questions and dialogs are answered by a
// seam.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <deque>

#include "shell/app_start.h"
#include "shell/not_available_dialog.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/program_data.h"
#include "shell/texts.h"
#include "fake_ui.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

namespace {

// Caption without the key text a menu shows after a tab.
QString Caption(const QAction* a) { return a->text().section('\t', 0, 0); }
QString KeyOf(const QAction* a) {
  if (a->text().contains('\t')) return a->text().section('\t', 1);
  return a->shortcut().toString(QKeySequence::PortableText);
}

}  // namespace

class MenuTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakeUi ui_;
  QString lastNotice_, lastButton_;  // the last "No disponible" notice
  std::unique_ptr<MainWindow> form_;

  Store& St() { return form_->St(); }
  Session& Sess() { return form_->Sess(); }
  void Start() {
    form_ = std::make_unique<MainWindow>(ShellFolders{dir_.filePath("settings"), dir_.filePath("docs")},
                                          PlainFormat());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void ClickCell(int row, int col) {
    QTableView* v = form_->mainGrid;
    QModelIndex ix = form_->model->index(row, col);
    v->scrollTo(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    // A click may open an editor; close it so that the next command is clean.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
  QString ActionRowName(int pos) {
    return form_->model->index(kFirstActionRow + pos - 1, kColName).data().toString();
  }
  QString CritColName(int pos) {
    return form_->model->index(kRowName, kFirstCritCol + pos - 1).data().toString();
  }
  QAction* MenuItem(const QString& path) {
    QStringList parts = path.split('/');
    QList<QAction*> items = form_->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& p : parts) {
      found = nullptr;
      for (QAction* a : items)
        if (Caption(a) == p) found = a;
      if (!found) return nullptr;
      if (found->menu()) items = found->menu()->actions();
    }
    return found;
  }
  QString Title() { return form_->windowTitle(); }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    UiSeam::Install(&ui_);
    ui_ = FakeUi{};
    ui_.onExec = [this](QDialog& d) {
      if (auto* n = qobject_cast<NotAvailableDialog*>(&d)) {
        lastNotice_ = n->findChild<QLabel*>(QStringLiteral("Text"))->text();
        lastButton_ = n->findChild<QPushButton*>(QStringLiteral("BtnClose"))->text();
      }
      return int(QDialog::Rejected);
    };
    Start();
  }
  void cleanup() {
    Sess().IsSaved = true;  // no question on closing
    form_.reset();
    UiSeam::Install(nullptr);
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
  }

  // The whole tree in menu order, as the command table the code builds it
  // from says: caption, shown key and whether it can be used now (a window
  // command once its window is registered).
  void MenuTreeMatchesTheCommandTable() {
    struct Row {
      QString path, key;
      char state;  // 'E' enabled, 'D' disabled, 'W' window command
      WinId window = WinId::Count;
    };
    QList<Row> rows;
    QSet<QString> menus;
    // Every menu of a path appears once, before its first item.
    auto addMenus = [&](const QString& path) {
      const QStringList parts = path.split('/');
      for (int i = 1; i < parts.size(); ++i) {
        const QString menu = parts.mid(0, i).join('/');
        if (!menus.contains(menu)) rows.append({menu, {}, 'E'});
        menus.insert(menu);
      }
    };
    for (const MenuCommand& c : MenuCommands()) {
      if (c.kind == CommandKind::Separator) continue;
      addMenus(c.path);
      if (c.kind == CommandKind::Recent) {
        rows.append({c.path, {}, 'E'});
        for (int i = 0; i < kNumRecent; ++i) rows.append({c.path + "/" + txt::kRecentEmpty, {}, 'E'});
        continue;
      }
      if (c.kind == CommandKind::Examples) {
        rows.append({c.path, {}, 'E'});
        const QStringList files = ExampleFiles(ProgramDataFolder());
        for (const QString& f : files) rows.append({c.path + "/" + ExampleCaption(f), {}, 'E'});
        if (files.isEmpty()) rows.append({c.path + "/" + txt::kNoExamples, {}, 'D'});
        continue;
      }
      char state = c.kind == CommandKind::Disabled ? 'D'
                   : c.kind == CommandKind::Window ? 'W'
                                                   : 'E';
      // The sample starts saved, with nothing done yet.
      if (c.keep == &MainWindow::saveItem || c.keep == &MainWindow::undoItem ||
          c.keep == &MainWindow::redoItem)
        state = 'D';
      rows.append({c.path, c.shownKey.isEmpty() ? c.keys.section(';', 0, 0).trimmed() : c.shownKey,
                   state, c.window});
    }

    // Walk the real tree in order, separators left out.
    struct Seen {
      QString path, key;
      bool enabled;
      QAction* action;
    };
    QList<Seen> seen;
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& items, const QString& prefix) {
          for (QAction* a : items) {
            if (a->isSeparator()) continue;
            QString path = prefix + Caption(a);
            seen.append({path, KeyOf(a), a->isEnabled(), a});
            if (a->menu()) walk(a->menu()->actions(), path + "/");
          }
        };
    walk(form_->menuBar()->actions(), {});

    QCOMPARE(seen.size(), rows.size());
    for (int i = 0; i < seen.size(); ++i) {
      const Row& r = rows[i];
      const Seen& s = seen[i];
      QCOMPARE(s.path, r.path);
      QCOMPARE(s.key, r.key);
      bool enabled = r.state == 'E';
      if (r.state == 'W') {
        // A kind opened several times: one more window at each use, nothing
        // to check.
        const bool many = form_->Windows().IsMany(r.window);
        QVERIFY2(s.action->isCheckable() != many, qPrintable(r.path));
        // The command of its own window, usable exactly when that window (or
        // kind) is registered.
        QVERIFY2(form_->Windows().Action(r.window) == s.action, qPrintable(r.path));
        enabled = many || form_->Windows().Window(r.window) != nullptr;
      }
      QVERIFY2(s.enabled == enabled, qPrintable(r.path));
    }
  }

  // Qt runs neither of two actions sharing a key: every key must be bound
  // once (the shown-only Alt+S of "Puntuación Agregada" included).
  void EveryKeyIsBoundOnce() {
    // The main window's commands: the menu tree and the tool bars.
    QList<QAction*> all = form_->mainToolbar->actions() + form_->viewToolbar->actions();
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& items) {
      for (QAction* a : items) {
        all << a;
        if (a->menu()) walk(a->menu()->actions());
      }
    };
    walk(form_->menuBar()->actions());
    all = QSet<QAction*>(all.begin(), all.end()).values();
    QHash<QString, QString> owner;
    for (QAction* a : all) {
      for (const QKeySequence& k : a->shortcuts()) {
        QString key = k.toString(QKeySequence::PortableText);
        QVERIFY2(!owner.contains(key), qPrintable(key + ": " + owner.value(key) + ", " + a->text()));
        owner[key] = a->text();
      }
    }
    QCOMPARE(owner.value("Alt+S"), QStringLiteral("Clasificar"));
  }

  void ToolBarsShowTheirHintsIconsAndGroups() {
    auto layout = [](QToolBar* tb) {
      QStringList out;
      for (QAction* a : tb->actions()) {
        if (a->isSeparator()) {
          out << "|";
          continue;
        }
        out << a->toolTip();
        // The icon must really render, at normal and at double density.
        if (a->icon().pixmap(QSize(24, 24)).isNull() || a->icon().pixmap(QSize(48, 48)).isNull())
          out << "NO ICON";
      }
      return out.join(", ");
    };
    QCOMPARE(layout(form_->mainToolbar),
             QStringLiteral(
                 "Nuevo, Abrir, Guardar, |, Cortar, Copiar, Pegar, Deshacer, Rehacer, |, "
                 "Adicionar una alternativa, "
                 "Eliminar alternativa, Adicionar un criterio, Eliminar criterio, Adicionar un "
                 "escenario, Eliminar escenario, |, Asistente para crear un problema, Asistente de "
                 "Jerarquización, Asistente de Ponderaciones, Asistente para el Análisis, |, "
                 "Opciones, Forzar el recálculo, |, Centro de Activación, Grouping, Filtrar las "
                 "alternativas"));
    QCOMPARE(layout(form_->viewToolbar),
             QStringLiteral(
                 "Ordenamiento PROMETHEE, PROMETHEE Diamond, PROMETHEE Network View, PROMETHEE "
                 "Rainbow, PROMETHEE Table, |, GAIA, Perfiles de las alternativas, GAIA Webs, |, "
                 "Walking Weights, Visual Stability Intervals, |, PROMETHEE V, PROMETHEE Sort, "
                 "Bank Adviser, Análisis de Desempeño, Efficient Frontier, |, Flujos de "
                 "Preferencia, |, Comparación entre escenarios, Balance of Power, |, ZIVAzo, |, "
                 "Preselección de pesos, Layouts"));
    // A command of the menu bar itself is read there as text, its button
    // runs it.
    QAction* options = nullptr;
    for (QAction* a : form_->menuBar()->actions())
      if (a->text() == QStringLiteral("Opciones")) options = a;
    QVERIFY(options);
    QVERIFY(options->icon().isNull());
    ui_.onExec = [](QDialog&) { return int(QDialog::Rejected); };
    ui_.dialogs.clear();
    for (QAction* a : form_->mainToolbar->actions())
      if (a->toolTip() == QStringLiteral("Opciones")) a->trigger();
    QCOMPARE(ui_.dialogs.size(), 1);
    // Icons only: no button shows its text.
    for (QToolBar* tb : {form_->mainToolbar, form_->viewToolbar})
      QCOMPARE(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }

  void SaveIsDisabledWhileSaved() {
    QToolButton* button =
        qobject_cast<QToolButton*>(form_->mainToolbar->widgetForAction(form_->saveItem));
    QVERIFY(button);
    QVERIFY(Sess().IsSaved);
    QVERIFY(!form_->saveItem->isEnabled());
    QVERIFY(!button->isEnabled());
    form_->addActionItem->trigger();
    QVERIFY(form_->saveItem->isEnabled());
    QVERIFY(button->isEnabled());
    ui_.files = {dir_.filePath("saved.qzg")};
    form_->saveItem->trigger();
    QVERIFY(Sess().IsSaved);
    QVERIFY(!form_->saveItem->isEnabled());
    QVERIFY(!button->isEnabled());
    QVERIFY(Title().endsWith("saved.qzg (guardado)"));
  }

  // Add and duplicate: one more item, the table and title follow, and the
  // copy is of the item shown where the user clicked.
  void AddAndDuplicateGrowTheProblemAndTheTable() {
    // Duplicating acts on the second row after the rows were reordered.
    std::swap(St().ActOrder[1], St().ActOrder[2]);
    form_->PrepSheet();
    const int na = St().Na, nc = St().Nc, ns = St().Ns;
    const int rows = form_->model->rowCount(), cols = form_->model->columnCount();
    const QString second = ActionRowName(2);

    ClickCell(kFirstActionRow + 1, kColName);
    QCOMPARE(form_->SelectedActionPos, 2);
    form_->duplicateActionItem->trigger();
    QCOMPARE(St().Na, na + 1);
    QCOMPARE(form_->model->rowCount(), rows + 1);
    QCOMPARE(ActionRowName(na + 1), "copia de " + second);
    QVERIFY(Title().endsWith("(no guardado)"));

    form_->addActionItem->trigger();
    QCOMPARE(St().Na, na + 2);
    QCOMPARE(form_->model->rowCount(), rows + 2);

    const QString firstCrit = CritColName(1);
    ClickCell(kRowName, kFirstCritCol);
    form_->duplicateCriterionItem->trigger();
    QCOMPARE(St().Nc, nc + 1);
    QCOMPARE(form_->model->columnCount(), cols + 1);
    QCOMPARE(CritColName(nc + 1), "copia de " + firstCrit);
    form_->addCriterionItem->trigger();
    QCOMPARE(St().Nc, nc + 2);
    QCOMPARE(form_->model->columnCount(), cols + 2);

    // A new scenario's tab is selected.
    form_->scenarioTabs->setCurrentIndex(1);
    const QString firstScen = QString::fromStdString(St().Scenarios[St().ScenOrder[1]].Name);
    form_->duplicateScenarioItem->trigger();
    QCOMPARE(St().Ns, ns + 1);
    QCOMPARE(form_->scenarioTabs->count(), ns + 2);
    QCOMPARE(form_->scenarioTabs->currentIndex(), ns + 1);
    QCOMPARE(Sess().CurrentTab, ns + 1);
    QCOMPARE(form_->scenarioTabs->tabText(ns + 1), "copia de " + firstScen);
    form_->addScenarioItem->trigger();
    QCOMPARE(St().Ns, ns + 2);
    QCOMPARE(form_->scenarioTabs->currentIndex(), ns + 2);
    QVERIFY(Title().endsWith("(no guardado)"));
    QVERIFY(ui_.questions.isEmpty());
  }

  // Nothing to act on: a property row or no column clicked, the "Todos" tab.
  void CommandsWithoutTheirItemDoNothing() {
    const int na = St().Na, nc = St().Nc;
    ClickCell(kRowWeight, kColName);  // a property row, left of the criteria
    QCOMPARE(form_->SelectedActionPos, 0);
    QCOMPARE(form_->SelectedCritPos, 0);
    form_->deleteActionItem->trigger();
    form_->duplicateActionItem->trigger();
    form_->deleteCriterionItem->trigger();
    form_->duplicateCriterionItem->trigger();
    QCOMPARE(St().Na, na);
    QCOMPARE(St().Nc, nc);
    QVERIFY(ui_.questions.isEmpty());
    QVERIFY(Sess().IsSaved);

    form_->addScenarioItem->trigger();  // two scenarios at least
    const int ns = St().Ns;
    form_->scenarioTabs->setCurrentIndex(0);
    QVERIFY(!form_->duplicateScenarioItem->isEnabled());
    QVERIFY(!form_->deleteScenarioItem->isEnabled());
    form_->duplicateScenarioItem->trigger();
    form_->deleteScenarioItem->trigger();
    QCOMPARE(St().Ns, ns);
    QVERIFY(ui_.questions.isEmpty());
    form_->scenarioTabs->setCurrentIndex(1);
    QVERIFY(form_->duplicateScenarioItem->isEnabled());
    QVERIFY(form_->deleteScenarioItem->isEnabled());
  }

  void DeleteAsksNamingTheShownItem_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("yes");
    for (const char* w : {"action", "criterion", "scenario"}) {
      QTest::newRow(qPrintable(QString(w) + " yes")) << QString(w) << true;
      QTest::newRow(qPrintable(QString(w) + " no")) << QString(w) << false;
    }
  }
  void DeleteAsksNamingTheShownItem() {
    QFETCH(QString, what);
    QFETCH(bool, yes);
    // Orders differ from ids, so a position mistaken for an id shows.
    std::swap(St().ActOrder[1], St().ActOrder[3]);
    std::swap(St().CritOrder[1], St().CritOrder[2]);
    form_->addScenarioItem->trigger();
    form_->addScenarioItem->trigger();
    const QString file = QStringLiteral("del-%1-%2.qzg").arg(what).arg(yes);
    ui_.files = {dir_.filePath(file)};
    form_->saveAs();
    form_->PrepSheet();
    QVERIFY(Sess().IsSaved);

    const int na = St().Na, nc = St().Nc, ns = St().Ns;
    QString question, gone;
    QAction* command = nullptr;
    if (what == "action") {
      gone = ActionRowName(1);
      ClickCell(kFirstActionRow, kColName);
      question = "Eliminar alternativa " + gone + " ?";
      command = form_->deleteActionItem;
    } else if (what == "criterion") {
      gone = CritColName(1);
      ClickCell(kRowName, kFirstCritCol);
      question = "Eliminar criterio " + gone + " ?";
      command = form_->deleteCriterionItem;
    } else {
      // The last tab: afterwards the one before it is selected.
      form_->scenarioTabs->setCurrentIndex(ns);
      gone = form_->scenarioTabs->tabText(ns);
      question = "Eliminar escenario " + gone + " ?";
      command = form_->deleteScenarioItem;
    }
    ui_.answers = {yes};
    command->trigger();
    QCOMPARE(ui_.captions, QStringList{"Confirmar"});
    QCOMPARE(ui_.questions, QStringList{question});

    QStringList shown;
    for (int i = 1; i <= St().Na; ++i) shown << ActionRowName(i);
    for (int j = 1; j <= St().Nc; ++j) shown << CritColName(j);
    for (int t = 1; t < form_->scenarioTabs->count(); ++t) shown << form_->scenarioTabs->tabText(t);
    if (!yes) {
      QCOMPARE(St().Na, na);
      QCOMPARE(St().Nc, nc);
      QCOMPARE(St().Ns, ns);
      QVERIFY(shown.contains(gone));
      QVERIFY(Title().endsWith("(guardado)"));
      return;
    }
    QCOMPARE(St().Na, na - (what == "action"));
    QCOMPARE(St().Nc, nc - (what == "criterion"));
    QCOMPARE(St().Ns, ns - (what == "scenario"));
    QVERIFY2(!shown.contains(gone), qPrintable(gone));
    QCOMPARE(form_->model->rowCount(), kFirstActionRow + St().Na);
    QCOMPARE(form_->model->columnCount(), kFirstCritCol + St().Nc);
    QCOMPARE(form_->scenarioTabs->count(), St().Ns + 1);
    QVERIFY(Title().endsWith(file + " (no guardado)"));
    if (what == "scenario") {
      QCOMPARE(form_->scenarioTabs->currentIndex(), ns - 1);
      QCOMPARE(Sess().CurrentTab, ns - 1);
    }
  }

  void DeletingTheLastTwoActionsIsRefused() {
    while (St().Na > 2) {
      ClickCell(kFirstActionRow, kColName);
      ui_.answers = {true};
      form_->deleteActionItem->trigger();
    }
    // The rule is told before anything is asked.
    ClickCell(kFirstActionRow, kColName);
    ui_.questions.clear();
    form_->deleteActionItem->trigger();
    QCOMPARE(St().Na, 2);
    QCOMPARE(form_->model->rowCount(), kFirstActionRow + 2);
    QVERIFY(ui_.questions.isEmpty());
    QCOMPARE(ui_.messages.size(), 1);
    QVERIFY(ui_.messages[0].contains("al menos dos alternativas"));
  }

  // The commands act on the current cell, however it got there: after a
  // click on one row and arrow keys to another, the second is meant.
  void CommandsFollowTheCurrentCellMovedByKeys() {
    const QString third = ActionRowName(3);
    ClickCell(kFirstActionRow, kColName);
    QTableView* v = form_->mainGrid;
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down);
    QCOMPARE(v->currentIndex().row(), kFirstActionRow + 2);
    ui_.answers = {false};
    form_->deleteActionItem->trigger();
    QCOMPARE(ui_.questions, QStringList{"Eliminar alternativa " + third + " ?"});
    const int na = St().Na;
    form_->duplicateActionItem->trigger();
    QCOMPARE(St().Na, na + 1);
    QCOMPARE(ActionRowName(na + 1), "copia de " + third);
  }

  void ForcedRecalculationRestoresTheResults() {
    const int a = St().Order[1][0];
    const double phi = St().Phi[a][0];
    St().Phi[a][0] = 42;
    form_->recalcItem->trigger();
    QCOMPARE(St().Phi[a][0], phi);
    QVERIFY(Sess().IsSaved);
  }

  void NoticesShowTheNotAvailableDialog() {
    for (const char* path : {"Archivo/Certificado PROMETHEE...",
                             "PROMETHEE-GAIA/Análisis de Desempeño/Dashboard",
                             "Asistentes/Analizar..."}) {
      ui_.dialogs.clear();
      QAction* a = MenuItem(QString::fromUtf8(path));
      QVERIFY2(a, path);
      a->trigger();
      QCOMPARE(ui_.dialogs, QStringList{"No disponible"});
    }
    QCOMPARE(lastNotice_,
             QStringLiteral("Esta característica estará disponible en una próxima versión"));
    QCOMPARE(lastButton_, QStringLiteral("Cerrar"));
  }

  void HelpOpensTheBundledPageAndTheWebPages() {
    MenuItem("Ay&uda/Ay&uda")->trigger();
    QCOMPARE(ui_.urls.size(), 1);
    // The page installed beside the program (here the build folder's).
    QCOMPARE(ui_.urls[0].toLocalFile(), ProgramDataFolder() + "/help/" + txt::kHelpFile);
    QFile page(ui_.urls[0].toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Every subcommand of the command-line tool is listed.
    const QByteArray html = page.readAll();
    for (const char* cmd : {"compute", "sample", "new", "convert", "stability", "gaia", "sort", "select"})
      QVERIFY2(html.contains(QByteArray("orvanta-cli ") + cmd), cmd);
    QVERIFY(ui_.messages.isEmpty());
    for (const char* item : {"Orvanta en la web", "The PROMETHEE Blog", "The PROMETHEE FAQ"})
      MenuItem(QString("Ay&uda/") + item)->trigger();
    QCOMPARE(ui_.urls.size(), 4);
    for (int i = 1; i < 4; ++i) QCOMPARE(ui_.urls[i].scheme(), QStringLiteral("https"));

    // No browser: say so, and where the page is.
    ui_.browser = false;
    MenuItem("Ay&uda/Ay&uda")->trigger();
    QCOMPARE(ui_.messages.size(), 1);
    QVERIFY(ui_.messages[0].contains(ui_.urls.last().toLocalFile()));
  }

  void DesktopKeysBesideTheProgramsOwn() {
    struct Row {
      const char* path;
      QStringList keys;
    };
    const Row rows[] = {
        {"Archivo/Abrir...", {"Ctrl+F", "Ctrl+O"}},
        {"Archivo/Guardar como...", {"Ctrl+Shift+S"}},
        {"Archivo/Salir", {"Alt+F4", "Ctrl+Q"}},
        {"Ay&uda/Ay&uda", {"F1"}},
    };
    for (const Row& r : rows) {
      QStringList keys;
      for (const QKeySequence& k : MenuItem(r.path)->shortcuts())
        keys << k.toString(QKeySequence::PortableText);
      QCOMPARE(keys, r.keys);
    }
  }

  // The one mechanism for every analysis window: flag, check mark, refresh.
  void WindowCommandsFollowTheWindow() {
    AnalysisWindows& w = form_->Windows();
    QAction* rank = w.Action(WinId::Ranking);
    auto* window = new QWidget(form_.get(), Qt::Window);
    int redraws = 0;
    bool allowed = true;
    w.Register(WinId::Ranking, window, {[&] { ++redraws; }, {}, [&] { return allowed; }});
    QVERIFY(rank->isEnabled());
    QToolButton* button = qobject_cast<QToolButton*>(form_->viewToolbar->widgetForAction(rank));
    QVERIFY(button && button->isEnabled());

    QTest::keyClick(form_.get(), Qt::Key_1, Qt::AltModifier);
    QVERIFY(window->isVisible());
    QVERIFY(w.WindowOpen(WinId::Ranking));
    QVERIFY(rank->isChecked());
    QVERIFY(button->isChecked());

    redraws = 0;
    form_->RedrawWins();
    QCOMPARE(redraws, 1);

    // Closed by its frame: the flag and the check mark follow.
    window->close();
    QVERIFY(!w.WindowOpen(WinId::Ranking));
    QVERIFY(!rank->isChecked());
    // The window keys work from an analysis window too.
    QCOMPARE(rank->shortcutContext(), Qt::ApplicationShortcut);
    rank->trigger();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_1, Qt::AltModifier);
    QVERIFY(!window->isVisible());
    QVERIFY(!rank->isChecked());
    redraws = 0;
    form_->RedrawWins();
    QCOMPARE(redraws, 0);

    // A window with nothing to show stays closed and unchecked.
    allowed = false;
    rank->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!rank->isChecked());
    allowed = true;

    rank->trigger();
    QVERIFY(window->isVisible());
    rank->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!rank->isChecked());

    rank->trigger();
    MenuItem("Control/Cerrar todas las ventanas")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!w.WindowOpen(WinId::Ranking));
  }

  // A walk step reaches every open window through its repaint hook, or its
  // refresh when it has none; closed windows are left alone.
  void WalkStepRepaintsTheOpenWindows() {
    AnalysisWindows& w = form_->Windows();
    QStringList calls;
    auto* diamond = new QWidget(form_.get(), Qt::Window);
    auto* rainbow = new QWidget(form_.get(), Qt::Window);
    auto* table = new QWidget(form_.get(), Qt::Window);
    w.Register(WinId::Diamond, diamond, {[&] { calls << "diamond refresh"; },
                                         [&] { calls << "diamond repaint"; }, {}});
    w.Register(WinId::Rainbow, rainbow, {[&] { calls << "rainbow refresh"; },
                                         [&] { calls << "rainbow repaint"; }, {}});
    w.Register(WinId::FlowTable, table, {[&] { calls << "table refresh"; }, {}, {}});
    w.Show(WinId::Diamond);
    w.Show(WinId::FlowTable);
    calls.clear();
    w.RepaintOpen();
    QCOMPARE(calls, (QStringList{"diamond repaint", "table refresh"}));
    calls.clear();
    form_->RedrawWins();
    QCOMPARE(calls, (QStringList{"diamond refresh", "table refresh"}));
    w.Hide(WinId::Diamond);
    w.Hide(WinId::FlowTable);
  }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
