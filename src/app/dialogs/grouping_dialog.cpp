/*
 * Runs one dialog type for five grouping tables, with kind_ choosing the captions, the visible
 * fields and the table that is read and written. pos_ is the list position, and id() turns it into
 * a record id through the table's order array; classes use the position as the id. Every field
 * change goes through edit: it copies the record, applies a generic setter that touches only the
 * members that record type has, stores the copy as one step through ctx_.apply, then rereads the
 * store with showFields. Typed text is committed when editing finishes, before the selection
 * moves, before New, Delete and the clusters dialog, and when the dialog closes.
 */
#include "dialogs/grouping_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/colour_box.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;
using dlg::Named;

namespace {

// The shape list: "cuadrado" 1, "círculo" 5, "losange" 2; any other stored
// value shows "losange".
constexpr TShapeType kShapes[] = {kShapeSquare, kShapeCircle, kShapeDiamond};
// The inverse of kShapes for the combo: square gives 0, circle 1, everything else 2. kShapes[k]
// turns a combo index back into a shape.
int ShapeEntry(TShapeType s) { return s == kShapeSquare ? 0 : s == kShapeCircle ? 1 : 2; }

// Per-kind texts: the object name, the window title and the noun used inside undo captions.
struct KindText {
  const char* objectName;
  const char* caption;
  const char* what;  // in the undo captions
};
// The fallback after the switch covers a Grouping value outside the five cases.
KindText TextOf(Grouping g) {
  switch (g) {
    case Grouping::ActCat: return {"TFActCat", "Categorias de alternativas", "categoría"};
    case Grouping::CritCat: return {"TFCritCat", "Grupos de Criterios", "grupo"};
    case Grouping::Cluster: return {"TFClusters", "Clusters", "cluster"};
    case Grouping::Coalition: return {"TFCoal", "Coaliciones", "coalición"};
    case Grouping::Class: return {"TFClasses", "Clases", "clase"};
  }
  return {"", "", ""};
}

// The record of entry id and its setter, by table.
Change StoreRecord(Store& st, int id, const TActCat& r) { return SetActCat(st, id, r); }
// Overload resolution on the record type lets edit's generic lambda reach the right table setter.
Change StoreRecord(Store& st, int id, const TCritCat& r) { return SetCritCat(st, id, r); }
Change StoreRecord(Store& st, int id, const TCluster& r) { return SetCluster(st, id, r); }
Change StoreRecord(Store& st, int id, const TCoalition& r) { return SetCoalition(st, id, r); }
Change StoreRecord(Store& st, int id, const TClass& r) { return SetClass(st, id, r); }

// Position -> id of the listed table: display order, classes by id.
int IdAt(const ProblemInputs& st, Grouping g, int pos) {
  // No bounds check: callers pass positions clamped to 0..LastGroupingId, as LoadData does.
  switch (g) {
    case Grouping::ActCat: return st.ActCatOrder[pos];
    case Grouping::CritCat: return st.CritCatOrder[pos];
    case Grouping::Cluster: return st.ClusterOrder[pos];
    case Grouping::Coalition: return st.CoalOrder[pos];
    case Grouping::Class: return pos;
  }
  return 0;
}

// Indexes the table directly by id, with no range check.
std::string NameOf(const ProblemInputs& st, Grouping g, int id) {
  switch (g) {
    case Grouping::ActCat: return st.ActCats[id].Name;
    case Grouping::CritCat: return st.CritCats[id].Name;
    case Grouping::Cluster: return st.Clusters[id].Name;
    case Grouping::Coalition: return st.Coalitions[id].Name;
    case Grouping::Class: return st.Classes[id].Name;
  }
  return {};
}

}  // namespace

GroupingDialog::GroupingDialog(const DialogContext& ctx, Grouping kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind) {
  const KindText t = TextOf(kind);
  setObjectName(QString::fromLatin1(t.objectName));
  setWindowTitle(QString::fromUtf8(t.caption));
  const bool cat = kind == Grouping::ActCat, group = kind == Grouping::CritCat,
             cluster = kind == Grouping::Cluster, coal = kind == Grouping::Coalition,
             cls = kind == Grouping::Class;

  entryList = Named(new QListWidget(this), "LBList");
  nameEdit = Named(new QLineEdit(this), "EdName");
  shortEdit = Named(new QLineEdit(this), "EdShort");
  // Group and cluster short names are shown but not typed; commitTexts also stores short names
  // only for coalitions and classes.
  shortEdit->setReadOnly(group || cluster);
  descriptionEdit = Named(new QPlainTextEdit(this), "MemoDesc");
  shapeCombo = Named(new QComboBox(this), "CBShape");
  shapeCombo->addItems({QStringLiteral("cuadrado"), QStringLiteral("círculo"),
                        QStringLiteral("losange")});
  fillBox = Named(new ColourBox(this), "CBFill");
  outlineBox = Named(new ColourBox(this), "CBColor");
  clusterCombo = Named(new QComboBox(this), "CBCluster");
  categoryCombo = Named(new QComboBox(this), "CBCat");
  activeCheck = Named(new QCheckBox(QStringLiteral("Activo"), this), "CBActive");
  showCheck = Named(new QCheckBox(QStringLiteral("Mostrar"), this), "CBShow");
  groupedCheck = Named(new QCheckBox(QStringLiteral("Agrupado"), this), "CBGrouped");
  toSortCheck = Named(new QCheckBox(QStringLiteral("Category to sort"), this), "CBToSort");
  profileCheck = Named(new QCheckBox(QStringLiteral("Perfil"), this), "CBProf");
  // Only displays the category's profile; no handler writes it.
  profileCheck->setEnabled(false);
  preview = Named(new ShapePreview(this), "PBShape");
  clustersButton = Named(new QPushButton(QStringLiteral("Clusters"), this), "BtnClusters");
  cloneButton = Named(new QPushButton(QStringLiteral("Clone"), this), "BtnClone");
  cloneButton->setToolTip(QStringLiteral("Clone to group"));
  newButton = Named(new QPushButton(QStringLiteral("Nuevo"), this), "BtnNew");
  deleteButton = Named(new QPushButton(QStringLiteral("Eliminar"), this), "BtnDelete");
  closeButton = Named(new QPushButton(txt::kClose, this), "BClose");
  // Without autoDefault, pressing Enter in a line edit does not trigger one of these buttons, such
  // as Close.
  for (QPushButton* b : {clustersButton, cloneButton, newButton, deleteButton, closeButton})
    b->setAutoDefault(false);

  auto* fields = new QGridLayout;
  int r = 0;
  // A hidden widget is never added to the grid, so the row index r advances only for fields that
  // are shown. The label goes in column 0 only when it is non-empty.
  auto row = [&](const QString& label, QWidget* w, bool shown) {
    if (!shown) {
      w->hide();
      return;
    }
    if (!label.isEmpty()) fields->addWidget(new QLabel(label, this), r, 0);
    fields->addWidget(w, r++, 1);
  };
  row(QStringLiteral("Nombre"), nameEdit, true);
  row(QStringLiteral("Nombre corto"), shortEdit, !cat);
  row(QStringLiteral("Descripción"), descriptionEdit, cls);
  row(QStringLiteral("Cluster"), clusterCombo, group);
  row(QStringLiteral("Forma"), shapeCombo, cat || cluster || coal);
  row(QStringLiteral("Color"), fillBox, cat || cluster || coal);
  // The outline box is hidden only for clusters; for classes it is the class's only colour, so its
  // label is plain "Color".
  row(cls ? QStringLiteral("Color") : QStringLiteral("Color del contorno"), outlineBox, !cluster);
  row(QStringLiteral("Categoría"), categoryCombo, cls);
  row({}, activeCheck, !cls);
  row({}, showCheck, !cls);
  row({}, groupedCheck, group || cluster || coal);
  row({}, toSortCheck, cat);
  row({}, profileCheck, cat);
  row({}, preview, !cls);
  row({}, clustersButton, group);
  row({}, cloneButton, cluster);
  // Stretches the empty row below the last field so the fields stay packed at the top.
  fields->setRowStretch(r, 1);
  fields->setColumnStretch(1, 1);

  auto* left = new QVBoxLayout;
  if (cls) left->addWidget(new QLabel(QStringLiteral("Seleccionar"), this));
  left->addWidget(entryList);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(fields, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addWidget(deleteButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(buttons);
  entryList->setMinimumWidth(160);

  fillList();
  fillClusterCombo();
  fillCategoryCombo();
  // The list and both combos are filled before the first entry is shown, because showFields
  // selects entries inside them.
  LoadData(0);

  connect(entryList, &QListWidget::currentRowChanged, this, [this](int at) {
    // -1 arrives while the list is cleared; a change to the row already shown is ignored.
    // commitTexts runs while pos_ still names the old entry, so typed text lands on the entry it
    // was typed for.
    if (at < 0 || at == pos_) return;
    commitTexts();
    LoadData(at);
  });
  connect(nameEdit, &QLineEdit::editingFinished, this, &GroupingDialog::commitTexts);
  connect(shortEdit, &QLineEdit::editingFinished, this, &GroupingDialog::commitTexts);
  connect(shapeCombo, &QComboBox::activated, this, [this](int k) {
    // The combo index selects the shape through kShapes. The requires test lets this one lambda
    // compile against all five record types; a type without Shape is stored unchanged.
    const TShapeType s = kShapes[k];
    edit(QStringLiteral("forma"), [s](auto& rec) {
      if constexpr (requires { rec.Shape; }) rec.Shape = s;
    });
  });
  connect(fillBox, &QComboBox::activated, this, [this] {
    TColor c;
    // If the colour box reports no colour, nothing is stored.
    if (!fillBox->Colour(c)) return;
    edit(QStringLiteral("color"), [c](auto& rec) {
      if constexpr (requires { rec.Fill; }) rec.Fill = c;
    });
  });
  connect(outlineBox, &QComboBox::activated, this, [this] {
    TColor c;
    if (!outlineBox->Colour(c)) return;
    edit(QStringLiteral("color del contorno"), [c](auto& rec) {
      if constexpr (requires { rec.Color; }) rec.Color = c;
    });
  });
  connect(clusterCombo, &QComboBox::activated, this, [this](int k) {
    // The combo lists clusters in display order, so index k is translated to an id through
    // ClusterOrder.
    const int cl = ctx_.st.ClusterOrder[k];
    edit(QStringLiteral("cluster del grupo"), [cl](auto& rec) {
      if constexpr (requires { rec.ClusterID; }) rec.ClusterID = cl;
    });
  });
  connect(categoryCombo, &QComboBox::activated, this, [this](int k) {
    const int c = ctx_.st.ActCatOrder[k];
    edit(QStringLiteral("categoría de la clase"), [c](auto& rec) {
      if constexpr (requires { rec.CatID; }) rec.CatID = c;
    });
  });
  // Connects a check box's user click to an edit that sets one flag; the setter is generic, so
  // records lacking that flag are left as they are.
  auto flag = [this](QCheckBox* box, const char* caption, auto setter) {
    connect(box, &QCheckBox::clicked, this, [this, caption, setter](bool on) {
      edit(QString::fromUtf8(caption), [on, setter](auto& rec) { setter(rec, on); });
    });
  };
  flag(activeCheck, "actividad", [](auto& rec, bool on) {
    if constexpr (requires { rec.Active; }) rec.Active = on;
  });
  flag(showCheck, "mostrar", [](auto& rec, bool on) {
    if constexpr (requires { rec.Show; }) rec.Show = on;
  });
  flag(groupedCheck, "agrupado", [](auto& rec, bool on) {
    if constexpr (requires { rec.Grouped; }) rec.Grouped = on;
  });
  flag(toSortCheck, "categoría a clasificar", [](auto& rec, bool on) {
    if constexpr (requires { rec.ToSort; }) rec.ToSort = on;
  });
  connect(newButton, &QPushButton::clicked, this, &GroupingDialog::newEntry);
  connect(deleteButton, &QPushButton::clicked, this, &GroupingDialog::deleteEntry);
  connect(cloneButton, &QPushButton::clicked, this, &GroupingDialog::cloneToGroup);
  connect(clustersButton, &QPushButton::clicked, this, &GroupingDialog::openClusters);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  // Commits text still sitting in the edits however the dialog closes, including when
  // editingFinished never fired.
  connect(this, &QDialog::finished, this, &GroupingDialog::commitTexts);
}

int GroupingDialog::id() const { return IdAt(ctx_.st, kind_, pos_); }

void GroupingDialog::fillList() {
  const Store& st = ctx_.st;
  // Blocking stops currentRowChanged while the list is rebuilt, which would otherwise commit texts
  // and reload an entry for every item added.
  QSignalBlocker block(entryList);
  entryList->clear();
  for (int p = 0; p <= LastGroupingId(st, kind_); ++p)
    entryList->addItem(Q(NameOf(st, kind_, IdAt(st, kind_, p))));
  entryList->setCurrentRow(pos_);
}

void GroupingDialog::fillClusterCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  for (int p = 0; p <= st.LastCluster; ++p) names << Q(st.Clusters[st.ClusterOrder[p]].Name);
  dlg::FillList(clusterCombo, names, 0);
}

void GroupingDialog::fillCategoryCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  for (int p = 0; p <= st.LastActCat; ++p) names << Q(st.ActCats[st.ActCatOrder[p]].Name);
  dlg::FillList(categoryCombo, names, 0);
}

void GroupingDialog::LoadData(int pos) {
  // Example: with LastGroupingId 4, a call with pos 7 shows position 4, and a call with -1 shows
  // position 0.
  pos_ = std::clamp(pos, 0, LastGroupingId(ctx_.st, kind_));
  {
    QSignalBlocker block(entryList);
    entryList->setCurrentRow(pos_);
  }
  // The entry at position 0 can never be deleted; deleteEntry checks the same rule.
  deleteButton->setEnabled(pos_ > 0);
  showFields();
}

void GroupingDialog::showFields() {
  const Store& st = ctx_.st;
  const int i = id();
  // Signals from these widgets are blocked while stored values are written into them, so the
  // writes are not treated as user edits.
  QSignalBlocker b1(nameEdit), b2(shortEdit), b3(descriptionEdit), b4(activeCheck), b5(showCheck),
      b6(groupedCheck), b7(toSortCheck);
  auto shape = [this](TShapeType s) { dlg::SetEntry(shapeCombo, ShapeEntry(s)); };
  switch (kind_) {
    case Grouping::ActCat: {
      const TActCat& c = st.ActCats[i];
      nameEdit->setText(Q(c.Name));
      shape(c.Shape);
      fillBox->ShowColour(c.Fill);
      outlineBox->ShowColour(c.Color);
      activeCheck->setChecked(c.Active);
      showCheck->setChecked(c.Show);
      toSortCheck->setChecked(c.ToSort);
      profileCheck->setChecked(c.Prof);
      // The profile's class name is shown only when Prof is set and ProfID indexes an existing
      // class.
      const bool named = c.Prof && c.ProfID >= 0 && c.ProfID <= st.LastClass;
      profileCheck->setText(named ? QStringLiteral("Perfil ") + Q(st.Classes[c.ProfID].Name)
                                  : QStringLiteral("Perfil"));
      preview->SetMarker(c.Shape, c.Color, c.Fill);
      break;
    }
    case Grouping::CritCat: {
      const TCritCat& c = st.CritCats[i];
      nameEdit->setText(Q(c.Name));
      shortEdit->setText(Q(c.Short));
      dlg::SetEntry(clusterCombo, dlg::PositionOf(st.ClusterOrder, st.LastCluster, c.ClusterID));
      outlineBox->ShowColour(c.Color);
      activeCheck->setChecked(c.Active);
      showCheck->setChecked(c.Show);
      groupedCheck->setChecked(c.Grouped);
      // A group whose cluster id is out of range borrows cluster 0's shape and fill for its
      // preview.
      const bool known = c.ClusterID >= 0 && c.ClusterID <= st.LastCluster;
      const TCluster& cl = st.Clusters[known ? c.ClusterID : 0];
      preview->SetMarker(cl.Shape, c.Color, cl.Fill);
      break;
    }
    case Grouping::Cluster: {
      const TCluster& c = st.Clusters[i];
      nameEdit->setText(Q(c.Name));
      shortEdit->setText(Q(c.Short));
      shape(c.Shape);
      fillBox->ShowColour(c.Fill);
      activeCheck->setChecked(c.Active);
      showCheck->setChecked(c.Show);
      groupedCheck->setChecked(c.Grouped);
      // A cluster has no separate outline colour, so its fill is used for both outline and fill.
      preview->SetMarker(c.Shape, c.Fill, c.Fill);
      // Clone stays enabled only while the criteria group table has room for another entry.
      cloneButton->setEnabled(st.LastCritCat < kMaxCritCatId);
      break;
    }
    case Grouping::Coalition: {
      const TCoalition& c = st.Coalitions[i];
      nameEdit->setText(Q(c.Name));
      shortEdit->setText(Q(c.Short));
      shape(c.Shape);
      fillBox->ShowColour(c.Fill);
      outlineBox->ShowColour(c.Color);
      activeCheck->setChecked(c.Active);
      showCheck->setChecked(c.Show);
      groupedCheck->setChecked(c.Grouped);
      preview->SetMarker(c.Shape, c.Color, c.Fill);
      break;
    }
    case Grouping::Class: {
      const TClass& c = st.Classes[i];
      nameEdit->setText(Q(c.Name));
      shortEdit->setText(Q(c.Short));
      descriptionEdit->setPlainText(Q(c.Desc));
      outlineBox->ShowColour(c.Color);
      // A class whose category is gone shows none.
      const bool known = c.CatID >= 0 && c.CatID <= st.LastActCat;
      dlg::SetEntry(categoryCombo,
                    known ? dlg::PositionOf(st.ActCatOrder, st.LastActCat, c.CatID) : -1);
      break;
    }
  }
  // New stays enabled only while this table is below its maximum id.
  newButton->setEnabled(LastGroupingId(st, kind_) < MaxGroupingId(kind_));
  QListWidgetItem* item = entryList->item(pos_);
  const QString name = Q(NameOf(st, kind_, i));
  // Keeps the list text in step with a rename, touching the item only when the text differs.
  if (item && item->text() != name) item->setText(name);
}

template <class F>
void GroupingDialog::edit(const QString& caption, F change) {
  // The id is read once, so the step changes the entry shown when edit was called. run receives a
  // copy of the store record by value; the change is made to the copy, and the copy is captured by
  // value into the store step. showFields afterwards shows what the store kept, so a refused
  // change puts the old value back.
  const int i = id();
  const QString what = QString::fromUtf8(TextOf(kind_).what);
  auto run = [&](auto rec) {
    change(rec);
    // The caption gets the kind's noun, e.g. "forma (cluster)".
    ctx_.apply(caption + " (" + what + ")",
               [i, rec](Store& st) { return StoreRecord(st, i, rec); });
  };
  const Store& st = ctx_.st;
  switch (kind_) {
    case Grouping::ActCat: run(st.ActCats[i]); break;
    case Grouping::CritCat: run(st.CritCats[i]); break;
    case Grouping::Cluster: run(st.Clusters[i]); break;
    case Grouping::Coalition: run(st.Coalitions[i]); break;
    case Grouping::Class: run(st.Classes[i]); break;
  }
  showFields();
}

void GroupingDialog::commitTexts() {
  const std::string name = S(nameEdit->text()), shortName = S(shortEdit->text()),
                    desc = S(descriptionEdit->toPlainText());
  // Short names are stored only for coalitions and classes, the two kinds whose short field is
  // editable.
  const bool editsShort = kind_ == Grouping::Coalition || kind_ == Grouping::Class;
  // Every call stores name, short name and description together as one "nombre" step, whichever
  // text changed.
  edit(QStringLiteral("nombre"), [&](auto& rec) {
    rec.Name = name;
    if constexpr (requires { rec.Short; })
      if (editsShort) rec.Short = shortName;
    if constexpr (requires { rec.Desc; }) rec.Desc = desc;
  });
}

void GroupingDialog::newEntry() {
  // Commits first, because pos_ moves to the new entry below and pending text would otherwise be
  // lost.
  commitTexts();
  const Grouping g = kind_;
  if (!ctx_.apply(QStringLiteral("nuevo: ") + QString::fromUtf8(TextOf(g).what),
                  [g](Store& st) { return NewGrouping(st, g); }))
    return;
  // Selects the last position after a successful add.
  pos_ = LastGroupingId(ctx_.st, kind_);
  fillList();
  LoadData(pos_);
}

void GroupingDialog::deleteEntry() {
  if (pos_ < 1) return;
  commitTexts();
  const int i = id();
  // A category still in use is refused with a message before any store step is attempted.
  if (kind_ == Grouping::ActCat && CategoryInUse(ctx_.st, i)) {
    Ui().ShowError(this, QStringLiteral("Esta categoría está en uso."));
    return;
  }
  const Grouping g = kind_;
  if (!ctx_.apply(QStringLiteral("eliminar ") + QString::fromUtf8(TextOf(g).what),
                  [g, i](Store& st) { return DeleteGrouping(st, g, i); }))
    return;
  // The combos are refilled because they may list the deleted entry. Example: deleting at position
  // 3 when the last position was 3 leaves last 2, and min shows position 2.
  fillList();
  fillClusterCombo();
  fillCategoryCombo();
  LoadData(std::min(pos_, LastGroupingId(ctx_.st, kind_)));
}

void GroupingDialog::cloneToGroup() {
  const int i = id();
  ctx_.apply(QStringLiteral("clonar el cluster"),
             [i](Store& st) { return CloneClusterToGroup(st, i); });
  // Rereads the fields so the Clone button's enabled state reflects the group table's new size.
  showFields();
}

void GroupingDialog::openClusters() {
  commitTexts();
  // Opens a modal clusters dialog over this one with the same context. Afterwards the list and the
  // cluster combo are refilled, because cluster names and order may have changed meanwhile.
  GroupingDialog clusters(ctx_, Grouping::Cluster, this);
  Ui().Exec(clusters);
  fillList();
  fillClusterCombo();
  LoadData(std::min(pos_, LastGroupingId(ctx_.st, kind_)));
}

}  // namespace orv
