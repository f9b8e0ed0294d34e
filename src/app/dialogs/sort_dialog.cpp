/*
 * Builds the "Clasificar" dialog as one tab per kind of ordered item. Each tab has a list, move
 * buttons and the sorts its kPages entry names, all working on w_, a copy of the store's display
 * orders taken at construction. Moves and sorts rewrite one vector of w_ and redraw that tab's
 * list; each change enables "Aplicar". "Aplicar" hands a copy of w_ and the shown scenario to the
 * context's apply step. The criterion picker opens modally from the action sort "Por criterio..."
 * and yields a criterion id or 0.
 */
#include "dialogs/sort_dialog.h"

#include <QCollator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;

// textById is indexed by id, so every id in ids must be below its size; sortBy sizes it one past
// the count so ids 1..n fit. A sort key is built once per slot, so each comparison is a key
// compare rather than a fresh locale collation.
void SortByText(std::vector<int>& ids, const std::vector<QString>& textById, bool descending) {
  QCollator collator;  // the system locale
  collator.setCaseSensitivity(Qt::CaseSensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(textById.size());
  for (const QString& t : textById) keys.push_back(collator.sortKey(t));
  // The comparator reads keys by id, not by position. With "b" at id 1 and "a" at id 2, ascending
  // gives {2, 1}; descending only flips the sign test, so equal keys compare false both ways.
  SortIds(ids, [&keys, descending](int a, int b) {
    const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
    return descending ? c > 0 : c < 0;
  });
}

// ---------------------------------------------------------------- criterion

SelectCriterionDialog::SelectCriterionDialog(const Store& st, QWidget* parent)
    : QDialog(parent), st_(st) {
  setObjectName(QStringLiteral("TFDialSelCrit"));
  setWindowTitle(QStringLiteral("Seleccionar criterio"));
  criteriaList = new QListWidget(this);
  criteriaList->setObjectName(QStringLiteral("LBCrit"));
  // Rows follow the criteria's display order, whose positions start at 1: row 0 holds
  // CritOrder[1].
  for (int p = 1; p <= st.Nc; ++p) criteriaList->addItem(Q(st.Criteria[st.CritOrder[p]].Name));
  // Row 0 is preselected so Ok or a double click returns a criterion without a click first; with
  // no criteria the list stays empty and has no current row.
  criteriaList->setCurrentRow(0);
  okButton = new QPushButton(QStringLiteral("Ok"), this);
  cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* all = new QVBoxLayout(this);
  all->addWidget(criteriaList, 1);
  all->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(criteriaList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int SelectCriterionDialog::criterion() const {
  const int row = criteriaList->currentRow();
  // Maps the row back through the display order. No selection (-1) or a row past Nc gives 0, which
  // the action sort treats as cancelled. Example: row 2 returns CritOrder[3].
  return row >= 0 && row < st_.Nc ? st_.CritOrder[row + 1] : 0;
}

// ---------------------------------------------------------------- ordering

namespace {

// sorts and enabled run in parallel, one flag per sort button; direction adds the
// ascending/descending pair that sortBy reads, and reset adds "Restablecer".
struct PageText {
  const char* caption;
  std::vector<const char*> sorts;
  std::vector<bool> enabled;
  bool direction, reset;
};

// One entry per Page value in enum order, so kPages[p] describes tab p. Only Alternativas and
// Criterios have direction and reset, which the reset handler relies on when it picks Act or Crit.
const PageText kPages[SortDialog::NumPages] = {
    {"Alternativas",
     {"Por nombre", "Por nombre corto", "Por categoría", "Por flujo neto", "Por criterio..."},
     {true, true, true, true, true}, true, true},
    {"Categorias", {"Por nombre"}, {false}, false, false},
    {"Criterios", {"Por nombre", "Por nombre corto", "Por grupo", "Por peso"},
     {true, true, true, true}, true, true},
    {"Grupos", {"Por nombre", "Por cluster"}, {true, false}, false, false},
    {"Clusters", {"Por nombre"}, {false}, false, false},
    {"Escenarios", {"Por nombre", "Por nombre corto"}, {false, false}, false, false},
    {"Coaliciones", {"Por nombre", "Por nombre corto", "Por peso"}, {false, false, false}, false,
     false},
};

}  // namespace

SortDialog::SortDialog(const DialogContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), w_(OrdersOf(ctx.st)) {
  setObjectName(QStringLiteral("TFSort"));
  setWindowTitle(QStringLiteral("Clasificar"));
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl"));
  const Store& st = ctx_.st;
  // True only when the main table shows a single scenario, at positions 1..Ns.
  const bool scenarioTab = ctx_.tab >= 1 && ctx_.tab <= st.Ns;
  for (int p = 0; p < NumPages; ++p) {
    const PageText& t = kPages[p];
    PageControls& c = controls[static_cast<std::size_t>(p)];
    auto* page = new QWidget(pages);
    c.list = new QListWidget(page);
    c.list->setObjectName(QStringLiteral("LBList%1").arg(p));
    auto button = [page](const QString& text, const QString& hint) {
      auto* b = new QPushButton(text, page);
      b->setToolTip(hint);
      // Not auto-default, so Enter does not press a move or sort button that has focus.
      b->setAutoDefault(false);
      return b;
    };
    c.first = button(QStringLiteral("Primero"), {});
    c.up = button(QStringLiteral("Subir"), {});
    c.down = button(QStringLiteral("Bajar"), {});
    c.last = button(QStringLiteral("Último"), {});
    auto* moves = new QVBoxLayout;
    for (QPushButton* b : {c.first, c.up, c.down, c.last}) moves->addWidget(b);
    moves->addStretch(1);
    auto* sorts = new QVBoxLayout;
    for (std::size_t k = 0; k < t.sorts.size(); ++k) {
      QPushButton* b = button(QString::fromUtf8(t.sorts[k]), {});
      b->setEnabled(t.enabled[k]);
      c.sorts.push_back(b);
      sorts->addWidget(b);
      // k is captured by value, so each sort button calls sortBy with its own index into the
      // page's captions.
      connect(b, &QPushButton::clicked, this, [this, p, k] { sortBy(p, static_cast<int>(k)); });
    }
    if (t.direction) {
      auto* box = new QGroupBox(page);
      auto* lay = new QVBoxLayout(box);
      c.ascending = new QRadioButton(QStringLiteral("Ascendente"), box);
      c.descending = new QRadioButton(QStringLiteral("Descendente"), box);
      // Pages without a direction leave both radio pointers null, which sortBy reads as ascending.
      c.ascending->setChecked(true);
      lay->addWidget(c.ascending);
      lay->addWidget(c.descending);
      sorts->addWidget(box);
    }
    if (t.reset) {
      c.reset = button(QStringLiteral("Restablecer"), QStringLiteral("Restablecer orden original"));
      sorts->addWidget(c.reset);
      connect(c.reset, &QPushButton::clicked, this, [this, p] {
        // Reloads from the store rather than from the first copy, and replaces only this page's
        // vector; other pages keep their unapplied edits.
        const WorkingOrders now = OrdersOf(ctx_.st);
        *listOf(p) = p == Actions ? now.Act : now.Crit;
        fillList(p, 0);
      });
    }
    sorts->addStretch(1);
    auto* lay = new QHBoxLayout(page);
    lay->addWidget(c.list, 1);
    lay->addLayout(moves);
    lay->addLayout(sorts);
    pages->addTab(page, QString::fromUtf8(t.caption));
    const std::pair<QPushButton*, Move> moveButtons[] = {
        {c.first, Move::First}, {c.up, Move::Up}, {c.down, Move::Down}, {c.last, Move::Last}};
    // Each move button calls move with its own page and direction; m = m copies the binding into
    // the lambda.
    for (const auto& [b, m] : moveButtons)
      connect(b, &QPushButton::clicked, this, [this, p, m = m] { move(p, m); });
    // Fills the list from w_ and selects the first row, so move has a current row from the start.
    fillList(p, 0);
  }
  // No evaluations and no weights on "Todos".
  controls[Actions].sorts[4]->setEnabled(scenarioTab);
  controls[Criteria].sorts[3]->setEnabled(scenarioTab);

  applyButton = new QPushButton(QStringLiteral("Aplicar"), this);
  applyButton->setObjectName(QStringLiteral("BtnApply"));
  // Stays disabled until changed reports an edit, and again after each apply.
  applyButton->setEnabled(false);
  closeButton = new QPushButton(txt::kClose, this);
  closeButton->setObjectName(QStringLiteral("BClose"));
  for (QPushButton* b : {applyButton, closeButton}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(applyButton);
  buttons->addWidget(closeButton);
  auto* all = new QVBoxLayout(this);
  all->addWidget(pages, 1);
  all->addLayout(buttons);
  connect(applyButton, &QPushButton::clicked, this, &SortDialog::apply);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  resize(480, 360);
}

// Coalitions and any other value give null; every caller returns early on null.
std::vector<int>* SortDialog::listOf(int page) {
  switch (page) {
    case Actions: return &w_.Act;
    case Categories: return &w_.ActCat;
    case Criteria: return &w_.Crit;
    case Groups: return &w_.CritCat;
    case Clusters: return &w_.Cluster;
    case Scenarios: return &w_.Scen;
    default: return nullptr;  // coalitions: nothing to order
  }
}

// Ids index the store's tables directly; an unknown page gives an empty name.
QString SortDialog::nameOf(int page, int id) const {
  const Store& st = ctx_.st;
  switch (page) {
    case Actions: return Q(st.Actions[id].Name);
    case Categories: return Q(st.ActCats[id].Name);
    case Criteria: return Q(st.Criteria[id].Name);
    case Groups: return Q(st.CritCats[id].Name);
    case Clusters: return Q(st.Clusters[id].Name);
    case Scenarios: return Q(st.Scenarios[id].Name);
    default: return {};
  }
}

// Rebuilds every row from the page's ids; a null page leaves the list empty.
void SortDialog::fillList(int page, int selected) {
  QListWidget* list = controls[static_cast<std::size_t>(page)].list;
  const std::vector<int>* ids = listOf(page);
  list->clear();
  if (!ids) return;
  QStringList names;
  names.reserve(static_cast<qsizetype>(ids->size()));
  for (int id : *ids) names << nameOf(page, id);
  list->addItems(names);
  list->setCurrentRow(selected);
}

// One apply button serves every page, so the page is not needed.
void SortDialog::changed(int page) {
  (void)page;
  applyButton->setEnabled(true);
}

void SortDialog::move(int page, Move m) {
  std::vector<int>* ids = listOf(page);
  if (!ids) return;
  QListWidget* list = controls[static_cast<std::size_t>(page)].list;
  int k = list->currentRow();
  const int from = k;
  // MoveEntry moves the entry at k and leaves k at its new place. A false result means nothing
  // moved, so nothing is redrawn and the apply button stays as it was.
  if (!MoveEntry(*ids, k, m)) return;
  // Only the rows between the two places change.
  for (int r = std::min(from, k); r <= std::max(from, k); ++r)
    list->item(r)->setText(nameOf(page, (*ids)[static_cast<std::size_t>(r)]));
  // Keeps the moved entry selected so repeated clicks keep moving it. Example: Último on row 2 of
  // six moves it to row 5 and relabels rows 2 to 5.
  list->setCurrentRow(k);
  changed(page);
}

void SortDialog::sortBy(int page, int key) {
  std::vector<int>* ids = listOf(page);
  if (!ids) return;
  const Store& st = ctx_.st;
  const PageControls& c = controls[static_cast<std::size_t>(page)];
  // Only pages with the radio pair can sort descending.
  const bool desc = c.descending && c.descending->isChecked();
  // The scenario id shown in the main table, or 0 when the tab is out of range. The criterion and
  // weight sorts return unchanged while s is below 1; the net-flow sort gets s as it is.
  const int s = ctx_.tab >= 0 && ctx_.tab <= st.Ns ? st.ScenOrder[ctx_.tab] : 0;
  auto byText = [&](auto text) {
    // One slot past the count so ids 1..n index it; slot 0 stays empty.
    std::vector<QString> t(ids->size() + 1);
    for (int id : *ids) t[static_cast<std::size_t>(id)] = text(id);
    SortByText(*ids, t, desc);
  };
  auto byNumber = [&](const std::vector<double>& keys) { SortIds(*ids, NumberKeyLess{&keys, desc}); };
  if (page == Actions) {
    switch (key) {
      case 0: byText([&st](int a) { return Q(st.Actions[a].Name); }); break;
      case 1: byText([&st](int a) { return Q(st.Actions[a].Short); }); break;
      case 2: byNumber(ActionCategoryKeys(st)); break;
      // OrderByNetFlow returns a new order of these ids, which replaces the vector.
      case 3: *ids = OrderByNetFlow(st, s, *ids); break;
      case 4: {
        if (s < 1) return;
        SelectCriterionDialog pick(st, this);
        // The picker runs modally; Cancelar or no criterion leaves the order and the apply button
        // untouched.
        if (Ui().Exec(pick) != QDialog::Accepted || !pick.criterion()) return;
        byNumber(ActionCriterionKeys(st, pick.criterion(), s));
        break;
      }
    }
  } else if (page == Criteria) {
    switch (key) {
      case 0: byText([&st](int k) { return Q(st.Criteria[k].Name); }); break;
      case 1: byText([&st](int k) { return Q(st.Criteria[k].Short); }); break;
      case 2: byNumber(CriterionGroupKeys(st)); break;
      case 3:
        if (s < 1) return;
        byNumber(CriterionWeightKeys(st, s));
        break;
    }
  } else if (page == Groups && key == 0) {
    byText([&st](int g) { return Q(st.CritCats[g].Name); });
  } else {
    // Every other page and key changes nothing, so nothing is redrawn.
    return;
  }
  // After any sort the list is redrawn with its first row selected.
  fillList(page, 0);
  changed(page);
}

void SortDialog::apply() {
  const Store& st = ctx_.st;
  // Unlike sortBy, tab 0 maps straight to 0 here.
  const int shown = ctx_.tab >= 1 && ctx_.tab <= st.Ns ? st.ScenOrder[ctx_.tab] : 0;
  // The lambda holds its own copy of the orders, so later edits to w_ do not reach it.
  const WorkingOrders w = w_;
  ctx_.apply(QStringLiteral("clasificar"),
             [w, shown](Store& x) { return ApplyOrders(x, w, shown); });
  applyButton->setEnabled(false);
}

}  // namespace orv
