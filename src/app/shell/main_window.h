// The main window: the evaluation table, the scenario tabs, the title and
// status bar, the wiring of the commands (built from commands.h; the file
// commands live in file_commands.cpp), and the one entry every change takes:
// Apply runs an edit operation, records its undo step, recomputes what its
// change kind needs, marks the problem unsaved, refreshes the part of the
// table that changed and runs RedrawWins, each once.
#pragma once

#include <memory>
#include <string>

#include <QKeySequence>
#include <QMainWindow>
#include <QStringList>
#include <QWidget>

#include "doc/history.h"
#include "files/number_format.h"
#include "files/settings_file.h"
#include "model/store.h"
#include "shell/session.h"
#include "shell/analysis_windows.h"
#include "shell/eval_model.h"
#include "shell/status_panels.h"
#include "views/criteria_plane.h"

class QTableView;
class QThread;
class QTabBar;
class QAction;
class QMenu;
class QToolBar;
class QKeySequence;

namespace orv {

class EvalDelegate;
struct WeighState;
class RecoveryFile;

struct ShellFolders {
  QString Settings;   // "Kestrova" in the local application data folder
  QString Documents;  // "Kestrova" in the documents folder
};

class MainWindow : public QMainWindow, public SheetHandler {
  Q_OBJECT
 public:
  MainWindow(const ShellFolders& folders, const TLocaleEntry& systemFormat,
              QWidget* parent = nullptr);
  ~MainWindow() override;

  Store& St() { return st_; }
  Session& Sess() { return ses_; }
  // Scenario index of the tab shown (0 = all scenarios).
  int CurrentScenario() const;
  History& Hist() { return history_; }
  // The copy of the unsaved problem kept against a crash.
  RecoveryFile& Recovery() { return *recovery_; }
  TSettings& Settings() { return settings_; }
  const TLocaleEntry& NumberFormat() const { return fmt_; }
  const ShellFolders& Folders() const { return folders_; }
  QString SettingsFile() const;
  // The analysis windows: their open flags, commands and refresh.
  AnalysisWindows& Windows() { return *windows_; }
  // The criteria-mode GAIA plane of the current scenario that the webs and
  // the map draw along; made fresh by RedrawWins.
  CriteriaPlane& KeptPlane() { return keptPlane_; }

  // The one entry of every change (SheetHandler): runs op on the store as
  // one undoable step named caption. False, with nothing changed and
  // nothing recorded, when the operation refused.
  bool Apply(const QString& caption, const EditOperation& op) override;
  // The same within a continuous gesture (GestureTracker): the changes of
  // one gesture under one caption make one undo step; 0 is no gesture.
  bool ApplyInGesture(const QString& caption, const EditOperation& op, long long gesture);
  // A choice that travels with the problem in memory only (the adviser's
  // action and reference category): recomputed and redrawn like a change of
  // its kind, without an undo step and without touching the saved flag.
  bool ApplyChoice(const EditOperation& op);
  void undo();
  void redo();

  // Recompute, refresh, title and status. A computation that would take
  // long runs on a copy of the store in another thread; the windows show the
  // previous results until RedrawWins brings the new ones.
  void Compute(int whichCrit, int whichSc);
  bool ComputeRunning() const { return computeThread_ != nullptr; }
  void RedrawWins();
  void UpdateStatus(bool isSaved);
  void ApplyLocale();

  // Table operations.
  void PrepSheet();
  void FillSheet();
  // Rebuild after a structural change; tab is the tab then selected.
  void GetReady(int tab = 1);
  void DrawActions();
  void DrawCriteria();
  void DrawCol(int j);
  void DrawRow(int i);
  void selectScenarioTab(int index);

  // File commands (file_commands.cpp).
  void newProblem();
  void openProblem();
  void openLegacyProblem();
  void LoadRecentFile(int i);  // 1..5
  void save();
  void saveAs();
  void saveTemplate();
  void loadTemplate();
  void exitProgram();
  void copyTable();
  // Delimited tables and the clipboard (exchange_commands.cpp).
  void importData();
  void exportData();
  // XMCDA v3 folders (xmcda_commands.cpp): a folder read as a new problem,
  // the tab's scenario and its results written off the UI thread.
  void importXmcda();
  void exportXmcda();
  // "Reporte...": the report dialog, then the report written off the UI thread.
  void generateReport();
  // Stores the tab-separated text on the clipboard in the evaluation cells
  // from the selection's top-left cell, or refuses all of it with a message.
  void pasteTable();
  // Structural commands and the rest of the menu.
  void addNewAction();
  void addNewCriterion();
  void addNewScenario();
  void duplicateAction();
  void duplicateCriterion();
  void duplicateScenario();
  void deleteAction();
  void deleteCriterion();
  void deleteScenario();
  void recalculate();
  void closeAllWindows();
  void showHelp();
  // "Ayuda/Ejemplos": one item per worked example of the program's data
  // folder. Choosing one copies the examples missing from the documents
  // folder's "Ejemplos" there and opens the copy of that one.
  void FillExamplesMenu();
  void openExample(const QString& file);
  // Settings, layouts and the problem's information (settings_commands.cpp).
  // "Opciones": on "Ok" the chosen number format is the one in use, the
  // settings file is written and the criterion columns are redrawn.
  void showOptions();
  // "Info...": the texts and dates of the problem, stored as one change.
  void showInfoDialog();
  // The creation wizard, modal, on the page it was left on.
  void showWizard();
  // Layout n (0..4) of the settings onto the screen, the windows into it,
  // every window back to its default place.
  void loadLayout(int n);
  void storeLayout(int n);
  void resetLayout();
  // The property dialogs (property_commands.cpp): the action or criterion
  // at display position pos, the scenario of the current tab, the scales.
  // Each change made in them is one step through Apply.
  void showActionDialog(int pos);
  void showCriterionDialog(int pos);
  void showScenarioDialog();
  void showScalesDialog();
  // The grouping dialogs and "Clasificar" (grouping_commands.cpp); each
  // change made in them is one step through Apply.
  void showCategoriesDialog();
  void showGroupsDialog();
  void showClustersDialog();
  void showCoalitionsDialog();
  void showClassesDialog();
  void showSortDialog();
  // "Modelo": the action of the table's current row, the criterion of its
  // current column (the first when the cell is not one of theirs).
  void editActions();
  void editCriteria();
  // The assistants (assistant_commands.cpp): the hierarchy of the criteria,
  // the weights of the scenario shown, and the preference function of
  // criterion k in it (row 7's "Ayuda..." entry; it opens once the list has
  // closed).
  void showHierarchyAssistant();
  void showWeighingAssistant();
  void prefFunctionAssistant(int k) override;
  void runPrefFunctionAssistant(int k, int t);
  // Stores (or, when refused, drops with its message) what is being typed in
  // a cell: before the tab changes, a command runs or the window closes.
  void CommitEditor();
  void AvailLater();  // the "No disponible" notice
  bool SaveIniFile();
  // The file named on the command line, opened once the window is up.
  void SetStartFile(const QString& path) { startFile_ = path; }
  // Whether start-up took back a crashed session's copy.
  bool Recovered() const { return recovered_; }
  void OpenStartFile();

  // SheetHandler: the table's clicks and messages.
  void NotANumber(const QString& text) override;
  void Refused(const QString& text) override;
  bool TakesBlocks() const override { return true; }
  void PasteBlock() override { pasteTable(); }
  void buttonClicked(int col, int row) override;
  void foldClicked(int row) override;

  // Widgets, for the tests and the benchmarks.
  QTableView* mainGrid = nullptr;
  EvalTableModel* model = nullptr;
  QTabBar* scenarioTabs = nullptr;
  StatusPanels* statusPanels = nullptr;
  class FrozenColumns* frozenColumns = nullptr;  // the label and name columns kept in view
  class FrozenRows* frozenHead = nullptr;    // the criterion head rows kept in view
  class FrozenRows* frozenCorner = nullptr;  // where those two meet
  QToolBar* mainToolbar = nullptr;
  QToolBar* viewToolbar = nullptr;
  QAction* saveItem = nullptr;
  QAction* newItem = nullptr;
  QAction* openItem = nullptr;
  QAction* copyItem = nullptr;
  QAction* pasteItem = nullptr;
  QAction* importItem = nullptr;
  QAction* undoItem = nullptr;
  QAction* redoItem = nullptr;
  QAction* wizardItem = nullptr;
  QAction* duplicateActionItem = nullptr;
  QAction* duplicateCriterionItem = nullptr;
  QAction* duplicateScenarioItem = nullptr;
  QAction* addActionItem = nullptr;
  QAction* deleteActionItem = nullptr;
  QAction* addCriterionItem = nullptr;
  QAction* deleteCriterionItem = nullptr;
  QAction* addScenarioItem = nullptr;
  QAction* deleteScenarioItem = nullptr;
  QAction* recalcItem = nullptr;
  QAction* hierarchyItem = nullptr;
  QAction* weighingItem = nullptr;
  QAction* weighingKeysItem = nullptr;  // "Asistentes/Ponderar..."
  QAction* analyseItem = nullptr;
  QAction* optionsItem = nullptr;
  QAction* infoItem = nullptr;
  class CreationWizardDialog* wizard = nullptr;  // made once, kept for its page
  QMenu* recentMenu = nullptr;
  QMenu* examplesMenu = nullptr;
  QList<QAction*> recentItems;
  int SelectedActionPos = 0;
  int SelectedCritPos = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  // share/orvanta beside the program (help page, examples); may be empty.
  QString dataFolder_;
  void StartBackgroundCompute(int whichCrit, int whichSc);
  void BackgroundComputeDone();
  QThread* computeThread_ = nullptr;
  std::shared_ptr<Store> computing_;
  std::string computingInputs_;  // the problem file text of the copy

  // Everything after a change of the inputs: recompute for its kind,
  // refresh the table, the saved flag, the undo commands and the windows.
  void AfterChange(const Change& change);
  void UpdateUndoActions();
  // The inputs now in the store are the ones on disk.
  void MarkSaved();
  // A new problem in the store: no history, saved or not.
  void StartHistory(bool saved);
  // At start-up: offers a copy left by an instance that is gone.
  void OfferRecovery();
  // The tab's scenario on the table, without redrawing the windows.
  void SelectTab(int index);
  // Table and tabs rebuilt for new counts; folds kept; tab selected.
  void RebuildSheet(int tab);
  bool ConfirmDelete(const QString& what, const std::string& name);
  void RefreshRecentMenu();
  void RebuildTabs();
  void SetFold(int headRow, bool folded);
  void RebuildTable();
  bool ConfirmLoss();
  // Reads path into the store; false (with the message shown) when it fails,
  // and then nothing has changed.
  bool ReadFile(const QString& path, bool legacy, bool quiet = false, QString* error = nullptr);
  bool WriteFile(const QString& path);
  void AfterOpen(const QString& path, bool addRecent);
  QString AskSaveName(const QString& filter, const QString& suffix);
  void cellClicked(const QModelIndex& index);
  void currentCellChanged(const QModelIndex& index);
  void statusPanelClicked(int panel);
  // Every stored window place brought onto the screens in use.
  void FitLayouts();
  // The problem in the store takes the number format in use.
  void KeepLocale() { st_.CurrentLocale = settings_.CurrentLocale; }

  Store st_;
  Session ses_;
  CriteriaPlane keptPlane_;
  History history_;
  ShellFolders folders_;
  TSettings settings_;
  TLocaleEntry fmt_;
  EvalDelegate* delegate_ = nullptr;
  AnalysisWindows* windows_ = nullptr;
  RecoveryFile* recovery_ = nullptr;
  // The weighing assistant's arrays, kept between its openings.
  std::unique_ptr<WeighState> weighState_;
  QString startFile_;
  bool recovered_ = false;
  long long gesture_ = 0;  // the gesture of the last change, 0 for none
  QString lastLegacyDir_;
  bool exiting_ = false;
};

}  // namespace orv
