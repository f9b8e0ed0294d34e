// "Asistente para las Funciones de Preferencia": five pages that lead from
// the statistics of a criterion's evaluations to a function type, a
// threshold kind and threshold values. The working values are a PfwState;
// the caller stores the choice when the dialog ends with "Aplicar".
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "engine/pf_assistant.h"
#include "files/number_format.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace orv {

// The threshold page's graph: replays PfwGraphGeometry at its size.
class PfwGraph : public QWidget {
  Q_OBJECT
 public:
  explicit PfwGraph(const PfwState& w, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 200}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const PfwState& w_;
};

class PfWizardDialog : public QDialog {
  Q_OBJECT
 public:
  PfWizardDialog(const Store& st, const TLocaleEntry& fmt, QWidget* parent = nullptr);

  // Prepares every page for criterion c in scenario t and shows the first.
  void LoadData(int c, int t);
  const PfwState& State() const { return w_; }

  QStackedWidget* pages;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* cancelButton;
  QPushButton* applyButton;
  // Page 1.
  QLabel* statsLabel;
  // Page 2.
  QLabel* questionLabel;
  QRadioButton* yesRadio;
  QRadioButton* noRadio;
  QToolButton* suggestedButton;
  std::array<QToolButton*, 6> typeButtons{};
  QLabel* chosenLabel;
  // Page 3.
  QLabel* casesLabel;
  std::array<QRadioButton*, 3> caseRadios{};
  QLabel* recommendLabel;
  QComboBox* thresholdCombo;
  // Page 4: Q, P, S.
  std::array<QGroupBox*, 3> thresholdGroups{};
  std::array<QLineEdit*, 3> thresholdEdits{};
  std::array<QPushButton*, 3> suggestButtons{};
  PfwGraph* graph;
  // Page 5.
  QLabel* finalPicture;
  QLabel* finalLabel;

  static QString TypeName(int fn);

 private:
  void showPage(int page);
  // "Aplicar": closes with OK unless the thresholds are crossed.
  void apply();
  void chooseType(int fn);
  void answerCase(int answer);
  void thresholdEdited(int which);
  void takeSuggestion(int which);
  // Every text, box, colour and picture from the state.
  void refresh();

  const Store& st_;
  const TLocaleEntry& fmt_;
  PfwState w_;
};

}  // namespace orv
