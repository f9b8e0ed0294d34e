// Small stores for the engine tests: na actions x nc criteria x ns scenarios,
// identity display orders, the built-in groupings, every cell known (0).
#pragma once

#include <initializer_list>
#include <string>

#include "engine/compute.h"
#include "model/defaults.h"
#include "model/store.h"

namespace orv::enginetest {

inline Store MakeStore(int na, int nc, int ns) {
  Store st;
  st.Na = na;
  st.Nc = nc;
  st.Ns = ns;
  SizeTables(st);
  SetBuiltInGroupings(st);
  SetDefaultClass(st, "Clase", "C0");
  for (int a = 1; a <= na; ++a) {
    st.ActOrder[a] = a;
    st.Actions[a] = TAction{};
    st.Actions[a].Name = "a" + std::to_string(a);
  }
  for (int c = 1; c <= nc; ++c) {
    st.CritOrder[c] = c;
    st.Criteria[c] = TCriterion{};
    st.Criteria[c].Name = "c" + std::to_string(c);
    st.Criteria[c].Short = "C" + std::to_string(c);
  }
  for (int s = 0; s <= ns; ++s) {
    st.ScenOrder[s] = s;
    st.Scenarios[s] = TScenario{};
  }
  for (TEvalCell& cell : st.Cells) cell = TEvalCell{0, 0, 0, 0, 0, 0, false};
  RebuildActive(st);
  return st;
}

inline TEvalCell& Cell(Store& st, int c, int a, int s) { return st.Cells[FlatIndex(st, c, a, s)]; }

// Evaluations of actions 1.. on criterion c in scenario s.
inline void SetValues(Store& st, int c, int s, std::initializer_list<double> values) {
  int a = 1;
  for (double v : values) Cell(st, c, a++, s).Value = v;
}

inline TPrefParams Params(int fn, double q = 0, double p = 0, double sg = 0, bool min = false,
                          bool abs = true, double weight = 1) {
  TPrefParams t;
  t.PrefFn = static_cast<PrefFunction>(fn);
  t.Q = q;
  t.P = p;
  t.S = sg;
  t.Min = min;
  t.Abs = abs;
  t.Weight = weight;
  return t;
}

}  // namespace orv::enginetest
