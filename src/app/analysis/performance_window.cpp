/*
 * Builds the two performance windows around a shared cluster chooser. PerfClusterPanel fills its
 * input and output combos from the store's cluster order. A person's choice goes to the PerfApply
 * callback as an edit; when there is no callback or the edit fails, the combos are refilled from
 * the store. PerformanceScoreWindow shows, through PerfScoreModel, the input, output, ratio and
 * score of each effectively active action in the current scenario. IoEfficiencyWindow draws
 * PerfIoGeometry and keeps the efficient frontier between repaints. Both windows call Refresh on
 * each non-spontaneous show, so their lists and data follow the store.
 */
#include "analysis/performance_window.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/performance.h"
#include "analysis/analysis_texts.h"

namespace orv {

// ------------------------------------------------------------ cluster panel

PerfClusterPanel::PerfClusterPanel(const Store& st, PerfApply apply, QWidget* parent)
    : QWidget(parent), st_(st), apply_(std::move(apply)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 4, 6, 4);
  inputCombo = new QComboBox(this);
  inputCombo->setObjectName(QStringLiteral("CBInput"));
  outputCombo = new QComboBox(this);
  outputCombo->setObjectName(QStringLiteral("CBOutput"));
  row->addWidget(new QLabel(QStringLiteral("Input:"), this));
  row->addWidget(inputCombo, 1);
  row->addSpacing(12);
  row->addWidget(new QLabel(QStringLiteral("Output:"), this));
  row->addWidget(outputCombo, 1);
  // Only a person's choice is a change; Fill sets them with signals blocked.
  connect(inputCombo, &QComboBox::activated, this, [this] { choose(); });
  connect(outputCombo, &QComboBox::activated, this, [this] { choose(); });
}

void PerfClusterPanel::Fill() {
  // Positions 0..last of ClusterOrder are listed. Each item carries its cluster id as data, so
  // choose reads ids and never positions.
  const int last = std::clamp(st_.LastCluster, 0, kMaxClusterId);
  for (QComboBox* box : {inputCombo, outputCombo}) {
    const QSignalBlocker block(box);
    const int id = box == inputCombo ? st_.PerfInput : st_.PerfOutput;
    box->clear();
    // Stays -1 when the stored cluster is not listed, and setCurrentIndex(-1) then leaves the
    // combo with no selection.
    int at = -1;
    for (int p = 0; p <= last; ++p) {
      const int k = st_.ClusterOrder[static_cast<std::size_t>(p)];
      box->addItem(Q(st_.Clusters[static_cast<std::size_t>(std::clamp(k, 0, kMaxClusterId))].Name),
                   k);
      if (k == id) at = p;
    }
    box->setCurrentIndex(at);
  }
}

void PerfClusterPanel::choose() {
  // Positions become cluster ids before anything is stored.
  const int in = inputCombo->currentIndex() >= 0 ? inputCombo->currentData().toInt() : st_.PerfInput;
  const int out =
      outputCombo->currentIndex() >= 0 ? outputCombo->currentData().toInt() : st_.PerfOutput;
  if (!apply_ || !apply_(txt::kInputOutputCaption,
                         [in, out](Store& st) { return SetPerfClusters(st, in, out); }))
    Fill();  // refused or unchanged: the lists show the store again
}

// -------------------------------------------------------------- score table

PerfScoreModel::PerfScoreModel(const Store& st, const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

int PerfScoreModel::rowCount(const QModelIndex& parent) const {
  // A flat table: child indices have no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PerfScoreModel::data(const QModelIndex& index, int role) const {
  // Guards against a view asking for a row past a shorter rows_.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const int col = index.column();
  if (role == Qt::TextAlignmentRole)
    return col == 0 ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  const auto a = static_cast<std::size_t>(rows_[static_cast<std::size_t>(index.row())]);
  if (col == 0) return Q(st_.Actions[a].Name);
  // The scenario is read on each call, so the cells follow CurrentScenario once the view repaints.
  const auto s = static_cast<std::size_t>(CurrentScenario(st_));
  if (a >= st_.PerfIn.size()) return {};
  switch (col) {
    // Input, output and ratio show four decimals; the score column (4, reached through default)
    // shows two.
    case 1: return Q(FormatFixed(st_.PerfIn[a][s], 4, fmt_));
    case 2: return Q(FormatFixed(st_.PerfOut[a][s], 4, fmt_));
    case 3: return Q(FormatFixed(st_.PerfRatio[a][s], 4, fmt_));
    default: return Q(FormatFixed(st_.PerfScore[a][s], 2, fmt_));
  }
}

QVariant PerfScoreModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  static const char* const kHeads[] = {"", "Input", "Output", "O/I ratio", "Score"};
  // Section 0 stands over the action names and has a blank caption; sections outside 0..4 get no
  // header.
  return section >= 0 && section < 5 ? QString::fromLatin1(kHeads[section]) : QVariant();
}

// Collects the ids 1..Na that ActionEffActive accepts, in id order.
void PerfScoreModel::Refill() {
  std::vector<int> rows;
  for (int a = 1; a <= st_.Na; ++a)
    if (ActionEffActive(st_, a)) rows.push_back(a);
  // When the same actions remain, dataChanged over all five columns repaints the new values
  // without a reset, so selection and scroll stay. With no rows nothing is emitted.
  if (rows == rows_) {
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 4));
    return;
  }
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

PerformanceScoreWindow::PerformanceScoreWindow(const Store& st, const TLocaleEntry& fmt, PerfApply apply,
                                 QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("TFPerfAggreg"));
  setWindowTitle(txt::kScoreCaption);
  setFont(PictureFont());
  resize(460, 380);
  clusterPanel = new PerfClusterPanel(st, std::move(apply), this);
  scoreGrid = new QTableView(this);
  scoreGrid->setObjectName(QStringLiteral("GridPAS"));
  gridModel = new PerfScoreModel(st, fmt, this);
  gridModel->CurrentTab = [this] { return CurrentTab(); };
  scoreGrid->setModel(gridModel);
  scoreGrid->verticalHeader()->hide();
  scoreGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  scoreGrid->horizontalHeader()->setStretchLastSection(true);
  scoreGrid->setColumnWidth(0, 140);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(clusterPanel);
  box->addWidget(scoreGrid, 1);
}

void PerformanceScoreWindow::Refresh() {
  clusterPanel->Fill();
  gridModel->Refill();
}

void PerformanceScoreWindow::showEvent(QShowEvent* e) {
  // Only shows caused by the program run this block; the window system's own shows skip both the
  // centring and the refresh.
  if (!e->spontaneous()) {
    // The window is centred on the main window once; later shows keep wherever it was moved.
    if (!placed_ && mainWindow_) {
      placed_ = true;
      QRect frame = frameGeometry();
      frame.moveCenter(mainWindow_->frameGeometry().center());
      move(frame.topLeft());
    }
    Refresh();
  }
  QWidget::showEvent(e);
}

// ------------------------------------------------------------ I-O picture

IoEfficiencyWindow::IoEfficiencyWindow(const Store& st, PerfApply apply, QWidget* mainWindow)
    : PictureWindow(st, mainWindow, txt::kEfficiencyCaption, 520, 560) {
  setObjectName(QStringLiteral("TFPerfIO"));
  paintBox->setObjectName(QStringLiteral("PBIO"));
  shortNamesAction->setObjectName(QStringLiteral("ShortNames1"));
  copyAction->setObjectName(QStringLiteral("Copy1"));
  // "Copiar" and "Nombres cortos" only.
  popupMenu->removeAction(locateMenu->menuAction());
  clusterPanel = new PerfClusterPanel(st, std::move(apply), this);
  clusterPanel->setAutoFillBackground(true);
  QPalette pal = clusterPanel->palette();
  // The panel takes the application's button colour, so it stands apart from the picture below it.
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  clusterPanel->setPalette(pal);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(clusterPanel);
  box->addWidget(paintBox, 1);
}

Picture IoEfficiencyWindow::Geometry(int width, int height) const {
  // The view points at frontier_, which Refresh recomputes, so painting never computes the
  // frontier.
  const PerfPictureState view{CurrentScenario(St()), ShortNames(), &frontier_};
  Picture pic = PerfIoGeometry(St(), view, widths_.For(paintBox->font()), width, height);
  // Called once the picture is built, after For has been used for its label widths.
  widths_.EndPicture();
  return pic;
}

void IoEfficiencyWindow::Refresh() {
  clusterPanel->Fill();
  // The frontier is computed for the scenario current at refresh time and is reused by each later
  // repaint.
  frontier_ = EfficientFrontier(St(), CurrentScenario(St()));
  paintBox->update();
}

void IoEfficiencyWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    // Each program-driven show starts with full names again.
    shortNamesAction->setChecked(false);
    Refresh();
  }
  PictureWindow::showEvent(e);
}

}  // namespace orv
