// Delimited tables at the size limit: 1,000 x 100 x 1 and 10,000 x 10 x 1
// (100,000 evaluations each). The import (parse of the whole file and apply),
// the export of all four blocks (text, encoding and the atomic write), and a
// paste of the whole 1,000 x 100 block with the recomputation it needs.
// Reference: the full computation of the same problem.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_problem.h"
#include "doc/recompute.h"
#include "engine/compute.h"
#include "files/delimited.h"
#include "model/editing.h"

namespace {

using orv::Store;

const orv::TLocaleEntry kFmt = orv::PlainFormat();

const Store& Problem(int na, int nc) { return orv::bench::FileProblem(na, nc); }

// A "Completo" file of the problem with every evaluation changed, and the
// tab-separated block of the same evaluations.
std::string ImportFile(const Store& st, bool tabBlock) {
  std::string out;
  if (!tabBlock) {
    out = "dimensions;" + std::to_string(st.Na) + ";" + std::to_string(st.Nc) + "\r\nx";
    for (int j = 1; j <= st.Nc; ++j) out += ";c" + std::to_string(j);
    out += "\r\nweight";
    for (int j = 1; j <= st.Nc; ++j) out += ";2";
    out += "\r\ns";
    for (int j = 1; j <= st.Nc; ++j) out += ";5";
    out += "\r\n";
  }
  const char sep = tabBlock ? '\t' : ';';
  for (int i = 1; i <= st.Na; ++i) {
    if (!tabBlock) {
      out += 'a';
      out += std::to_string(i);
      out += sep;
    }
    for (int j = 1; j <= st.Nc; ++j) {
      const double v = st.Cells[orv::FlatIndex(st, j, i, 1)].Value + 0.5;
      out += orv::FormatFixed(v, 2, kFmt);
      if (j < st.Nc) out += sep;
    }
    out += "\r\n";
  }
  return out;
}

void BM_Compute(benchmark::State& state) {
  Store st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) orv::Compute(st, -1, -1);
}

void BM_Import(benchmark::State& state) {
  const Store& base = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string file = ImportFile(base, false);
  orv::ImportOptions opt;
  opt.Layout = orv::ImportLayout::Complete;
  for (auto _ : state) {
    state.PauseTiming();
    Store st = base;
    state.ResumeTiming();
    const orv::StagedTable t = orv::ParseImportTable(st, file, opt, kFmt, "bench.csv");
    benchmark::DoNotOptimize(orv::ApplyImportTable(st, t));
    state.PauseTiming();
    st = Store();  // freed outside the timing
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_Export(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  orv::ExportOptions opt;
  opt.Evaluations = opt.Preferences = opt.UniFlows = opt.Ranking = true;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orvanta-bench-" + std::to_string(::getpid()) + ".csv"))
                               .string();
  for (auto _ : state) orv::WriteExportFile(st, opt, kFmt, path);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::filesystem::remove(path);
}

void BM_PasteAndCompute(benchmark::State& state) {
  const Store& base = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string block = ImportFile(base, true);
  for (auto _ : state) {
    state.PauseTiming();
    Store st = base;
    state.ResumeTiming();
    const orv::Change c =
        orv::ApplyImportTable(st, orv::ParsePasteBlock(st, 1, 1, 1, block, kFmt));
    orv::ComputeAfterChange(st, c);
    state.PauseTiming();
    st = Store();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_Compute)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAndCompute)->Args({1000, 100})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
