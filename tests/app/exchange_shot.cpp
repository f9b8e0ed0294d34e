// Pictures of the import and export dialogs on the sample problem, for
// looking at them under xvfb-run: exchange_shot OUTDIR.
//   import_dialog.png  "Importar datos" with its defaults
//   export_dialog.png  "Exportar datos" with its defaults
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include "dialogs/export_dialog.h"
#include "dialogs/import_dialog.h"
#include "model/editing.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  Store st;
  LoadSampleProblem(st);
  ImportDialog import(st);
  import.adjustSize();
  import.show();
  ExportDialog exportDlg(st, st.ScenOrder[1]);
  exportDlg.adjustSize();
  exportDlg.show();
  app.processEvents();
  const bool ok = import.grab().save(out + "/import_dialog.png") &&
                  exportDlg.grab().save(out + "/export_dialog.png");
  return ok ? 0 : 1;
}
