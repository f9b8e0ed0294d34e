// Pictures of the XMCDA commands, for looking at them under xvfb-run:
// xmcda_shot OUTDIR.
//   xmcda_menu.png      "Archivo" pulled down with the two XMCDA entries
//   xmcda_import.png    the window after "Importar XMCDA..." of a folder of
//                       250 alternatives (written from a random problem)
//   xmcda_progress.png  the progress of "Exportar XMCDA..." of a problem file of
//                       1,900 alternatives on 50 criteria in three scenarios
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "engine/compute.h"
#include "files/problem_file.h"
#include "files/xmcda.h"
#include "model/editing.h"
#include "shell/app_start.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"

using namespace orv;

namespace {

// Answers the folder choosers with the folders given, in order.
class Folders : public UiSeam {
 public:
  QStringList next;
  QString FolderName(QWidget*, const QString&, const QString&) override {
    return next.isEmpty() ? QString() : next.takeFirst();
  }
  QString file;
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return file;
  }
  bool AskYesNo(QWidget*, const QString&) override { return true; }
};

Store Random(int na, int nc, int ns) {
  Store st;
  NewProblem(st, na, nc, ns);
  for (int s = 1; s <= ns; ++s)
    for (int c = 1; c <= nc; ++c) {
      TPrefParams& p = st.Criteria[c].Pref[s];
      p.PrefFn = static_cast<PrefFunction>(1 + (c + s) % 6);
      p.Q = 5;
      p.P = 40;
      p.S = 20;
      p.Min = c % 2 == 0;
      for (int a = 1; a <= na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        cell.Value = std::round(1000 * std::fabs(std::sin(a * 0.37 + c * 1.3 + s))) / 10;
        cell.Missing = false;
      }
    }
  for (int a = 1; a <= na; ++a) {
    st.Actions[a].Name = "Emplazamiento " + std::to_string(a);
    st.Actions[a].Short = "p" + std::to_string(a);
  }
  Compute(st, -1, -1);
  return st;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QTemporaryDir dir;
  const std::string sites = dir.filePath("sites").toStdString();
  WriteXmcdaFolder(FormatXmcda(Random(250, 6, 1), 1), sites, false);

  Folders ui;
  UiSeam::Install(&ui);
  MainWindow form({dir.filePath("settings"), dir.filePath("docs")}, SystemLocaleEntry());
  form.move(20, 20);
  form.resize(1000, 680);
  form.show();
  app.processEvents();
  bool ok = true;

  QMenu* file = form.menuBar()->actions().first()->menu();
  file->popup(form.mapToGlobal(QPoint(0, form.menuBar()->height())));
  app.processEvents();
  QPixmap menu = form.grab();
  {
    QPixmap shot(form.size());
    shot.fill(Qt::white);
    QPainter p(&shot);
    p.drawPixmap(0, 0, menu);
    p.drawPixmap(file->pos() - form.pos(), file->grab());
    ok = shot.save(out + "/xmcda_menu.png") && ok;
  }
  file->hide();

  ui.next = {QString::fromStdString(sites)};
  form.importXmcda();
  app.processEvents();
  ok = form.grab().save(out + "/xmcda_import.png") && ok;

  // Opened as a file, as a user would.
  ui.file = dir.filePath("large.qzg");
  WriteProblemFile(Random(1900, 50, 3), ui.file.toStdString());
  form.openProblem();
  ui.next = {dir.filePath("out")};
  QTimer::singleShot(1500, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
        QPixmap shot = form.grab();
        QPainter painter(&shot);
        painter.drawPixmap(p->pos() - form.pos(), p->grab());
        ok = shot.save(out + "/xmcda_progress.png") && ok;
      }
  });
  form.exportXmcda();
  form.Sess().IsSaved = true;
  UiSeam::Install(nullptr);
  return ok ? 0 : 1;
}
