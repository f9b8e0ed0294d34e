// orvanta-cli as a whole process on a problem of 10,000 actions x 10
// criteria, each command timed in the same iterations as a bare read of the
// same file (read it whole, strtod every line: tools/bare_read.cpp). The
// figures to read are the counters: "ratio" (command / bare read, summed over
// the iterations), "bare_ms" and "peak_MB" (the command's largest resident
// size).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_problem.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "orvanta-bench-cli-XXXXXX").string();
    return fs::path(::mkdtemp(tmpl.data()));
  }();
  return dir;
}

const std::string& ProblemFile() {
  static const std::string path = [] {
    const std::string p = (Dir() / "big.qzg").string();
    orv::bench::WriteTenThousandProblem(p);
    return p;
  }();
  return path;
}

struct Run {
  double seconds = 0;
  double peakMB = 0;
};

// Runs argv with stdout and stderr on /dev/null; the wall time from spawn
// to reaping and the child's peak resident size.
Run Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  const auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&fa);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return {std::chrono::duration<double>(t1 - t0).count(), ru.ru_maxrss / 1024.0};
}

void Measure(benchmark::State& state, std::vector<std::string> args) {
  for (std::string& a : args)
    if (a == "FILE") a = ProblemFile();
    else if (a == "OUT") a = (Dir() / "out.csv").string();
  args.insert(args.begin(), ORV_CLI);
  const std::vector<std::string> bare = {ORV_BARE_READ, ProblemFile()};
  double cmd = 0, floor = 0, peak = 0;
  for (auto _ : state) {
    floor += Spawn(bare).seconds;
    const Run r = Spawn(args);
    cmd += r.seconds;
    peak = std::max(peak, r.peakMB);
    state.SetIterationTime(r.seconds);
  }
  state.counters["ratio"] = cmd / floor;
  state.counters["bare_ms"] = 1000 * floor / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = peak;
}

#define CLI_BENCH(name, ...)                                                          \
  void BM_Cli_##name(benchmark::State& state) { Measure(state, {__VA_ARGS__}); }       \
  BENCHMARK(BM_Cli_##name)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2)

CLI_BENCH(Version, "--version");
CLI_BENCH(Compute, "compute", "FILE");
CLI_BENCH(ComputeCsv, "compute", "FILE", "--format", "csv");
CLI_BENCH(Gaia, "gaia", "FILE");
CLI_BENCH(Stability, "stability", "FILE");
CLI_BENCH(Sort, "sort", "FILE");
CLI_BENCH(Select, "select", "FILE");
CLI_BENCH(Export, "export", "FILE", "OUT");

}  // namespace

BENCHMARK_MAIN();
