// "ZIVAzo": the ranked actions on a world map, each marker a symbol of its
// result (the PROMETHEE square, its GAIA web, its picture or the map's pin);
// a click on a marker opens its bubble. Nothing goes to disk: the symbols
// are images in memory, made for the markers in view and dropped at every
// Update.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "analysis/map_geometry.h"
#include "analysis/map_widget.h"
#include "dialogs/action_picture.h"
#include "files/number_format.h"
#include "views/shown_tab.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace orv {

struct GaiaResult;
struct WebDirections;

class MapWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  MapWindow(const Store& st, const TLocaleEntry& fmt, std::function<PictureFolders()> folders,
            QWidget* mainWindow);
  ~MapWindow() override;

  // Rebuilds the list and every marker from the current results; only while
  // the window is open.
  void Update();
  // The map as shown, drawn into bitmap without showing the window.
  void GetBitmap(QImage& bitmap);
  void copyPicture();
  // "Localizar": item 0 pans to HomeLocation, item k to marker k - 1.
  void findLocation();
  // The bubble of marker index, clicked at its place at.
  void showBubble(int index, const GeoPoint& at, const QPoint& globalPos);
  QString BubbleText(int index, const GeoPoint& at) const;

  MapMode Mode() const;
  // The criteria-mode plane whose axes the GAIA symbols follow; the "GAIA"
  // choice is offered once there is one.
  using PlaneFn = std::function<const GaiaResult&()>;
  void SetPlane(PlaneFn plane);
  const MapContents& Contents() const { return contents_; }

  MapWidget* map = nullptr;
  QPushButton* findButton = nullptr;
  QComboBox* actionCombo = nullptr;
  QRadioButton* prometheeRadio = nullptr;
  QRadioButton* gaiaRadio = nullptr;
  QRadioButton* pictureRadio = nullptr;
  QRadioButton* noneRadio = nullptr;
  QComboBox* sizeCombo = nullptr;
  QPushButton* copyButton = nullptr;
  QMenu* popupMenu = nullptr;
  QLabel* capNote = nullptr;  // "Se muestran 1000 de N alternativas"
  QLabel* bubble = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void rebuild();
  // The first view takes in every marker and HomeLocation.
  void firstLook();
  QImage makeSymbol(int index);
  QImage markerPicture(int action);

  const Store& st_;
  const TLocaleEntry& fmt_;
  PlaneFn plane_;
  // The plane of this Update, in "GAIA" mode, and its directions.
  const GaiaResult* shownPlane_ = nullptr;
  std::unique_ptr<WebDirections> dirs_;
  QImage webAxes_;  // the symbols' shared disc and axes, made with the first
  std::function<PictureFolders()> folders_;
  QWidget* mainWindow_;
  MapContents contents_;
  // Decoded pictures by file, for one Update.
  std::map<std::string, QImage> pictures_;
  bool placed_ = false;
  bool fitted_ = false;
};

}  // namespace orv
