// "Propriedades de la alternativa": one action at a time, chosen in the
// list in display order; every field stores into the problem through the
// main window's one change path as soon as it is edited (a text when its
// box is left), and a text equal to the stored one stores nothing.
#pragma once


#include "dialogs/action_picture.h"
#include "dialogs/property_dialog.h"
#include "model/properties.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class ActionDialog : public PropertyDialog {
  Q_OBJECT
 public:
  ActionDialog(const DialogContext& ctx, const PictureFolders& folders,
               QWidget* parent = nullptr);

  // Shows the action at display position pos (1..Na).
  void LoadData(int pos);
  int position() const { return pos_; }

  // What the location dialog's "Ok" hands back: both numbers are read in
  // the current format and checked first; on a failure the message is
  // shown and nothing is stored.
  bool storeLocation(const LocationInput& place);
  // "Localización": the locator on the action's place; its "Ok" stores.
  void openLocator();

  QComboBox* actionCombo;
  QLineEdit* nameEdit;
  QLineEdit* shortNameEdit;
  QCheckBox* activeCheck;
  QPlainTextEdit* descriptionEdit;
  QComboBox* categoryCombo;
  QLabel* picture;
  QPushButton* locationButton;
  QLineEdit* addressEdit;
  QLineEdit* latEdit;
  QLineEdit* longEdit;
  QPushButton* newButton;
  QPushButton* deleteButton;
  QPushButton* closeButton;
  bool pictureIsDefault = false;  // what the picture box shows

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int id() const;
  void fillActionCombo();
  void showPlace();
  void showPicture();
  // Stores the name, short name and description boxes when they differ.
  void commitTexts() override;
  void chooseAction(int index);
  void activeClicked(bool on);
  void chooseCategory(int index);
  void choosePicture();
  void newAction();
  void deleteAction();

  PictureFolders folders_;
  int pos_ = 1;
};

}  // namespace orv
