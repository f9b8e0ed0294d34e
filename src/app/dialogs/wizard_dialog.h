// "Ambrel es su guía!": five pages that walk a first-time user through the
// problem's general information. Made once and shown again and again, it
// opens on the page it was left on. It changes nothing itself: the first
// page's "Siguiente >" asks the caller for the information dialog.
#pragma once

#include <QDialog>
#include <functional>

class QTabWidget;

namespace orv {

class CreationWizardDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CreationWizardDialog(std::function<void()> askInfo, QWidget* parent = nullptr);

  int page() const;
  void nextPage();
  void previousPage();
  // The read-only text of a page, line by line (for the tests).
  QString PageText(int page) const;

  QTabWidget* pages;

 private:
  std::function<void()> askInfo_;
};

}  // namespace orv
