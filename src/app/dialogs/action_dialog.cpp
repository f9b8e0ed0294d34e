/*
 * Edits one action at a time. The constructor builds the widgets and grid, fills the category list
 * and the action list in display order, and wires each box to a handler. LoadData sets pos_, the
 * display position, and fills every box from the store; id() turns pos_ into the action's id
 * through ActOrder. Each edit goes through ctx_.apply with a caption and a lambda that changes the
 * store, and the handler then reads the store back, so a refused change shows the stored value
 * again. Handlers that switch the selection or change the number of actions call commitTexts
 * first, so pending text edits are stored against the action they were typed for.
 */
#include "dialogs/action_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "analysis/location_dialog.h"
#include "files/number_format.h"
#include "model/editing.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"

namespace orv {

using dlg::Q;
using dlg::S;

namespace {

// Size of the picture box. showPicture scales each image to this size less 4 pixels on each axis.
constexpr int kPictureWidth = 200, kPictureHeight = 150;

// The address and the coordinates are only shown here; openLocator and storeLocation are the only
// code in this dialog that changes them.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);
  e->setToolTip(QStringLiteral("Oprimir \"Localización\" para definirla."));
  return e;
}

}  // namespace

ActionDialog::ActionDialog(const DialogContext& ctx, const PictureFolders& folders,
                           QWidget* parent)
    : PropertyDialog(ctx, "TFAction", QStringLiteral("Propriedades de la alternativa"), parent),
      folders_(folders) {
  actionCombo = new QComboBox(this);
  actionCombo->setObjectName(QStringLiteral("CBList"));
  // Sized without measuring every name: there may be ten thousand.
  actionCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  actionCombo->setMinimumContentsLength(30);
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("EdName"));
  shortNameEdit = new QLineEdit(this);
  shortNameEdit->setObjectName(QStringLiteral("EdShortname"));
  activeCheck = new QCheckBox(QStringLiteral("Activo"), this);
  activeCheck->setObjectName(QStringLiteral("CBActive"));
  descriptionEdit = new QPlainTextEdit(this);
  descriptionEdit->setObjectName(QStringLiteral("MemoDesc"));
  // A QPlainTextEdit has no editingFinished signal, so the description gets its commit hook here,
  // unlike the two line edits that are connected below.
  commitOnLeave(descriptionEdit);
  categoryCombo = new QComboBox(this);
  categoryCombo->setObjectName(QStringLiteral("CBCat"));
  picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setFixedSize(kPictureWidth, kPictureHeight);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFrameShape(QFrame::Box);
  picture->setCursor(Qt::PointingHandCursor);
  picture->setToolTip(QStringLiteral("Elegir una imagen"));
  // A QLabel has no clicked signal; eventFilter turns a mouse release on it into choosePicture.
  picture->installEventFilter(this);
  locationButton = new QPushButton(QStringLiteral("Localización"), this);
  locationButton->setObjectName(QStringLiteral("BtnCoord"));
  addressEdit = ReadOnlyBox(this, "EdAddress");
  latEdit = ReadOnlyBox(this, "EdLat");
  longEdit = ReadOnlyBox(this, "EdLong");
  latEdit->setAlignment(Qt::AlignRight);
  longEdit->setAlignment(Qt::AlignRight);
  newButton = new QPushButton(QStringLiteral("Nuevo"), this);
  newButton->setObjectName(QStringLiteral("BtnNew"));
  deleteButton = new QPushButton(QStringLiteral("Eliminar"), this);
  deleteButton->setObjectName(QStringLiteral("BtnDelete"));
  closeButton = new QPushButton(txt::kClose, this);
  closeButton->setObjectName(QStringLiteral("BClose"));
  // With auto-default off, pressing Enter in a text box does not also press "Nuevo", "Eliminar",
  // "Cerrar" or "Localización".
  for (QPushButton* b : {newButton, deleteButton, closeButton, locationButton})
    b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  int r = 0;
  grid->addWidget(new QLabel(QStringLiteral("Seleccionar"), this), r, 0);
  grid->addWidget(actionCombo, r++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Nombre"), this), r, 0);
  grid->addWidget(nameEdit, r, 1);
  // The picture spans five rows and columns 2 and 3, beside the boxes from name down to
  // description.
  grid->addWidget(picture, r, 2, 5, 2, Qt::AlignCenter);
  ++r;
  grid->addWidget(new QLabel(QStringLiteral("Nombre corto"), this), r, 0);
  grid->addWidget(shortNameEdit, r++, 1);
  grid->addWidget(activeCheck, r++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Categoría"), this), r, 0);
  grid->addWidget(categoryCombo, r++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Descripción"), this), r, 0, Qt::AlignTop);
  grid->addWidget(descriptionEdit, r++, 1, 2, 1);
  grid->addWidget(locationButton, r++, 2, 1, 2);
  grid->addWidget(addressEdit, r++, 0, 1, 4);
  auto* place = new QHBoxLayout;
  place->addWidget(new QLabel(QStringLiteral("Lat:"), this));
  place->addWidget(latEdit);
  place->addWidget(new QLabel(QStringLiteral("Long:"), this));
  place->addWidget(longEdit);
  grid->addLayout(place, r++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(newButton);
  buttons->addWidget(deleteButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  grid->addLayout(buttons, r++, 0, 1, 4);
  grid->setColumnStretch(1, 1);

  // Categories in their display order: entry k is the category at
  // position k.
  QStringList cats;
  for (int p = 0; p <= ctx_.st.LastActCat; ++p)
    cats << Q(ctx_.st.ActCats[ctx_.st.ActCatOrder[p]].Name);
  // Entry 0 is only a starting choice; LoadData selects the action's real category.
  dlg::FillList(categoryCombo, cats, 0);
  fillActionCombo();

  // activated fires only on a user's choice, so the SetEntry calls in LoadData do not re-enter
  // chooseAction.
  connect(actionCombo, &QComboBox::activated, this, &ActionDialog::chooseAction);
  connect(nameEdit, &QLineEdit::editingFinished, this, &ActionDialog::commitTexts);
  connect(shortNameEdit, &QLineEdit::editingFinished, this, &ActionDialog::commitTexts);
  connect(activeCheck, &QCheckBox::clicked, this, &ActionDialog::activeClicked);
  connect(categoryCombo, &QComboBox::activated, this, &ActionDialog::chooseCategory);
  connect(newButton, &QPushButton::clicked, this, &ActionDialog::newAction);
  connect(deleteButton, &QPushButton::clicked, this, &ActionDialog::deleteAction);
  connect(locationButton, &QPushButton::clicked, this, &ActionDialog::openLocator);
  connect(closeButton, &QPushButton::clicked, this, &ActionDialog::accept);
}

int ActionDialog::id() const {
  const Store& st = ctx_.st;
  // Returns 0 whenever pos_ is outside 1..Na; commitTexts treats 0 as "no action" and stores
  // nothing.
  return pos_ >= 1 && pos_ <= st.Na ? st.ActOrder[pos_] : 0;
}

void ActionDialog::fillActionCombo() {
  const Store& st = ctx_.st;
  QStringList names;
  names.reserve(st.Na);
  for (int p = 1; p <= st.Na; ++p) names << Q(st.Actions[st.ActOrder[p]].Name);
  // Entry p-1 is the action at display position p, and pos_-1 is selected.
  dlg::FillList(actionCombo, names, pos_ - 1);
}

void ActionDialog::LoadData(int pos) {
  const Store& st = ctx_.st;
  // Out-of-range positions are pulled to the nearest end: 0 becomes 1, and Na+3 becomes Na.
  pos_ = std::clamp(pos, 1, st.Na);
  dlg::SetEntry(actionCombo, pos_ - 1);
  const TAction& a = st.Actions[id()];
  // Blocked so that filling the boxes from the store emits none of their signals to the handlers.
  QSignalBlocker b1(nameEdit), b2(shortNameEdit), b3(activeCheck), b4(descriptionEdit);
  nameEdit->setText(Q(a.Name));
  shortNameEdit->setText(Q(a.Short));
  activeCheck->setChecked(a.Active);
  descriptionEdit->setPlainText(Q(a.Desc));
  // The category's display position in ActCatOrder is also its entry index in categoryCombo.
  dlg::SetEntry(categoryCombo, dlg::PositionOf(st.ActCatOrder, st.LastActCat, a.CatID));
  showPlace();
  showPicture();
}

void ActionDialog::showPlace() {
  const TAction& a = ctx_.st.Actions[id()];
  addressEdit->setText(Q(a.Address));
  // Coordinates use the same number format that ParseLocation reads them back with.
  latEdit->setText(Q(FormatG(a.Latitude, ctx_.fmt)));
  longEdit->setText(Q(FormatG(a.Longitude, ctx_.fmt)));
}

void ActionDialog::showPicture() {
  // ActionPicture falls back to the settings folder's default and then to the built-in
  // placeholder; pictureIsDefault records whether a fallback was used.
  const QImage img = ActionPicture(Q(ctx_.st.Actions[id()].Pic), folders_, &pictureIsDefault);
  // Shrinks or grows the image to fit inside the frame and keeps its shape: an 800x200 image
  // becomes 196x49 in the 196x146 area.
  picture->setPixmap(QPixmap::fromImage(img.scaled(picture->size() - QSize(4, 4),
                                                   Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)));
}

void ActionDialog::commitTexts() {
  const int a = id();
  if (!a) return;
  // Copies: the store's tables may move while a change is recorded.
  const TAction act = ctx_.st.Actions[a];
  // Converts the box text and compares it with the copied stored value; only a difference becomes
  // a change, one change per field with its own caption.
  auto store = [&](TextField f, const QString& text, const std::string& now,
                   const QString& caption) {
    const std::string t = S(text);
    if (t == now) return;
    ctx_.apply(caption, [a, f, t](Store& st) {
      return SetItemText(st, ItemKind::Action, a, f, t);
    });
  };
  store(TextField::Name, nameEdit->text(), act.Name,
        QStringLiteral("nombre de la alternativa"));
  store(TextField::Short, shortNameEdit->text(), act.Short,
        QStringLiteral("nombre corto de la alternativa"));
  store(TextField::Desc, descriptionEdit->toPlainText(), act.Desc,
        QStringLiteral("descripción de la alternativa"));
  // The list shows the name as stored.
  const QString name = Q(ctx_.st.Actions[a].Name);
  // The entry is rewritten only when it differs from the stored name.
  if (actionCombo->itemText(pos_ - 1) != name) actionCombo->setItemText(pos_ - 1, name);
}

void ActionDialog::chooseAction(int index) {
  // Commits before switching. If LoadData ran first, it would overwrite the boxes and the edits of
  // the action being left would be lost.
  commitTexts();
  LoadData(index + 1);
}

void ActionDialog::activeClicked(bool on) {
  const int a = id();
  ctx_.apply(QStringLiteral("actividad de la alternativa"),
             [a, on](Store& st) { return SetActive(st, ItemKind::Action, a, on); });
  // A refusal (the last active actions) puts the box back.
  QSignalBlocker block(activeCheck);
  activeCheck->setChecked(ctx_.st.Actions[a].Active);
}

void ActionDialog::chooseCategory(int index) {
  const int a = id();
  const Store& st = ctx_.st;
  // Rejects indexes outside the categories, such as -1 from an empty list.
  if (index < 0 || index > st.LastActCat) return;
  // Turns the combo position into a category id, matching the order used when the list was filled.
  const int cat = st.ActCatOrder[index];
  ctx_.apply(QStringLiteral("categoría de la alternativa"),
             [a, cat](Store& s) { return SetActionCategory(s, a, cat); });
  // st refers to the live store, so this shows the category as stored after apply, whether or not
  // the change was accepted.
  dlg::SetEntry(categoryCombo, dlg::PositionOf(st.ActCatOrder, st.LastActCat, st.Actions[a].CatID));
}

void ActionDialog::choosePicture() {
  const int a = id();
  // The file chooser opens in the "Images" folder under the documents folder.
  const QString dir = folders_.documents + QStringLiteral("/Images");
  const QString path =
      Ui().OpenFileName(this, QStringLiteral("Imagen de la alternativa"), dir,
                        QStringLiteral("Imágenes (*.jpg *.jpeg *.gif);;Todos (*)"));
  // An empty path means the chooser was cancelled; a path that is not a regular file is ignored
  // too.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  const std::string p = S(path);
  ctx_.apply(QStringLiteral("imagen de la alternativa"),
             [a, p](Store& st) { return SetActionPicture(st, a, p); });
  // Reads the stored path again, so a refused change still shows the old picture.
  showPicture();
}

bool ActionDialog::storeLocation(const LocationInput& place) {
  double lat = 0, lon = 0;
  std::string error;
  // ParseLocation fills lat and lon, or fills error; in the error case nothing is applied.
  if (!ParseLocation(place, ctx_.fmt, lat, lon, error)) {
    Ui().ShowError(this, Q(error));
    return false;
  }
  const int a = id();
  const std::string address = place.Address;
  // Captures by copy: the lambda holds its own copies of a, lat, lon and address.
  ctx_.apply(QStringLiteral("localización de la alternativa"), [=](Store& st) {
    return SetActionLocation(st, a, lat, lon, address);
  });
  showPlace();
  return true;
}

void ActionDialog::openLocator() {
  // Commits first, because the locator's result reloads the boxes that show the place.
  commitTexts();
  const TAction& a = ctx_.st.Actions[id()];
  LocationDialog dlg(ctx_.fmt, this);
  // The boxes of the locator show the stored numbers to five decimals: the
  // six digits shown here would round the place on "Ok".
  dlg.Latloc = a.Latitude;
  dlg.Longloc = a.Longitude;
  dlg.Addrloc = Q(a.Address);
  // A parse failure is reported inside storeLocation; the locator has already closed by then, so
  // the entered values are not kept.
  if (Ui().Exec(dlg) == QDialog::Accepted) storeLocation(dlg.Result());
}

void ActionDialog::newAction() {
  commitTexts();
  // The size rule is enforced by apply returning false, and the dialog then stays as it was.
  if (!ctx_.apply(QStringLiteral("nueva alternativa"), [](Store& st) { return AddNamedAction(st); }))
    return;  // the size rule: nothing happens
  // Selects the last display position, which is where this code expects the new action to be.
  pos_ = ctx_.st.Na;
  // Refilled before LoadData so the list already has an entry for the new position.
  fillActionCombo();
  LoadData(pos_);
}

void ActionDialog::deleteAction() {
  commitTexts();
  const Store& st = ctx_.st;
  // At least two actions must remain: with Na = 2, deleting one would leave one, so it is refused.
  if (st.Na < 3) {
    Ui().ShowMessage(this, txt::kKeepTwoActions);
    return;
  }
  const int a = id();
  if (!Ui().Confirm(this, txt::kConfirm,
                    QStringLiteral("Eliminar alternativa ") + Q(st.Actions[a].Name) + " ?"))
    return;
  if (!ctx_.apply(QStringLiteral("eliminar alternativa"),
                  [a](Store& s) { return orv::DeleteAction(s, a); }))
    return;
  // st still refers to the store, so Na is the count after deletion: deleting position 5 of 5
  // moves pos_ to 4, and position 2 stays 2.
  pos_ = std::min(pos_, st.Na);
  fillActionCombo();
  LoadData(pos_);
}



bool ActionDialog::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes to the base class, so the click is not consumed here.
  if (watched == picture && event->type() == QEvent::MouseButtonRelease) choosePicture();
  return PropertyDialog::eventFilter(watched, event);
}

}  // namespace orv
