/*
 * Writes the built-in defaults into a Store: four qualitative scales, entry 0 of each grouping
 * table, the two cardinality constraints, equal-weight presets and the default class. Each
 * function sets only its own tables. SetCardinalityConstraints reads Na and NaActive, so those
 * must already hold the problem's counts when it runs.
 */
#include "model/defaults.h"

namespace orv {

namespace {
// Packs red into the low byte and blue into bits 16 to 23, so Rgb(0, 0, 0xFF) is 0xFF0000.
TColor Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
}  // namespace

void SetBuiltInScales(Store& st) {
  struct Def {
    const char* name;
    bool min;
    std::vector<const char*> levels;
  };
  const Def defs[] = {
      {"s/n", false, {"No", "Si"}},
      {"impacto", true, {"muy bajo", "bajo", "mediano", "alto", "muy alto"}},
      {"5-point", false, {"muy malo", "malo", "mediano", "bueno", "muy bueno"}},
      {"9-point", false, {"VB", "VB-B", "B", "B-A", "A", "A-G", "G", "G-VG", "VG"}},
  };
  st.NScales = 4;
  // Every slot 1..kMaxScales is reset first, so no scale from an earlier problem survives beyond
  // the four written below.
  for (int k = 1; k <= kMaxScales; ++k) st.Scales[k] = TScale{};
  for (int k = 1; k <= 4; ++k) {
    const Def& d = defs[k - 1];
    TScale& sc = st.Scales[k];
    sc.Name = sc.UnitScal = d.name;
    sc.Min = d.min;
    sc.Nlevels = static_cast<int>(d.levels.size());
    // "s/n" counts from 0, the others from 1.
    const int first = (k == 1) ? 0 : 1;
    for (int l = 1; l <= sc.Nlevels; ++l) {
      sc.LevelStr[l] = d.levels[l - 1];
      // Level l gets value first + l - 1: "s/n" gives No = 0 and Si = 1, while "9-point" gives VB
      // = 1 up to VG = 9.
      sc.LevelVal[l] = first + l - 1;
    }
  }
}

void SetBuiltInGroupings(Store& st) {
  // With every Last* at 0 and each order holding only 0, entry 0 is the one live entry of each
  // table.
  st.LastCoalition = st.LastActCat = st.LastCluster = st.LastCritCat = 0;
  st.CoalOrder[0] = st.ActCatOrder[0] = st.ClusterOrder[0] = st.CritCatOrder[0] = 0;

  TCoalition& co = st.Coalitions[0];
  co = TCoalition{};
  co.Name = "ninguno";
  co.Short = "No";
  co.Color = Rgb(0, 0, 0);
  co.Fill = Rgb(0, 0, 0xFF);
  co.Shape = kShapeCircle;
  co.Active = co.Show = true;
  co.Grouped = false;

  TActCat& ac = st.ActCats[0];
  ac = TActCat{};
  ac.Name = "ninguno";
  ac.Active = true;
  ac.Shape = kShapeSquare;
  ac.Color = Rgb(0, 0, 0);
  ac.Fill = Rgb(0, 0xFF, 0xFF);
  ac.Show = true;
  ac.ToSort = false;
  ac.Prof = true;
  ac.ProfID = 0;
  ac.ProfB = ac.ProfC = false;

  TCluster& cl = st.Clusters[0];
  cl = TCluster{};
  cl.Name = "ninguno";
  cl.Short = "No";
  cl.Shape = kShapeDiamond;
  cl.Fill = Rgb(0, 0, 0xFF);
  cl.Grouped = false;
  cl.Active = cl.Show = true;

  TCritCat& cc = st.CritCats[0];
  cc = TCritCat{};
  cc.Name = "ninguno";
  cc.Short = "No";
  cc.ClusterID = 0;
  cc.Color = Rgb(0, 0, 0xFF);
  cc.Grouped = false;
  cc.Active = cc.Show = true;
}

void SetCardinalityConstraints(Store& st) {
  // Slot 0 stays an unused default, and any constraint beyond 2 is dropped.
  st.Constraints.assign(3, TConstraint{});
  st.NConstraints = st.NConstraints2 = 2;
  TConstraint& lo = st.Constraints[1];
  lo.Name = "M\xC3\xADnimo";  // Mínimo
  lo.Short = "min";
  lo.Desc = "Minimum number of actions to select.";
  lo.LGE = 1;
  lo.B = 1;
  TConstraint& hi = st.Constraints[2];
  hi.Name = "M\xC3\xA1ximo";  // Máximo
  hi.Short = "max";
  hi.Desc = "Maximum number of actions to select.";
  hi.LGE = -1;
  hi.B = st.NaActive;
  for (TConstraint* k : {&lo, &hi}) {
    k->Active = true;
    // A coefficient of 1 makes each constraint's left side the count of selected actions, e.g. 1
    // <= count <= NaActive.
    for (int a = 1; a <= st.Na; ++a) k->A[a] = 1;
  }
}

void SetEqualPresets(Store& st, const char* name) {
  for (int k = 1; k <= kNumPresets; ++k) {
    TPreset& p = st.Presets[k];
    p.Name = name;
    // The whole vector is zeroed first, so weights beyond Nc left from a larger problem do not
    // linger.
    std::fill(p.W.begin(), p.W.end(), 0.0);
    for (int c = 1; c <= st.Nc; ++c) p.W[c] = 1;
  }
}

void SetDefaultClass(Store& st, const char* name, const char* shortName) {
  st.LastClass = 0;
  st.Classes[0] = TClass{};
  st.Classes[0].Name = name;
  st.Classes[0].Short = shortName;
  st.SortOrdered = st.SortLimitProfiles = true;
  st.SortDistance = 0;
}

}  // namespace orv
