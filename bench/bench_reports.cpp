// The report at 10,000 actions x 10 criteria x 1 scenario and at 100 x 30 x 3:
// each writer whole (pictures encoded, files written and put in place), and
// the part the UI thread does before the worker starts (the pictures and the
// store's copy).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench_problem.h"
#include "reports/report_pictures.h"
#include "reports/report_writer.h"

namespace {

using namespace orv;

const Store& Problem(int na, int nc, int ns) {
  static std::map<std::tuple<int, int, int>, std::unique_ptr<Store>> kept;
  auto& p = kept[{na, nc, ns}];
  if (!p) {
    bench::RandomProblem r;
    r.na = na;
    r.nc = nc;
    r.ns = ns;
    r.named = true;
    p = std::make_unique<Store>(bench::MakeRandomProblem(r));
  }
  return *p;
}

void Report(benchmark::State& state, ReportFormat format, const char* name) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)));
  QTemporaryDir dir;
  ReportRequest request;
  ScenarioRange(st, 1, true, request.Sc1, request.Sc2);
  request.Scenario = 1;
  const ReportImages images = DrawDefaultPictures(st, 1, request.Fmt, request.Sections);
  for (auto _ : state) {
    state.PauseTiming();
    ReportJob job;
    job.St = st;
    job.Request = request;
    job.Images = images;
    job.Format = format;
    job.Path = dir.filePath(QString::fromLatin1(name)).toStdString();
    state.ResumeTiming();
    WriteReport(job);
  }
}

void BM_ReportHtml(benchmark::State& s) { Report(s, ReportFormat::Html, "r.html"); }
void BM_ReportXlsx(benchmark::State& s) { Report(s, ReportFormat::Xlsx, "r.xlsx"); }
void BM_ReportPdf(benchmark::State& s) { Report(s, ReportFormat::Pdf, "r.pdf"); }

// What the UI thread does: every picture drawn and the problem copied.
void BM_ReportUiThreadPart(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)));
  const ReportSections all = MakeReportSections();
  for (auto _ : state) {
    ReportImages images = DrawDefaultPictures(st, 1, PlainFormat(), all);
    Store copy = st;
    benchmark::DoNotOptimize(images);
    benchmark::DoNotOptimize(copy);
  }
}

#define SIZES ->Args({10000, 10, 1})->Args({100, 30, 3})->Unit(benchmark::kMillisecond)->Iterations(2)
BENCHMARK(BM_ReportHtml) SIZES;
BENCHMARK(BM_ReportXlsx) SIZES;
BENCHMARK(BM_ReportPdf) SIZES;
BENCHMARK(BM_ReportUiThreadPart) SIZES;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
