// "Localizador": the place of one action, chosen on the map (a double click
// or dragging the marker "Localización") or found by name in the offline
// gazetteer ("Localizar"), whose towns load in a worker at the first search
// while the dialog stays responsive.
#pragma once

#include <QDialog>
#include <QString>

#include "analysis/map_geometry.h"
#include "files/number_format.h"
#include "model/properties.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace orv {

class Gazetteer;
class MapWidget;

// The gazetteer of the resources, loaded once per process in a worker.
// Null until it is ready; the first call starts the load. error says why it
// failed, when it did.
const Gazetteer* PlaceIndex(QString* error = nullptr);

class LocationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LocationDialog(const TLocaleEntry& fmt, QWidget* parent = nullptr);

  // Set by the creator before showing: the place and address of the action.
  double Latloc = HomeLocation.Latitude;
  double Longloc = HomeLocation.Longitude;
  QString Addrloc = QString::fromUtf8(HomeLocation.Label);

  // What "Ok" hands back: the texts of the three boxes.
  LocationInput Result() const;

  // "Localizar": the town the address names; no match changes nothing.
  void locate();
  // A double click, or the dragged marker dropped: marker, centre and both
  // boxes there, the address emptied.
  void placeAt(const GeoPoint& at);

  MapWidget* map = nullptr;
  QLineEdit* addressEdit = nullptr;
  QLineEdit* latEdit = nullptr;
  QLineEdit* longEdit = nullptr;
  QPushButton* locateButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* status = nullptr;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void search(const QString& text);
  void waitForIndex();
  QString NumberText(double v) const;

  const TLocaleEntry& fmt_;
  QString pending_;
  QTimer* poll_ = nullptr;
  bool shown_ = false;
};

}  // namespace orv
