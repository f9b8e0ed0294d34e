// Performance analysis: the score table "Puntuación del Desempeño" and the
// input-output picture "Eficiencia I-O". Both choose the input and output
// clusters; a choice is a change of the problem (the file keeps it) and
// reaches the shell through its one change path, whose redraw sets the
// other window's lists too.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

#include "analysis/perf_geometry.h"
#include "files/number_format.h"
#include "shell/eval_model.h"
#include "views/paint_support.h"
#include "views/picture_window.h"

class QComboBox;
class QTableView;

namespace orv {

using PerfApply = std::function<bool(const QString& caption, const EditOperation& op)>;

// "Input:" and "Output:" with the clusters in display order.
class PerfClusterPanel : public QWidget {
  Q_OBJECT
 public:
  PerfClusterPanel(const Store& st, PerfApply apply, QWidget* parent);
  // Lists refilled and the stored clusters selected, signals blocked.
  void Fill();

  QComboBox* inputCombo = nullptr;
  QComboBox* outputCombo = nullptr;

 private:
  void choose();
  const Store& st_;
  PerfApply apply_;
};

// One row per effectively active action, in id order.
class PerfScoreModel : public QAbstractTableModel, public ShownTab {
  Q_OBJECT
 public:
  PerfScoreModel(const Store& st, const TLocaleEntry& fmt, QObject* parent);
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 5; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // After a change: the rows again (a reset only when they differ).
  void Refill();
  const std::vector<int>& Rows() const { return rows_; }

 private:
  const Store& st_;
  const TLocaleEntry& fmt_;
  std::vector<int> rows_;
};

class PerformanceScoreWindow : public QWidget, public ShownTab {
  Q_OBJECT
 public:
  PerformanceScoreWindow(const Store& st, const TLocaleEntry& fmt, PerfApply apply,
                  QWidget* mainWindow);
  // After every change and at every show: lists and rows.
  void Refresh();

  PerfClusterPanel* clusterPanel = nullptr;
  QTableView* scoreGrid = nullptr;
  PerfScoreModel* gridModel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QWidget* mainWindow_;
  bool placed_ = false;
};

class IoEfficiencyWindow : public PictureWindow {
  Q_OBJECT
 public:
  IoEfficiencyWindow(const Store& st, PerfApply apply, QWidget* mainWindow);
  Picture Geometry(int width, int height) const override;
  // After every change: lists, the frontier, a repaint.
  void Refresh() override;
  const TFrontier& Frontier() const { return frontier_; }

  PerfClusterPanel* clusterPanel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TFrontier frontier_;
  mutable LabelWidths widths_;
};

}  // namespace orv
