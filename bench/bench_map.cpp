// Speed of the map: decoding both outline sets; a paint of the map at
// 705 x 506 with 1,000 PROMETHEE squares (the symbols made, and the first
// paint that makes them); a pan step; Update at 10,000 ranked actions; the
// gazetteer's load and a whole search (every try of an address). Beside
// them, in the same run: the paint of the sea and outlines alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <memory>
#include <random>

#include "analysis/map_geometry.h"
#include "analysis/map_symbols.h"
#include "engine/gaia.h"
#include "views/web_geometry.h"
#include "analysis/map_widget.h"
#include "analysis/map_window.h"
#include "bench_problem.h"
#include "files/gazetteer.h"
#include "files/number_format.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

QByteArray Resource(const char* name) {
  QFile f(QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

std::string_view View(const QByteArray& b) {
  return {b.constData(), static_cast<std::size_t>(b.size())};
}

void DecodeOutlines(benchmark::State& state) {
  const QByteArray coarse = Resource(":/map/countries-110m.json");
  const QByteArray fine = Resource(":/map/countries-50m.json");
  for (auto _ : state) {
    WorldOutlines a = DecodeTopology(View(coarse));
    WorldOutlines b = DecodeTopology(View(fine));
    benchmark::DoNotOptimize(a.Land.size() + b.Land.size());
  }
}
BENCHMARK(DecodeOutlines)->Unit(benchmark::kMillisecond);

// na ranked actions spread over Europe, in a shown window (Update works
// only while open).
struct MapSession {
  Store st;
  TLocaleEntry fmt = PlainFormat();
  std::unique_ptr<MapWindow> window;
  explicit MapSession(int na) {
    st = bench::MakeRandomProblem({.na = na, .nc = 5, .named = true});
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> lat(36, 60), lon(-9, 30);
    for (int a = 1; a <= na; ++a) {
      st.Actions[static_cast<std::size_t>(a)].Latitude = lat(gen);
      st.Actions[static_cast<std::size_t>(a)].Longitude = lon(gen);
    }
    window = std::make_unique<MapWindow>(st, fmt, nullptr, nullptr);
    window->CurrentTab = [] { return 1; };
    window->resize(705, 556);
    window->show();
    QApplication::processEvents();
    window->map->resize(705, 506);
  }
};

void PaintMap(benchmark::State& state) {
  const int markers = static_cast<int>(state.range(0));
  MapSession s(std::max(markers, 2));
  if (markers == 0) s.window->noneRadio->click();
  if (markers == 0) s.window->map->setMarkers({});
  QImage img(705, 506, QImage::Format_RGB32);
  {
    QPainter p(&img);
    s.window->map->draw(p);  // symbols made, outlines projected
  }
  for (auto _ : state) {
    QPainter p(&img);
    s.window->map->draw(p);
  }
  state.SetLabel(markers ? "1,000 squares, made" : "sea and outlines only");
}
BENCHMARK(PaintMap)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void FirstPaintMakingSquares(benchmark::State& state) {
  MapSession s(1000);
  QImage img(705, 506, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    s.window->Update();  // drops every symbol
    state.ResumeTiming();
    QPainter p(&img);
    s.window->map->draw(p);
  }
}
BENCHMARK(FirstPaintMakingSquares)->Unit(benchmark::kMillisecond);

void PanStep(benchmark::State& state) {
  MapSession s(1000);
  QImage img(705, 506, QImage::Format_RGB32);
  {
    QPainter p(&img);
    s.window->map->draw(p);
  }
  int step = 0;
  for (auto _ : state) {
    s.window->map->view().Pan(++step % 2 ? 7 : -7, 3);
    QPainter p(&img);
    s.window->map->draw(p);
  }
}
BENCHMARK(PanStep)->Unit(benchmark::kMillisecond);

void UpdateRanked(benchmark::State& state) {
  MapSession s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.window->Update();
}
BENCHMARK(UpdateRanked)->Arg(10000)->Unit(benchmark::kMillisecond);

// The symbols of 1,000 markers in "GAIA" mode, 100 dimensions each.
void GaiaSymbols(benchmark::State& state) {
  const Store st = bench::MakeRandomProblem({.na = 1000, .nc = 100, .named = true});
  const GaiaResult plane = ComputeGAIA(st, {});
  const WebDirections dirs = MakeWebDirections(plane.AxisU, plane.AxisV, plane.m);
  for (auto _ : state) {
    // As an update makes them: the shared axes once, then each web.
    const QImage axes = GaiaWebAxes(st, plane, dirs, 60);
    for (int a = 1; a <= 1000; ++a)
      benchmark::DoNotOptimize(GaiaWebSymbol(st, plane, dirs, axes, a, 0,
                                             SymbolFill(st.Phi[static_cast<std::size_t>(a)][0])));
  }
  state.SetLabel(std::to_string(plane.m) + " dimensions, side 60");
}
BENCHMARK(GaiaSymbols)->Unit(benchmark::kMillisecond);

void LoadGazetteer(benchmark::State& state) {
  for (auto _ : state) {
    const QByteArray bytes = Resource(":/map/cities.pbf");
    Gazetteer g = Gazetteer::Decode(View(bytes));
    benchmark::DoNotOptimize(g.size());
  }
}
BENCHMARK(LoadGazetteer)->Unit(benchmark::kMillisecond)->Iterations(3);

void SearchGazetteer(benchmark::State& state) {
  const QByteArray bytes = Resource(":/map/cities.pbf");
  const Gazetteer g = Gazetteer::Decode(View(bytes));
  const char* texts[] = {"Rue de la Loi 16, 1000, Brussels, Belgium", "Brussels", "a",
                         "Calle Mayor 3, xyzzy, nowhere"};
  for (auto _ : state)
    for (const char* t : texts) benchmark::DoNotOptimize(g.Find(t));
  state.SetLabel("4 searches per iteration");
}
BENCHMARK(SearchGazetteer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv); }
