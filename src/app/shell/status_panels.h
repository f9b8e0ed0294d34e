// The main window's status bar: the counts of actions, criteria and
// scenarios, the number format and the saved flag, each in a panel of its
// own.
#pragma once

#include <QStringList>
#include <QWidget>

namespace orv {

// Status bar panels, sized from their text; a click reports the panel.
class StatusPanels : public QWidget {
  Q_OBJECT
 public:
  explicit StatusPanels(QWidget* parent = nullptr);
  void SetTexts(const QStringList& texts);
  const QStringList& Texts() const { return texts_; }
  int PanelAt(int x) const;  // -1 right of the last panel
  int PanelWidth(int i) const;
  QSize sizeHint() const override;

 signals:
  void PanelClicked(int panel);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QStringList texts_;
};

}  // namespace orv
