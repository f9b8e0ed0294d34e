// "Reporte...": the dialog, the file, the pictures taken from the windows as
// they stand (on the UI thread, where they live), then a copy of the problem
// written off the UI thread under a progress dialog with "Cancelar".
#include <QFileInfo>
#include <QUrl>
#include <memory>

#include "dialogs/report_dialog.h"
#include "reports/report_writer.h"
#include "shell/analysis_windows.h"
#include "shell/long_run.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell/ui_seam.h"
#include "views/picture_window.h"
#include "views/ranking_window.h"

namespace orv {

namespace {

// Shared between generateReport and the background task through a shared_ptr, so the task's lambda
// holds it for as long as it runs. error takes the message of any std::exception the writer
// throws, and cancelled records a ReportCancelled; both are read once RunWithProgress returns.
struct ReportRun {
  ReportJob job;
  LongRun progress;
  std::string error;
  bool cancelled = false;
};

// kFilters must list the same three filters in ReportFormat's order, because the loop below turns
// the chosen filter back into a format by its index i.
const QString kReportFilter = QStringLiteral("HTML archivo (*.html);;PDF archivo (*.pdf);;XLSX archivo (*.xlsx)");
const QString kFilters[] = {QStringLiteral("HTML archivo (*.html)"), QStringLiteral("PDF archivo (*.pdf)"),
                            QStringLiteral("XLSX archivo (*.xlsx)")};
const QString kBadExtension =
    QStringLiteral("El reporte se escribe en un archivo .html, .pdf o .xlsx; no se ha escrito nada.");

// Runs on the UI thread before the task starts. A picture is taken only when its file is in
// kReportPictures and its section and item are on. A window that is neither a RankingWindow nor a
// PictureWindow (qobject_cast of null gives null) leaves no entry in images.
ReportImages TakePictures(AnalysisWindows& windows, const ReportSections& sections) {
  ReportImages images;
  auto take = [&](const char* file, WinId id) {
    const ReportPictureItem* item = nullptr;
    for (const ReportPictureItem& p : kReportPictures)
      if (QLatin1String(p.file) == QLatin1String(file)) item = &p;
    if (!item || !sections.On(item->section, item->item)) return;
    QWidget* w = windows.Window(id);
    if (auto* ranking = qobject_cast<RankingWindow*>(w)) {
      // Both ranking pictures come from the one window: true asks for the tab used for PR1.jpg,
      // false for the one used for PR2.jpg.
      images[file] = ranking->TabBitmap(std::string_view(file) == "PR1.jpg");
    } else if (auto* view = qobject_cast<PictureWindow*>(w)) {
      view->GetBitmap(images[file]);
    }
  };
  take("PR1.jpg", WinId::Ranking);
  take("PR2.jpg", WinId::Ranking);
  take("DIAM.jpg", WinId::Diamond);
  take("NETW.jpg", WinId::Network);
  take("RAIN.jpg", WinId::Rainbow);
  take("GAIA.jpg", WinId::Gaia);
  take("WW.jpg", WinId::WalkingWeights);
  return images;
}

}  // namespace

void MainWindow::generateReport() {
  CommitEditor();
  ReportDialog dlg(this);
  if (Ui().Exec(dlg) != QDialog::Accepted) return;
  const ReportChoice choice = dlg.Choice();

  // The save dialog opens with the filter of the format picked in the report dialog already
  // selected.
  QString selected = kFilters[static_cast<int>(choice.Format)];
  QString path = Ui().SaveFileNameIn(this, QStringLiteral("Guardar como"), Q(settings_.DataPath),
                                     kReportFilter, &selected);
  if (path.isEmpty()) return;
  // The filter chosen in the dialog names the format a bare name takes.
  ReportFormat format = choice.Format;
  for (int i = 0; i < 3; ++i)
    if (selected == kFilters[i]) format = static_cast<ReportFormat>(i);
  const QString suffix = QFileInfo(path).suffix().toLower();
  // A name whose extension ReportFormatOf does not know is refused here, and nothing is written. A
  // bare name passes this check and takes the filter's format below.
  if (!suffix.isEmpty() && !ReportFormatOf(S(path))) {
    Ui().ShowError(this, kBadExtension);
    return;
  }
  if (suffix == QLatin1String("xls")) Ui().ShowMessage(this, QString::fromUtf8(rtxt::kXlsNotAvailable));
  path = Q(ReportPathFor(S(path), format));
  // The format is read back from the final path, so the extension that ReportPathFor settled on
  // decides it, not the filter.
  format = *ReportFormatOf(S(path));
  // Asked only after the path is final, since ReportPathFor may have changed it and SaveFileNameIn
  // never asks about overwriting.
  if (QFileInfo::exists(path) && !Ui().AskYesNo(this, txt::kConfirmOverwrite)) return;

  auto run = std::make_shared<ReportRun>();
  ReportJob& job = run->job;
  job.Images = TakePictures(*windows_, choice.Sections);
  job.St = st_;
  job.Format = format;
  job.Path = S(path);
  ReportRequest& r = job.Request;
  r.Sections = choice.Sections;
  ScenarioRange(st_, ses_.CurrentTab, choice.AllScenarios, r.Sc1, r.Sc2);
  r.Scenario = CurrentScenario();
  r.ProblemName = ses_.CurrentFile.empty() ? std::string() : S(QFileInfo(Q(ses_.CurrentFile)).fileName());
  r.Fmt = fmt_;
  r.When = NowDateTime();

  // The lambda captures run by value. The writer polls cancel through its address, and percent is
  // written from the writer's progress callback. The lines after this call run only once
  // RunWithProgress has returned.
  RunWithProgress(this, QStringLiteral("Generando el reporte..."), QStringLiteral("ReportProgress"),
                  run->progress, [run] {
                    ReportControl control;
                    control.cancel = &run->progress.cancel;
                    control.progress = [run](int p) { run->progress.percent = p; };
                    try {
                      WriteReport(run->job, control);
                    } catch (const ReportCancelled&) {
                      run->cancelled = true;
                    } catch (const std::exception& e) {
                      run->error = e.what();
                    }
                  });

  // A cancelled report shows no message.
  if (run->cancelled) return;
  if (!run->error.empty()) {
    Ui().ShowError(this, QString::fromStdString(run->error));
    return;
  }
  // Only a PDF report is offered for opening.
  if (format == ReportFormat::Pdf && Ui().AskYesNo(this, QString::fromUtf8(rtxt::kOpenQuestion)))
    Ui().OpenUrl(QUrl::fromLocalFile(path));
}

}  // namespace orv
