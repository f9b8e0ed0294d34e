/*
 * Builds a three-page wizard that lists the store's clusters, places groups in clusters and places
 * criteria in groups. No list is edited in place; each is rebuilt from ctx_.st. Refill redraws the
 * cluster list and both cluster boxes, then the two later pages. The move handlers send one change
 * through ctx_.apply and then redraw. List items carry the store id under Qt::UserRole, row order
 * follows the store's order arrays, and ids are read back with IdOf. Buttons that open other
 * dialogs run their hook and then call Refill, because the hook may have changed the store.
 */
#include "dialogs/hierarchy_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialogs/wizard_pages.h"
#include "model/hierarchy.h"
#include "model/properties.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;

namespace {

// The intro is shared by all three pages. kClosing and kTitles are indexed by page 0..2, so they
// must keep the order in which the constructor builds the pages.
const char* const kIntro =
    "Orvanta permite definir una jerarquía de criterios a tres niveles.\n"
    "1: Clusters al nivel superior.\n"
    "2: Grupos de criterios intermedios. Cada grupo pertenece a un cluster.\n"
    "3: Los criterios individuales estan al final. Cada criterio pertenece a un grupo.";
const char* const kClosing[] = {"Comience con la definición de los clusters.",
                                "Defina grupos de criterios dentro de cada cluster.",
                                "Asigne los criterios dentro de cada grupo."};
const char* const kTitles[] = {"Clusters", "Grupos de Criterios", "Jerarquía"};

QListWidget* List(const char* name, QWidget* parent) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}
// Auto-default is turned off so that pressing Enter in the dialog does not press whichever of
// these buttons has focus.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}
// Each item keeps its store id under Qt::UserRole. IdOf reads it back and gives -1 for a null
// item, which callers treat as nothing chosen.
void Add(QListWidget* list, const std::string& name, int id) {
  auto* item = new QListWidgetItem(Q(name), list);
  item->setData(Qt::UserRole, id);
}
int IdOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : -1; }

// The clusters in display order, each with its id.
void FillClusters(QComboBox* box, const Store& st, int keepId) {
  // Blocking keeps the clear and the adds from emitting the box's change signals. The box lists
  // clusters by position 0..LastCluster through ClusterOrder and selects the one whose id is
  // keepId, or position 0 if that id is gone. Example: ClusterOrder {0, 2, 1} with keepId 1
  // selects index 2.
  QSignalBlocker block(box);
  box->clear();
  int current = 0;
  for (int p = 0; p <= st.LastCluster; ++p) {
    const int id = st.ClusterOrder[p];
    box->addItem(Q(st.Clusters[id].Name), id);
    if (id == keepId) current = p;
  }
  box->setCurrentIndex(current);
}

}  // namespace

HierarchyDialog::HierarchyDialog(const DialogContext& ctx, HierarchyHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("TFHierarchy"));
  setWindowTitle(QStringLiteral("Asistente de Jerarquización"));
  pages = new QStackedWidget(this);
  pages->setObjectName(QStringLiteral("Pages"));
  // Adds the i-th wizard page and puts the intro, a blank line and that page's closing sentence on
  // it. pages->widget(i) must be the page just added, so page(0), page(1) and page(2) are called
  // in that order.
  auto page = [this](int i) {
    QVBoxLayout* box = dlg::AddWizardPage(pages, QString::fromUtf8(kTitles[i]));
    auto* intro = new QLabel(QString::fromUtf8(kIntro) + "\n\n" + QString::fromUtf8(kClosing[i]),
                             pages->widget(i));
    intro->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
    intro->setWordWrap(true);
    box->addWidget(intro);
    return box;
  };
  // An IN and an OUT list: the arrows and the double clicks move an item.
  auto wire = [this](QListWidget* in, QListWidget* out, QPushButton* toIn, QPushButton* toOut,
                     void (HierarchyDialog::*moveItem)(QListWidgetItem*, bool)) {
    // moveItem gets in=true for the OUT list's item and in=false for the IN list's item. So "<"
    // and a double click in OUT bring an item in, while ">" and a double click in IN send it out.
    connect(toIn, &QPushButton::clicked, this,
            [=, this] { (this->*moveItem)(out->currentItem(), true); });
    connect(toOut, &QPushButton::clicked, this,
            [=, this] { (this->*moveItem)(in->currentItem(), false); });
    connect(out, &QListWidget::itemDoubleClicked, this,
            [=, this](QListWidgetItem* it) { (this->*moveItem)(it, true); });
    connect(in, &QListWidget::itemDoubleClicked, this,
            [=, this](QListWidgetItem* it) { (this->*moveItem)(it, false); });
  };
  // Between an IN list and an OUT list, the arrows.
  auto inOut = [this](QListWidget* in, QListWidget* out, QPushButton* toIn, QPushButton* toOut) {
    // Grid column 0 holds IN, column 1 the two arrows centred between stretches, and column 2 OUT.
    // Row 0 carries the captions.
    auto* row = new QGridLayout;
    row->addWidget(new QLabel(QStringLiteral("IN"), this), 0, 0);
    row->addWidget(new QLabel(QStringLiteral("OUT"), this), 0, 2);
    row->addWidget(in, 1, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(toIn);
    arrows->addWidget(toOut);
    arrows->addStretch(1);
    row->addLayout(arrows, 1, 1);
    row->addWidget(out, 1, 2);
    return row;
  };

  // 1: the clusters.
  QVBoxLayout* p1 = page(0);
  clusterList = List("LBClusters", this);
  newClusterButton = Button(QStringLiteral("Nuevo"), "BtnNewCluster", this);
  deleteClusterButton = Button(QStringLiteral("Eliminar"), "BtnDeleteCluster", this);
  testButton = Button(QStringLiteral("Test"), "BtnTest", this);
  testButton->setEnabled(false);
  twoLevelButton =
      Button(QStringLiteral("Crear una jerarquía de dos niveles"), "BtnTwoLevels", this);
  auto* row1 = new QHBoxLayout;
  row1->addWidget(clusterList, 1);
  auto* side1 = new QVBoxLayout;
  for (QPushButton* b : {newClusterButton, deleteClusterButton, testButton}) side1->addWidget(b);
  side1->addStretch(1);
  row1->addLayout(side1);
  p1->addLayout(row1, 1);
  p1->addWidget(twoLevelButton);
  // Each hook-backed button is enabled only when its hook is set, so its click handler calls the
  // hook without a check. Refill follows because the other dialog may have changed the clusters.
  newClusterButton->setEnabled(bool(hooks_.newCluster));
  connect(newClusterButton, &QPushButton::clicked, this, [this] {
    hooks_.newCluster();
    Refill();
  });
  connect(deleteClusterButton, &QPushButton::clicked, this, &HierarchyDialog::deleteCluster);
  // Delete needs the deleteCluster hook and a selected cluster id above 0, the same checks
  // deleteCluster makes. Cluster 0 is where moveGroup puts a group taken out, and it cannot be
  // deleted here.
  connect(clusterList, &QListWidget::currentRowChanged, this, [this] {
    deleteClusterButton->setEnabled(hooks_.deleteCluster && IdOf(clusterList->currentItem()) > 0);
  });

  // 2: groups in the chosen cluster.
  QVBoxLayout* p2 = page(1);
  groupPageCluster = new QComboBox(this);
  groupPageCluster->setObjectName(QStringLiteral("CBCluster2"));
  p2->addWidget(groupPageCluster);
  groupsIn = List("LBGroupsIn", this);
  groupsOut = List("LBGroupsOut", this);
  groupInButton = Button(QStringLiteral("<"), "BtnGroupIn", this);
  groupOutButton = Button(QStringLiteral(">"), "BtnGroupOut", this);
  p2->addLayout(inOut(groupsIn, groupsOut, groupInButton, groupOutButton), 1);
  newGroupButton = Button(QStringLiteral("Nuevo grupo..."), "BtnNewGroup", this);
  newGroupButton->setEnabled(bool(hooks_.newGroup));
  p2->addWidget(newGroupButton, 0, Qt::AlignLeft);
  // activated is emitted only for a user choice, not for the setCurrentIndex in FillClusters, so a
  // chosen cluster redraws this page alone.
  connect(groupPageCluster, &QComboBox::activated, this, [this] { fillGroupPage(); });
  wire(groupsIn, groupsOut, groupInButton, groupOutButton, &HierarchyDialog::moveGroup);
  connect(newGroupButton, &QPushButton::clicked, this, [this] {
    hooks_.newGroup();
    Refill();
  });

  // 3: criteria in the chosen group.
  QVBoxLayout* p3 = page(2);
  critPageCluster = new QComboBox(this);
  critPageCluster->setObjectName(QStringLiteral("CBCluster3"));
  critPageGroups = List("LBGroups", this);
  critsIn = List("LBCritsIn", this);
  critsOut = List("LBCritsOut", this);
  critInButton = Button(QStringLiteral("<"), "BtnCritIn", this);
  critOutButton = Button(QStringLiteral(">"), "BtnCritOut", this);
  auto* row3 = new QHBoxLayout;
  auto* left3 = new QVBoxLayout;
  left3->addWidget(critPageCluster);
  left3->addWidget(critPageGroups, 1);
  row3->addLayout(left3);
  row3->addLayout(inOut(critsIn, critsOut, critInButton, critOutButton), 2);
  p3->addLayout(row3, 1);
  newCritButton = Button(QStringLiteral("Criterios..."), "BtnNewCrit", this);
  newCritButton->setEnabled(bool(hooks_.editCriteria));
  p3->addWidget(newCritButton, 0, Qt::AlignLeft);
  // Choosing a cluster rebuilds its group list. Choosing a group rebuilds the two criteria lists
  // for it.
  connect(critPageCluster, &QComboBox::activated, this, [this] { fillCritPage(); });
  connect(critPageGroups, &QListWidget::currentRowChanged, this, [this] { fillCritLists(); });
  wire(critsIn, critsOut, critInButton, critOutButton, &HierarchyDialog::moveCriterion);
  connect(newCritButton, &QPushButton::clicked, this, [this] {
    hooks_.editCriteria();
    Refill();
  });

  previousButton = Button(QStringLiteral("< Precedente"), "BtnPrevious", this);
  nextButton = Button(QStringLiteral("Siguiente >"), "BtnNext", this);
  closeButton = Button(txt::kClose, "BtnClose", this);
  connect(previousButton, &QPushButton::clicked, this,
          [this] { showPage(pages->currentIndex() - 1); });
  connect(nextButton, &QPushButton::clicked, this, [this] { showPage(pages->currentIndex() + 1); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* box = new QVBoxLayout(this);
  box->addWidget(pages, 1);
  auto* nav = new QHBoxLayout;
  nav->addStretch(1);
  for (QPushButton* b : {previousButton, nextButton, closeButton}) nav->addWidget(b);
  box->addLayout(nav);
  resize(560, 440);
  // Refill runs only once every widget exists, because it touches every list, box and the delete
  // button. The first page is shown after that.
  Refill();
  showPage(0);
}

void HierarchyDialog::showPage(int page) {
  dlg::ShowWizardPage(pages, previousButton, nextButton, page);
}

void HierarchyDialog::Refill() {
  const Store& st = ctx_.st;
  // The selected cluster is remembered by id, not by row, so it stays selected when clusters are
  // added, deleted or reordered. If it is gone, no row is current.
  const int keep = IdOf(clusterList->currentItem());
  {
    // Blocked so that currentRowChanged does not fire during the rebuild. For that reason the
    // delete button's state is set again right after the block.
    QSignalBlocker block(clusterList);
    clusterList->clear();
    for (int p = 0; p <= st.LastCluster; ++p) {
      const int id = st.ClusterOrder[p];
      Add(clusterList, st.Clusters[id].Name, id);
      if (id == keep) clusterList->setCurrentRow(p);
    }
  }
  deleteClusterButton->setEnabled(hooks_.deleteCluster && IdOf(clusterList->currentItem()) > 0);
  // Each cluster box keeps its own choice across the refill.
  FillClusters(groupPageCluster, st, selectedCluster(groupPageCluster));
  FillClusters(critPageCluster, st, selectedCluster(critPageCluster));
  fillGroupPage();
  fillCritPage();
}

int HierarchyDialog::selectedCluster(const QComboBox* box) const {
  // An empty box (index -1) counts as cluster 0. Otherwise the cluster id stored as the item's
  // data is returned.
  return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// The group chosen on page 3, or -1 when its group list has no current row.
int HierarchyDialog::selectedGroup() const { return IdOf(critPageGroups->currentItem()); }

void HierarchyDialog::fillGroupPage() {
  const Store& st = ctx_.st;
  const int k = selectedCluster(groupPageCluster);
  groupsIn->clear();
  groupsOut->clear();
  // Every group lands in exactly one list: IN when it belongs to cluster k, otherwise OUT. Reading
  // positions 0..LastCritCat through CritCatOrder keeps the store's group order.
  for (int p = 0; p <= st.LastCritCat; ++p) {
    const int g = st.CritCatOrder[p];
    Add(st.CritCats[g].ClusterID == k ? groupsIn : groupsOut, st.CritCats[g].Name, g);
  }
}

void HierarchyDialog::fillCritPage() {
  const Store& st = ctx_.st;
  const int k = selectedCluster(critPageCluster);
  // The chosen group is remembered by id before the list is rebuilt.
  const int keep = selectedGroup();
  {
    // Blocked so that each setCurrentRow does not rebuild the criteria lists; fillCritLists runs
    // once at the end instead.
    QSignalBlocker block(critPageGroups);
    critPageGroups->clear();
    for (int p = 0; p <= st.LastCritCat; ++p) {
      const int g = st.CritCatOrder[p];
      if (st.CritCats[g].ClusterID != k) continue;
      Add(critPageGroups, st.CritCats[g].Name, g);
      // Only groups of cluster k are listed. The first one added becomes current, and the
      // remembered group takes over if it is still in this cluster. Example: groups 5 then 7 with
      // keep = 7 select row 0, then row 1. A cluster with no groups leaves nothing current.
      if (g == keep || critPageGroups->count() == 1)
        critPageGroups->setCurrentRow(critPageGroups->count() - 1);
    }
  }
  fillCritLists();
}

void HierarchyDialog::fillCritLists() {
  const Store& st = ctx_.st;
  const int g = selectedGroup();
  critsIn->clear();
  critsOut->clear();
  // Without a chosen group, both arrows are disabled and both lists stay empty.
  const bool any = g >= 0;
  critInButton->setEnabled(any);
  critOutButton->setEnabled(any);
  if (!any) return;
  // Criteria positions run from 1 to Nc, unlike the 0-based cluster and group positions. Each
  // criterion goes to IN when its CatID is the chosen group, else to OUT.
  for (int p = 1; p <= st.Nc; ++p) {
    const int c = st.CritOrder[p];
    Add(st.Criteria[c].CatID == g ? critsIn : critsOut, st.Criteria[c].Name, c);
  }
}

void HierarchyDialog::deleteCluster() {
  const int id = IdOf(clusterList->currentItem());
  // Acts only on a selected cluster above 0 with a removal hook set. The hook is reached only
  // after the user confirms.
  if (id <= 0 || !hooks_.deleteCluster) return;
  const QString question = QStringLiteral("Eliminar cluster \"") + Q(ctx_.st.Clusters[id].Name) +
                           QStringLiteral("\". Confirmar");
  if (!Ui().Confirm(this, txt::kConfirm, question)) return;
  hooks_.deleteCluster(id);
  // Refill runs whatever the hook returned, so the lists show the store as it is afterwards.
  Refill();
}

void HierarchyDialog::moveGroup(QListWidgetItem* item, bool in) {
  const int g = IdOf(item);
  if (g < 0) return;
  // Moving in assigns the cluster chosen on page 2; moving out assigns cluster 0. The change goes
  // through ctx_.apply as one labelled step. Refill follows because page 3 also lists groups by
  // cluster.
  const int k = in ? selectedCluster(groupPageCluster) : 0;
  ctx_.apply(QStringLiteral("grupo en cluster"),
             [g, k](Store& st) { return MoveGroupToCluster(st, g, k); });
  Refill();
}

void HierarchyDialog::moveCriterion(QListWidgetItem* item, bool in) {
  const int c = IdOf(item);
  // A criterion taken out goes to group 0, and moving one in needs a group chosen on page 3. Ids
  // below 1, including -1 for no item, are refused. Only the criteria lists are redrawn, since
  // clusters and groups are unchanged.
  const int g = in ? selectedGroup() : 0;
  if (c < 1 || g < 0) return;
  ctx_.apply(QStringLiteral("criterio en grupo"),
             [c, g](Store& st) { return SetCriterionGroup(st, c, g); });
  fillCritLists();
}

}  // namespace orv
