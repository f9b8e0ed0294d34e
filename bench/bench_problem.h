// The random problems the benchmarks measure on, one generator for all, so
// that two benchmarks of the same size measure the same problem.
#pragma once

#include <cmath>
#include <map>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/defaults.h"
#include "model/editing.h"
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
        cell.Missing = false;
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

// The performance analysis' problem: na random actions on nc criteria, the
// first half in the cluster "In" (input), the rest in "Out" (output), every
// 100th action in the category "Ref" (the adviser's reference group).
inline Store MakePerformanceProblem(int na, int nc) {
  Store st;
  NewProblem(st, na, nc, 1);
  st.LastCluster = 2;
  st.LastCritCat = 2;
  st.LastActCat = 1;
  for (int k = 1; k <= 2; ++k) {
    st.Clusters[k] = st.Clusters[0];
    st.Clusters[k].Name = k == 1 ? "In" : "Out";
    st.ClusterOrder[k] = k;
    st.CritCats[k] = st.CritCats[0];
    st.CritCats[k].ClusterID = k;
    st.CritCatOrder[k] = k;
  }
  st.ActCats[1] = st.ActCats[0];
  st.ActCats[1].Name = "Ref";
  st.ActCatOrder[1] = 1;
  for (int a = 100; a <= st.Na; a += 100) st.Actions[a].CatID = 1;
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> value(0, 1000);
  for (int c = 1; c <= st.Nc; ++c) {
    st.Criteria[c].CatID = c <= nc / 2 ? 1 : 2;
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = static_cast<PrefFunction>(1 + c % 5);
    t.Q = 20;
    t.P = 150;
    t.Weight = 1 + c % 3;
    for (int a = 1; a <= st.Na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Missing = false;
      cell.Value = value(gen);
    }
  }
  st.PerfInput = 1;
  st.PerfOutput = 2;
  Compute(st, -1, -1);
  return st;
}

// The problems the file benchmarks write and read: na x nc evaluations in
// -1000..1000 over all six functions, computed, made once per size.
inline const Store& FileProblem(int na, int nc) {
  static std::map<std::pair<int, int>, Store> cache;
  auto it = cache.find({na, nc});
  if (it != cache.end()) return it->second;
  Store st;
  NewProblem(st, na, nc, 1);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  for (int c = 1; c <= nc; ++c) {
    TPrefParams& t = st.Criteria[c].Pref[1];
    t.PrefFn = static_cast<PrefFunction>(1 + c % 6);
    t.Q = 10;
    t.P = 200;
    t.S = 100;
    for (int a = 1; a <= na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, 1)];
      cell.Value = value(rng);
      cell.Missing = false;
    }
  }
  Compute(st, -1, -1);
  return cache.emplace(std::make_pair(na, nc), std::move(st)).first->second;
}

// The problem the command-line and open benchmarks read: 10,000 named
// actions (with an accent, so that the file needs its Windows-1252
// decoding) x 10 criteria, one scenario, the two cardinality constraints
// (Min/Max) only. Written at path.
inline void WriteTenThousandProblem(const std::string& path) {
  RandomProblem r;
  r.na = 10000;
  r.nc = 10;
  r.named = true;
  Store st = MakeRandomProblem(r);
  for (int a = 1; a <= st.Na; ++a) st.Actions[a].Name = "Opci\xC3\xB3n " + std::to_string(a);
  SetCardinalityConstraints(st);
  WriteProblemFile(st, path);
}

}  // namespace orv::bench
