/*
 * Shows the weighting state as a tree flattened into a table. WeightsTableModel lists, under one
 * head row, the state rows that folded clusters and groups leave visible. It answers custom roles
 * that WeightsDelegate draws as fold boxes, step buttons, stars, lock boxes and bars. The delegate
 * turns mouse releases into model calls. The model passes each edit to the weighgrid functions,
 * which change the shared WeighState in place, and then redraws the whole table. WeightsDialog
 * wires the grid, a context menu that folds or opens all rows, and buttons that rework all weights
 * at once.
 */
#include "dialogs/weights_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "views/qt_convert.h"

namespace orv {

using namespace weighgrid;

namespace {

// Values of WeighKindRole: data returns 1 plus the state row's kind, so 0 is left for the head
// row.
enum RowKind { kHead = 0, kCluster = 1, kGroup = 2, kCriterion = 3 };

// Background of group rows, between the button colour of clusters and the white of criteria.
const QColor kCream(255, 251, 240);

// Star r of five across rect, its outline.
QPolygonF Star(const QRectF& cell, int i) {
  // w is one fifth of the cell, one slot per star; r is 0.42 of the smaller of slot width and
  // height, leaving a margin. Example: a 90 by 18 cell gives w = 18 and r = 7.56.
  const double w = cell.width() / 5, r = std::min(w, cell.height()) * 0.42;
  const QPointF c(cell.left() + w * (i + 0.5), cell.center().y());
  QPolygonF poly;
  for (int k = 0; k < 10; ++k) {
    // Ten points, 36 degrees apart starting at the top, alternate between the outer radius r and
    // the inner radius 0.45 r.
    const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.45 : r;
    poly << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
  }
  return poly;
}

}  // namespace

// ---------------------------------------------------------------- model

WeightsTableModel::WeightsTableModel(const ProblemInputs& st, WeighState& ws,
                                     const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), ws_(ws), fmt_(fmt) {
  rebuildRows();
}

void WeightsTableModel::rebuildRows() {
  // A reset rather than row inserts, because one fold can show or hide any number of rows.
  beginResetModel();
  shown_.clear();
  shown_.reserve(ws_.WeighRows.size());
  // Both flags start open, so rows before any cluster or group are shown.
  bool clusterOpen = true, groupOpen = true;
  for (std::size_t i = 0; i < ws_.WeighRows.size(); ++i) {
    const WeighRow& row = ws_.WeighRows[i];
    bool show = true;
    // Visibility follows row order: a cluster row governs every row after it up to the next
    // cluster, and a group row governs the criteria after it.
    if (row.Kind == WeighRowKind::Cluster) {
      // A cluster row itself is always shown; opening a new cluster also reopens the group state
      // for the rows below it.
      clusterOpen = row.Expanded;
      groupOpen = true;
    } else if (row.Kind == WeighRowKind::Group) {
      show = clusterOpen;
      // A group hidden by its cluster still sets the group flag, but its criteria are hidden
      // anyway through clusterOpen.
      groupOpen = row.Expanded;
    } else {
      show = clusterOpen && groupOpen;
    }
    if (show) shown_.push_back(static_cast<int>(i));
  }
  endResetModel();
}

int WeightsTableModel::rowCount(const QModelIndex& parent) const {
  // One more than the visible state rows: view row 0 is the head row.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size()) + 1;
}
int WeightsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCols;
}

int WeightsTableModel::StateRow(int r) const {
  // Example: view row 1 gives shown_[0]; row 0 and rows past the end give -1, which callers treat
  // as no state row.
  return r >= 1 && r <= static_cast<int>(shown_.size()) ? shown_[r - 1] : -1;
}

QString WeightsTableModel::Name(const WeighRow& row) const {
  switch (row.Kind) {
    case WeighRowKind::Cluster: return Q(st_.Clusters[row.Id].Name);
    case WeighRowKind::Group: return Q(st_.CritCats[row.Id].Name);
    default: return Q(st_.Criteria[row.Id].Name);
  }
}

QVariant WeightsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column();
  // Tooltips are answered before the head-row test, so head cells get them too.
  if (role == Qt::ToolTipRole) {
    switch (col) {
      case kColFold: return QStringLiteral("Expander/Contraer");
      case kColName: return QStringLiteral("Nombres");
      case kColValue: return QStringLiteral("Star-rating");
      case kColLock: return QStringLiteral("0 to 100 rating");
      case kColBar: return QStringLiteral("Peso absoluto");
      default: return {};
    }
  }
  if (index.row() == 0) {
    if (role == WeighKindRole) return int(kHead);
    if (role != Qt::DisplayRole) return {};
    static const char* const modes[] = {"0-100", "%", "stars"};
    switch (col) {
      case kColName: return QStringLiteral("Nombre");
      // The modulo keeps the index inside the three mode names; the delegate draws this cell as a
      // button over the span set by the dialog.
      case kColMinus: return QStringLiteral("Mode: ") + modes[ws_.WeighInputMode % 3];
      case kColLock: return QStringLiteral("Lock");
      case kColBar:
        return ws_.WeighHierarchical ? QStringLiteral("Hierarchical Weight")
                                     : QStringLiteral("Absolute weight");
      default: return {};
    }
  }
  const int i = StateRow(index.row());
  if (i < 0) return {};
  const WeighRow& row = ws_.WeighRows[i];
  const bool crit = row.Kind == WeighRowKind::Criterion;
  const int mode = ws_.WeighInputMode;
  switch (role) {
    case WeighKindRole: return 1 + static_cast<int>(row.Kind);
    case Qt::BackgroundRole:
      if (row.Kind == WeighRowKind::Cluster) return QApplication::palette().button().color();
      return row.Kind == WeighRowKind::Group ? kCream : QColor(Qt::white);
    case Qt::FontRole:
      // Only cluster and group rows get a font, and only in the name and value columns: bold, plus
      // italic for groups.
      if (crit || (col != kColName && col != kColValue)) return {};
      {
        QFont f;
        f.setBold(true);
        f.setItalic(row.Kind == WeighRowKind::Group);
        return f;
      }
    case Qt::TextAlignmentRole:
      return col == kColValue ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case WeighFoldRole:
      // 1 draws an open box (minus), 2 a folded one (plus) and 0 nothing; criteria never fold.
      return col == kColFold && !crit ? (row.Expanded ? 1 : 2) : 0;
    case WeighButtonsRole:
      // Step buttons appear only in hierarchical mode and outside star mode.
      return ws_.WeighHierarchical && mode != kWeighStars;
    case WeighStarsRole:
      // Only the value column in star mode; the cast to int drops any fraction of the row value.
      return mode == kWeighStars && col == kColValue
                 ? QVariant(int(WeighRowValue(ws_, row)))
                 : QVariant();
    case WeighLockRole:
      // Only criterion rows in percent mode get a lock; an invalid variant tells the delegate to
      // draw nothing.
      return mode == kWeighPercent && col == kColLock && crit ? QVariant(row.Locked) : QVariant();
    case WeighBarRole: {
      if (col != kColBar) return {};
      const double abs = row.Kind == WeighRowKind::Cluster ? ws_.ClusterAbsW[row.Id]
                         : row.Kind == WeighRowKind::Group ? ws_.GroupAbsW[row.Id]
                                                           : ws_.CritAbsW[row.Id];
      // The absolute weight as a whole percent after clamping to 0..1; a non-finite value shows 0.
      // Example: 0.237 gives 24.
      return std::isfinite(abs) ? int(std::lround(std::clamp(abs, 0.0, 1.0) * 100)) : 0;
    }
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (col == kColName) return Name(row);
      if (col != kColValue || mode == kWeighStars) return {};
      {
        const double v = WeighRowValue(ws_, row);
        // Local mode shows two decimals; the other text mode shows one.
        if (mode == kWeighLocal) return Q(FormatFixed(v, 2, fmt_));
        // The percent sign goes only on the display text, so the editor opens on the bare number.
        return Q(FormatFixed(v, 1, fmt_)) + (role == Qt::DisplayRole ? " %" : "");
      }
    default: return {};
  }
}

Qt::ItemFlags WeightsTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int i = StateRow(index.row());
  // Only the value cell of a state row, outside star mode and where WeighRowEditable agrees, is
  // editable; the head row maps to -1 and never is.
  if (i >= 0 && index.column() == kColValue && ws_.WeighInputMode != kWeighStars &&
      WeighRowEditable(ws_, ws_.WeighRows[i]))
    f |= Qt::ItemIsEditable;
  return f;
}

bool WeightsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int i = StateRow(index.row());
  if (i < 0) return false;
  bool done = false;
  if (role == Qt::EditRole && index.column() == kColValue) {
    QString text = value.toString().trimmed();
    // Drops the trailing percent sign that the display text carries, then trims again any space
    // left before it.
    if (text.endsWith('%')) text.chop(1);
    // Parsed with the current locale format; the result decides whether the table is refreshed and
    // what setData returns.
    done = WeighTypeText(ws_, st_, i, S(text.trimmed()), fmt_);
  } else if (role == WeighLockRole && index.column() == kColLock &&
             ws_.WeighInputMode == kWeighPercent) {
    WeighSetLock(ws_, i, value.toBool());
    done = true;
  }
  if (done) refreshValues();
  return done;
}

void WeightsTableModel::refreshValues() {
  // Covers every cell, head row included, because the weigh functions work on the shared state and
  // the model does not track which rows they touched. The row count is unchanged, so no reset is
  // needed.
  emit dataChanged(index(0, 0), index(rowCount() - 1, kCols - 1));
}

void WeightsTableModel::cycleMode() {
  // A new mode changes which roles every cell answers, so the whole table is redrawn.
  WeighCycleMode(ws_);
  refreshValues();
}

void WeightsTableModel::toggleFold(int r) {
  const int i = StateRow(r);
  // The head row and criterion rows have nothing to fold.
  if (i < 0 || ws_.WeighRows[i].Kind == WeighRowKind::Criterion) return;
  ws_.WeighRows[i].Expanded = !ws_.WeighRows[i].Expanded;
  rebuildRows();
}

void WeightsTableModel::step(int r, int by) {
  const int i = StateRow(r);
  // Redraws only when WeighStep reports a change; setStars below does the same with WeighStars.
  if (i >= 0 && WeighStep(ws_, st_, i, by)) refreshValues();
}

void WeightsTableModel::setStars(int r, int stars) {
  const int i = StateRow(r);
  if (i >= 0 && WeighStars(ws_, st_, i, stars)) refreshValues();
}

void WeightsTableModel::setAllExpanded(bool expanded) {
  // Criterion rows get the flag too; rebuildRows never reads it for them.
  for (WeighRow& row : ws_.WeighRows) row.Expanded = expanded;
  rebuildRows();
}

// ---------------------------------------------------------------- delegate

void WeightsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const int kind = index.data(WeighKindRole).toInt();
  const int col = index.column();
  // Draws with the view's own style when there is one.
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  auto button = [&](const QString& text, const QRect& r) {
    QStyleOptionButton b;
    b.rect = r;
    b.text = text;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &b, p, option.widget);
  };
  if (kind == kHead) {
    if (col == kColMinus) {
      // The mode text drawn as a button over the spanned head cells; clicks on it cycle the mode
      // in editorEvent.
      button(index.data().toString(), option.rect.adjusted(1, 1, -1, -1));
      return;
    }
    QStyleOptionViewItem o(option);
    o.font.setBold(true);
    // The other head cells are plain bold text.
    QStyledItemDelegate::paint(p, o, index);
    return;
  }
  // Every state cell fills its row background first, so the custom drawings below sit on it.
  p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
  const QRect cell = option.rect.adjusted(2, 2, -2, -2);
  if (col == kColFold) {
    const int fold = index.data(WeighFoldRole).toInt();
    if (!fold) return;
    // The box side is 11 pixels at most, less in a lower cell, centred vertically at the cell's
    // left edge.
    const int s = std::min(11, cell.height());
    const QRect box(cell.left(), cell.center().y() - s / 2, s, s);
    p->setPen(Qt::gray);
    p->setBrush(Qt::white);
    p->drawRect(box);
    p->setPen(Qt::black);
    p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    // The vertical stroke turns the minus into a plus for a folded row.
    if (fold == 2) p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    return;
  }
  if (col == kColMinus || col == kColPlus) {
    if (index.data(WeighButtonsRole).toBool()) button(col == kColMinus ? "-" : "+", cell);
    return;
  }
  if (col == kColValue && index.data(WeighStarsRole).isValid()) {
    const int stars = index.data(WeighStarsRole).toInt();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Stars below the count are gold and the rest white, all with the same outline.
    for (int i = 0; i < 5; ++i) {
      p->setPen(QColor(160, 120, 0));
      p->setBrush(i < stars ? QColor(255, 200, 0) : QColor(Qt::white));
      p->drawPolygon(Star(cell, i));
    }
    p->restore();
    return;
  }
  if (col == kColLock) {
    const QVariant lock = index.data(WeighLockRole);
    if (!lock.isValid()) return;
    QStyleOptionButton b;
    // A 14 by 14 check box centred in the cell, drawn checked for a locked row.
    b.rect = style->alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(14, 14), cell);
    b.state = QStyle::State_Enabled | (lock.toBool() ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, option.widget);
    return;
  }
  if (col == kColBar) {
    QStyleOptionProgressBar bar;
    bar.rect = cell;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = index.data(WeighBarRole).toInt();
    // The bar's caption shows the same whole percent the role gives.
    bar.text = QString::number(bar.progress) + " %";
    bar.textVisible = true;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    style->drawControl(QStyle::CE_ProgressBar, &bar, p, option.widget);
    return;
  }
  QStyleOptionViewItem o(option);
  // The background is already filled, so the default painter is told not to fill it again.
  o.backgroundBrush = Qt::NoBrush;
  QStyledItemDelegate::paint(p, o, index);
}

bool WeightsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Only a mouse release acts; every other event goes on to the view.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  // The cast relies on the grid's model being the WeightsTableModel the dialog sets.
  auto* m = static_cast<WeightsTableModel*>(model);
  const int col = index.column(), row = index.row();
  const int kind = index.data(WeighKindRole).toInt();
  if (kind == kHead) {
    // The head row's spanned cell covers kColMinus through kColPlus, so a click anywhere on it
    // cycles the mode; every head click is consumed.
    if (col >= kColMinus && col <= kColPlus) m->cycleMode();
    return true;
  }
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  switch (col) {
    // toggleFold ignores criterion rows, so a click there does nothing but is still consumed.
    case kColFold: m->toggleFold(row); return true;
    case kColMinus:
    case kColPlus:
      if (index.data(WeighButtonsRole).toBool()) m->step(row, col == kColMinus ? -1 : 1);
      return true;
    case kColValue:
      if (index.data(WeighStarsRole).isValid()) {
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        // The click's x picks a star slot from 0, plus one, clamped to 1..5; max(1, width) avoids
        // dividing by zero. Example: in a cell 86 wide, a click 40 pixels in gives 200 / 86 = 2,
        // so 3 stars.
        int stars = std::clamp((at.x() - cell.left()) * 5 / std::max(1, cell.width()) + 1, 1, 5);
        // A click on the last lit star puts it out.
        if (stars == index.data(WeighStarsRole).toInt()) --stars;
        m->setStars(row, stars);
        return true;
      }
      // Without stars, the value cell is left to the view, so a double click or a key press can
      // open the editor.
      return false;
    case kColLock:
      if (index.data(WeighLockRole).isValid())
        m->setData(index, !index.data(WeighLockRole).toBool(), WeighLockRole);
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- dialog

WeightsDialog::WeightsDialog(const ProblemInputs& st, WeighState& ws, const TLocaleEntry& fmt,
                             QWidget* parent)
    : QDialog(parent), st_(st), ws_(ws) {
  setObjectName(QStringLiteral("TFWeights"));
  setWindowTitle(QStringLiteral("Asistente de Ponderaciones"));
  model = new WeightsTableModel(st, ws, fmt, this);
  weightGrid = new QTableView(this);
  weightGrid->setObjectName(QStringLiteral("WeightGrid"));
  weightGrid->setModel(model);
  weightGrid->setItemDelegate(new WeightsDelegate(weightGrid));
  weightGrid->horizontalHeader()->hide();
  weightGrid->verticalHeader()->hide();
  // Fixed row heights: no row is measured, whatever the number of criteria.
  weightGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  weightGrid->verticalHeader()->setDefaultSectionSize(22);
  // A double click or any key press on a cell starts the editor; flags decides which cells can
  // open one.
  weightGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
  // The head row's mode cell spans three columns from kColMinus, matching the click range in
  // editorEvent.
  weightGrid->setSpan(0, kColMinus, 1, 3);
  // One width per column, in column index order.
  const int widths[kCols] = {22, 220, 26, 90, 26, 40, 160};
  for (int c = 0; c < kCols; ++c) weightGrid->setColumnWidth(c, widths[c]);
  weightGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  gridMenu = new QMenu(this);
  // Contract and Expand fold or open every cluster and group at once.
  gridMenu->addAction(QStringLiteral("Contract"), this, [this] { model->setAllExpanded(false); });
  gridMenu->addAction(QStringLiteral("Expand"), this, [this] { model->setAllExpanded(true); });
  connect(weightGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { gridMenu->popup(weightGrid->viewport()->mapToGlobal(at)); });
  // The head row's span is lost with every reset of the model.
  connect(model, &QAbstractItemModel::modelReset, this,
          [this] { weightGrid->setSpan(0, kColMinus, 1, 3); });

  auto named = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter does not press whichever of these buttons has focus as the
    // dialog's default.
    b->setAutoDefault(false);
    return b;
  };
  equalButton = named(QStringLiteral("Igualar"), "BtnEqual");
  absoluteButton = named(QStringLiteral("Absoluto"), "BtnAbsolute");
  hierarchicalButton = named(QStringLiteral("Jerarquico"), "BtnHierarchical");
  applyButton = named(QStringLiteral("Aplicar"), "BtnOK");
  cancelButton = named(QStringLiteral("Cancelar"), "BtnCancel");
  connect(equalButton, &QPushButton::clicked, this, &WeightsDialog::equalize);
  connect(absoluteButton, &QPushButton::clicked, this, &WeightsDialog::toAbsolute);
  connect(hierarchicalButton, &QPushButton::clicked, this, &WeightsDialog::toHierarchical);
  // Accept and reject only close the dialog with a result: each edit was already made in ws_,
  // which the dialog and model hold by reference.
  connect(applyButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* box = new QVBoxLayout(this);
  box->addWidget(weightGrid, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {equalButton, absoluteButton, hierarchicalButton}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(applyButton);
  buttons->addWidget(cancelButton);
  box->addLayout(buttons);
  resize(640, 480);
}

void WeightsDialog::equalize() {
  // The weigh function reworks the shared state, and the refresh redraws every cell from it;
  // toAbsolute and toHierarchical below follow the same pattern.
  WeighEqualize(ws_, st_);
  model->refreshValues();
}

void WeightsDialog::toAbsolute() {
  WeighToAbsolute(ws_, st_);
  model->refreshValues();
}

void WeightsDialog::toHierarchical() {
  WeighToHierarchical(ws_, st_);
  model->refreshValues();
}

}  // namespace orv
