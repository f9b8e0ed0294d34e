// Problem files at the size limit: 1,000 x 100 x 1 and 10,000 x 10 x 1
// (100,000 evaluations each). Format and parse alone, then the whole read
// (file, parse, computation) and the whole write (format, temporary file,
// fsync, rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_problem.h"
#include "files/file_io.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace {

using orv::Store;

// Returns the shared problem for the size; BM_Write and BM_Read copy it into a local Store, while
// BM_Format and BM_Parse only read it.
const Store& Problem(int na, int nc) { return orv::bench::FileProblem(na, nc); }

// The process id in the name keeps concurrent runs off each other's file; BM_Write and BM_Read
// remove it after their loops.
std::string TempPath() {
  return (std::filesystem::temp_directory_path() /
          ("orvanta-bench-" + std::to_string(::getpid()) + ".qzg"))
      .string();
}

void BM_Format(benchmark::State& state) {
  const Store& st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Formats one whole file per iteration. Only the last size is kept, for the counter: 2,500,000
    // bytes would give "MB" = 2.5.
    std::string out = orv::FormatProblemFile(st);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Write(benchmark::State& state) {
  Store st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string path = TempPath();
  // Every iteration writes the same path, so from the second on the loop times replacing an
  // existing file.
  for (auto _ : state) orv::WriteProblemFile(st, path);
  std::filesystem::remove(path);
}

void BM_Parse(benchmark::State& state) {
  // Formatted once, outside the timed loop, so only parsing is measured.
  const std::string bytes = orv::FormatProblemFile(
      Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  for (auto _ : state) {
    Store st = orv::ParseProblem(bytes, "bench.qzg", false);
    benchmark::DoNotOptimize(st.Cells.data());
  }
}

void BM_Read(benchmark::State& state) {
  Store st = Problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string path = TempPath();
  // Written once before the loop; each iteration then reads it back into the same st.
  orv::WriteProblemFile(st, path);
  for (auto _ : state) orv::ReadProblemFile(st, path, false);
  std::filesystem::remove(path);
}

// Both shapes hold 100,000 evaluations.
#define SIZES ->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Format) SIZES;
BENCHMARK(BM_Write) SIZES;
BENCHMARK(BM_Parse) SIZES;
BENCHMARK(BM_Read) SIZES;

}  // namespace

BENCHMARK_MAIN();
