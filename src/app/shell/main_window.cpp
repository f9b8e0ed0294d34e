#include "shell/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QGuiApplication>
#include <QHeaderView>
#include <QFile>
#include <QUrl>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/compute.h"
#include "engine/sort.h"
#include "doc/load.h"
#include "doc/recompute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/weighing.h"
#include "shell/not_available_dialog.h"
#include "shell/commands.h"
#include "shell/eval_delegate.h"
#include "shell/frozen_panes.h"
#include "shell/new_problem_dialog.h"
#include "shell/recovery.h"
#include "shell/texts.h"
#include "shell/program_data.h"
#include "shell/ui_seam.h"
#include "shell/window_slots.h"
#include "dialogs/wizard_dialog.h"
#include "views/picture_geometry.h"
#include "views/qt_convert.h"

// Resources of a static library are registered by hand, once.
static void InitOrvantaResources() { Q_INIT_RESOURCE(orvanta); }

namespace orv {

using namespace sheet;

namespace {

// The evaluation table's view: typing on a cell that cannot be edited does
// nothing, where a plain view would jump to a row starting with that letter.
class EvalGrid : public QTableView {
 public:
  using QTableView::QTableView;
  void keyboardSearch(const QString&) override {}

  using QTableView::edit;

  // The panes laid over the table (see frozen_panes.h).
  QWidget* FrozenCols = nullptr;
  QWidget* frozenHead = nullptr;

  // A cell is brought into view clear of the frozen panes: a head cell is
  // in view in the frozen head already, a criterion's cell or an action's
  // is scrolled out from under them.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    QScrollBar* down = verticalScrollBar();
    QScrollBar* across = horizontalScrollBar();
    const int before = down->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !FrozenCols || !frozenHead) return;
    if (index.row() < kFirstActionRow) {
      if (before > 0 && down->value() != before) {
        const int after = down->value();
        down->setValue(before);
        if (!frozenHead->isVisible()) down->setValue(after);  // no frozen head here
      }
    } else if (!isRowHidden(index.row())) {
      while (down->value() > 0 && frozenHead->isVisible() &&
             rowViewportPosition(index.row()) < frozenHead->height())
        down->setValue(down->value() - 1);
    }
    if (index.column() >= kFirstCritCol && !isColumnHidden(index.column()))
      while (across->value() > 0 && columnViewportPosition(index.column()) < FrozenCols->width())
        across->setValue(across->value() - 1);
  }

 protected:
  // A head cell's editor opens in the table, where the frozen head lies over
  // the cell while the actions are scrolled down: the head is brought back
  // to its place first, so that the editor shows.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (!QTableView::edit(index, trigger, event)) return false;
    if (index.row() < kFirstActionRow && state() == EditingState && indexWidget(index) &&
        verticalScrollBar()->value() > 0) {
      verticalScrollBar()->setValue(0);
      updateEditorGeometries();
    }
    return true;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Enter on a button cell presses it (the delegate decides), where the
    // plain view would only report the cell as activated.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && state() != EditingState && currentIndex().isValid() &&
        currentIndex().data(KindRole).toInt() == static_cast<int>(CellKind::Button) &&
        edit(currentIndex(), AnyKeyPressed, e))
      return;
    QTableView::keyPressEvent(e);
  }
};

const char* const kSampleFiles[] = {"TutorCars.qzg", "TutorSites.qzg", "Powerplants.qzg",
                                    "Hypermarkets.qzg", "Cars.qzg"};

}  // namespace

// ---------------------------------------------------------------- start-up

MainWindow::MainWindow(const ShellFolders& folders, const TLocaleEntry& systemFormat,
                         QWidget* parent)
    : QMainWindow(parent), folders_(folders) {
  dataFolder_ = ProgramDataFolder();
  setObjectName(QStringLiteral("TMyMainForm"));
  InitOrvantaResources();
  setObjectName(QStringLiteral("MyMainForm"));
  resize(1000, 700);

  auto* central = new QWidget(this);
  auto* box = new QVBoxLayout(central);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* grid = new EvalGrid(central);
  mainGrid = grid;
  mainGrid->setObjectName(QStringLiteral("MainGrid"));
  model = new EvalTableModel(st_, ses_, fmt_, this);
  model->SetHandler(this);
  delegate_ = new EvalDelegate(*this, this);
  mainGrid->setModel(model);
  mainGrid->setItemDelegate(delegate_);
  mainGrid->verticalHeader()->hide();
  // A thin header row keeps the columns resizable by dragging.
  mainGrid->horizontalHeader()->setFixedHeight(6);
  mainGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  mainGrid->horizontalHeader()->setDefaultSectionSize(80);
  mainGrid->horizontalHeader()->setMinimumSectionSize(10);
  mainGrid->verticalHeader()->setMinimumSectionSize(10);
  mainGrid->verticalHeader()->setDefaultSectionSize(22);
  mainGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Mouse presses select (dragging selects a range); a click on an editable
  // cell then starts editing, as does typing.
  mainGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked);
  mainGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  connect(mainGrid, &QTableView::clicked, this, &MainWindow::cellClicked);
  frozenColumns = new FrozenColumns(mainGrid, kFirstCritCol);
  frozenHead = new FrozenRows(mainGrid, kFirstActionRow, 0);
  frozenCorner = new FrozenRows(mainGrid, kFirstActionRow, kFirstCritCol);
  grid->FrozenCols = frozenColumns;
  grid->frozenHead = frozenHead;
  connect(mainGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &MainWindow::currentCellChanged);
  scenarioTabs = new QTabBar(central);
  scenarioTabs->setObjectName(QStringLiteral("TabScen"));
  scenarioTabs->setShape(QTabBar::RoundedSouth);
  scenarioTabs->setExpanding(false);
  connect(scenarioTabs, &QTabBar::currentChanged, this, &MainWindow::selectScenarioTab);
  box->addWidget(mainGrid, 1);
  box->addWidget(scenarioTabs);
  setCentralWidget(central);
  statusPanels = new StatusPanels(this);
  statusBar()->addWidget(statusPanels, 1);
  connect(statusPanels, &StatusPanels::PanelClicked, this, &MainWindow::statusPanelClicked);
  windows_ = new AnalysisWindows(this);
  recovery_ = new RecoveryFile(
      folders_.Settings,
      [this] { return std::pair<ProblemInputs, std::string>(st_.Inputs(), ses_.CurrentFile); },
      this);
  BuildCommands(*this);

  // Built-in settings first (number formats, window layouts, start-up
  // mode), so that a missing or partial settings file still leaves every
  // value set.
  QRect g = geometry();
  settings_ = DefaultSettings(systemFormat, g.top(), g.left(), g.height(), g.width());
  fmt_ = settings_.LocaleTable[0];
  // Problems are opened from and saved to the documents folder unless the
  // settings name another one.
  QDir().mkpath(folders_.Documents + "/Images");
  settings_.DataPath = S(folders_.Documents);
  // A first start offers the sample problems that were installed as its
  // recent files; the settings file replaces the list when there is one.
  int n = 0;
  for (const char* f : kSampleFiles) {
    QString path = QDir(folders_.Documents).filePath(f);
    if (QFileInfo::exists(path)) settings_.RecentFiles[n++] = S(path);
  }
  // The settings file; layouts off every screen in use and a data folder
  // that has gone fall back to their defaults.
  QDir().mkpath(folders_.Settings + "/Images");
  try {
    ReadSettingsFile(S(SettingsFile()), settings_);
  } catch (const SettingsError& e) {
    Ui().ShowError(this, txt::SettingsUnread(QString::fromStdString(e.what())));
  }
  FitLayouts();
  if (!QFileInfo(Q(settings_.DataPath)).isDir()) settings_.DataPath = S(folders_.Documents);
  // The menu and the number format follow the settings just read.
  RefreshRecentMenu();
  ApplyLocale();
  // The sample problem is there, unmodified, whatever the start-up mode:
  // a last file that fails to open leaves it rather than an empty table.
  LoadSampleProblem(st_, S(folders_.Documents));
  StartHistory(true);
  // Start-up mode 0 is an empty problem, 1 the last file opened.
  if (settings_.StartUpMode == 0) {
    // A new problem has no number format of its own: the settings' stays.
    NewProblem(st_, 2, 1, 1);
    KeepLocale();
    StartHistory(false);
  } else if (settings_.StartUpMode == 1 && Q(settings_.RecentFiles[0]) != txt::kRecentEmpty) {
    // A last file that cannot be read leaves the sample problem.
    QString last = Q(settings_.RecentFiles[0]);
    if (QFileInfo::exists(last) && (ReadFile(last, false, true) || ReadFile(last, true)))
      AfterOpen(last, true);
  }
  // The table, its number format and the first tab before the analysis
  // windows: GAIA computes its plane for the selected tab as it is made.
  FillSheet();
  CreateAnalysisWindows(*this);
  wizard = new CreationWizardDialog([this] { showInfoDialog(); }, this);
  OfferRecovery();
}

void MainWindow::OfferRecovery() {
  for (const RecoveryFile::Orphan& o : RecoveryFile::FindOrphans(folders_.Settings)) {
    const QString name = o.original.isEmpty() ? txt::kUnnamed : QFileInfo(o.original).fileName();
    const QString when = o.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!Ui().AskYesNo(this, txt::RecoveryFound(name, when))) {
      RecoveryFile::Remove(o);
      continue;
    }
    // Taken by this instance first, so that no other one offers it too.
    if (!recovery_->Adopt(o)) continue;
    if (!ReadFile(recovery_->Path(), false)) return;  // kept for another try
    ses_.CurrentFile = S(o.original);
    StartHistory(false);
    recovered_ = true;
    FillSheet();
    RedrawWins();
    return;
  }
}

MainWindow::~MainWindow() {
  // An orderly end: a crash never gets here.
  recovery_->Discard();
  if (computeThread_) {
    computeThread_->wait();
    delete computeThread_;
  }
  // An open editor commits when it loses focus; the store must still be
  // there, so the table goes first.
  model->SetHandler(nullptr);
  delete centralWidget();
}

QString MainWindow::SettingsFile() const {
  return QDir(folders_.Settings).filePath(QString::fromLatin1(kSettingsFileName));
}

void MainWindow::FitLayouts() {
  const ScreenInfo screens = CurrentScreens(this);
  for (TLayoutInfo& layout : settings_.Layouts)
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      TWindowSlot& w = layout.WId[static_cast<std::size_t>(i)];
      const ScreenRect r = FitSlot(w, screens);
      w.Left = r.Left;
      w.Top = r.Top;
      w.Width = r.Width;
      w.Height = r.Height;
    }
}

void MainWindow::RefreshRecentMenu() {
  for (int i = 0; i < kNumRecent; ++i) recentItems[i]->setText(Q(settings_.RecentFiles[i]));
}

void MainWindow::ApplyLocale() {
  int i = settings_.CurrentLocale;
  fmt_ = settings_.LocaleTable[i >= 0 && i < kNumLocales ? i : 0];
}

bool MainWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !startFile_.isEmpty())
    QTimer::singleShot(0, this, &MainWindow::OpenStartFile);
  return QMainWindow::event(e);
}

void MainWindow::OpenStartFile() {
  QString path = startFile_;
  startFile_.clear();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  if (ReadFile(path, false)) AfterOpen(path, false);
}

// ---------------------------------------------------------------- recompute

namespace {

// What a computation reads, as text: equal texts, equal results.
std::string ProblemText(const Store& st) {
  try {
    return FormatProblemFile(st) + "\n" + std::to_string(st.AdvAction) + " " +
           std::to_string(st.AdvCategory);
  } catch (const std::exception& e) {
    return std::string(1, '\0') + e.what();
  }
}

}  // namespace

void MainWindow::Compute(int whichCrit, int whichSc) {
  const bool slow = orv::ComputeTakesLong(st_, whichCrit, whichSc);
  if (!slow) {
    // Also while a long one runs: its end sees that the problem changed.
    orv::Compute(st_, whichCrit, whichSc);
    return;
  }
  if (!computeThread_) StartBackgroundCompute(whichCrit, whichSc);
}

void MainWindow::StartBackgroundCompute(int whichCrit, int whichSc) {
  computing_ = std::make_shared<Store>(st_);
  computingInputs_ = ProblemText(st_);
  auto job = computing_;
  computeThread_ = QThread::create([job, whichCrit, whichSc] {
    orv::Compute(*job, whichCrit, whichSc);
  });
  connect(computeThread_, &QThread::finished, this, &MainWindow::BackgroundComputeDone);
  computeThread_->start(QThread::LowPriority);
}

void MainWindow::BackgroundComputeDone() {
  computeThread_->wait();
  delete computeThread_;
  computeThread_ = nullptr;
  std::shared_ptr<Store> done = std::move(computing_);
  // Edits made meanwhile computed what was quick and left the rest to now:
  // the results count only for the problem they were computed from.
  if (ProblemText(st_) == computingInputs_ && TakeResults(st_, std::move(*done))) {
    RedrawWins();
    return;
  }
  Compute(-1, -1);
  RedrawWins();
}

void MainWindow::RedrawWins() {
  UpdateStatus(ses_.IsSaved);
  keptPlane_.Invalidate();
  windows_->RedrawOpen();
  // The PROMETHEE V optimum is recomputed when next shown, open or not.
  st_.PromVDirty = true;
}

void MainWindow::UpdateStatus(bool isSaved) {
  ses_.IsSaved = isSaved;
  saveItem->setEnabled(!isSaved);
  QString name = ses_.CurrentFile.empty() ? txt::kUnnamed : QFileInfo(Q(ses_.CurrentFile)).fileName();
  setWindowTitle(txt::kProduct + " - " + name + " " + (isSaved ? txt::kSaved : txt::kNotSaved));
  auto counts = [](const QString& what, int n, int active) {
    return QStringLiteral("%1: %2 (%3 activo)").arg(what).arg(n).arg(active);
  };
  statusPanels->SetTexts({counts(QStringLiteral("Alternativas"), st_.Na, st_.NaActive),
                    counts(QStringLiteral("Criterios"), st_.Nc, st_.NcActive),
                    counts(QStringLiteral("Escenarios"), st_.Ns, st_.NsActive),
                    QStringLiteral("Locale: %1 [%2/%3]")
                        .arg(Q(settings_.LocaleTable[settings_.CurrentLocale].Name),
                             Q(fmt_.CurrSt), Q(fmt_.DecimalSep)),
                    isSaved ? QStringLiteral("Guardado") : QStringLiteral("NO guardado")});
}

void MainWindow::statusPanelClicked(int panel) {
  switch (panel) {
    case 0: editActions(); break;
    case 1: editCriteria(); break;
    case 2: showScenarioDialog(); break;
    case 3: showOptions(); break;
    case 4: saveAs(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the table

void MainWindow::SetFold(int headRow, bool folded) {
  int first = headRow + 1;
  int last = headRow == kRowPrefHead ? kRowS
             : headRow == kRowStatHead ? kRowStd
                                       : model->rowCount() - 1;
  model->SetFolded(headRow, folded);
  mainGrid->setUpdatesEnabled(false);
  for (int r = first; r <= last; ++r) mainGrid->setRowHidden(r, folded);
  mainGrid->setUpdatesEnabled(true);
  frozenColumns->Sync();
  frozenHead->Sync();
  frozenCorner->Sync();
}

void MainWindow::RebuildTabs() {
  QSignalBlocker block(scenarioTabs);
  while (scenarioTabs->count()) scenarioTabs->removeTab(0);
  scenarioTabs->addTab(txt::kAll);
  for (int t = 1; t <= st_.Ns; ++t) scenarioTabs->addTab(Q(st_.Scenarios[st_.ScenOrder[t]].Name));
  scenarioTabs->setCurrentIndex(1);
}

void MainWindow::RebuildTable() {
  mainGrid->clearSpans();
  model->Reset();
  mainGrid->setColumnWidth(kColFold, 20);
  mainGrid->setColumnWidth(kColCheck, 25);
  mainGrid->setColumnWidth(kColName, 100);
  mainGrid->setColumnWidth(kColShape, 25);
  // Every criterion column back to its width, whatever was dragged before.
  for (int c = kFirstCritCol; c < model->columnCount(); ++c)
    mainGrid->setColumnWidth(c, mainGrid->horizontalHeader()->defaultSectionSize());
  for (int r = 0; r < kFirstActionRow; ++r) mainGrid->setSpan(r, kColName, 1, 2);
  for (int r = 0; r < model->rowCount(); ++r)
    if (mainGrid->isRowHidden(r)) mainGrid->setRowHidden(r, false);
  for (int head : {kRowPrefHead, kRowStatHead, kRowEvalHead}) model->SetFolded(head, false);
  frozenColumns->Sync();
  frozenHead->Sync();
  frozenCorner->Sync();
}

void MainWindow::PrepSheet() {
  // A problem brings its number format ("LOCALS"); there is one current
  // format, which the table, the views and the status bar all read.
  settings_.CurrentLocale = std::clamp(st_.CurrentLocale, 0, kNumLocales - 1);
  ApplyLocale();
  RebuildTable();
  RebuildTabs();
  selectScenarioTab(1);
}

void MainWindow::FillSheet() {
  UpdateStatus(ses_.IsSaved);
  PrepSheet();
}

void MainWindow::RebuildSheet(int tab) {
  bool pref = model->Folded(kRowPrefHead), stat = model->Folded(kRowStatHead);
  RebuildTable();
  RebuildTabs();
  SelectTab(tab >= 1 && tab <= st_.Ns ? tab : 1);
  if (stat) SetFold(kRowStatHead, true);
  if (pref) SetFold(kRowPrefHead, true);
}

void MainWindow::GetReady(int tab) {
  RebuildSheet(tab);
  UpdateStatus(false);
  RedrawWins();
}

void MainWindow::DrawActions() {
  model->RedrawRange(kFirstActionRow, kColFold, model->rowCount() - 1, kColShape);
}

void MainWindow::DrawCriteria() {
  model->RedrawRange(kRowCheck, kFirstCritCol, kRowCluster, model->columnCount() - 1);
}

void MainWindow::DrawCol(int j) { model->RedrawCol(j); }

void MainWindow::DrawRow(int i) { model->RedrawRow(i); }

void MainWindow::selectScenarioTab(int index) {
  if (index < 0 || index > st_.Ns) return;
  // The value typed belongs to the scenario it was typed on.
  CommitEditor();
  SelectTab(index);
  RedrawWins();
}

int MainWindow::CurrentScenario() const { return ScenarioOfTab(st_, ses_.CurrentTab); }

void MainWindow::SelectTab(int index) {
  if (index < 0 || index > st_.Ns) return;
  ses_.CurrentTab = index;
  if (scenarioTabs->currentIndex() != index) {
    QSignalBlocker block(scenarioTabs);
    scenarioTabs->setCurrentIndex(index);
  }
  // "Todos" aggregates the scenarios; it has nothing to copy or delete.
  duplicateScenarioItem->setEnabled(index > 0);
  importItem->setEnabled(index > 0);
  deleteScenarioItem->setEnabled(index > 0 && st_.Ns > 1);
  // Nor weights of its own.
  weighingItem->setEnabled(index > 0);
  weighingKeysItem->setEnabled(index > 0);
  model->RedrawRange(0, 0, model->rowCount() - 1, model->columnCount() - 1);
}

void MainWindow::cellClicked(const QModelIndex& index) {
  currentCellChanged(index);
  if (!(model->flags(index) & Qt::ItemIsEditable)) return;
  mainGrid->edit(index);
  // A list opens on the first click, not on a second one.
  if (auto* combo = qobject_cast<QComboBox*>(mainGrid->indexWidget(index))) combo->showPopup();
}

void MainWindow::currentCellChanged(const QModelIndex& index) {
  // The commands on "the selected" action or criterion take the current
  // cell's row and column, however it got there (mouse or keys).
  SelectedActionPos = index.row() >= kFirstActionRow ? index.row() - kFirstActionRow + 1 : 0;
  SelectedCritPos = index.column() >= kFirstCritCol ? index.column() - kFirstCritCol + 1 : 0;
}

void MainWindow::CommitEditor() {
  if (!mainGrid) return;
  // The open editor of the current cell, if any (the table has no other
  // index widgets).
  QWidget* editor = mainGrid->indexWidget(mainGrid->currentIndex());
  if (!editor || !editor->isVisible()) return;
  // The view's own slots: the delegate stores the text through the model
  // (which refuses a bad one with its message), then the editor closes.
  QMetaObject::invokeMethod(mainGrid, "commitData", Q_ARG(QWidget*, editor));
  // Storing may have rebuilt the table, which closed the editor already.
  if (mainGrid->indexWidget(mainGrid->currentIndex()) != editor) return;
  QMetaObject::invokeMethod(mainGrid, "closeEditor", Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint,
                                  QAbstractItemDelegate::NoHint));
}

void MainWindow::NotANumber(const QString& text) { Ui().ShowError(this, txt::NotANumber(text)); }
void MainWindow::Refused(const QString& text) { Ui().ShowError(this, text); }

// ---------------------------------------------------------------- changes

bool MainWindow::Apply(const QString& caption, const EditOperation& op) {
  return ApplyInGesture(caption, op, 0);
}

bool MainWindow::ApplyInGesture(const QString& caption, const EditOperation& op,
                                long long gesture) {
  InputSnapshot before = history_.Take(st_.Inputs());
  const Change change = op(st_);
  if (!change) return false;
  const bool continued = gesture != 0 && gesture == gesture_ &&
                         history_.UndoCaption() == S(caption) &&
                         history_.Extend(change, st_.Inputs());
  if (!continued) history_.Record(S(caption), std::move(before), change, st_.Inputs());
  gesture_ = gesture;
  AfterChange(change);
  return true;
}

bool MainWindow::ApplyChoice(const EditOperation& op) {
  const Change change = op(st_);
  if (!change) return false;
  AfterChange(change);
  return true;
}

void MainWindow::undo() {
  if (const Change change = history_.Undo(st_)) AfterChange(change);
}

void MainWindow::redo() {
  if (const Change change = history_.Redo(st_)) AfterChange(change);
}

void MainWindow::AfterChange(const Change& change) {
  const Recomputation r = RecomputationFor(change);
  if (r.SizeFirst) SizeTables(st_);
  if (r.SortOnly) RefreshSort(st_);
  else if (r.PerformanceOnly) ComputePerformance(st_);
  else if (r.AdviserOnly) ComputeAdviser(st_);
  else if (r.ListsOnly) RebuildActive(st_);
  else if (r.Needed) Compute(r.WhichCrit, r.WhichSc);
  ses_.IsSaved = history_.Version() == ses_.SavedVersion;
  if (ses_.IsSaved) recovery_->Discard();
  else recovery_->Changed();
  int col = 0;
  if (change.Crit >= 1 && change.Crit <= st_.Nc)
    for (int j = 1; j <= st_.Nc && !col; ++j)
      if (st_.CritOrder[j] == change.Crit) col = j;
  switch (change.Kind) {
    case ChangeKind::Structure:
      RebuildSheet(ses_.CurrentTab);
      break;
    case ChangeKind::Orders: {
      // The scenario shown keeps its tab wherever the new order puts it.
      int tab = ses_.CurrentTab;
      for (int p = 1; p <= st_.Ns; ++p)
        if (change.Scen >= 1 && st_.ScenOrder[p] == change.Scen) tab = p;
      RebuildSheet(tab);
      SelectTab(tab);
      break;
    }
    case ChangeKind::Sorting:
    case ChangeKind::Selection:
    case ChangeKind::Performance:
    case ChangeKind::Adviser:
    case ChangeKind::Settings:
      break;  // nothing the table shows
    case ChangeKind::Cell:
    case ChangeKind::Criterion:
    case ChangeKind::Names:
    case ChangeKind::Weights:
      // One criterion's column: its parameters, statistics and colours.
      if (col) {
        DrawCol(col);
        break;
      }
      [[fallthrough]];
    default:
      model->RedrawRange(0, 0, model->rowCount() - 1, model->columnCount() - 1);
  }
  UpdateUndoActions();
  RedrawWins();
}

void MainWindow::UpdateUndoActions() {
  auto set = [](QAction* a, bool can, const QString& verb, const std::string& caption) {
    a->setEnabled(can);
    a->setText(can ? verb + " " + Q(caption) : verb);
    a->setToolTip(a->text());
  };
  set(undoItem, history_.CanUndo(), txt::kUndo, history_.UndoCaption());
  set(redoItem, history_.CanRedo(), txt::kRedo, history_.RedoCaption());
}

void MainWindow::StartHistory(bool saved) {
  history_.Clear(st_.Inputs());
  ses_.SavedVersion = saved ? history_.Version() : -1;
  ses_.IsSaved = saved;
  UpdateUndoActions();
}

void MainWindow::buttonClicked(int col, int row) {
  // Name buttons: an action's, a criterion's, and the scenario button over
  // the labels.
  if (col == kColName && row >= kFirstActionRow) showActionDialog(row - kFirstActionRow + 1);
  else if (row == kRowName && col >= kFirstCritCol) showCriterionDialog(col - kFirstCritCol + 1);
  else if (row == kRowName && col == kColName) showScenarioDialog();
}

void MainWindow::foldClicked(int row) { SetFold(row, !model->Folded(row)); }

void MainWindow::copyTable() {
  QItemSelectionModel* sel = mainGrid->selectionModel();
  QModelIndexList list = sel->selectedIndexes();
  if (list.isEmpty() && mainGrid->currentIndex().isValid()) list << mainGrid->currentIndex();
  if (list.isEmpty()) return;
  int r0 = INT_MAX, r1 = -1, c0 = INT_MAX, c1 = -1;
  for (const QModelIndex& ix : list) {
    r0 = std::min(r0, ix.row()), r1 = std::max(r1, ix.row());
    c0 = std::min(c0, ix.column()), c1 = std::max(c1, ix.column());
  }
  QString out;
  for (int r = r0; r <= r1; ++r) {
    QStringList cells;
    for (int c = c0; c <= c1; ++c) cells << model->index(r, c).data(CopyRole).toString();
    out += cells.join('\t') + "\r\n";
  }
  QApplication::clipboard()->setText(out);
}

// ---------------------------------------------------------------- commands

void MainWindow::AvailLater() {
  NotAvailableDialog dlg(this);
  Ui().Exec(dlg);
}

// Structural commands. Adding or deleting an action or criterion shows the
// first tab; a new scenario its own tab.
void MainWindow::addNewAction() {
  Apply(QStringLiteral("adicionar una alternativa"), [this](Store& st) {
    const Change c = AddAction(st, false);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::addNewCriterion() {
  Apply(QStringLiteral("adicionar un criterio"), [this](Store& st) {
    const Change c = AddCriterion(st, false);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::addNewScenario() {
  Apply(QStringLiteral("adicionar un escenario"), [this](Store& st) {
    const Change c = AddScenario(st, false);
    if (c) ses_.CurrentTab = st.Ns;
    return c;
  });
}

void MainWindow::duplicateAction() {
  if (SelectedActionPos < 1 || SelectedActionPos > st_.Na) return;
  const int a = st_.ActOrder[SelectedActionPos];
  Apply(QStringLiteral("duplicar la alternativa"), [this, a](Store& st) {
    const Change c = AddAction(st, true, a);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::duplicateCriterion() {
  if (SelectedCritPos < 1 || SelectedCritPos > st_.Nc) return;
  const int k = st_.CritOrder[SelectedCritPos];
  Apply(QStringLiteral("duplicar el criterio"), [this, k](Store& st) {
    const Change c = AddCriterion(st, true, k);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::duplicateScenario() {
  if (ses_.CurrentTab < 1 || ses_.CurrentTab > st_.Ns) return;
  const int t = st_.ScenOrder[ses_.CurrentTab];
  Apply(QStringLiteral("duplicar el escenario"), [this, t](Store& st) {
    const Change c = AddScenario(st, true, t);
    if (c) ses_.CurrentTab = st.Ns;
    return c;
  });
}

bool MainWindow::ConfirmDelete(const QString& what, const std::string& name) {
  return Ui().Confirm(this, txt::kConfirm, what + " " + Q(name) + " ?");
}

void MainWindow::deleteAction() {
  if (SelectedActionPos < 1 || SelectedActionPos > st_.Na) return;
  if (st_.Na < 3) {  // the rule DeleteAction applies: say so instead of asking
    Ui().ShowMessage(this, txt::kKeepTwoActions);
    return;
  }
  int a = st_.ActOrder[SelectedActionPos];
  if (!ConfirmDelete(QStringLiteral("Eliminar alternativa"), st_.Actions[a].Name)) return;
  Apply(QStringLiteral("eliminar alternativa"), [this, a](Store& st) {
    const Change c = DeleteAction(st, a);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::deleteCriterion() {
  if (SelectedCritPos < 1 || SelectedCritPos > st_.Nc) return;
  if (st_.Nc < 2) {
    Ui().ShowMessage(this, txt::kKeepOneCriterion);
    return;
  }
  int k = st_.CritOrder[SelectedCritPos];
  if (!ConfirmDelete(QStringLiteral("Eliminar criterio"), st_.Criteria[k].Name)) return;
  Apply(QStringLiteral("eliminar criterio"), [this, k](Store& st) {
    const Change c = DeleteCriterion(st, k);
    if (c) ses_.CurrentTab = 1;
    return c;
  });
}

void MainWindow::deleteScenario() {
  if (st_.Ns < 2 || ses_.CurrentTab < 1 || ses_.CurrentTab > st_.Ns) return;
  int t = st_.ScenOrder[ses_.CurrentTab];
  // "No" leaves everything as it was, the saved flag included.
  if (!ConfirmDelete(QStringLiteral("Eliminar escenario"), st_.Scenarios[t].Name)) return;
  // The tab left selected: the previous one after the last.
  Apply(QStringLiteral("eliminar escenario"), [this, t](Store& st) {
    int pos = ses_.CurrentTab;
    const Change c = DeleteScenario(st, t, pos);
    if (c) ses_.CurrentTab = pos;
    return c;
  });
}

void MainWindow::recalculate() {
  Compute(-1, -1);
  RedrawWins();
}

void MainWindow::closeAllWindows() {
  for (WinId id : {WinId::Ranking, WinId::Diamond, WinId::Network, WinId::Rainbow,
                   WinId::FlowTable, WinId::Gaia, WinId::WalkingWeights, WinId::Stability,
                   WinId::PromV, WinId::AggPerformance, WinId::IoEfficiency, WinId::FlowMatrix,
                   WinId::ScenComparison, WinId::Map, WinId::Activation, WinId::Grouping,
                   WinId::Profiles, WinId::Webs})
    if (windows_->WindowOpen(id)) windows_->Hide(id);
}

void MainWindow::showHelp() {
  // There is no help viewer of our own: the page is handed to the desktop's
  // browser, the installed one when there is one, else the bundled copy
  // written next to the settings.
  QString path = QDir(dataFolder_).filePath(QStringLiteral("help/") + txt::kHelpFile);
  if (dataFolder_.isEmpty() || !QFileInfo(path).isFile()) {
    QDir().mkpath(folders_.Settings);
    path = QDir(folders_.Settings).filePath(txt::kHelpFile);
    QFile::remove(path);
    QFile::copy(QStringLiteral(":/help/") + txt::kHelpFile, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
  }
  // Without a browser the page is still there: say where.
  if (!Ui().OpenUrl(QUrl::fromLocalFile(path)))
    Ui().ShowMessage(this, txt::HelpNotOpened(QDir::toNativeSeparators(path)));
}

void MainWindow::FillExamplesMenu() {
  examplesMenu->clear();
  const QStringList files = ExampleFiles(dataFolder_);
  for (const QString& file : files)
    examplesMenu->addAction(ExampleCaption(file), this, [this, file] {
      CommitEditor();
      openExample(file);
    });
  if (files.isEmpty()) examplesMenu->addAction(txt::kNoExamples)->setEnabled(false);
}

void MainWindow::openExample(const QString& file) {
  if (!ConfirmLoss()) return;
  const QString target = QDir(folders_.Documents).filePath(txt::kExamplesFolder);
  const QString copy = QDir(target).filePath(QFileInfo(file).fileName());
  if (!CopyExamples(dataFolder_, target) && !QFileInfo(copy).isFile()) {
    Ui().ShowError(this, txt::ExamplesNotCopied(QDir::toNativeSeparators(target)));
    return;
  }
  if (ReadFile(copy, false)) AfterOpen(copy, true);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  CommitEditor();
  bool leave = exiting_ || ConfirmLoss();
  exiting_ = false;
  SaveIniFile();
  if (leave) {
    recovery_->Discard();
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace orv
