// The PROMETHEE V solve on seeded problems of 200, 1,000 and 10,000 actions
// in four families: one budget row, Min = Max = n/5, four mixed rows (two
// budgets, a coverage row, an equality) and a budget row in tenths. Each is
// also given to glpsol (GLPK's solver, run as a separate program when it is
// installed: apt-get install glpk-utils) for the time and the value; the
// counters say whether both proved the same optimum. Then how long a cancel
// takes to be obeyed, and the whole solve with the store at 10,000 actions.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/promv.h"
#include "model/defaults.h"
#include "model/store.h"

namespace {

using namespace orv;
using Clock = std::chrono::steady_clock;

enum Family { kBudget, kCardinality, kMixed, kTenths };

// n actions with net flows in [-1, 1]; Min 1, Max n.
Store MakeProblem(int n, unsigned seed) {
  Store st;
  st.Na = n;
  st.Nc = 1;
  st.Ns = 1;
  SizeTables(st);
  SetBuiltInGroupings(st);
  for (int a = 1; a <= n; ++a) st.ActOrder[a] = a;
  st.CritOrder[1] = 1;
  st.ScenOrder[1] = 1;
  RebuildActive(st);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> flow(-1, 1);
  for (int a = 1; a <= n; ++a) st.Phi[a][1] = flow(rng);
  SetCardinalityConstraints(st);
  return st;
}

// A user row with coefficients coef() and the right-hand side share x the
// sum of them (rounded down to `unit`).
template <typename F>
void AddRow(Store& st, int lge, F coef, double share, double unit) {
  AddConstraint(st);
  TConstraint& k = st.Constraints[st.NConstraints];
  k.LGE = lge;
  double sum = 0;
  for (int a = 1; a <= st.Na; ++a) sum += k.A[a] = coef();
  k.B = std::floor(sum * share / unit + 1e-9) * unit;
}

Store FamilyProblem(Family fam, int n) {
  Store st = MakeProblem(n, 17);
  std::mt19937 rng(17u * 7919u + static_cast<unsigned>(fam));
  std::uniform_int_distribution<int> hundred(1, 100);
  switch (fam) {
    case kBudget:
      AddRow(st, -1, [&] { return hundred(rng); }, 0.3, 1);
      break;
    case kCardinality:
      st.Constraints[1].B = st.Constraints[2].B = n / 5;
      break;
    case kMixed:
      AddRow(st, -1, [&] { return hundred(rng); }, 0.3, 1);
      AddRow(st, -1, [&] { return hundred(rng); }, 0.3, 1);
      AddRow(st, 1, [&] { return hundred(rng) % 3; }, 0.2, 1);
      AddRow(st, 0, [&] { return hundred(rng) % 2; }, 0, 1);
      st.Constraints[st.NConstraints].B = n / 10;
      break;
    case kTenths:
      AddRow(st, -1, [&] { return hundred(rng) / 10.0; }, 0.3, 0.1);
      break;
  }
  return st;
}

const char* FamilyName(Family f) {
  static const char* names[] = {"budget", "cardinality", "mixed", "tenths"};
  return names[f];
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// ---- glpsol, as a separate program on a CPLEX LP file.

bool HaveGlpsol() {
  static const bool have = std::system("command -v glpsol >/dev/null 2>&1") == 0;
  return have;
}

std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void WriteLp(const SelectionForm& f, const std::string& path) {
  std::ofstream out(path);
  out << "Maximize\n obj:";
  for (int i = 0; i < f.n; ++i) out << (f.phi[i] < 0 ? " - " : " + ") << Num(std::fabs(f.phi[i])) << " x" << i << "\n";
  out << "Subject To\n";
  int k = 0;
  for (const SelectionRow& r : f.rows) {
    out << " r" << k++ << ":";
    bool any = false;
    for (int i = 0; i < f.n; ++i) {
      if (r.a[i] == 0) continue;
      out << (r.a[i] < 0 ? " - " : " + ") << Num(std::fabs(r.a[i])) << " x" << i << "\n";
      any = true;
    }
    if (!any) out << " 0 x0";
    out << (r.lge < 0 ? " <= " : (r.lge == 0 ? " = " : " >= ")) << Num(r.b) << "\n";
  }
  out << "Binary\n";
  for (int i = 0; i < f.n; ++i) out << " x" << i << "\n";
  out << "End\n";
}

struct GlpkRun {
  bool optimal = false;
  double value = 0, seconds = 0;
};

GlpkRun RunGlpsol(const SelectionForm& f) {
  const std::string base = "/tmp/orv_bench_promv_" + std::to_string(getpid());
  WriteLp(f, base + ".lp");
  const auto t0 = Clock::now();
  const std::string cmd = "glpsol --lp " + base + ".lp -o " + base + ".out >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  GlpkRun g;
  g.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::ifstream in(base + ".out");
  std::string line;
  while (rc == 0 && std::getline(in, line)) {
    if (line.find("INTEGER OPTIMAL") != std::string::npos) g.optimal = true;
    const auto at = line.find("obj = ");
    if (at != std::string::npos) g.value = std::strtod(line.c_str() + at + 6, nullptr);
  }
  std::remove((base + ".lp").c_str());
  std::remove((base + ".out").c_str());
  return g;
}

void BM_Select(benchmark::State& state) {
  const auto fam = static_cast<Family>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  state.SetLabel(FamilyName(fam));
  Store st = FamilyProblem(fam, n);
  const SelectionForm form = BuildSelectionForm(st, 1);
  SelResult r;
  for (auto _ : state) {
    r = SolveSelection(form);
    benchmark::DoNotOptimize(r.value);
  }
  state.counters["optimal"] = r.status == SelStatus::Optimal;
  state.counters["value"] = r.value;
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["peak_MB"] = PeakMegabytes();
  if (HaveGlpsol()) {
    const GlpkRun g = RunGlpsol(form);
    state.counters["glpk_s"] = g.seconds;
    state.counters["glpk_optimal"] = g.optimal;
    state.counters["same_value"] = std::fabs(g.value - r.value) <= 1e-6 * (1 + std::fabs(r.value));
  }
}

// How long after "Cancelar" the solve returns, cancelled 50, 200 and 400 ms
// into the mixed problem of 10,000 actions; the worst of the three.
void BM_CancelLatency(benchmark::State& state) {
  Store st = FamilyProblem(kMixed, 10000);
  const SelectionForm form = BuildSelectionForm(st, 1);
  double worst = 0;
  int interrupted = 0;
  for (auto _ : state) {
    for (int ms : {50, 200, 400}) {
      std::atomic<bool> cancel{false};
      Clock::time_point cancelledAt{};
      std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        cancelledAt = Clock::now();
        cancel = true;
      });
      SelOptions o;
      o.cancel = &cancel;
      const SelResult r = SolveSelection(form, o);
      const auto done = Clock::now();
      t.join();
      if (r.status == SelStatus::Interrupted) {
        ++interrupted;
        worst = std::max(worst, std::chrono::duration<double, std::milli>(done - cancelledAt).count());
      }
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["interrupted"] = interrupted;
}

void BM_SolveAndStore(benchmark::State& state) {
  Store st = FamilyProblem(kBudget, 10000);
  for (auto _ : state) {
    st.PromVDirty = true;
    SolveAndStoreSelection(st, 1);
    benchmark::DoNotOptimize(st.OptimalValue);
  }
}

}  // namespace

BENCHMARK(BM_Select)
    ->ArgsProduct({{kBudget, kCardinality, kMixed, kTenths}, {200, 1000, 10000}})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CancelLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolveAndStore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
