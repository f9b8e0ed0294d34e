// orvanta-cli report: the report the program writes right after opening the
// file, over every scenario, as HTML, XLSX or PDF by OUT's extension.
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "files/delimited.h"
#include "model/store.h"
#include "reports/report_pictures.h"
#include "reports/report_writer.h"

namespace orv::cli {

int RunReport(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--sections"}, {});
  if (args.help) return WriteStdout(txt::kReportHelp);
  ExpectPositionals(args, 2);
  const std::string out(args.positional[1]);
  const std::optional<ReportFormat> format = ReportFormatOf(out);
  if (!format || QFileInfo(QString::fromStdString(out)).suffix().toLower() == QLatin1String("xls"))
    throw UsageError{txt::BadReportExtension(out)};
  ReportRequest request;
  std::string error;
  if (!ParseSectionList(Option(args, "--sections").value_or("completo"), request.Sections, error))
    throw UsageError{error};

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  // No window to ask: the first scenario tab speaks for the problem.
  const int tab = 1;

  // The pictures want fonts and a painter: a GUI application without a screen.
  // Its notes about the desktop session are no concern of a command line.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
  });
  int qargc = 1;
  char* qargv[] = {argv[0], nullptr};
  QGuiApplication app(qargc, qargv);

  request.ProblemName = QFileInfo(QString::fromLocal8Bit(argv[2])).fileName().toStdString();
  request.Fmt = ProblemNumberFormat(st);
  request.When = NowDateTime();
  ScenarioRange(st, tab, true, request.Sc1, request.Sc2);
  request.Scenario = ScenarioOfTab(st, tab);

  ReportJob job;
  job.Images = DrawDefaultPictures(st, request.Scenario, request.Fmt, request.Sections);
  job.St = std::move(st);
  job.Request = std::move(request);
  job.Format = *format;
  job.Path = out;
  WriteReport(job);
  return 0;
}

}  // namespace orv::cli
