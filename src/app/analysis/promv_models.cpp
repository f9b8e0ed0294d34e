/*
 * Serves the three PROMETHEE V grids straight from the store: each data() call reads the current
 * store fields, so the only state kept here is the solution grids' filled flag and the per-action
 * toggle marks. The constraint grid never writes the store itself; setData hands typed values,
 * combo picks and box clicks to the ConstraintEdits handler and passes on its answer. The two
 * solution grids report no rows or columns until Fill and none again after Clear, which empties
 * them while a solve runs. Reset, RedrawRow and RedrawComparison only tell the views to read again
 * after the store has changed elsewhere.
 */
#include "analysis/promv_models.h"

#include <QBrush>
#include <QFont>

#include "engine/promv.h"
#include "shell/eval_model.h"
#include "views/palette.h"
#include "views/qt_convert.h"

namespace orv {

namespace {

// Palette colours converted once: silver greys constraint cells that are off, green and red mark
// selections, feasibility and broken constraints.
const QColor kSilver = ToQColor(kClSilver);
const QColor kGreen = ToQColor(kClGreen);
const QColor kRed = ToQColor(kClRed);

// Alignment flags held as plain ints, the form that the TextAlignmentRole branches return.
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Shape, outline colour or fill of the category of action a; ShapeFillRole and any other role fall
// through to the fill. CatID is used directly as the index into ActCats.
QVariant ShapeData(const Store& st, int a, int role) {
  const TActCat& cat = st.ActCats[static_cast<std::size_t>(st.Actions[a].CatID)];
  if (role == ShapeRole) return cat.Shape;
  if (role == ShapeLineRole) return ToQColor(cat.Color);
  return ToQColor(cat.Fill);
}

// Net flow of action a in scenario s, or 0.0 when Phi has no row for a; only the action index is
// checked against the size.
double PhiOf(const Store& st, int a, int s) {
  return a < static_cast<int>(st.Phi.size()) ? st.Phi[a][s] : 0.0;
}

// Selection flag of action a, or -1 when the vector is too short; Word shows -1 as n/a and the
// colour rules skip it.
int SelectionOf(const std::vector<int>& x, int a) {
  return a < static_cast<int>(x.size()) ? x[a] : -1;
}

// Element k of a left-hand-side vector, or 0.0 past its end.
double At(const std::vector<double>& v, int k) {
  return k < static_cast<int>(v.size()) ? v[k] : 0.0;
}

}  // namespace

// ------------------------------------------------------------------ constraintGrid

ConstraintGridModel::ConstraintGridModel(Store& st, const TLocaleEntry& fmt, QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

// Items in combo index order, where index = LGE + 1: LGE -1, 0 and 1 map to items 0, 1 and 2.
// comboChanged undoes this with index - 1.
const QStringList& ConstraintGridModel::RelationList() {
  static const QStringList list{QStringLiteral("<="), QStringLiteral(" ="), QStringLiteral(">=")};
  return list;
}

// Rows 0..2 are fixed and constraint rows 3..NConstraints follow, so at least three rows exist
// even with fewer than two constraints. Example: NConstraints 5 gives 6 rows, 0 to 5. Constraints
// 1 and 2 have no row of their own here.
int ConstraintGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(st_.NConstraints, 2) + 1;
}

// Column 0 is the check box, 1 the name, 2..Na+1 the actions, Na+2 the relation and Na+3 the
// right-hand side.
int ConstraintGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : st_.Na + 4;
}

// Column col holds position col - 1 of ActOrder; a position below 1, above Na or past the end of
// ActOrder gives 0. Example with Na = 3: column 2 gives ActOrder[1], while column 5 (the relation)
// gives position 4 and so 0.
int ConstraintGridModel::ActionAt(int col) const {
  const int pos = col - 1;
  if (pos < 1 || pos > st_.Na || pos >= static_cast<int>(st_.ActOrder.size())) return 0;
  return st_.ActOrder[pos];
}

// forEdit picks the shortest form instead of the two-decimal display, so an editor opened on
// 1.2345 starts from 1.2345, not 1.23.
QString ConstraintGridModel::Text(int col, int row, bool forEdit) const {
  const int a = ActionAt(col);
  if (row == 1) {
    if (col == 1) return QStringLiteral("Flujo Neto");
    // Net flows appear only for effectively active actions and come from the current scenario; any
    // other cell in this row stays blank.
    if (a && ActionEffActive(st_, a))
      return Q(FormatFixed(PhiOf(st_, a, CurrentScenario(st_)), 4, fmt_));
    return {};
  }
  // Row 0 gives the short names. Row 2 gets no text from here because the delegate paints its
  // shapes from the shape roles.
  if (row == 0) return a ? Q(st_.Actions[a].Short) : QString();
  if (row < 3 || row > st_.NConstraints) return {};
  const TConstraint& k = st_.Constraints[row];
  auto number = [&](double v) {
    return Q(forEdit ? FormatShortest(v, fmt_) : FormatFixed(v, 2, fmt_));
  };
  if (col == 1) return Q(k.Name);
  // The coefficient is indexed by action id, not by column; the relation and right-hand-side
  // columns reach their own tests below because ActionAt gives 0 for them.
  if (a) return number(k.A[a]);
  if (col == RelationCol()) return RelationText(k.LGE);
  if (col == RhsCol()) return number(k.B);
  return {};
}

QVariant ConstraintGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column(), row = index.row();
  const int a = ActionAt(col);
  // Only constraint rows get check boxes, lists, edits and greyed text.
  const bool constraintRow = row >= 3 && row <= st_.NConstraints;
  switch (role) {
    case Qt::DisplayRole:
      return Text(col, row, false);
    case Qt::EditRole:
      return Text(col, row, true);
    case KindRole:
      // The kind tells the shared delegate what to paint: a check box in column 0 of constraint
      // rows, buttons on action short names and on constraint names, shapes in row 2, and text
      // everywhere else.
      if (constraintRow && col == 0) return static_cast<int>(CellKind::Check);
      if ((row == 0 && a) || (constraintRow && col == 1)) return static_cast<int>(CellKind::Button);
      if (row == 2 && a) return static_cast<int>(CellKind::Shape);
      return static_cast<int>(CellKind::Text);
    case CheckedRole:
      return constraintRow && st_.Constraints[row].Active;
    case ShapeRole:
    case ShapeLineRole:
    case ShapeFillRole:
      if (row == 2 && a) return ShapeData(st_, a, role);
      return {};
    case ListRole:
      if (constraintRow && col == RelationCol()) return RelationList();
      return {};
    case ListIndexRole:
      // LGE + 1 turns the stored relation into its index in RelationList.
      if (constraintRow && col == RelationCol()) return st_.Constraints[row].LGE + 1;
      return {};
    case Qt::TextAlignmentRole:
      return (col <= 1 || col == RelationCol()) ? kCentre : kRight;
    case Qt::FontRole:
      if (row == 1 && col == 1) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::ForegroundRole:
      // Greys the coefficient, relation and right-hand-side cells of a constraint that is off, and
      // the coefficients of actions that are not effectively active. The relation and right-hand
      // side have no action, so only the first test applies to them.
      if (constraintRow && col >= 2 &&
          (!st_.Constraints[row].Active || (a && !ActionEffActive(st_, a))))
        return kSilver;
      return {};
    default:
      return {};
  }
}

bool ConstraintGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // With no handler every edit is refused. The handler, not the model, changes the store: EditRole
  // returns its verdict so the view can reject the text, while combo and check-box changes always
  // report success.
  if (!handler_ || !index.isValid()) return false;
  switch (role) {
    case Qt::EditRole:
      return handler_->CellValidate(index.column(), index.row(), value.toString());
    case ListIndexRole:
      handler_->comboChanged(index.column(), index.row(), value.toInt());
      return true;
    case Qt::CheckStateRole:
      handler_->checkBoxClicked(index.column(), index.row());
      return true;
    default:
      return false;
  }
}

Qt::ItemFlags ConstraintGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Coefficients, relation and right-hand side are editable on constraint rows; the name column
  // instead opens a dialog through its button.
  if (index.row() >= 3 && index.row() <= st_.NConstraints && index.column() >= 2)
    f |= Qt::ItemIsEditable;
  return f;
}

void ConstraintGridModel::Reset() {
  // An empty reset: the store has already changed, and this makes the views ask again for row and
  // column counts after constraints or actions were added or removed.
  beginResetModel();
  endResetModel();
}

void ConstraintGridModel::RedrawRow(int row) {
  // Rows out of range are ignored, such as a row that has just been deleted.
  if (row < 0 || row >= rowCount()) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ----------------------------------------------------------------- actionGrid

SolutionActionsModel::SolutionActionsModel(const Store& st, const TLocaleEntry& fmt,
                                           QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

int SolutionActionsModel::rowCount(const QModelIndex& parent) const {
  // Row 0 holds headers, row 1 totals and rows 2..Na+1 the actions; there are no rows before Fill
  // or after Clear.
  return parent.isValid() || !filled_ ? 0 : st_.Na + 2;
}

// The same mapping as the constraint grid, moved to rows: row 2 gives ActOrder[1].
int SolutionActionsModel::ActionAt(int row) const {
  const int pos = row - 1;
  if (pos < 1 || pos > st_.Na || pos >= static_cast<int>(st_.ActOrder.size())) return 0;
  return st_.ActOrder[pos];
}

// -1 means there is no selection value, 0 means no and any other value means yes; english picks
// the word shown on a toggled button.
QString SolutionActionsModel::Word(int v, bool english) const {
  if (v < 0) return QStringLiteral("n/a");
  if (v == 0) return QStringLiteral("No");
  return english ? QStringLiteral("Yes") : QStringLiteral("Si");
}

QVariant SolutionActionsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column(), row = index.row();
  const int a = ActionAt(row);
  const bool active = a && ActionEffActive(st_, a);
  const int opt = a ? SelectionOf(st_.OptimalSelection, a) : -1;
  const int cmp = a ? SelectionOf(st_.CompareSelection, a) : -1;
  // The english word is used only for an action that is toggled and inside english_.
  const bool english = a && a < static_cast<int>(english_.size()) && english_[a];
  switch (role) {
    case Qt::DisplayRole:
      if (row == 0) {
        // Header texts by column; column 0 shows the store's actions caption instead. The five
        // entries match the five columns.
        static const char* heads[] = {"", "", "Flujo Neto", "Optimo", "Comparar"};
        return col == 0 ? Q(st_.InfPro.ActionsSt) : QString::fromUtf8(heads[col]);
      }
      if (row == 1) {
        if (col == 2) return QStringLiteral("Total:");
        if (col == 3) return Q(FormatFixed(st_.OptimalValue, 4, fmt_));
        if (col == 4) return Q(FormatFixed(st_.CompareValue, 4, fmt_));
        return {};
      }
      if (!a) return {};
      if (col == 0) return Q(st_.Actions[a].Name);
      if (col == 1) return {};
      if (!active) return QStringLiteral("n/a");
      // The net flow comes from the scenario held in PromVScen, while the constraint grid reads
      // the current scenario.
      if (col == 2) return Q(FormatFixed(PhiOf(st_, a, st_.PromVScen), 4, fmt_));
      if (col == 3) return Word(opt, false);
      return Word(cmp, english);
    case KindRole:
      if (a && col == 0) return static_cast<int>(CellKind::Button);
      if (a && col == 1) return static_cast<int>(CellKind::Shape);
      // Only the comparison cells of active actions are buttons, which is what lets a click reach
      // actionButtonClicked; inactive actions show n/a as plain text.
      if (a && col == 4 && active) return static_cast<int>(CellKind::Button);
      return static_cast<int>(CellKind::Text);
    case ShapeRole:
    case ShapeLineRole:
    case ShapeFillRole:
      if (a && col == 1) return ShapeData(st_, a, role);
      return {};
    case Qt::TextAlignmentRole:
      if (col == 0 && a) return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
      return col == 2 ? kRight : kCentre;
    case Qt::BackgroundRole:
      if (row == 0 && col == 3) return QBrush(kGreen);
      if (row == 0 && col == 4) return QBrush(st_.CompareFeasible ? kGreen : kRed);
      // Selection cells are green for 1 and red for 0; a negative value leaves the cell white.
      if (row >= 2 && active && col == 3 && opt >= 0) return QBrush(opt == 1 ? kGreen : kRed);
      if (row >= 2 && active && col == 4 && cmp >= 0) return QBrush(cmp == 1 ? kGreen : kRed);
      return QBrush(Qt::white);
    case Qt::ForegroundRole:
      if (row == 1 && col == 3) return kGreen;
      if (row == 1 && col == 4)
        return st_.CompareFeasible && st_.CompareValue >= st_.OptimalValue ? kGreen : kRed;
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags SolutionActionsModel::flags(const QModelIndex&) const {
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SolutionActionsModel::Fill() {
  beginResetModel();
  // One mark per action id, with index 0 unused; all marks start at zero, so every button says Si
  // or No again.
  english_.assign(static_cast<std::size_t>(st_.Na) + 1, 0);
  filled_ = true;
  endResetModel();
}

void SolutionActionsModel::Clear() {
  beginResetModel();
  filled_ = false;
  endResetModel();
}

void SolutionActionsModel::Toggled(int a) {
  // An id out of range is not marked, but the redraw still happens.
  if (a > 0 && a < static_cast<int>(english_.size())) english_[a] = 1;
  RedrawComparison();
}

void SolutionActionsModel::RedrawComparison() {
  if (!filled_) return;
  // Redraws every row through column 4 because the total row changes with each toggle. The filled_
  // guard avoids index(-1, ...) on an empty grid.
  emit dataChanged(index(0, 0), index(rowCount() - 1, 4));
}

// -------------------------------------------------------------- solutionConstraintGrid

SolutionConstraintsModel::SolutionConstraintsModel(const Store& st, const TLocaleEntry& fmt,
                                                   QObject* parent)
    : QAbstractTableModel(parent), st_(st), fmt_(fmt) {}

int SolutionConstraintsModel::rowCount(const QModelIndex& parent) const {
  // Row 0 holds the Optimo and Comparar headers, row 1 the LHS and RHS labels, then one row for
  // each constraint 1..NConstraints, including constraints 1 and 2 that the constraint grid leaves
  // out.
  return parent.isValid() || !filled_ ? 0 : st_.NConstraints + 2;
}

QVariant SolutionConstraintsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column(), row = index.row();
  // Row r shows constraint r - 1.
  const int k = row - 1;
  const bool constraintRow = k >= 1 && k <= st_.NConstraints;
  const TConstraint* c = constraintRow ? &st_.Constraints[k] : nullptr;
  switch (role) {
    case Qt::DisplayRole:
      if (row == 0) {
        if (col == 0) return QStringLiteral("Restricciones");
        if (col == 1) return QStringLiteral("Optimo");
        if (col == 4) return QStringLiteral("Comparar");
        return {};
      }
      if (row == 1) {
        if (col == 1 || col == 4) return QStringLiteral("LHS");
        if (col == 3 || col == 6) return QStringLiteral("RHS");
        return {};
      }
      if (!c) return {};
      if (col == 0) return Q(c->Name);
      // Left-hand side of the optimal or the compared selection, 0 when the vector is too short;
      // inactive constraints show n/a.
      if (col == 1 || col == 4) {
        if (!c->Active) return QStringLiteral("n/a");
        return Q(FormatFixed(At(col == 1 ? st_.OptimalLHS : st_.CompareLHS, k), 2, fmt_));
      }
      if (col == 2 || col == 5) return RelationText(c->LGE);
      // Columns 3 and 6 both show the right-hand side.
      return Q(FormatFixed(c->B, 2, fmt_));
    case KindRole:
      return static_cast<int>(c && col == 0 ? CellKind::Button : CellKind::Text);
    case Qt::TextAlignmentRole:
      if (row >= 2 && (col == 1 || col == 3 || col == 4 || col == 6)) return kRight;
      return kCentre;
    case Qt::BackgroundRole:
      if (row == 0 && col >= 1 && col <= 3) return QBrush(kGreen);
      // The comparison header turns red when the compared selection is infeasible.
      if (row == 0 && col >= 4) return QBrush(st_.CompareFeasible ? kGreen : kRed);
      return QBrush(Qt::white);
    case Qt::ForegroundRole:
      if (c && col >= 4) {
        // An inactive constraint never counts as broken, so it shows green.
        const bool broken = c->Active && !ConstraintHolds(*c, At(st_.CompareLHS, k));
        return broken ? kRed : kGreen;
      }
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags SolutionConstraintsModel::flags(const QModelIndex&) const {
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SolutionConstraintsModel::Fill() {
  beginResetModel();
  filled_ = true;
  endResetModel();
}

void SolutionConstraintsModel::Clear() {
  beginResetModel();
  filled_ = false;
  endResetModel();
}

void SolutionConstraintsModel::RedrawComparison() {
  if (!filled_) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, 6));
}

}  // namespace orv
