/*
 * Turns the two command tables into the main window's menus and tool bars. MenuCommands and
 * ToolCommands are static vectors built once from small per-kind row factories. BuildMenus creates
 * menus on demand from each row's path and connects every action to CommitEditor and then to its
 * kind's target. It stores the actions in main window members or hands them to the window
 * registry. BuildToolBars then reuses those stored actions, so a shared button and its menu item
 * are the same QAction, and menus must be built first.
 */
#include "shell/commands.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

namespace {

using K = CommandKind;
using M = MainWindow;

// Each factory fills the fields in declaration order; fields its kind does not use stay at
// WinId::Count, a null handler and null slots, which the builders ignore.
MenuCommand Run(QString path, QString keys, Handler h, ActionSlot keep = nullptr) {
  return {std::move(path), std::move(keys), K::Handler, h, WinId::Count, false, keep, {}, {}};
}
// showOnly goes to the window registry with the action; true means the command only ever shows its
// window.
MenuCommand Win(QString path, QString keys, WinId id, bool showOnly = false) {
  return {std::move(path), std::move(keys), K::Window, nullptr, id, showOnly, nullptr, {}, {}};
}
// A disabled row still binds its keys, but its action is greyed, and a disabled QAction does not
// trigger.
MenuCommand Off(QString path, QString keys = {}, ActionSlot keep = nullptr) {
  return {std::move(path), std::move(keys), K::Disabled, nullptr, WinId::Count, false, keep, {},
          {}};
}
MenuCommand Notice(QString path, QString keys = {}, ActionSlot keep = nullptr) {
  return {std::move(path), std::move(keys), K::Notice, nullptr, WinId::Count, false, keep, {}, {}};
}
// Separator, Recent and Examples rows carry only a menu path; for Recent and Examples that path
// names the submenu itself, not an item in it.
MenuCommand Line(QString menu) {
  MenuCommand c;
  c.path = std::move(menu);
  c.kind = K::Separator;
  return c;
}
MenuCommand Recent(QString menu) {
  MenuCommand c;
  c.path = std::move(menu);
  c.kind = K::Recent;
  return c;
}
MenuCommand Examples(QString menu) {
  MenuCommand c;
  c.path = std::move(menu);
  c.kind = K::Examples;
  return c;
}
// A web row's action is made without NewAction, so it neither commits the editor nor can be kept.
MenuCommand Web(QString path, QString url) {
  return {std::move(path), {}, K::Url, nullptr, WinId::Count, false, nullptr, std::move(url), {}};
}

}  // namespace

// Menu titles carry no mnemonics: Alt with a letter belongs to the commands
// ("Activar" Alt+A, "Filtrar" Alt+F, ...).
const std::vector<MenuCommand>& MenuCommands() {
  // Built on the first call and kept for the program's life; every caller reads the same vector.
  static const std::vector<MenuCommand> rows = [] {
    std::vector<MenuCommand> r = {
        Run("Archivo/Nuevo...", "Ctrl+N", &M::newProblem, &M::newItem),
        Run("Archivo/Asistente de Creación de Problema...", "Ctrl+W", &M::showWizard,
            &M::wizardItem),
        // The desktop's usual keys beside the program's own, where they are free.
        Run("Archivo/Abrir...", "Ctrl+F; Ctrl+O", &M::openProblem, &M::openItem),
        Run("Archivo/Abrir Ostrel (legacy) archivo...", {}, &M::openLegacyProblem),
        Recent("Archivo/Archivos recientes"),
        Run("Archivo/Guardar", "Ctrl+S", &M::save, &M::saveItem),
        Run("Archivo/Guardar como...", "Ctrl+Shift+S", &M::saveAs),
        Line("Archivo"),
        Run("Archivo/Importar...", {}, &M::importData, &M::importItem),
        Run("Archivo/Exportar...", {}, &M::exportData),
        Run("Archivo/Importar XMCDA...", {}, &M::importXmcda),
        Run("Archivo/Exportar XMCDA...", {}, &M::exportXmcda),
        Run("Archivo/Reporte...", {}, &M::generateReport),
        Notice("Archivo/Certificado PROMETHEE..."),
        Line("Archivo"),
        Off("Archivo/Imprimir...", "Ctrl+P"),
        Off("Archivo/Propriedades..."),
        Line("Archivo"),
        Run("Archivo/Salir", "Alt+F4; Ctrl+Q", &M::exitProgram),

        Run("Edición/" + txt::kUndo, "Ctrl+Z", &M::undo, &M::undoItem),
        Run("Edición/" + txt::kRedo, "Ctrl+Y; Ctrl+Shift+Z", &M::redo, &M::redoItem),
        Line("Edición"),
        Off("Edición/Cortar", "Ctrl+X"),
        Run("Edición/C&opiar", "Ctrl+C", &M::copyTable, &M::copyItem),
        Run("Edición/Pegar", "Ctrl+V", &M::pasteTable, &M::pasteItem),
        Off("Edición/Selecciona todo", "Ctrl+A"),
        Line("Edición"),
        Run("Edición/Duplicar la alternativa", {}, &M::duplicateAction, &M::duplicateActionItem),
        Run("Edición/Duplicar el criterio", {}, &M::duplicateCriterion, &M::duplicateCriterionItem),
        Run("Edición/Duplicar el escenario", {}, &M::duplicateScenario, &M::duplicateScenarioItem),

        Run("Modelo/Info...", {}, &M::showInfoDialog, &M::infoItem),
        Run("Modelo/Escalas cualitativas", {}, &M::showScalesDialog),
        Line("Modelo"),
        Run("Modelo/Alternativas...", {}, &M::editActions),
        Run("Modelo/Criterios...", {}, &M::editCriteria),
        Run("Modelo/Escenarios...", {}, &M::showScenarioDialog),
        Run("Modelo/Clases...", {}, &M::showClassesDialog),
        Line("Modelo"),
        Run("Modelo/Asistente de Jerarquización", {}, &M::showHierarchyAssistant, &M::hierarchyItem),
        Run("Modelo/Asistente de Ponderaciones", {}, &M::showWeighingAssistant, &M::weighingItem),
        Line("Modelo"),
        Run("Modelo/Categorias de alternativas...", {}, &M::showCategoriesDialog),
        Run("Modelo/Grupos de Criterios...", {}, &M::showGroupsDialog),
        Run("Modelo/Clusters...", {}, &M::showClustersDialog),
        Run("Modelo/Coaliciones", {}, &M::showCoalitionsDialog),

        Win("Control/Activar", "Alt+A", WinId::Activation),
        Win("Control/Grupo", "Alt+G", WinId::Grouping),
        Win("Control/Filtrar", "Alt+F", WinId::Filter),
        Run("Control/Clasificar", "Alt+S", &M::showSortDialog),
        Line("Control"),
        Run("Control/Cerrar todas las ventanas", {}, &M::closeAllWindows),

        Win("PROMETHEE-GAIA/Ordenamiento PROMETHEE", "Alt+1", WinId::Ranking),
        Win("PROMETHEE-GAIA/PROMETHEE Diamond", "Alt+2", WinId::Diamond),
        Win("PROMETHEE-GAIA/PROMETHEE Network", {}, WinId::Network),
        Win("PROMETHEE-GAIA/PROMETHEE Rainbow", "Alt+3", WinId::Rainbow),
        Win("PROMETHEE-GAIA/Tabla de PROMETHEE", "Alt+4", WinId::FlowTable),
        Line("PROMETHEE-GAIA"),
        Win("PROMETHEE-GAIA/Análisis Visual GAIA", "Alt+5", WinId::Gaia),
        Win("PROMETHEE-GAIA/Perfiles de las alternativas", "Alt+6", WinId::Profiles),
        Win("PROMETHEE-GAIA/GAIA Webs", "Alt+7", WinId::Webs),
        Line("PROMETHEE-GAIA"),
        Win("PROMETHEE-GAIA/Walking Weights", "Alt+8", WinId::WalkingWeights),
        Win("PROMETHEE-GAIA/Visual Stability Intervals", "Alt+9", WinId::Stability),
        Line("PROMETHEE-GAIA"),
        Win("PROMETHEE-GAIA/Selección de PROMETHEE V", "Alt+0", WinId::PromV),
        Win("PROMETHEE-GAIA/PROMETHEE Sort", "Alt+T", WinId::PromSort),
        Win("PROMETHEE-GAIA/Bank Adviser", "Alt+B", WinId::BankAdviser),
        Win("PROMETHEE-GAIA/Análisis de Desempeño/Puntuación Agregada", {},
            WinId::AggPerformance),
        Win("PROMETHEE-GAIA/Análisis de Desempeño/Eficiencia I-O", "Alt+E", WinId::IoEfficiency),
        Notice("PROMETHEE-GAIA/Análisis de Desempeño/Dashboard", "Alt+D"),
        Line("PROMETHEE-GAIA"),
        Win("PROMETHEE-GAIA/Flujos de Preferencia", {}, WinId::FlowMatrix),

        Win("GDSS/Comparación entre escenarios", {}, WinId::ScenComparison, true),
        Win("GDSS/Balance of Power", {}, WinId::BalanceOfPower),

        Win("GIS/ZIVAzo", {}, WinId::Map),
        Off("GIS/Exportar coordenadas"),

        Run("Usuario/Cargar una plantilla...", {}, &M::loadTemplate),
        Run("Usuario/Salvar como plantilla...", {}, &M::saveTemplate),

        Run("Asistentes/Crear...", "Ctrl+Alt+C", &M::showWizard),
        Run("Asistentes/Jerarquizar...", "Ctrl+Alt+H", &M::showHierarchyAssistant),
        Run("Asistentes/Ponderar...", "Ctrl+Alt+W", &M::showWeighingAssistant,
            &M::weighingKeysItem),
        Notice("Asistentes/Analizar...", "Ctrl+Alt+A", &M::analyseItem),

        Win("Snapshots/Weight Presets", {}, WinId::WeightPresets),
        Win("Snapshots/Layouts", {}, WinId::Layouts),

        Run("Opciones", "Alt+O", &M::showOptions, &M::optionsItem),

        Run("Ay&uda/Ay&uda", "F1", &M::showHelp),
        Examples("Ay&uda/Ejemplos"),
        Line("Ay&uda"),
        Web("Ay&uda/" + txt::kWebSiteCaption, txt::kWebSiteUrl),
        Web("Ay&uda/The PROMETHEE Blog", txt::kBlogUrl),
        Web("Ay&uda/The PROMETHEE FAQ", txt::kFaqUrl),
    };
    // Alt+S runs "Clasificar", the first of the two in menu order: here the
    // key is only shown.
    for (MenuCommand& c : r)
      if (c.window == WinId::AggPerformance) c.shownKey = QStringLiteral("Alt+S");
    // Only the AggPerformance row gets a shown key. Its keys are empty, so "Alt+S" appears beside
    // "Puntuación Agregada" without being bound there.
    return r;
  }();
  return rows;
}

namespace {

// A shared button has no handler of its own: BuildToolBars takes the action kept in menuItem, so
// the button triggers, enables and binds exactly like the menu item.
ToolCommand Shared(ToolBarId bar, QString hint, const char* icon, ActionSlot menuItem) {
  return {bar, std::move(hint), icon, K::Handler, nullptr, WinId::Count, menuItem, nullptr};
}
// An own button gets a fresh action wired by NewAction; keep stores it in the main window where
// other code reaches it.
ToolCommand Own(ToolBarId bar, QString hint, const char* icon, Handler h,
                ActionSlot keep = nullptr) {
  return {bar, std::move(hint), icon, K::Handler, h, WinId::Count, nullptr, keep};
}
ToolCommand OwnNotice(ToolBarId bar, QString hint, const char* icon) {
  return {bar, std::move(hint), icon, K::Notice, nullptr, WinId::Count, nullptr, nullptr};
}
// A view button uses the action the registry received from the Window menu row with the same
// WinId; every WinId used here has such a row.
ToolCommand View(ToolBarId bar, QString hint, const char* icon, WinId id) {
  return {bar, std::move(hint), icon, K::Window, nullptr, id, nullptr, nullptr};
}
ToolCommand Gap(ToolBarId bar) { return {bar, {}, nullptr, K::Separator}; }

}  // namespace

const std::vector<ToolCommand>& ToolCommands() {
  constexpr ToolBarId A = ToolBarId::Main, V = ToolBarId::View;
  static const std::vector<ToolCommand> rows = {
      Shared(A, "Nuevo", "document-new", &M::newItem),
      Shared(A, "Abrir", "document-open", &M::openItem),
      Shared(A, "Guardar", "document-save", &M::saveItem),
      Gap(A),
      OwnNotice(A, "Cortar", "edit-cut"),
      Shared(A, "Copiar", "edit-copy", &M::copyItem),
      Shared(A, "Pegar", "edit-paste", &M::pasteItem),
      Shared(A, txt::kUndo, "edit-undo", &M::undoItem),
      Shared(A, txt::kRedo, "edit-redo", &M::redoItem),
      Gap(A),
      Own(A, "Adicionar una alternativa", "action-add", &M::addNewAction, &M::addActionItem),
      Own(A, "Eliminar alternativa", "action-delete", &M::deleteAction, &M::deleteActionItem),
      Own(A, "Adicionar un criterio", "criterion-add", &M::addNewCriterion, &M::addCriterionItem),
      Own(A, "Eliminar criterio", "criterion-delete", &M::deleteCriterion, &M::deleteCriterionItem),
      Own(A, "Adicionar un escenario", "scenario-add", &M::addNewScenario, &M::addScenarioItem),
      Own(A, "Eliminar escenario", "scenario-delete", &M::deleteScenario, &M::deleteScenarioItem),
      Gap(A),
      Shared(A, "Asistente para crear un problema", "wizard", &M::wizardItem),
      Shared(A, "Asistente de Jerarquización", "hierarchy", &M::hierarchyItem),
      Shared(A, "Asistente de Ponderaciones", "weighing", &M::weighingItem),
      OwnNotice(A, "Asistente para el Análisis", "analysis-assistant"),
      Gap(A),
      Shared(A, "Opciones", "preferences-system", &M::optionsItem),
      Own(A, "Forzar el recálculo", "view-refresh", &M::recalculate, &M::recalcItem),
      Gap(A),
      View(A, "Centro de Activación", "activation", WinId::Activation),
      View(A, "Grouping", "grouping", WinId::Grouping),
      View(A, "Filtrar las alternativas", "filter", WinId::Filter),

      View(V, "Ordenamiento PROMETHEE", "ranking", WinId::Ranking),
      View(V, "PROMETHEE Diamond", "diamond", WinId::Diamond),
      View(V, "PROMETHEE Network View", "network", WinId::Network),
      View(V, "PROMETHEE Rainbow", "rainbow", WinId::Rainbow),
      View(V, "PROMETHEE Table", "flow-table", WinId::FlowTable),
      Gap(V),
      View(V, "GAIA", "gaia", WinId::Gaia),
      View(V, "Perfiles de las alternativas", "profiles", WinId::Profiles),
      View(V, "GAIA Webs", "gaia-webs", WinId::Webs),
      Gap(V),
      View(V, "Walking Weights", "walking-weights", WinId::WalkingWeights),
      View(V, "Visual Stability Intervals", "stability", WinId::Stability),
      Gap(V),
      View(V, "PROMETHEE V", "promethee-v", WinId::PromV),
      View(V, "PROMETHEE Sort", "sort", WinId::PromSort),
      View(V, "Bank Adviser", "bank-adviser", WinId::BankAdviser),
      View(V, "Análisis de Desempeño", "performance", WinId::AggPerformance),
      View(V, "Efficient Frontier", "frontier", WinId::IoEfficiency),
      Gap(V),
      View(V, "Flujos de Preferencia", "flow-matrix", WinId::FlowMatrix),
      Gap(V),
      View(V, "Comparación entre escenarios", "scenarios", WinId::ScenComparison),
      View(V, "Balance of Power", "balance", WinId::BalanceOfPower),
      Gap(V),
      View(V, "ZIVAzo", "map", WinId::Map),
      Gap(V),
      View(V, "Preselección de pesos", "presets", WinId::WeightPresets),
      View(V, "Layouts", "layouts", WinId::Layouts),
  };
  return rows;
}

// ---------------------------------------------------------------- building

namespace {

// Icons come from the resources, e.g. "wizard" gives :/icons/wizard.svg.
QIcon Icon(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); }

// A command's action: what was being typed is stored first, then the
// command runs.
QAction* NewAction(MainWindow& main, QAction* a, CommandKind kind, Handler h) {
  // Qt calls slots in connection order, so connecting CommitEditor first stores the cell being
  // edited before the handler or the notice runs.
  QObject::connect(a, &QAction::triggered, &main, &MainWindow::CommitEditor);
  if (kind == K::Handler && h) QObject::connect(a, &QAction::triggered, &main, h);
  if (kind == K::Notice) QObject::connect(a, &QAction::triggered, &main, &MainWindow::AvailLater);
  if (kind == K::Disabled) a->setEnabled(false);
  return a;
}

void BuildMenus(MainWindow& main) {
  // Menus are keyed by their full path, so equally named submenus under different menus stay
  // distinct.
  QHash<QString, QMenu*> menus;
  // The menu of a path ("A/B" the submenu B of A), made on first use.
  std::function<QMenu*(const QString&)> menuOf = [&](const QString& path) -> QMenu* {
    // Parents are made first through recursion. "PROMETHEE-GAIA/Análisis de Desempeño" asks for
    // "PROMETHEE-GAIA", which goes on the menu bar, and then adds the submenu to it. Menus
    // therefore appear in the order their paths are first met.
    if (QMenu* m = menus.value(path)) return m;
    const int slash = path.lastIndexOf('/');
    QMenu* m = slash < 0 ? main.menuBar()->addMenu(path)
                         : menuOf(path.left(slash))->addMenu(path.mid(slash + 1));
    menus.insert(path, m);
    return m;
  };
  for (const MenuCommand& c : MenuCommands()) {
    if (c.kind == K::Separator) {
      // A separator's path is its menu, so it goes at that menu's current end.
      menuOf(c.path)->addSeparator();
      continue;
    }
    const int slash = c.path.lastIndexOf('/');
    const QString caption = c.path.mid(slash + 1);
    if (c.kind == K::Recent) {
      main.recentMenu = menuOf(c.path);
      // The submenu gets kNumRecent placeholder items for slots 1 upwards, kept in order in
      // recentItems. These bypass NewAction, so each one commits the editor itself before loading
      // its slot.
      for (int i = 1; i <= kNumRecent; ++i)
        main.recentItems << main.recentMenu->addAction(txt::kRecentEmpty, &main, [&main, i] {
          main.CommitEditor();
          main.LoadRecentFile(i);
        });
      continue;
    }
    if (c.kind == K::Examples) {
      main.examplesMenu = menuOf(c.path);
      // examplesMenu must be set before the main window fills it.
      main.FillExamplesMenu();
      continue;
    }
    if (c.kind == K::Url) {
      const QUrl url(c.url);
      menuOf(c.path.left(slash))->addAction(caption, &main, [url] { Ui().OpenUrl(url); });
      continue;
    }
    // A path without a slash becomes an action on the menu bar itself, as "Opciones" does.
    QAction* a = slash < 0 ? main.menuBar()->addAction(caption)
                           : menuOf(c.path.left(slash))->addAction(caption);
    // Text after a tab is drawn in the shortcut column, so the key shows without being bound.
    if (!c.shownKey.isEmpty()) a->setText(caption + '\t' + c.shownKey);
    // listFromString splits on "; ", so "Ctrl+F; Ctrl+O" binds both keys, and the menu shows the
    // first.
    if (!c.keys.isEmpty()) a->setShortcuts(QKeySequence::listFromString(c.keys));
    NewAction(main, a, c.kind, c.handler);
    if (c.kind == K::Window) {
      // Alt+1... also from an analysis window, which is a window of its own.
      a->setShortcutContext(Qt::ApplicationShortcut);
      // The registry keeps this action with showOnly; the view tool bar later asks it for the same
      // action.
      main.Windows().SetAction(c.window, a, c.showOnly);
    }
    // keep points to a QAction* member of MainWindow. Storing the action here is how a shared tool
    // row finds it later.
    if (c.keep) main.*c.keep = a;
  }
}

// A button that runs item and follows its enabled state.
QAction* ToolBarTwin(MainWindow& main, QAction* item) {
  // The twin belongs to main and copies only the text. Triggering it triggers the item, and the
  // item's changed signal copies its enabled state across; the state is also copied once now, so
  // both start alike.
  auto* twin = new QAction(item->text(), &main);
  QObject::connect(twin, &QAction::triggered, item, &QAction::trigger);
  auto follow = [item, twin] { twin->setEnabled(item->isEnabled()); };
  QObject::connect(item, &QAction::changed, twin, follow);
  follow();
  return twin;
}

void BuildToolBars(MainWindow& main) {
  // QMainWindow's saveState and restoreState tell tool bars apart by their object names.
  main.mainToolbar = main.addToolBar(QStringLiteral("MainToolbar"));
  main.mainToolbar->setObjectName(QStringLiteral("MainToolbar"));
  // The break puts the view bar on a row of its own below the main bar.
  main.addToolBarBreak();
  main.viewToolbar = main.addToolBar(QStringLiteral("ViewToolbar"));
  main.viewToolbar->setObjectName(QStringLiteral("ViewToolbar"));
  for (const ToolCommand& c : ToolCommands()) {
    QToolBar* tb = c.bar == ToolBarId::Main ? main.mainToolbar : main.viewToolbar;
    if (c.kind == K::Separator) {
      tb->addSeparator();
      continue;
    }
    // A shared row takes the action stored by BuildMenus, and a window row takes the registry's
    // action; only other rows get a new action. Both lookups depend on BuildMenus having run.
    QAction* a = c.shares                 ? main.*c.shares
                 : c.kind == K::Window    ? main.Windows().Action(c.window)
                                          : NewAction(main, new QAction(&main), c.kind, c.handler);
    // A menu bar shows an action's icon in place of its text: a command of
    // the bar itself ("Opciones") gets a button of its own.
    if (c.shares && main.menuBar()->actions().contains(a)) a = ToolBarTwin(main, a);
    if (c.keep) main.*c.keep = a;
    // The icon is set only when the action has none, so an action keeps any icon it already has.
    if (a->icon().isNull()) a->setIcon(Icon(c.icon));
    // The tool tip is set on the action itself, so a shared menu action carries it as well.
    a->setToolTip(c.hint);
    tb->addAction(a);
  }
}

}  // namespace

void BuildCommands(MainWindow& main) {
  // Menus come first because the tool bars reuse the actions the menu pass stores.
  BuildMenus(main);
  BuildToolBars(main);
}

}  // namespace orv
