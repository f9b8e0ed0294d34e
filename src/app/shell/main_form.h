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

class QTableView;
class QThread;
class QTabBar;
class QAction;
class QMenu;
class QToolBar;
class QKeySequence;

namespace orv {

class EvalDelegate;
class RecoveryFile;

struct ShellFolders {
  QString Settings;   // "Kestrova" in the local application data folder
  QString Documents;  // "Kestrova" in the documents folder
};

class TMyMainForm : public QMainWindow, public SheetHandler {
  Q_OBJECT
 public:
  TMyMainForm(const ShellFolders& folders, const TLocaleEntry& systemFormat,
              QWidget* parent = nullptr);
  ~TMyMainForm() override;

  Store& St() { return st_; }
  Session& Sess() { return ses_; }
  History& Hist() { return history_; }
  // The copy of the unsaved problem kept against a crash.
  RecoveryFile& Recovery() { return *recovery_; }
  TSettings& Settings() { return settings_; }
  const TLocaleEntry& NumberFormat() const { return fmt_; }
  const ShellFolders& Folders() const { return folders_; }
  QString SettingsFile() const;
  // The analysis windows: their open flags, commands and refresh.
  AnalysisWindows& Windows() { return *windows_; }

  // The one entry of every change (SheetHandler): runs op on the store as
  // one undoable step named caption. False, with nothing changed and
  // nothing recorded, when the operation refused.
  bool Apply(const QString& caption, const EditOperation& op) override;
  void UndoClick();
  void RedoClick();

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
  void TabScenClick(int index);

  // File commands (file_commands.cpp).
  void NewClick();
  void OpenClick();
  void OpenLegacyClick();
  void LoadRecentFile(int i);  // 1..5
  void SaveClick();
  void SaveAsClick();
  void SaveTemplateClick();
  void LoadTemplateClick();
  void ExitClick();
  void CopyClick();
  // Structural commands and the rest of the menu.
  void AddActionClick();
  void AddCritClick();
  void AddScenClick();
  void DupActionClick();
  void DupCritClick();
  void DupScenClick();
  void DelActionClick();
  void DelCritClick();
  void DelScenClick();
  void RecalcClick();
  void CloseAllClick();
  void HelpClick();
  // Stores (or, when refused, drops with its message) what is being typed in
  // a cell: before the tab changes, a command runs or the window closes.
  void CommitEditor();
  void AvailLater();  // the "No disponible" notice
  bool SaveIniFile();
  // The file named on the command line, opened once the window is up.
  void SetStartFile(const QString& path) { startFile_ = path; }
  void OpenStartFile();

  // SheetHandler: the table's clicks and messages.
  void NotANumber(const QString& text) override;
  void ButtonClick(int col, int row) override;
  void FoldClick(int row) override;

  // Widgets, for the tests and the benchmarks.
  QTableView* MainGrid = nullptr;
  EvalTableModel* Model = nullptr;
  QTabBar* TabScen = nullptr;
  StatusPanels* Status = nullptr;
  class FrozenColumns* Frozen = nullptr;  // the label and name columns kept in view
  class FrozenRows* FrozenHead = nullptr;    // the criterion head rows kept in view
  class FrozenRows* FrozenCorner = nullptr;  // where those two meet
  QToolBar* MainToolbar = nullptr;
  QToolBar* ViewToolbar = nullptr;
  QAction* ActSave = nullptr;
  QAction* ActNew = nullptr;
  QAction* ActOpen = nullptr;
  QAction* ActCopy = nullptr;
  QAction* ActUndo = nullptr;
  QAction* ActRedo = nullptr;
  QAction* ActWizard = nullptr;
  QAction* ActDupAction = nullptr;
  QAction* ActDupCrit = nullptr;
  QAction* ActDupScen = nullptr;
  QAction* ActAddAction = nullptr;
  QAction* ActDelAction = nullptr;
  QAction* ActAddCrit = nullptr;
  QAction* ActDelCrit = nullptr;
  QAction* ActAddScen = nullptr;
  QAction* ActDelScen = nullptr;
  QAction* ActRecalc = nullptr;
  QAction* ActHierarchy = nullptr;
  QAction* ActWeighing = nullptr;
  QAction* ActProfiles = nullptr;
  QAction* ActWebs = nullptr;
  QAction* ActAnalyse = nullptr;
  QAction* ActOptions = nullptr;
  QMenu* MenuRecent = nullptr;
  QList<QAction*> RecentItems;
  int SelectedActionPos = 0;
  int SelectedCritPos = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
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
  void CellClicked(const QModelIndex& index);
  void CurrentCellChanged(const QModelIndex& index);
  void StatusClick(int panel);
  void ValidateLayouts();

  Store st_;
  Session ses_;
  History history_;
  ShellFolders folders_;
  TSettings settings_;
  TLocaleEntry fmt_;
  EvalDelegate* delegate_ = nullptr;
  AnalysisWindows* windows_ = nullptr;
  RecoveryFile* recovery_ = nullptr;
  QString startFile_;
  QString lastLegacyDir_;
  bool exiting_ = false;
};

}  // namespace orv
