// The random problems the benchmarks measure on, one generator for all, so
// that two benchmarks of the same size measure the same problem.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "model/defaults.h"
#include "model/store.h"

namespace orv::bench {

struct RandomProblem {
  int na = 0, nc = 0, ns = 1;
  unsigned seed = 2024;
  // Criterion c in scenario s gets functions[(c + s) % size].
  std::vector<PrefFunction> functions = {kPrefUsual, kPrefUShape, kPrefVShape, kPrefLevel,
                                         kPrefLinear};
  bool absolute = false;  // thresholds absolute rather than the default
  bool gaussian = false;  // draw a Gaussian s for every criterion
  bool ties = false;      // every fourth criterion on a 1..10 integer scale
  bool named = false;     // names, short names, activity as a user's problem has
};

// Evaluations in 0..1000, Q in 20..50, P in Q+50..Q+250, weights 1..3,
// every second criterion minimised; computed.
inline Store MakeRandomProblem(const RandomProblem& r) {
  Store st;
  st.Na = r.na;
  st.Nc = r.nc;
  st.Ns = r.ns;
  SizeTables(st);
  SetBuiltInGroupings(st);
  SetDefaultClass(st, "Clase", "C0");
  for (int a = 1; a <= r.na; ++a) {
    st.ActOrder[a] = a;
    if (!r.named) continue;
    st.Actions[a].Name = "Alternativa " + std::to_string(a);
    st.Actions[a].Short = "A" + std::to_string(a);
    st.Actions[a].Active = true;
  }
  for (int c = 1; c <= r.nc; ++c) {
    st.CritOrder[c] = c;
    if (!r.named) continue;
    st.Criteria[c].Name = "Criterio " + std::to_string(c);
    st.Criteria[c].Short = "C" + std::to_string(c);
    st.Criteria[c].Active = true;
  }
  for (int s = 0; s <= r.ns; ++s) st.ScenOrder[s] = s;
  if (r.named)
    for (int s = 1; s <= r.ns; ++s) {
      st.Scenarios[s].Name = "Escenario " + std::to_string(s);
      st.Scenarios[s].Weight = 1;
      st.Scenarios[s].Active = true;
    }
  std::mt19937_64 gen(r.seed);
  std::uniform_real_distribution<double> value(0, 1000), share(0, 1);
  for (int c = 1; c <= r.nc; ++c)
    for (int s = 1; s <= r.ns; ++s) {
      TPrefParams& t = st.Criteria[c].Pref[s];
      t.PrefFn = r.functions[static_cast<std::size_t>(c + s) % r.functions.size()];
      t.Min = c % 2 == 0;
      if (r.absolute) t.Abs = true;
      t.Q = 20 + 30 * share(gen);
      t.P = t.Q + 50 + 200 * share(gen);
      if (r.gaussian) t.S = 50 + 150 * share(gen);
      t.Weight = 1 + c % 3;
      for (int a = 1; a <= r.na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        cell = TEvalCell{};
        cell.Value = r.ties && c % 4 == 0 ? std::floor(value(gen) / 100) + 1 : value(gen);
      }
    }
  if (r.named) {
    RebuildActiveActs(st);
    RebuildActiveCrits(st);
    RebuildActiveScens(st);
  }
  Compute(st, -1, -1);
  return st;
}

}  // namespace orv::bench
