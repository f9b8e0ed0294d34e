/*
 * Shows a Store as a table whose criterion columns and action rows follow fixed header rows and
 * leading columns, reading the scenario from the session's current tab. The model keeps no copy of
 * the store: every data() call reads it afresh through CritAt, ActionAt and Scen, which map
 * display positions to store ids. Edits come in through setData and split into SetText,
 * SetListIndex and SetChecked. Each turns the edit into a captioned change handed to the handler's
 * Apply with a lambda on the Store, so the model never writes the store itself. Reset and the
 * Redraw methods are how views are told to read again.
 */
#include "shell/eval_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include "engine/compute.h"
#include "model/editing.h"
#include "shell/texts.h"
#include "views/palette.h"
#include "views/qt_convert.h"

namespace orv {

using namespace sheet;

namespace {

const QColor kSilver = ToQColor(kClSilver);
const QColor kGreen = ToQColor(kClGreen);
const QColor kRed = ToQColor(kClRed);

}  // namespace

EvalTableModel::EvalTableModel(Store& st, const Session& ses, const TLocaleEntry& fmt,
                               QObject* parent)
    : QAbstractTableModel(parent), st_(st), ses_(ses), fmt_(fmt) {}

// Position 0 is "min", matching ListIndexRole (Min ? 0 : 1) and SetMinMax(i == 0).
const QStringList& EvalTableModel::DirectionList() {
  static const QStringList l{"min", "max"};
  return l;
}
// The six functions, then the assistant's entry.
const QStringList& EvalTableModel::PrefFnList() {
  // Entry i stands for function i + 1, so "V-shape" at 2 is function 3; the last entry opens the
  // assistant instead of being stored.
  static const QStringList l{"Usual", "U-shape", "V-shape", "Nivel", "Lineal", "Gausiano",
                             "Ayuda..."};
  return l;
}
const QStringList& EvalTableModel::ThresholdList() {
  // Position 0 is absolute mode, as in ListIndexRole and SetThresholdMode(i == 0).
  static const QStringList l{"absoluto", "Porcentaje"};
  return l;
}

int EvalTableModel::rowCount(const QModelIndex& parent) const {
  // Header rows come first, then one row per action: with Na = 3 there are kFirstActionRow + 3
  // rows.
  return parent.isValid() ? 0 : st_.Na + kFirstActionRow;
}
int EvalTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : st_.Nc + kFirstCritCol;
}

// Display positions are 1-based into CritOrder, so col kFirstCritCol gives CritOrder[1]; 0 means
// no criterion and every caller checks for it.
int EvalTableModel::CritAt(int col) const {
  int j = col - kFirstCritCol + 1;
  return j >= 1 && j <= st_.Nc ? st_.CritOrder[j] : 0;
}
// Same mapping for rows through ActOrder; 0 outside the action rows.
int EvalTableModel::ActionAt(int row) const {
  int i = row - kFirstActionRow + 1;
  return i >= 1 && i <= st_.Na ? st_.ActOrder[i] : 0;
}
// Tab t picks ScenOrder[t]; an out-of-range tab yields 0, which Foreground and Crossed treat as no
// scenario.
int EvalTableModel::Scen() const {
  int t = ses_.CurrentTab;
  return t >= 0 && t <= st_.Ns ? st_.ScenOrder[t] : 0;
}

// Only the flag and the fold cell's look change here; hiding the section's rows is left to the
// view's owner. Any other row just repaints its fold cell.
void EvalTableModel::SetFolded(int headRow, bool folded) {
  if (headRow == kRowPrefHead) foldedPref_ = folded;
  else if (headRow == kRowStatHead) foldedStat_ = folded;
  else if (headRow == kRowEvalHead) foldedEval_ = folded;
  auto ix = index(headRow, kColFold);
  emit dataChanged(ix, ix);
}
// Rows other than the three section heads are never folded.
bool EvalTableModel::Folded(int headRow) const {
  if (headRow == kRowPrefHead) return foldedPref_;
  if (headRow == kRowStatHead) return foldedStat_;
  return headRow == kRowEvalHead && foldedEval_;
}

QString EvalTableModel::Label(int row) const {
  switch (row) {
    // On tab 0 the name row shows the all-scenarios caption instead of a scenario name.
    case kRowName: return ses_.CurrentTab == 0 ? txt::kAll : Q(st_.Scenarios[Scen()].Name);
    case kRowUnit: return QStringLiteral("Unidad");
    case kRowCluster: return QStringLiteral("Cluster/Grupo");
    case kRowPrefHead: return QStringLiteral("Preferencias");
    case kRowMinMax: return QStringLiteral("Min/Max");
    case kRowWeight: return QStringLiteral("Peso");
    case kRowPrefFn: return QStringLiteral("F. de Preferencia");
    case kRowAbs: return QStringLiteral("Umbrales");
    case kRowQ: return QStringLiteral("- Q: Indiferencia");
    case kRowP: return QStringLiteral("- P: Preferencia");
    case kRowS: return QStringLiteral("- S: Gausiano");
    case kRowStatHead: return QStringLiteral("Estadísticas");
    case kRowMin: return QStringLiteral("Mínimo");
    case kRowMax: return QStringLiteral("Máximo");
    case kRowMean: return QStringLiteral("Media");
    case kRowStd: return QStringLiteral("Desv. est.");
    case kRowEvalHead: return QStringLiteral("Evaluaciones");
    default: return {};
  }
}

// Weight always shows two decimals. Q, P and S use the criterion's decimals only in absolute mode
// and FormatG otherwise. Currency formatting is skipped for bare text, so CopyRole gives plain
// numbers.
QString EvalTableModel::Number(int k, int row, double v, bool bare) const {
  const TCriterion& c = st_.Criteria[k];
  int s = Scen();
  // Bare numbers are what a spreadsheet reads as numbers.
  bool money = c.ScaleType == stCurr && !bare;
  auto withDecs = [&] {
    return money ? Q(FormatMoney(v, c.Decs, c.CurrSt, c.CurrFmt, c.NegCurrFmt, fmt_))
                 : Q(FormatFixed(v, c.Decs, fmt_));
  };
  if (row == kRowWeight) return Q(FormatFixed(v, 2, fmt_));
  if (row >= kRowQ && row <= kRowS) return c.Pref[s].Abs ? withDecs() : Q(FormatG(v, fmt_));
  return withDecs();
}

// forEdit gives FormatShortest so the editor holds the value at full precision rather than the
// rounded display.
QString EvalTableModel::Text(int col, int row, bool forEdit, bool bare) const {
  if (col < kFirstCritCol) {
    if (col == kColName && row < kFirstActionRow) return Label(row);
    if (col == kColName) return Q(st_.Actions[ActionAt(row)].Name);
    return {};
  }
  int k = CritAt(col);
  if (!k) return {};
  const TCriterion& c = st_.Criteria[k];
  int s = Scen();
  bool all = ses_.CurrentTab == 0;
  auto num = [&](double v) {
    return forEdit ? Q(FormatShortest(v, fmt_)) : Number(k, row, v, bare);
  };
  if (row == kRowName) return Q(c.Name);
  if (row == kRowUnit) return Q(c.UnitCrit);
  if (row >= kRowMinMax && row <= kRowS) {
    // Tab 0 covers all scenarios, so no single parameter set can be shown.
    if (all) return txt::kNA;
    const TPrefParams& p = c.Pref[s];
    switch (row) {
      case kRowMinMax: return p.Min ? "min" : "max";
      case kRowWeight: return num(p.Weight);
      // PrefFn outside 1..6 shows empty, e.g. 0 before any function is chosen.
      case kRowPrefFn: return p.PrefFn >= 1 && p.PrefFn <= 6 ? PrefFnList()[p.PrefFn - 1] : QString();
      case kRowAbs: return p.Abs ? "absoluto" : "Porcentaje";
      // A threshold the current function does not use shows NA, and SetText refuses edits to it.
      case kRowQ: return UsesQ(p.PrefFn) ? num(p.Q) : txt::kNA;
      case kRowP: return UsesP(p.PrefFn) ? num(p.P) : txt::kNA;
      case kRowS: return UsesS(p.PrefFn) ? num(p.S) : txt::kNA;
    }
  }
  if (row >= kRowMin && row <= kRowStd) {
    const TCritStat& t = c.Stat[s];
    if (t.NoData) return txt::kNA;
    double v = row == kRowMin ? t.Min : row == kRowMax ? t.Max : row == kRowMean ? t.Mean : t.StdDev;
    return num(v);
  }
  // Action rows on tab 0 show a fixed placeholder, not a value.
  if (row >= kFirstActionRow) {
    if (all) return txt::kAllCell;
    int a = ActionAt(row);
    const TEvalCell& e = st_.Cells[FlatIndex(st_, k, a, s)];
    if (e.Missing) return txt::kNA;
    if (c.ScaleType == stQual) {
      int l = ScaleLevelOf(st_, k, a, s);
      // Level 0 means no level and shows NA.
      return l ? Q(st_.Scales[c.ScaleID].LevelStr[l]) : txt::kNA;
    }
    return num(e.Value);
  }
  return {};
}

// Checks run in priority order: inactive criterion grey, crossed thresholds red, then, on action
// rows only, inactive action or category grey, and last best and worst by the scenario's
// statistics. For a min criterion with values 2, 5 and 9, 2 is green, 9 red and 5 default.
QVariant EvalTableModel::Foreground(int col, int row) const {
  int k = CritAt(col);
  if (!k || row < kRowUnit) return {};
  const TCriterion& c = st_.Criteria[k];
  if (!c.Active) return kSilver;
  if (Crossed(col, row)) return kRed;
  if (row < kFirstActionRow) return {};
  int a = ActionAt(row);
  const TAction& act = st_.Actions[a];
  if (!act.Active || !st_.ActCats[act.CatID].Active) return kSilver;
  int s = Scen();
  // Scenario 0 has no statistics to compare against.
  if (s == 0) return {};
  const TEvalCell& e = st_.Cells[FlatIndex(st_, k, a, s)];
  if (e.Missing) return {};
  const TCritStat& t = c.Stat[s];
  double best = c.Pref[s].Min ? t.Min : t.Max;
  double worst = c.Pref[s].Min ? t.Max : t.Min;
  if (e.Value == worst) return kRed;  // red wins when all values are equal
  if (e.Value == best) return kGreen;
  return {};
}

// The direction, function and threshold-mode rows are lists in any criterion column, and action
// rows are lists only for qualitative scales. Whether the cell may be edited is checked
// separately.
bool EvalTableModel::IsListCell(int col, int row) const {
  int k = CritAt(col);
  if (!k) return false;
  if (row == kRowMinMax || row == kRowPrefFn || row == kRowAbs) return true;
  return row >= kFirstActionRow && st_.Criteria[k].ScaleType == stQual;
}

bool EvalTableModel::CanEditCell(int col, int row) const {
  // Tab 0 and columns without a criterion are read-only everywhere.
  if (ses_.CurrentTab == 0 || !CritAt(col)) return false;
  return (row >= kRowUnit && row <= kRowS && row != kRowCluster && row != kRowPrefHead) ||
         row >= kFirstActionRow;
}

QVariant EvalTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  int col = index.column(), row = index.row();
  bool critCol = col >= kFirstCritCol;
  bool actRow = row >= kFirstActionRow;
  bool head = row == kRowPrefHead || row == kRowStatHead || row == kRowEvalHead;
  switch (role) {
    case Qt::DisplayRole:
      return Text(col, row, false);
    case Qt::EditRole:
      return Text(col, row, true);
    case CopyRole:
      return Text(col, row, false, true);
    // The first matching kind wins; the name cell in the check column shows the scenario's
    // coalition shape.
    case KindRole: {
      CellKind kind = CellKind::Text;
      if (col == kColFold && head) kind = CellKind::Fold;
      else if ((row == kRowCheck && critCol) || (col == kColCheck && actRow)) kind = CellKind::Check;
      else if ((row == kRowName && (critCol || col == kColName)) || (col == kColName && actRow))
        kind = CellKind::Button;
      else if ((row == kRowCluster && critCol) || (col == kColShape && actRow) ||
               (row == kRowName && col == kColCheck))
        kind = CellKind::Shape;
      return static_cast<int>(kind);
    }
    case CheckedRole:
      if (row == kRowCheck && critCol) return st_.Criteria[CritAt(col)].Active;
      if (col == kColCheck && actRow) return st_.Actions[ActionAt(row)].Active;
      return {};
    case ShapeRole:
    case ShapeLineRole:
    case ShapeFillRole: {
      // A default shape with zero colours is never returned; cells with no shape give an invalid
      // value, which the delegate skips.
      TShapeType shape{};  // none
      TColor line = 0, fill = 0;
      if (row == kRowCluster && critCol) {
        const TCritCat& g = st_.CritCats[st_.Criteria[CritAt(col)].CatID];
        const TCluster& cl = st_.Clusters[g.ClusterID];
        shape = cl.Shape, line = g.Color, fill = cl.Fill;
      } else if (col == kColShape && actRow) {
        const TActCat& cat = st_.ActCats[st_.Actions[ActionAt(row)].CatID];
        shape = cat.Shape, line = cat.Color, fill = cat.Fill;
      } else if (row == kRowName && col == kColCheck && ses_.CurrentTab != 0) {
        const TCoalition& co = st_.Coalitions[st_.Scenarios[Scen()].CoaID];
        shape = co.Shape, line = co.Color, fill = co.Fill;
      } else {
        return {};
      }
      if (role == ShapeRole) return shape;
      return ToQColor(role == ShapeLineRole ? line : fill);
    }
    case FoldedRole:
      return head ? QVariant(Folded(row)) : QVariant();
    case ListRole:
    case ListIndexRole: {
      if (!IsListCell(col, row)) return {};
      int k = CritAt(col), s = Scen();
      const TCriterion& c = st_.Criteria[k];
      if (row == kRowMinMax)
        return role == ListRole ? QVariant(DirectionList()) : QVariant(c.Pref[s].Min ? 0 : 1);
      if (row == kRowPrefFn)
        return role == ListRole ? QVariant(PrefFnList()) : QVariant(c.Pref[s].PrefFn - 1);
      if (row == kRowAbs)
        return role == ListRole ? QVariant(ThresholdList()) : QVariant(c.Pref[s].Abs ? 0 : 1);
      if (role == ListIndexRole) {
        int a = ActionAt(row);
        // A missing value maps to 0, the NA entry at the head of the list, so level l sits at
        // position l.
        return st_.Cells[FlatIndex(st_, k, a, s)].Missing ? 0 : ScaleLevelOf(st_, k, a, s);
      }
      // NA goes first so list positions equal level numbers and choosing position 0 clears the
      // value.
      QStringList l{txt::kNA};
      const TScale& sc = st_.Scales[c.ScaleID];
      for (int i = 1; i <= sc.Nlevels; ++i) l << Q(sc.LevelStr[i]);
      return l;
    }
    case Qt::ToolTipRole:
      // A name cut short in its button can still be read in full.
      if ((row == kRowName && critCol) || (col == kColName && actRow)) return Text(col, row, false);
      if (Crossed(col, row)) return txt::kThresholdsCrossedTip;
      return {};
    case Qt::FontRole:
      if (col == kColName && (row == kRowName || head)) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::ForegroundRole:
      return Foreground(col, row);
    case Qt::BackgroundRole:
      // Section heads get a button-coloured band from column 1 on.
      if (head && col >= 1) return QGuiApplication::palette().button();
      return {};
    case Qt::TextAlignmentRole:
      if (row == kRowCheck || col <= kColCheck) return int(Qt::AlignCenter);
      if (critCol) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    // Borders frame the shape column and underline the check and cluster rows from the name column
    // on.
    case BorderRole: {
      int b = 0;
      if (col == kColShape) b |= BorderLeft | BorderRight;
      if (row == kRowCheck && col >= kColName) b |= BorderBottom;
      if (row == kRowCluster && col >= kColName) b |= BorderTop | BorderBottom;
      return b;
    }
    default:
      return {};
  }
}

bool EvalTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Without a handler every edit is refused.
  if (!index.isValid() || !handler_) return false;
  const int col = index.column(), row = index.row();
  switch (role) {
    case Qt::EditRole: return SetText(col, row, value.toString());
    case ListIndexRole: return SetListIndex(col, row, value.toInt());
    case Qt::CheckStateRole: return SetChecked(col, row, value.toBool());
    default: return false;
  }
}

// Typed text is matched against the cell's list, parsed as a number, or stored as the unit,
// depending on the row.
bool EvalTableModel::SetText(int col, int row, const QString& text) {
  const int k = CritAt(col);
  if (!CanEditCell(col, row)) return false;
  const int s = Scen();
  // A list entry typed as text goes the way of a choice.
  if (IsListCell(col, row)) {
    const QString t = text.trimmed();
    // "?" on an action row clears the value, like choosing NA.
    if (row >= kFirstActionRow && t == "?") return SetListIndex(col, row, 0);
    const QStringList entries = data(index(row, col), ListRole).toStringList();
    const int i = entries.indexOf(t);
    return i >= 0 && SetListIndex(col, row, i);
  }
  if (row == kRowUnit) {
    const std::string unit = text.toStdString();
    return handler_->Apply(QStringLiteral("unidad"),
                           [=](Store& st) { return SetUnit(st, k, unit); });
  }
  if (row >= kFirstActionRow) {
    const int a = ActionAt(row);
    // "?" marks the evaluation missing; the 0 passed with it is not used as a value.
    if (text.trimmed() == "?")
      return handler_->Apply(QStringLiteral("evaluación"),
                             [=](Store& st) { return SetEvaluation(st, k, a, s, 0, true); });
    double v = 0;
    // Numbers are read in the session's locale; text that fails is reported and nothing is stored.
    if (!ParseNumber(text.toStdString(), fmt_, v)) {
      handler_->NotANumber(text);
      return false;
    }
    return handler_->Apply(QStringLiteral("evaluación"),
                           [=](Store& st) { return SetEvaluation(st, k, a, s, v, false); });
  }
  struct Param { int row; PrefParam which; const char* caption; bool complains; };
  // Only P and S name a bad number; a bad weight or Q is refused quietly.
  static const Param params[] = {{kRowWeight, PrefParam::Weight, "peso", false},
                                 {kRowQ, PrefParam::Q, "umbral Q", false},
                                 {kRowP, PrefParam::P, "umbral P", true},
                                 {kRowS, PrefParam::S, "umbral S", true}};
  for (const Param& p : params) {
    if (row != p.row) continue;
    const int fn = st_.Criteria[k].Pref[s].PrefFn;
    // Weight always applies; a threshold only when the current function uses it.
    const bool applies = p.which == PrefParam::Weight || (p.which == PrefParam::Q && UsesQ(fn)) ||
                         (p.which == PrefParam::P && UsesP(fn)) ||
                         (p.which == PrefParam::S && UsesS(fn));
    if (!applies) return false;
    double v = 0;
    if (!ParseNumber(text.toStdString(), fmt_, v)) {
      if (p.complains) handler_->NotANumber(text);
      return false;
    }
    const PrefParam which = p.which;
    const TPrefParams& cur = st_.Criteria[k].Pref[s];
    // The pair as it would be after the edit is tested: setting Q = 5 while P stays 3 tests (5,
    // 3), and a refusal stores nothing.
    if (which == PrefParam::Q || which == PrefParam::P) {
      const double q = which == PrefParam::Q ? v : cur.Q, pv = which == PrefParam::P ? v : cur.P;
      if (RefuseCrossed(k, fn, q, pv)) return false;
    }
    return handler_->Apply(QString::fromUtf8(p.caption),
                           [=](Store& st) { return SetPrefParam(st, k, s, which, v); });
  }
  return false;
}

// The message shows both thresholds in the criterion's own display format. Returns true when the
// edit must be dropped.
bool EvalTableModel::RefuseCrossed(int k, int fn, double q, double p) {
  if (!ThresholdsCrossed(fn, q, p)) return false;
  handler_->Refused(txt::ThresholdsCrossed(Number(k, kRowQ, q), Number(k, kRowP, p)));
  return true;
}

// Only the Q and P rows of a real scenario can be crossed; this drives both the red text and the
// tooltip.
bool EvalTableModel::Crossed(int col, int row) const {
  const int k = CritAt(col), s = Scen();
  if (!k || s == 0 || (row != kRowQ && row != kRowP)) return false;
  const TPrefParams& p = st_.Criteria[k].Pref[s];
  return ThresholdsCrossed(p.PrefFn, p.Q, p.P);
}

bool EvalTableModel::SetListIndex(int col, int row, int i) {
  const int k = CritAt(col);
  // A negative index is refused; for levels, no upper bound is checked here.
  if (!CanEditCell(col, row) || !IsListCell(col, row) || i < 0) return false;
  const int s = Scen();
  if (row >= kFirstActionRow) {
    const int a = ActionAt(row);
    return handler_->Apply(QStringLiteral("evaluación"),
                           [=](Store& st) { return SetEvaluationLevel(st, k, a, s, i); });
  }
  if (row == kRowPrefFn && i == PrefFnList().size() - 1) {
    // The assistant stores its own choice, if any; the list shows the
    // function stored.
    handler_->prefFunctionAssistant(k);
    return false;
  }
  // A new function is tested against the current Q and P, since the same pair may be fine under
  // one function and crossed under another.
  if (row == kRowPrefFn && RefuseCrossed(k, i + 1, st_.Criteria[k].Pref[s].Q,
                                          st_.Criteria[k].Pref[s].P))
    return false;
  if (row == kRowPrefFn)
    return handler_->Apply(QStringLiteral("función de preferencia"),
                           [=](Store& st) { return SetPrefFunction(st, k, s, i + 1); });
  // The min/max and threshold lists hold two entries, so only 0 and 1 are stored.
  if (i > 1) return false;
  if (row == kRowMinMax)
    return handler_->Apply(QStringLiteral("min/max"),
                           [=](Store& st) { return SetMinMax(st, k, s, i == 0); });
  if (row == kRowAbs)
    return handler_->Apply(QStringLiteral("umbrales"),
                           [=](Store& st) { return SetThresholdMode(st, k, s, i == 0); });
  return false;
}

bool EvalTableModel::SetChecked(int col, int row, bool checked) {
  // Criterion boxes sit in the check row and action boxes in the check column; a position with no
  // item is refused.
  if (row == kRowCheck && col >= kFirstCritCol) {
    const int k = CritAt(col);
    if (!k) return false;
    return handler_->Apply(
        checked ? QStringLiteral("activar criterio") : QStringLiteral("desactivar criterio"),
        [=](Store& st) { return SetActive(st, ItemKind::Criterion, k, checked); });
  }
  if (col == kColCheck && row >= kFirstActionRow) {
    const int a = ActionAt(row);
    if (!a) return false;
    return handler_->Apply(
        checked ? QStringLiteral("activar alternativa") : QStringLiteral("desactivar alternativa"),
        [=](Store& st) { return SetActive(st, ItemKind::Action, a, checked); });
  }
  return false;
}

// Every cell can be selected; CanEditCell alone decides which can be edited.
Qt::ItemFlags EvalTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.isValid() && CanEditCell(index.column(), index.row())) f |= Qt::ItemIsEditable;
  return f;
}

// An empty reset makes views query row and column counts again after actions or criteria are added
// or removed.
void EvalTableModel::Reset() {
  beginResetModel();
  endResetModel();
}

void EvalTableModel::RedrawCol(int j) {
  // j is a 1-based display position, so j = 1 is column kFirstCritCol; a position past the last
  // column is ignored.
  int col = j + kFirstCritCol - 1;
  if (col >= columnCount()) return;
  emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

void EvalTableModel::RedrawRow(int i) {
  // i is a 1-based action position, so i = 1 is row kFirstActionRow; rows past the end are
  // ignored.
  int row = i + kFirstActionRow - 1;
  if (row >= rowCount()) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void EvalTableModel::RedrawRange(int row0, int col0, int row1, int col1) {
  // An inverted range emits nothing.
  if (row1 < row0 || col1 < col0) return;
  emit dataChanged(index(row0, col0), index(row1, col1));
}

}  // namespace orv
