/*
 * Shows and edits one spread value per dimension for the scenario given by the scenario callback.
 * The view is a seven-column table with - and + button cells, plus four buttons that set every
 * spread at once. BrainModel keeps no values of its own and reads st_ on each data call, so Reload
 * only resets the model for the view to query it again. Edits never touch the store here:
 * BrainWindow passes a lambda to the SpreadEdit callback, then reloads. BrainButtonDelegate draws
 * the button cells and turns a left-button release on one into clicked(row, column).
 */
#include "views/brain_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/brain.h"
#include "views/paint_support.h"
#include "views/picture_geometry.h"
#include "views/qt_convert.h"

namespace orv {

namespace {

// Column indexes of the - and + button cells, tested by data, flags, the delegate and the click
// handler alike.
constexpr int kMinus = 1, kPlus = 3;

// Gives 0 for a dimension index past the end of the table, so a dimension with no stored values
// shows 0%; s is not range-checked.
double At(const std::vector<PerScen<double>>& table, int j, int s) {
  const auto uj = static_cast<std::size_t>(j);
  return uj < table.size() ? table[uj][static_cast<std::size_t>(s)] : 0.0;
}

}  // namespace

BrainModel::BrainModel(const Store& st, std::function<int()> scenario, const TLocaleEntry& fmt,
                       QObject* parent)
    : QAbstractTableModel(parent), st_(st), scenario_(std::move(scenario)), fmt_(fmt) {}

int BrainModel::rowCount(const QModelIndex& parent) const {
  // Row r shows dimension r + 1, and a negative NDims gives no rows.
  return parent.isValid() ? 0 : std::max(st_.NDims, 0);
}

int BrainModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant BrainModel::data(const QModelIndex& index, int role) const {
  // The scenario callback is called on every request, so a change of scenario shows after a Reload
  // with no copy to refresh.
  const int j = index.row() + 1, col = index.column(), s = scenario_();
  if (role == Qt::TextAlignmentRole && col > 0) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  const double spread = At(st_.DimBrainLevel, j, s), w = At(st_.DimWeight, j, s);
  auto percent = [this](double v) { return Q(FormatG(100 * v, fmt_) + "%"); };
  switch (col) {
    case 0:
      return static_cast<std::size_t>(j) < st_.DimName.size()
                 ? Q(st_.DimName[static_cast<std::size_t>(j)])
                 : QString();
    case kMinus: return QStringLiteral("-");
    case 2: return percent(spread);
    case kPlus: return QStringLiteral("+");
    // Example: spread 0.25 and weight 0.40 show min (1 − 0.25) × 0.40 = 30%, present 40% and max
    // 0.40 × 1.25 = 50%. The max(0, …) turns a spread above 1 into a min of 0%.
    case 4: return percent(std::max(0.0, (1 - spread) * w));
    case 5: return percent(w);
    case 6: return percent(w * (1 + spread));
    default: return {};
  }
}

QVariant BrainModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* names[] = {"", "-", "Libertad", "+", "min", "presente", "max"};
  return section >= 0 && section < 7 ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags BrainModel::flags(const QModelIndex& index) const {
  const int col = index.column();
  return col == kMinus || col == kPlus ? Qt::ItemIsEnabled | Qt::ItemIsEditable
                                       : Qt::ItemIsEnabled;
}

void BrainModel::Reload() {
  beginResetModel();
  endResetModel();
}

void BrainButtonDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt,
                                const QModelIndex& ix) const {
  if (ix.column() != kMinus && ix.column() != kPlus) {
    QStyledItemDelegate::paint(p, opt, ix);
    return;
  }
  // The button fills its cell less 5 pixels.
  QStyleOptionButton b;
  b.rect = opt.rect.adjusted(2, 2, -3, -3);
  b.text = ix.data().toString();
  b.state = QStyle::State_Enabled | QStyle::State_Raised;
  const QWidget* w = opt.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
}

bool BrainButtonDelegate::editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem&,
                                      const QModelIndex& ix) {
  // Acts on the release of the left button only; returning true consumes the event so the view
  // does nothing more with it.
  if ((ix.column() == kMinus || ix.column() == kPlus) && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    emit clicked(ix.row(), ix.column());
    return true;
  }
  return false;
}

BrainWindow::BrainWindow(const Store& st, std::function<int()> scenario, const TLocaleEntry& fmt,
                         SpreadEdit editSpreads, QWidget* owner)
    : QWidget(owner, Qt::Tool), st_(st), scenario_(std::move(scenario)),
      edit_(std::move(editSpreads)) {
  setObjectName(QStringLiteral("TGAIABrain"));
  setWindowTitle(QStringLiteral("Decision Maker Brain"));
  setFont(PictureFont());
  resize(396, 266);

  model = new BrainModel(st, scenario_, fmt, this);
  brainGrid = new QTableView(this);
  brainGrid->setObjectName(QStringLiteral("BrainGrid"));
  brainGrid->setModel(model);
  brainGrid->verticalHeader()->hide();
  // With no edit triggers, a spread changes only through the button cells and the four preset
  // buttons.
  brainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  brainGrid->setSelectionMode(QAbstractItemView::NoSelection);
  const int widths[] = {100, 25, 75, 25, 50, 50, 50};
  for (int c = 0; c < 7; ++c) brainGrid->setColumnWidth(c, widths[c]);
  auto* buttons = new BrainButtonDelegate(brainGrid);
  brainGrid->setItemDelegate(buttons);
  // row + 1 turns the view row into the dimension number, and col == kPlus gives the direction.
  connect(buttons, &BrainButtonDelegate::clicked, this,
          [this](int row, int col) { stepSpread(row + 1, col == kPlus); });

  auto* panel = new QHBoxLayout;
  const std::pair<QPushButton**, double> all[] = {
      {&btn10, 0.10}, {&btn25, 0.25}, {&btn50, 0.50}, {&btn75, 0.75}};
  for (auto [btn, spread] : all) {
    *btn = new QPushButton(QStringLiteral("%1%").arg(qRound(spread * 100)), this);
    connect(*btn, &QPushButton::clicked, this, [this, spread] { setAllSpreads(spread); });
    panel->addWidget(*btn);
  }
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 4);
  box->addWidget(brainGrid, 1);
  box->addLayout(panel);
}

void BrainWindow::Reload() { model->Reload(); }

void BrainWindow::stepSpread(int j, bool up) {
  // The scenario index is read here and captured by value, so the edit goes to the scenario shown
  // at the moment of the click.
  if (j < 1 || j > st_.NDims) return;
  const auto s = static_cast<std::size_t>(scenario_());
  edit_([j, up, s](Store& st) {
    double& spread = st.DimBrainLevel[static_cast<std::size_t>(j)][s];
    // SpreadStep decides the new value from the old one and the direction.
    spread = SpreadStep(spread, up);
  });
  Reload();
}

void BrainWindow::setAllSpreads(double spread) {
  const auto s = static_cast<std::size_t>(scenario_());
  edit_([spread, s](Store& st) {
    // Stops at the smaller of NDims and the table's size, so a short DimBrainLevel is never
    // indexed past its end; index 0 is never written.
    for (int j = 1; j <= st.NDims && static_cast<std::size_t>(j) < st.DimBrainLevel.size(); ++j)
      st.DimBrainLevel[static_cast<std::size_t>(j)][s] = spread;
  });
  // Called after edit_ returns, so the table reads the store again.
  Reload();
}

}  // namespace orv
