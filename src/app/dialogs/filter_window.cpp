/*
 * Edits each criterion's filter in a grid and applies it to the scenario of the current tab. Each
 * model row is the criterion at display position row+1 (looked up through CritOrder). Refresh
 * rebuilds every cell from the store while updating_ is set, so the itemChanged handler ignores
 * its own writes. A user edit becomes one whole CriterionFilter passed to ctx_.apply; if the text
 * is not a number or the store refuses, a queued Refresh puts the stored values back. The delegate
 * gives the two kind columns a combo box and draws the name column as a button that calls
 * OpenCriterion.
 */
#include "dialogs/filter_window.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "model/groupings.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;

namespace {

// Column order of the model; kCols is the column count (6), which sizes both the model and the
// widths array.
enum Col { kColOn, kColMin, kColMinKind, kColName, kColMaxKind, kColMax, kCols };

// Turns a displayed caption back into a kind by comparing it with each kind's caption, from
// kBoundStrict to kBoundNone. The match is exact, so the leading space in " <" matters. Text that
// matches no caption gives -1.
int KindOf(const QString& caption) {
  for (int k = kBoundStrict; k <= kBoundNone; ++k)
    if (BoundKindCaption(k) == caption) return k;
  return -1;
}

// The kind lists and the name buttons.
class FilterDelegate : public QStyledItemDelegate {
 public:
  // Parented to the window, so Qt deletes it with the window; window_ is kept so a click can reach
  // OpenCriterion.
  FilterDelegate(FilterWindow* w) : QStyledItemDelegate(w), window_(w) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                        const QModelIndex& i) const override {
    // Only the two kind columns get a combo box; every other column keeps the default editor.
    if (i.column() != kColMinKind && i.column() != kColMaxKind)
      return QStyledItemDelegate::createEditor(parent, o, i);
    auto* box = new QComboBox(parent);
    for (int k = kBoundStrict; k <= kBoundNone; ++k) box->addItem(BoundKindCaption(k));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    // std::max keeps an unrecognised caption (-1) from leaving the box with no selection; it
    // selects entry 0 instead.
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setCurrentIndex(std::max(0, KindOf(i.data().toString())));
    else QStyledItemDelegate::setEditorData(editor, i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
    // Stores the caption text, not the index; cellChanged turns it back into a kind with KindOf.
    if (auto* box = qobject_cast<QComboBox*>(editor)) m->setData(i, box->currentText());
    else QStyledItemDelegate::setModelData(editor, m, i);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    // Name cells are not editable, so no editor ever opens there; they are only drawn as raised
    // buttons, inset by one pixel on each side.
    if (i.column() != kColName) return QStyledItemDelegate::paint(p, o, i);
    QStyleOptionButton b;
    b.rect = o.rect.adjusted(1, 1, -1, -1);
    b.text = i.data().toString();
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
  }
  bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o,
                   const QModelIndex& i) override {
    // A mouse release on a name cell opens that criterion at its display position (row 0 gives
    // position 1). The event is consumed even when OpenCriterion is not set.
    if (i.column() == kColName && e->type() == QEvent::MouseButtonRelease) {
      if (window_->OpenCriterion) window_->OpenCriterion(i.row() + 1);
      return true;
    }
    return QStyledItemDelegate::editorEvent(e, m, o, i);
  }

 private:
  FilterWindow* window_;
};

}  // namespace

// Any kind other than strict or inclusive, including kBoundNone and out-of-range values, shows
// txt::kNA.
QString BoundKindCaption(int kind) {
  switch (kind) {
    case kBoundStrict: return QStringLiteral(" <");
    case kBoundInclusive: return QStringLiteral("<=");
    default: return txt::kNA;
  }
}

// Qt::Window makes it a separate top-level window, while the main window still owns it.
FilterWindow::FilterWindow(const DialogContext& ctx, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), ctx_(ctx) {
  setObjectName(QStringLiteral("TFFilter"));
  setWindowTitle(QStringLiteral("Filtrar"));
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("FilterGrid"));
  model = new QStandardItemModel(0, kCols, grid);
  grid->setModel(model);
  grid->setItemDelegate(new FilterDelegate(this));
  grid->verticalHeader()->hide();
  // AllEditTriggers opens an editor on a single click instead of waiting for a double click.
  grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  const int widths[kCols] = {25, 80, 40, 80, 40, 80};
  for (int c = 0; c < kCols; ++c) grid->setColumnWidth(c, widths[c]);

  allOnButton = new QPushButton(QStringLiteral("Activar todos"), this);
  allOnButton->setToolTip(QStringLiteral("Activar todos los filtros"));
  allOffButton = new QPushButton(QStringLiteral("Desactivar todos"), this);
  allOffButton->setToolTip(QStringLiteral("Desactivar todos los filtros"));
  filterButton = new QPushButton(QStringLiteral("Filtrar"), this);
  filterButton->setToolTip(QStringLiteral("Aplicar filtros seleccionados"));
  closeButton = new QPushButton(txt::kClose, this);
  allOnButton->setObjectName(QStringLiteral("BtnAllOn"));
  allOffButton->setObjectName(QStringLiteral("BtnAllOff"));
  filterButton->setObjectName(QStringLiteral("BtnFilter"));
  closeButton->setObjectName(QStringLiteral("BClose"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {allOnButton, allOffButton, filterButton}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grid, 1);
  all->addLayout(buttons);
  resize(400, 300);

  connect(model, &QStandardItemModel::itemChanged, this, &FilterWindow::cellChanged);
  connect(allOnButton, &QPushButton::clicked, this, [this] {
    // A refused change leaves the check boxes as the user clicked them, so the grid is rebuilt
    // from the store.
    if (!ctx_.apply(QStringLiteral("activar todos los filtros"),
                    [](Store& st) { return SetAllFiltered(st, true); }))
      Refresh();
  });
  connect(allOffButton, &QPushButton::clicked, this, [this] {
    if (!ctx_.apply(QStringLiteral("desactivar todos los filtros"),
                    [](Store& st) { return SetAllFiltered(st, false); }))
      Refresh();
  });
  connect(filterButton, &QPushButton::clicked, this, &FilterWindow::runFilter);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Sets the row count only when it differs, so existing items are reused; cell() creates a centred
// item the first time a cell is missing.
void FilterWindow::Refresh() {
  const Store& st = ctx_.st;
  updating_ = true;
  QStringList heads = {QStringLiteral("A"), QStringLiteral("min"), QString(),
                       Q(st.InfPro.CriterionSt), QString(), QStringLiteral("max")};
  model->setHorizontalHeaderLabels(heads);
  if (model->rowCount() != st.Nc) model->setRowCount(st.Nc);
  const QColor silver(0xC0, 0xC0, 0xC0), text = palette().color(QPalette::Text);
  for (int r = 0; r < st.Nc; ++r) {
    const TCriterion& cr = st.Criteria[st.CritOrder[r + 1]];
    auto cell = [&](int c) {
      QStandardItem* it = model->item(r, c);
      if (!it) {
        it = new QStandardItem;
        it->setTextAlignment(Qt::AlignCenter);
        model->setItem(r, c, it);
      }
      return it;
    };
    // Greying example: a filtered criterion whose FilterMinType is kBoundNone shows min and its
    // kind in silver and the max side in normal text. An unfiltered criterion greys every column
    // except the name.
    const bool lowOff = cr.FilterMinType == kBoundNone, highOff = cr.FilterMaxType == kBoundNone;
    QStandardItem* on = cell(kColOn);
    on->setCheckable(true);
    on->setEditable(false);
    on->setCheckState(cr.Filtered ? Qt::Checked : Qt::Unchecked);
    cell(kColMin)->setText(Q(FormatFixed(cr.FilterMin, cr.Decs, ctx_.fmt)));
    cell(kColMinKind)->setText(BoundKindCaption(cr.FilterMinType));
    cell(kColName)->setText(Q(cr.Name));
    cell(kColName)->setEditable(false);
    cell(kColMaxKind)->setText(BoundKindCaption(cr.FilterMaxType));
    cell(kColMax)->setText(Q(FormatFixed(cr.FilterMax, cr.Decs, ctx_.fmt)));
    for (int c = 0; c < kCols; ++c) {
      if (c == kColName) continue;
      const bool grey = !cr.Filtered || ((c == kColMin || c == kColMinKind) && lowOff) ||
                        ((c == kColMax || c == kColMaxKind) && highOff);
      cell(c)->setForeground(grey ? silver : text);
    }
  }
  // Filtering needs a scenario, so the button is enabled only while ctx_.tab lies in 1..Ns.
  filterButton->setEnabled(ctx_.tab >= 1 && ctx_.tab <= st.Ns);
  updating_ = false;
}

void FilterWindow::cellChanged(QStandardItem* item) {
  if (updating_) return;
  const Store& st = ctx_.st;
  const int r = item->row();
  // Guards against an item whose row is outside the criteria count.
  if (r < 0 || r >= st.Nc) return;
  const int c = st.CritOrder[r + 1];
  CriterionFilter f = FilterOf(st.Criteria[c]);
  const QString text = item->text();
  bool ok = true;
  // Starts from the criterion's stored filter and changes only the edited field, so one edit never
  // resets the other bounds.
  switch (item->column()) {
    case kColOn: f.Filtered = item->checkState() == Qt::Checked; break;
    case kColMin: ok = ParseNumber(S(text), ctx_.fmt, f.FilterMin); break;
    case kColMax: ok = ParseNumber(S(text), ctx_.fmt, f.FilterMax); break;
    case kColMinKind: f.FilterMinType = KindOf(text); break;
    case kColMaxKind: f.FilterMaxType = KindOf(text); break;
    default: ok = false;
  }
  // A text that is not a number leaves the bound as it was.
  if (!ok || !ctx_.apply(QStringLiteral("filtro del criterio"),
                         [c, f](Store& x) { return SetCriterionFilter(x, c, f); }))
    QMetaObject::invokeMethod(this, &FilterWindow::Refresh, Qt::QueuedConnection);
}

// The result comes from out, not from apply's return value. If fewer than two actions would stay
// active, an error is shown instead of the counts.
void FilterWindow::runFilter() {
  const Store& st = ctx_.st;
  if (ctx_.tab < 1 || ctx_.tab > st.Ns) return;
  const int s = st.ScenOrder[ctx_.tab];
  FilterOutcome out;
  ctx_.apply(QStringLiteral("filtrar"), [s, &out](Store& x) { return Filter(x, s, &out); });
  if (out.TooFew) {
    Ui().ShowError(this, QStringLiteral("Filtrar dejaría menos de dos alternativas activas."));
    return;
  }
  Ui().ShowMessage(this, QStringLiteral("Alternativas filtradas: %1 desactivado - %2 restante")
                             .arg(out.Deactivated)
                             .arg(out.Remaining));
}

}  // namespace orv
