// The arrows of the PROMETHEE network at 1,000 and 10,000 ranked actions:
// spread flows (as the view benchmarks use) in PROMETHEE II order, and a
// chain where each action outranks every later one (one arrow each, but
// every pair is tested). The arrow count is reported beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/network.h"

using namespace orv;

namespace {

struct Flows {
  std::vector<double> plus, minus;
};

Flows Spread(int n) {
  std::vector<std::pair<double, double>> f;
  for (int a = 1; a <= n; ++a)
    f.push_back({(a * 7919 % 1000) / 1000.0, (a * 104729 % 997) / 997.0});
  std::stable_sort(f.begin(), f.end(),
                   [](auto& x, auto& y) { return x.first - x.second > y.first - y.second; });
  Flows out;
  for (auto& [p, m] : f) {
    out.plus.push_back(p);
    out.minus.push_back(m);
  }
  return out;
}

Flows Chain(int n) {
  Flows out;
  for (int i = 0; i < n; ++i) {
    out.plus.push_back(1 - static_cast<double>(i) / n);
    out.minus.push_back(static_cast<double>(i) / n);
  }
  return out;
}

void Arrows(benchmark::State& state, Flows (*make)(int)) {
  const Flows f = make(static_cast<int>(state.range(0)));
  std::size_t count = 0;
  for (auto _ : state) {
    auto arrows = NetworkArrows(f.plus, f.minus);
    count = arrows.size();
    benchmark::DoNotOptimize(arrows.data());
  }
  state.counters["arrows"] = static_cast<double>(count);
}

void SpreadArrows(benchmark::State& state) { Arrows(state, Spread); }
void ChainArrows(benchmark::State& state) { Arrows(state, Chain); }

}  // namespace

BENCHMARK(SpreadArrows)->ArgName("actions")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainArrows)->ArgName("actions")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
