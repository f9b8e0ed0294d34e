// XMCDA folders at the size limit: 10,000 x 10 x 1 (no preference matrix)
// and 1,999 x 50 x 1 (the largest matrix written, 4 million pairs): the
// export of every file in memory, and the import of the exported files
// (parse, checks, the new problem and its computation).
#include <benchmark/benchmark.h>

#include "bench_problem.h"
#include "files/xmcda.h"

namespace {

using orv::Store;

const Store& Problem(int na, int nc) { return orv::bench::FileProblem(na, nc); }

void BM_XmcdaExport(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<orv::XmcdaFile> files = orv::FormatXmcda(st, 1);
    bytes = 0;
    for (const orv::XmcdaFile& f : files) bytes += f.Bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_XmcdaExport)->Args({10000, 10})->Args({1999, 50})->Unit(benchmark::kMillisecond);

void BM_XmcdaImport(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<orv::XmcdaSource> sources;
  for (const orv::XmcdaFile& f : orv::FormatXmcda(st, 1))
    // Results are named but not read, as from a folder.
    sources.push_back({f.Name, f.Name.find("flows") == std::string::npos && f.Name != "ranks.xml" &&
                                       f.Name != "preferences.xml"
                                   ? f.Bytes
                                   : std::string()});
  for (auto _ : state) {
    orv::XmcdaImport in = orv::ParseXmcda(sources, "bench");
    benchmark::DoNotOptimize(in.Problem.Phi.data());
  }
}
BENCHMARK(BM_XmcdaImport)->Args({10000, 10})->Args({1999, 50})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
