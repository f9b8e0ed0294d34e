/*
 * Builds the main window: a table view over EvalTableModel with the shell's delegate, a scenario
 * tab bar under it, a status bar of clickable panels, and the file, edit and user menus. The
 * constructor sets up the settings in numbered steps (defaults, folders, recent files, settings
 * file, number format, sample problem, start-up mode) before it fills the sheet. CellValidate,
 * ComboChange and CheckBoxClick write edits straight into the store, call Compute, and then redraw
 * the column or row they touched. The file commands read and write the store, and st_.IsSaved and
 * st_.CurrentFile carry the state that the title and status bar show.
 */
#include "shell/main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "shell/eval_delegate.h"
#include "shell/new_dialog.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using namespace sheet;

namespace {

// These conversions between QString and std::string are local to this file.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Only these sample names can seed the recent-file list at start-up.
const char* const kSampleFiles[] = {"TutorCars.qzg", "TutorSites.qzg", "Powerplants.qzg",
                                    "Hypermarkets.qzg", "Cars.qzg"};

// These are the preference-function numbers that take a Q or a P threshold; 4 and 5 take both. S
// is checked against function 6 in CellValidate.
bool UsesQ(int fn) { return fn == 2 || fn == 4 || fn == 5; }
bool UsesP(int fn) { return fn == 3 || fn == 4 || fn == 5; }

}  // namespace

// ---------------------------------------------------------------- status bar

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanels::SetTexts(const QStringList& texts) {
  texts_ = texts;
  updateGeometry();
  update();
}

int StatusPanels::PanelWidth(int i) const {
  // Panel 4 has a fixed width of 50 pixels; every other panel is its text's width plus seven
  // spaces of padding.
  if (i == 4) return 50;
  return fontMetrics().horizontalAdvance(texts_.value(i) + QString(7, ' '));
}

// This walks the same widths that paintEvent uses, so a click falls in the panel drawn under it;
// an x past the last panel gives -1.
int StatusPanels::PanelAt(int x) const {
  int right = 0;
  for (int i = 0; i < texts_.size(); ++i) {
    right += PanelWidth(i);
    if (x < right) return i;
  }
  return -1;
}

QSize StatusPanels::sizeHint() const {
  int w = 0;
  for (int i = 0; i < texts_.size(); ++i) w += PanelWidth(i);
  return {w, fontMetrics().height() + 6};
}

void StatusPanels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int x = 0;
  for (int i = 0; i < texts_.size(); ++i) {
    int w = PanelWidth(i);
    QRect r(x, 0, w, height() - 1);
    p.setPen(palette().color(QPalette::Mid));
    // The frame is drawn 2 pixels narrower than the panel, which leaves a gap between panels.
    p.drawRect(r.adjusted(0, 0, -2, 0));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
    x += w;
  }
}

void StatusPanels::mousePressEvent(QMouseEvent* e) {
  int panel = PanelAt(e->position().toPoint().x());
  // A click outside every panel is ignored.
  if (panel >= 0) emit PanelClicked(panel);
}

// ---------------------------------------------------------------- start-up

TMyMainForm::TMyMainForm(const ShellFolders& folders, const TLocaleEntry& systemFormat,
                         QWidget* parent)
    : QMainWindow(parent), folders_(folders) {
  setObjectName(QStringLiteral("MyMainForm"));
  resize(1000, 700);

  auto* central = new QWidget(this);
  auto* box = new QVBoxLayout(central);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  MainGrid = new QTableView(central);
  MainGrid->setObjectName(QStringLiteral("MainGrid"));
  Model = new EvalTableModel(st_, fmt_, this);
  Model->SetHandler(this);
  delegate_ = new EvalDelegate(*this, this);
  MainGrid->setModel(Model);
  MainGrid->setItemDelegate(delegate_);
  MainGrid->verticalHeader()->hide();
  // A thin header row keeps the columns resizable by dragging.
  MainGrid->horizontalHeader()->setFixedHeight(6);
  MainGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  MainGrid->horizontalHeader()->setDefaultSectionSize(80);
  MainGrid->horizontalHeader()->setMinimumSectionSize(10);
  MainGrid->verticalHeader()->setMinimumSectionSize(10);
  MainGrid->verticalHeader()->setDefaultSectionSize(22);
  MainGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Mouse presses select (dragging selects a range); a click on an editable
  // cell then starts editing, as does typing.
  MainGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked);
  // ContiguousSelection keeps the selection one rectangle, so the bounds that CopyClick computes
  // match what the user selected.
  MainGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Clicks on pane cells arrive here too, because the frozen panes forward their clicked signal to
  // the table.
  connect(MainGrid, &QTableView::clicked, this, &TMyMainForm::CellClicked);
  TabScen = new QTabBar(central);
  TabScen->setObjectName(QStringLiteral("TabScen"));
  TabScen->setShape(QTabBar::RoundedSouth);
  TabScen->setExpanding(false);
  connect(TabScen, &QTabBar::currentChanged, this, &TMyMainForm::TabScenClick);
  box->addWidget(MainGrid, 1);
  box->addWidget(TabScen);
  setCentralWidget(central);
  Status = new StatusPanels(this);
  statusBar()->addWidget(Status, 1);
  connect(Status, &StatusPanels::PanelClicked, this, &TMyMainForm::StatusClick);
  BuildMenus();

  // 1-2: defaults of the number formats, the layouts and the start-up mode.
  QRect g = geometry();
  // The defaults take the window's current place and size for the layouts.
  settings_ = DefaultSettings(systemFormat, g.top(), g.left(), g.height(), g.width());
  // The first number format is used until ApplyLocale picks the one from the settings.
  fmt_ = settings_.LocaleTable[0];
  // 3: documents folder.
  QDir().mkpath(folders_.Documents + "/Images");
  settings_.DataPath = S(folders_.Documents);
  // 4: recent files from the sample files that are there.
  int n = 0;
  // n advances only for samples that exist, so those found fill the first slots in order. If only
  // the second and fifth exist, they go to slots 0 and 1.
  for (const char* f : kSampleFiles) {
    QString path = QDir(folders_.Documents).filePath(f);
    if (QFileInfo::exists(path)) settings_.RecentFiles[n++] = S(path);
  }
  // 5: settings folder and file.
  QDir().mkpath(folders_.Settings + "/Images");
  // The settings file is read after the defaults so that its values replace them; window places
  // from it are then checked against the screens.
  ReadSettingsFile(S(SettingsFile()), settings_);
  ValidateLayouts();
  // A data folder from the settings that no longer exists falls back to the documents folder.
  if (!QFileInfo(Q(settings_.DataPath)).isDir()) settings_.DataPath = S(folders_.Documents);
  // 6-7: recent menu, number format.
  RefreshRecentMenu();
  ApplyLocale();
  // 8-9: saved, the built-in sample.
  st_.IsSaved = true;
  // The sample is loaded first; the start-up mode may then replace it.
  LoadSampleProblem(st_, S(folders_.Documents));
  // 10: the start-up mode.
  if (settings_.StartUpMode == 0) {
    // Mode 0 starts a new problem of 2 actions, 1 criterion and 1 scenario, marked unsaved.
    NewProblem(st_, 2, 1, 1);
    st_.IsSaved = false;
  } else if (settings_.StartUpMode == 1 && Q(settings_.RecentFiles[0]) != txt::kRecentEmpty) {
    // A last file that cannot be read leaves the sample problem.
    QString last = Q(settings_.RecentFiles[0]);
    // The ordinary read is tried quietly first; only the legacy read shows its error.
    if (QFileInfo::exists(last) && (ReadFile(last, false, true) || ReadFile(last, true)))
      AfterOpen(last, true);
  }
  // 11.
  FillSheet();
}

TMyMainForm::~TMyMainForm() {
  // An open editor commits when it loses focus; the store must still be
  // there, so the table goes first.
  Model->SetHandler(nullptr);
  delete centralWidget();
}

QString TMyMainForm::SettingsFile() const {
  return QDir(folders_.Settings).filePath(QString::fromLatin1(kSettingsFileName));
}

void TMyMainForm::ValidateLayouts() {
  // Window places must be on one of the screens in use; others go back to
  // their default place.
  QRect desk;
  // desk is the bounding rectangle of all screens, so a place in a gap between two screens still
  // counts as on a screen.
  for (QScreen* s : QGuiApplication::screens()) desk |= s->geometry();
  QRect g = geometry();
  TSettings def = DefaultSettings(fmt_, g.top(), g.left(), g.height(), g.width());
  // Window slots are indexed from 1 to kNumWindowSlots.
  for (int l = 0; l < kNumLayouts; ++l)
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      TWindowSlot& w = settings_.Layouts[l].WId[i];
      // Only Top and Left return to the defaults; width and height are kept. An empty desk leaves
      // every slot as it is.
      if (!desk.isEmpty() && !desk.intersects(QRect(w.Left, w.Top, w.Width, w.Height))) {
        w.Top = def.Layouts[l].WId[i].Top;
        w.Left = def.Layouts[l].WId[i].Left;
      }
    }
}

void TMyMainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
  file->addAction(QStringLiteral("Nuevo..."), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                  &TMyMainForm::NewClick);
  file->addAction(QStringLiteral("Abrir..."), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                  &TMyMainForm::OpenClick);
  file->addAction(QStringLiteral("Abrir Ostrel (legacy) archivo..."), this,
                  &TMyMainForm::OpenLegacyClick);
  MenuRecent = file->addMenu(QStringLiteral("Archivos recientes"));
  for (int i = 1; i <= kNumRecent; ++i)
    RecentItems << MenuRecent->addAction(txt::kRecentEmpty, this, [this, i] { LoadRecentFile(i); });
  ActSave = file->addAction(QStringLiteral("Guardar"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                            &TMyMainForm::SaveClick);
  file->addAction(QStringLiteral("Guardar como..."), this, &TMyMainForm::SaveAsClick);
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("Salir"), this, &TMyMainForm::ExitClick);
  quit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edición"));
  QAction* copy = edit->addAction(QStringLiteral("C&opiar"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                  this, &TMyMainForm::CopyClick);
  // WindowShortcut lets Ctrl+C copy while the focus is in the table or in a pane.
  copy->setShortcutContext(Qt::WindowShortcut);

  QMenu* user = menuBar()->addMenu(QStringLiteral("&Usuario"));
  user->addAction(QStringLiteral("Cargar una plantilla..."), this, &TMyMainForm::LoadTemplateClick);
  user->addAction(QStringLiteral("Salvar como plantilla..."), this,
                  &TMyMainForm::SaveTemplateClick);
}

void TMyMainForm::RefreshRecentMenu() {
  for (int i = 0; i < kNumRecent; ++i) RecentItems[i]->setText(Q(settings_.RecentFiles[i]));
}

void TMyMainForm::ApplyLocale() {
  int i = settings_.CurrentLocale;
  // An out-of-range locale index falls back to the first entry.
  fmt_ = settings_.LocaleTable[i >= 0 && i < kNumLocales ? i : 0];
}

bool TMyMainForm::event(QEvent* e) {
  // The start file is opened after the activation event has been handled, through a zero timer;
  // OpenStartFile clears startFile_, so later activations do nothing.
  if (e->type() == QEvent::WindowActivate && !startFile_.isEmpty())
    QTimer::singleShot(0, this, &TMyMainForm::OpenStartFile);
  return QMainWindow::event(e);
}

void TMyMainForm::OpenStartFile() {
  QString path = startFile_;
  startFile_.clear();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  // A file given at start is not added to the recent list.
  if (ReadFile(path, false)) AfterOpen(path, false);
}

// ---------------------------------------------------------------- recompute

void TMyMainForm::Compute(int whichCrit, int whichSc) { orv::Compute(st_, whichCrit, whichSc); }

void TMyMainForm::RedrawWins() {
  // No analysis window is open in this build: only the shell refreshes.
  UpdateStatus(st_.IsSaved);
}

void TMyMainForm::UpdateStatus(bool isSaved) {
  st_.IsSaved = isSaved;
  // The save item is enabled only while there are unsaved changes.
  ActSave->setEnabled(!isSaved);
  QString name = st_.CurrentFile.empty() ? txt::kUnnamed : QFileInfo(Q(st_.CurrentFile)).fileName();
  setWindowTitle(txt::kProduct + " - " + name + " " + (isSaved ? txt::kSaved : txt::kNotSaved));
  auto counts = [](const QString& what, int n, int active) {
    return QStringLiteral("%1: %2 (%3 activo)").arg(what).arg(n).arg(active);
  };
  Status->SetTexts({counts(QStringLiteral("Alternativas"), st_.Na, st_.NaActive),
                    counts(QStringLiteral("Criterios"), st_.Nc, st_.NcActive),
                    counts(QStringLiteral("Escenarios"), st_.Ns, st_.NsActive),
                    QStringLiteral("Locale: %1 [%2/%3]")
                        .arg(Q(settings_.LocaleTable[settings_.CurrentLocale].Name),
                             Q(fmt_.CurrSt), Q(fmt_.DecimalSep)),
                    isSaved ? QStringLiteral("Guardado") : QStringLiteral("NO guardado")});
}

void TMyMainForm::StatusClick(int panel) {
  // Panels 0-3 open dialogs that are not part of this build yet.
  if (panel == 4) SaveAsClick();
}

// ---------------------------------------------------------------- the table

void TMyMainForm::SetFold(int headRow, bool folded) {
  int first = headRow + 1;
  // Each head folds its own block: row 4 hides rows 5 to 11, row 12 hides rows 13 to 16, and row
  // 17 hides every action row from 18 to the end.
  int last = headRow == kRowPrefHead ? kRowS
             : headRow == kRowStatHead ? kRowStd
                                       : Model->rowCount() - 1;
  Model->SetFolded(headRow, folded);
  // Painting is held off while many rows are hidden and then done once.
  MainGrid->setUpdatesEnabled(false);
  for (int r = first; r <= last; ++r) MainGrid->setRowHidden(r, folded);
  MainGrid->setUpdatesEnabled(true);
}

void TMyMainForm::RebuildTabs() {
  QSignalBlocker block(TabScen);
  while (TabScen->count()) TabScen->removeTab(0);
  TabScen->addTab(txt::kAll);
  for (int t = 1; t <= st_.Ns; ++t) TabScen->addTab(Q(st_.Scenarios[st_.ScenOrder[t]].Name));
  // Tab 1 is made current while signals are blocked; callers then call TabScenClick(1) themselves.
  TabScen->setCurrentIndex(1);
}

void TMyMainForm::RebuildTable() {
  // Old spans go before the reset; the head rows then merge the name and shape columns again.
  MainGrid->clearSpans();
  Model->Reset();
  MainGrid->setColumnWidth(kColFold, 20);
  MainGrid->setColumnWidth(kColCheck, 25);
  MainGrid->setColumnWidth(kColName, 100);
  MainGrid->setColumnWidth(kColShape, 25);
  for (int r = 0; r < kFirstActionRow; ++r) MainGrid->setSpan(r, kColName, 1, 2);
  for (int r = 0; r < Model->rowCount(); ++r)
    if (MainGrid->isRowHidden(r)) MainGrid->setRowHidden(r, false);
  for (int head : {kRowPrefHead, kRowStatHead, kRowEvalHead}) Model->SetFolded(head, false);
}

void TMyMainForm::PrepSheet() {
  RebuildTable();
  RebuildTabs();
  TabScenClick(1);
}

void TMyMainForm::FillSheet() {
  UpdateStatus(st_.IsSaved);
  PrepSheet();
}

void TMyMainForm::GetReady() {
  // The fold states are read before RebuildTable clears them, then restored afterwards.
  bool pref = Model->Folded(kRowPrefHead), stat = Model->Folded(kRowStatHead);
  RebuildTable();
  RebuildTabs();
  TabScenClick(1);
  if (stat) SetFold(kRowStatHead, true);
  if (pref) SetFold(kRowPrefHead, true);
  UpdateStatus(false);
  RedrawWins();
}

void TMyMainForm::DrawActions() {
  // Redraws the fold, check, name and shape columns of every action row.
  Model->RedrawRange(kFirstActionRow, kColFold, Model->rowCount() - 1, kColShape);
}

void TMyMainForm::DrawCriteria() {
  // Redraws rows 0 to 3 (check, name, unit, cluster) of every criterion column.
  Model->RedrawRange(kRowCheck, kFirstCritCol, kRowCluster, Model->columnCount() - 1);
}

void TMyMainForm::DrawCol(int j) { Model->RedrawCol(j); }

void TMyMainForm::DrawRow(int i) { Model->RedrawRow(i); }

void TMyMainForm::TabScenClick(int index) {
  // Valid indices run from 0 to Ns; the -1 sent by an empty tab bar is ignored.
  if (index < 0 || index > st_.Ns) return;
  st_.CurrentTab = index;
  if (TabScen->currentIndex() != index) {
    QSignalBlocker block(TabScen);
    TabScen->setCurrentIndex(index);
  }
  // Every cell can depend on the scenario, so the whole table is redrawn.
  Model->RedrawRange(0, 0, Model->rowCount() - 1, Model->columnCount() - 1);
  RedrawWins();
}

void TMyMainForm::CellClicked(const QModelIndex& index) {
  // Positions are 1-based and 0 for fixed rows or columns: row 18 gives action 1, and column 4
  // gives criterion 1.
  SelectedActionPos = index.row() >= kFirstActionRow ? index.row() - kFirstActionRow + 1 : 0;
  SelectedCritPos = index.column() >= kFirstCritCol ? index.column() - kFirstCritCol + 1 : 0;
  // An editable cell opens its editor on a single click.
  if (Model->flags(index) & Qt::ItemIsEditable) MainGrid->edit(index);
}

bool TMyMainForm::CellValidate(int col, int row, const QString& text) {
  int k = Model->CritAt(col);
  if (st_.CurrentTab == 0 || !k || !Model->CanEditCell(col, row)) return false;
  int j = col - kFirstCritCol + 1;
  int s = Model->Scen();
  TCriterion& c = st_.Criteria[k];
  TPrefParams& p = c.Pref[s];
  // Lists typed as text go the way of a choice.
  if (row == kRowMinMax || row == kRowPrefFn || row == kRowAbs) {
    // Typed text must equal a list entry once trimmed; its index then goes through ComboChange, as
    // a choice from the list would.
    const QStringList& l = row == kRowMinMax ? EvalTableModel::DirectionList()
                           : row == kRowPrefFn ? EvalTableModel::PrefFnList()
                                               : EvalTableModel::ThresholdList();
    int i = l.indexOf(text.trimmed());
    if (i < 0) return false;
    ComboChange(col, row, i);
    return true;
  }
  if (row == kRowUnit) {
    // The unit is plain text and needs no recompute.
    c.UnitCrit = S(text);
    UpdateStatus(false);
    DrawCol(j);
    return true;
  }
  double v = 0;
  bool isNumber = ParseNumber(S(text), fmt_, v);
  // A refusal redraws the column so the cell shows the stored value again.
  auto refuse = [&] {
    DrawCol(j);
    return false;
  };
  auto conversionError = [&] {
    Ui().ShowError(this, txt::NotANumber(text));
    return refuse();
  };
  if (row == kRowWeight) {
    // Weight and Q refuse a non-number without a message; P, S and evaluation cells show one.
    if (!isNumber) return refuse();
    p.Weight = v;
  } else if (row == kRowQ) {
    if (!UsesQ(p.PrefFn) || !isNumber) return refuse();
    p.Q = v;
  } else if (row == kRowP || row == kRowS) {
    // S applies only to function 6.
    bool applies = row == kRowP ? UsesP(p.PrefFn) : p.PrefFn == 6;
    if (!applies) return refuse();
    if (!isNumber) return conversionError();
    (row == kRowP ? p.P : p.S) = v;
  } else if (row >= kFirstActionRow) {
    TEvalCell& e = st_.Cells[FlatIndex(st_, k, Model->ActionAt(row), s)];
    // "?" marks a value missing on any scale. Other text on a qualitative scale changes nothing,
    // but it still reaches Compute.
    if (text.trimmed() == "?") {
      e.Missing = true;
    } else if (c.ScaleType != stQual) {
      if (!isNumber) return conversionError();
      e.Value = v;
      e.Missing = false;
    }
  } else {
    return false;
  }
  // Compute runs for this criterion and scenario only, and only then is the column redrawn.
  Compute(k, s);
  UpdateStatus(false);
  DrawCol(j);
  RedrawWins();
  return true;
}

void TMyMainForm::ComboChange(int col, int row, int index) {
  int k = Model->CritAt(col);
  if (st_.CurrentTab == 0 || !k || index < 0) return;
  int j = col - kFirstCritCol + 1;
  int s = Model->Scen();
  TCriterion& c = st_.Criteria[k];
  TPrefParams& p = c.Pref[s];
  if (row >= kFirstActionRow) {
    if (c.ScaleType != stQual) return;
    const TScale& sc = st_.Scales[c.ScaleID];
    // List entry 0 means missing, and entries 1 to Nlevels take LevelVal[index]; an index past
    // Nlevels is ignored.
    if (index > sc.Nlevels) return;
    TEvalCell& e = st_.Cells[FlatIndex(st_, k, Model->ActionAt(row), s)];
    e.Missing = index == 0;
    if (index > 0) e.Value = sc.LevelVal[index];
    UpdateStatus(false);
    return;
  }
  // The preference function is stored 1-based: list entry 0 becomes function 1.
  if (row == kRowPrefFn && index < EvalTableModel::PrefFnList().size()) p.PrefFn = index + 1;
  else if (row == kRowMinMax && index < 2) p.Min = index == 0;
  else if (row == kRowAbs && index < 2) p.Abs = index == 0;
  else return;
  DrawCol(j);
  Compute(k, s);
  UpdateStatus(false);
  RedrawWins();
}

void TMyMainForm::CheckBoxClick(int col, int row) {
  if (row == kRowCheck && col >= kFirstCritCol) {
    int k = Model->CritAt(col);
    int j = col - kFirstCritCol + 1;
    TCriterion& c = st_.Criteria[k];
    // The criterion is toggled first and the active count rebuilt; if no criterion would stay
    // active, the toggle is undone.
    c.Active = !c.Active;
    RebuildActiveCrits(st_);
    // The last effectively active criterion stays: the box is ticked again.
    if (st_.NcActive < 1) {
      c.Active = !c.Active;
      RebuildActiveCrits(st_);
      DrawCol(j);
      return;
    }
    UpdateStatus(false);
    DrawCol(j);
    // Turning a criterion on or off can change results across criteria, so Compute runs with 0 and
    // -1 rather than this criterion's id.
    Compute(0, -1);
    RedrawWins();
  } else if (col == kColCheck && row >= kFirstActionRow) {
    int a = Model->ActionAt(row);
    int i = row - kFirstActionRow + 1;
    TAction& act = st_.Actions[a];
    act.Active = !act.Active;
    RebuildActiveActs(st_);
    // At least two actions must stay active; a toggle that would leave one is undone.
    if (st_.NaActive < 2) {
      act.Active = !act.Active;
      RebuildActiveActs(st_);
      DrawRow(i);
      return;
    }
    UpdateStatus(false);
    DrawRow(i);
    Compute(-1, -1);
    // An action toggle changes every criterion's results, so every criterion column is redrawn.
    for (int jj = 1; jj <= st_.Nc; ++jj) DrawCol(jj);
    RedrawWins();
  }
}

void TMyMainForm::ButtonClick(int, int) {
  // The action, criterion and scenario dialogs open here once they exist.
}

// Each click flips the fold of that head row.
void TMyMainForm::FoldClick(int row) { SetFold(row, !Model->Folded(row)); }

void TMyMainForm::CopyClick() {
  QItemSelectionModel* sel = MainGrid->selectionModel();
  QModelIndexList list = sel->selectedIndexes();
  if (list.isEmpty() && MainGrid->currentIndex().isValid()) list << MainGrid->currentIndex();
  if (list.isEmpty()) return;
  // The copy covers the bounding rectangle of the selection. Cells are joined by tabs and each row
  // ends with CR LF, so a 2 by 3 selection gives two lines of three fields each.
  int r0 = INT_MAX, r1 = -1, c0 = INT_MAX, c1 = -1;
  for (const QModelIndex& ix : list) {
    r0 = std::min(r0, ix.row()), r1 = std::max(r1, ix.row());
    c0 = std::min(c0, ix.column()), c1 = std::max(c1, ix.column());
  }
  QString out;
  for (int r = r0; r <= r1; ++r) {
    QStringList cells;
    // This copies the display text, which keeps the number format.
    for (int c = c0; c <= c1; ++c) cells << Model->index(r, c).data().toString();
    out += cells.join('\t') + "\r\n";
  }
  QApplication::clipboard()->setText(out);
}

// ---------------------------------------------------------------- files

bool TMyMainForm::ConfirmLoss() {
  // With unsaved changes, the user must answer yes before the problem can be replaced.
  return st_.IsSaved || Ui().AskYesNo(this, txt::kConfirmLoss);
}

bool TMyMainForm::ReadFile(const QString& path, bool legacy, bool quiet, QString* error) {
  try {
    ReadProblemFile(st_, S(path), legacy);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    if (!quiet) Ui().ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
}

bool TMyMainForm::WriteFile(const QString& path) {
  try {
    WriteProblemFile(st_, S(path));
    return true;
  } catch (const std::exception& e) {
    Ui().ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
}

void TMyMainForm::AfterOpen(const QString& path, bool addRecent) {
  st_.CurrentFile = S(path);
  settings_.DataPath = S(QFileInfo(path).absolutePath());
  // A file just opened counts as saved.
  st_.IsSaved = true;
  if (addRecent) {
    AddRecentFile(settings_.RecentFiles, S(path));
    RefreshRecentMenu();
  }
  PrepSheet();
  RedrawWins();
}

void TMyMainForm::NewClick() {
  if (!ConfirmLoss()) return;
  TFNew dlg(this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  // The dialog refuses sizes beyond the rule; the model checks once more.
  if (!NewProblem(st_, dlg.Actions(), dlg.Criteria(), dlg.Scenarios())) {
    Ui().ShowMessage(this, QStringLiteral("El problema es demasiado grande."));
    return;
  }
  st_.CurrentFile.clear();
  st_.IsSaved = false;
  FillSheet();
  RedrawWins();
}

void TMyMainForm::OpenClick() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Abrir"), Q(settings_.DataPath),
                                   txt::kProblemFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  // ReadFile has already shown any error, so a failure here just returns.
  if (ReadFile(path, false)) AfterOpen(path, true);
}

void TMyMainForm::OpenLegacyClick() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Abrir Ostrel (legacy) archivo"),
                                   lastLegacyDir_, txt::kProblemFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  lastLegacyDir_ = QFileInfo(path).absolutePath();
  if (ReadFile(path, true)) AfterOpen(path, true);
}

void TMyMainForm::LoadRecentFile(int i) {
  if (i < 1 || i > kNumRecent) return;
  QString path = Q(settings_.RecentFiles[i - 1]);
  if (path == txt::kRecentEmpty) return;
  if (!ConfirmLoss()) return;
  if (!QFileInfo::exists(path)) return;
  // The list does not remember the mode: a legacy file fails the ordinary
  // reader and is then read as legacy.
  QString error;
  // error holds the ordinary reader's message; the legacy reader's message is dropped.
  if (ReadFile(path, false, true, &error) || ReadFile(path, true, true)) {
    AfterOpen(path, true);
    return;
  }
  Ui().ShowError(this, error);
}

QString TMyMainForm::AskSaveName(const QString& filter, const QString& suffix) {
  QString path = Ui().SaveFileName(this, QStringLiteral("Guardar como"), Q(settings_.DataPath),
                                   filter, suffix);
  if (path.isEmpty()) return {};
  // The suffix is added only when the name has none.
  if (QFileInfo(path).suffix().isEmpty()) path += "." + suffix;
  // Declining to overwrite returns an empty name, which cancels the save.
  if (QFileInfo::exists(path) && !Ui().AskYesNo(this, txt::kConfirmOverwrite)) return {};
  return path;
}

void TMyMainForm::SaveClick() {
  if (st_.CurrentFile.empty()) {
    SaveAsClick();
    return;
  }
  // The title and save item are then set from whatever IsSaved holds after the write.
  WriteFile(Q(st_.CurrentFile));
  UpdateStatus(st_.IsSaved);
}

void TMyMainForm::SaveAsClick() {
  QString path = AskSaveName(txt::kProblemFilter, QStringLiteral("qzg"));
  if (!path.isEmpty() && WriteFile(path)) {
    st_.CurrentFile = S(path);
    settings_.DataPath = S(QFileInfo(path).absolutePath());
    AddRecentFile(settings_.RecentFiles, S(path));
    RefreshRecentMenu();
  }
  UpdateStatus(st_.IsSaved);
}

void TMyMainForm::SaveTemplateClick() {
  QString path = AskSaveName(txt::kTemplateFilter, QStringLiteral("qzt"));
  if (path.isEmpty()) return;
  // The problem itself is not saved by writing a template.
  bool saved = st_.IsSaved;
  std::string file = st_.CurrentFile;
  WriteFile(path);
  st_.IsSaved = saved;
  st_.CurrentFile = file;
  UpdateStatus(saved);
}

void TMyMainForm::LoadTemplateClick() {
  if (!ConfirmLoss()) return;
  QString path = Ui().OpenFileName(this, QStringLiteral("Cargar una plantilla"),
                                   Q(settings_.DataPath), txt::kTemplateFilter);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  if (!ReadFile(path, false)) return;
  st_.CurrentFile.clear();
  // A loaded template becomes an unnamed, unsaved problem.
  st_.IsSaved = false;
  PrepSheet();
  RedrawWins();
}

bool TMyMainForm::SaveIniFile() {
  try {
    // The settings folder is created before the file is written.
    QDir().mkpath(folders_.Settings + "/Images");
    WriteSettingsFile(S(SettingsFile()), settings_);
    return true;
  } catch (const std::exception&) {
    Ui().ShowError(this, txt::kIniNotSaved);
    return false;
  }
}

void TMyMainForm::ExitClick() {
  if (!ConfirmLoss()) return;
  // exiting_ tells closeEvent that the loss was already confirmed, so the user is not asked twice.
  exiting_ = true;
  close();
}

void TMyMainForm::closeEvent(QCloseEvent* e) {
  // The settings file is written even when the close is refused; exiting_ is reset so that the
  // next close asks again.
  bool leave = exiting_ || ConfirmLoss();
  exiting_ = false;
  SaveIniFile();
  if (leave) e->accept();
  else e->ignore();
}

}  // namespace orv
