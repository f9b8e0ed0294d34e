// "Opciones" and its locale editor "Localización para ...".
//
// The options change the settings they are given: the start-up mode and the
// stick corner as soon as they are picked, a locale entry when its editor
// says "Ok". The locale chosen in the list is the caller's to apply on
// "Ok" (ChosenLocale).
#pragma once

#include <QDialog>

#include "files/number_format.h"
#include "files/settings_file.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orv {

class LocaleDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LocaleDialog(const TLocaleEntry& entry, QWidget* parent = nullptr);
  // The entry as the boxes say (the name is the one given).
  TLocaleEntry Entry() const;

  QComboBox* currencyFormatCombo;   // CBCurrFmt
  QComboBox* negativeFormatCombo;   // CBNegFmt
  QSpinBox* decimalsSpin;
  QLineEdit* currencyEdit;
  QLineEdit* thousandEdit;
  QLineEdit* decimalEdit;

 public slots:
  // Refused, naming the box, while a box holds what the program cannot use;
  // the editor stays open and nothing is changed.
  void accept() override;

 private:
  std::string name_;
};

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  OptionsDialog(TSettings& settings, const QString& settingsFolder, QWidget* parent = nullptr);

  int ChosenLocale() const;
  // "Edición": the editor of the entry selected in the list.
  void editLocale();

  QTabWidget* pages;
  QComboBox* languageCombo;
  QComboBox* localeCombo;  // CBLocals
  QPushButton* editButton;
  QCheckBox* autoRecalcCheck;
  QCheckBox* autoSaveCheck;
  QButtonGroup* startUpGroup;  // entry = StartUpMode + 1
  QButtonGroup* stickGroup;    // entry = StickCorner
  QLineEdit* folderEdit;
  QPushButton* browseButton;

 private:
  void fillLocales(int current);
  TSettings& settings_;
};

}  // namespace orv
