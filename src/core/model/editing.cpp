/*
 * Builds new and sample problems and carries out structural and table edits on a Store, each
 * returning a Change that names what the edit touched. Structural edits first re-lay the flat cell
 * table through RelayCells with maps from new ids to old ones. They then erase or shift the
 * per-item tables, renumber display orders and dependent ids, and call SizeTables; they compute
 * nothing themselves. Table edits check ids and values and return an empty Change when the edit is
 * invalid or would change nothing. New and sample problems are built in a separate Store and moved
 * into st only after Compute.
 */
#include "model/editing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/compute.h"
#include "model/defaults.h"

namespace orv {

namespace {

// Colours written #RRGGBB for reading, stored $00BBGGRR.
constexpr TColor Hex(std::uint32_t rrggbb) {
  // For example, 0xFF0000 (red) becomes 0x0000FF: the high byte moves to the low one, green stays,
  // and the low byte moves up.
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

const std::string kCopyOf = "copia de";

// Rebuilds the cell table for new counts. oldA/oldC/oldS map a new id to the
// id the item had before the edit, or 0 for an item that did not exist (it
// gets default cells). One pass over the new table: linear, nothing is
// overwritten before it is read.
template <class FA, class FC, class FS>
void RelayCells(Store& st, int na, int nc, int ns, FA oldA, FC oldC, FS oldS) {
  // The old counts are taken before st.Na, Nc and Ns change, and are widened so the old offset
  // cannot overflow int.
  const long long oNa = st.Na, oNc = st.Nc;
  // There is one layer per scenario 0..ns plus one slot, since action ids start at 1. For na = 2,
  // nc = 3, ns = 1 the size is 13, and cell c = 3, a = 2, s = 1 sits at 2*2 + 6*1 + 2 = 12.
  std::vector<TEvalCell> cells(static_cast<std::size_t>(na) * nc * (ns + 1) + 1);
  for (int s = 1; s <= ns; ++s) {
    const int os = oldS(s);
    // An id mapped to 0 is new, so its cells keep the TEvalCell defaults.
    if (os == 0) continue;
    for (int c = 1; c <= nc; ++c) {
      const int oc = oldC(c);
      if (oc == 0) continue;
      const std::size_t base = static_cast<std::size_t>(na) * (c - 1) +
                               static_cast<std::size_t>(na) * nc * s;
      const std::size_t obase = static_cast<std::size_t>(oNa * (oc - 1) + oNa * oNc * os);
      for (int a = 1; a <= na; ++a) {
        const int oa = oldA(a);
        if (oa != 0) cells[base + a] = st.Cells[obase + oa];
      }
    }
  }
  // The counts change only after the copy, as the id maps and old offsets were built on the
  // previous layout.
  st.Cells = std::move(cells);
  st.Na = na;
  st.Nc = nc;
  st.Ns = ns;
  // Dimension tables share the flat layout; ComputeDims refills them.
  st.DimPhiPlus.assign(FlatSize(st), 0.0);
  st.DimPhi.assign(FlatSize(st), 0.0);
  st.DimAdviserPhi.assign(FlatSize(st), 0.0);
}

// Identity map for a dimension the edit leaves alone.
int Same(int id) { return id; }

Change Structure() { return {ChangeKind::Structure}; }

// Checks only the criterion and scenario ids. Scenario 0 is refused, and action ids are checked by
// the callers that have one.
bool ValidCell(const Store& st, int k, int s) {
  return k >= 1 && k <= st.Nc && s >= 1 && s <= st.Ns;
}

// "action" + 3 -> "action3". Built by appending: GCC 12 warns falsely
// (-Wrestrict) on literal + std::string temporaries at -O3.
std::string Numbered(const char* prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// Per-action result tables that follow the action ids.
std::vector<std::vector<PerScen<double>>*> ActionResultTables(Store& st) {
  // DeleteAction erases row a from each of these tables, and DeleteScenario shifts each row's
  // per-scenario entries. A table left out of this list keeps stale data after a delete.
  return {&st.PhiPlus,     &st.PhiMinus,     &st.Phi,    &st.AdviserPhi, &st.SortPhiPlus,
          &st.SortPhiMinus, &st.SortPhi,     &st.PerfIn, &st.PerfOut,    &st.PerfRatio,
          &st.PerfScore};
}

// The short name follows the id, e.g. id 2 gives "S2"; the scenario starts with weight 1, active,
// in coalition 0.
TScenario MakeScenario(int id, const std::string& name) {
  TScenario sc;
  sc.Name = name;
  sc.Desc = "This is " + name;
  sc.Short = Numbered("S", id);
  sc.Weight = 1;
  sc.Active = true;
  sc.CoaID = 0;
  return sc;
}

TCriterion MakeCriterion(const std::string& name, const std::string& shortName) {
  TCriterion cr;
  cr.Name = name;
  cr.Short = shortName;
  cr.CatID = 0;
  cr.UnitCrit = "unit";
  cr.Decs = 2;
  cr.ScaleType = stNum;
  cr.ScaleID = 0;
  cr.CurrSt = "\xE2\x82\xAC";  // €
  cr.CurrFmt = 2;
  cr.NegCurrFmt = 12;
  cr.Desc = "This is criterion " + name;
  cr.Active = true;
  cr.Filtered = false;
  cr.FilterMin = cr.FilterMax = 0;
  cr.FilterMinType = cr.FilterMaxType = 0;
  // Preference parameters are reset for every scenario slot the criterion holds.
  for (auto& p : cr.Pref) p = TPrefParams{};
  return cr;
}

void PlaceAtHome(TAction& act) {
  act.Latitude = HomeLocation.Latitude;
  act.Longitude = HomeLocation.Longitude;
  act.Address = HomeLocation.Label;
}

// Everything a new problem and the sample share before their own content:
// counts, tables sized, built-in groupings and scales, identity orders.
Store FreshStore(int na, int nc, int ns) {
  Store st;
  st.Na = na;
  st.Nc = nc;
  st.Ns = ns;
  st.InfPro = TInfPro{};
  st.InfPro.DateCreated = st.InfPro.DateSaved = NowDateTime();
  SetBuiltInGroupings(st);
  SetBuiltInScales(st);
  st.AdvAction = 1;
  st.AdvCategory = 0;
  // SizeTables runs after the counts are set and before the order loops below write into the
  // tables.
  SizeTables(st);
  // The scenario order includes position 0, while the action and criterion orders start at 1.
  for (int s = 0; s <= ns; ++s) st.ScenOrder[s] = s;
  for (int a = 1; a <= na; ++a) st.ActOrder[a] = a;
  for (int c = 1; c <= nc; ++c) st.CritOrder[c] = c;
  st.PerfInput = st.PerfOutput = 0;
  st.CompLeft = st.CompRight = 1;
  st.CurrentLocale = 2;
  return st;
}

}  // namespace

bool NewProblem(Store& st, int na, int nc, int ns) {
  // A refused size returns false before st is touched.
  if (!NewProblemSizeOk(na, nc, ns)) return false;
  // The problem is built apart from st and moved in only at the end, so st never holds a
  // half-built problem.
  Store fresh = FreshStore(na, nc, ns);
  Store& n = fresh;

  n.Scenarios[0] = MakeScenario(0, "Todos");
  for (int s = 1; s <= ns; ++s) n.Scenarios[s] = MakeScenario(s, Numbered("Escenario", s));

  for (int a = 1; a <= na; ++a) {
    TAction& act = n.Actions[a];
    act = TAction{};
    act.Name = Numbered("action", a);
    act.Short = Numbered("A", a);
    act.Desc = "This is action " + act.Name;
    act.CatID = 0;
    act.Active = true;
    PlaceAtHome(act);
  }
  for (int c = 1; c <= nc; ++c)
    n.Criteria[c] = MakeCriterion(Numbered("criterion", c), Numbered("C", c));

  // Runs before SetCardinalityConstraints, which reads NaActive for the maximum.
  RebuildActive(n);
  SetCardinalityConstraints(n);
  SetEqualPresets(n, "<equal weights>");
  SetDefaultClass(n, "default", "def");
  // The problem is computed on the fresh store before it replaces st.
  Compute(n, -1, -1);
  st = std::move(fresh);
  return true;
}

void LoadSampleProblem(Store& st, const std::string& documentsFolder) {
  Store fresh = FreshStore(6, 5, 1);
  Store& n = fresh;

  n.InfPro.Desc = "Purchasing a new car: six cars and five criteria.";
  n.InfPro.Author = "Ambrel";
  n.InfPro.ActionSt = "Car";
  n.InfPro.ActionsSt = "Cars";
  n.InfPro.CriterionSt = "Criterio";
  n.InfPro.CriteriaSt = "Criterios";

  // Action categories.
  n.ActCats[0].Fill = Hex(0xFFFF00);
  // Categories 0..2 are live: the built-in entry 0, recoloured above, and the two defined here.
  n.LastActCat = 2;
  const struct { const char* name; TShapeType shape; std::uint32_t fill; } cats[] = {
      {"Luxury cars", kShapeCircle, 0x00FF00}, {"Tourism cars", kShapeSquare, 0x00FFFF}};
  for (int i = 1; i <= 2; ++i) {
    TActCat& ac = n.ActCats[i];
    ac = TActCat{};
    ac.Name = cats[i - 1].name;
    ac.Shape = cats[i - 1].shape;
    ac.Color = Hex(0x000000);
    ac.Fill = Hex(cats[i - 1].fill);
    ac.Active = ac.Show = true;
    ac.ProfB = ac.ProfC = ac.Prof = false;
    ac.ProfID = 0;
  }

  // Clusters and criteria groups.
  n.LastCluster = 2;
  const struct { const char* name; const char* shortName; TShapeType shape; std::uint32_t fill; }
      clusters[] = {{"Economy", "Eco", kShapeCircle, 0xFF0000},
                    {"Luxury", "Lux", kShapeSquare, 0x008000}};
  for (int i = 1; i <= 2; ++i) {
    TCluster& cl = n.Clusters[i];
    cl = TCluster{};
    cl.Name = clusters[i - 1].name;
    cl.Short = clusters[i - 1].shortName;
    cl.Shape = clusters[i - 1].shape;
    cl.Fill = Hex(clusters[i - 1].fill);
    cl.Grouped = false;
    cl.Active = cl.Show = true;
  }
  // The groups point to clusters 1 and 2 through ClusterID, so LastCluster = 2 must cover them.
  n.LastCritCat = 4;
  const struct { const char* name; const char* shortName; int cluster; std::uint32_t color; }
      groups[] = {{"ESP", "ESP", 1, 0xFFFF00},
                  {"Fuel", "Fuel", 1, 0x000000},
                  {"Space", "Space", 2, 0xFF0000},
                  {"Comfort", "Comf", 2, 0xFFFF00}};
  for (int i = 1; i <= 4; ++i) {
    TCritCat& cc = n.CritCats[i];
    cc = TCritCat{};
    cc.Name = groups[i - 1].name;
    cc.Short = groups[i - 1].shortName;
    cc.ClusterID = groups[i - 1].cluster;
    cc.Color = Hex(groups[i - 1].color);
    cc.Grouped = false;
    cc.Active = cc.Show = true;
  }
  // Each order lists every live entry, 0 included, in id order.
  for (int i = 0; i <= n.LastActCat; ++i) n.ActCatOrder[i] = i;
  for (int i = 0; i <= n.LastCluster; ++i) n.ClusterOrder[i] = i;
  for (int i = 0; i <= n.LastCritCat; ++i) n.CritCatOrder[i] = i;

  n.Scenarios[0] = MakeScenario(0, "Todos");
  n.Scenarios[1] = MakeScenario(1, "Ambrel");

  // Actions. Action 6 stands at HomeLocation with its own address.
  std::string folder = documentsFolder;
  // A trailing slash is added so "Images/" joins the folder. An empty folder leaves the paths
  // relative, e.g. "Images/Eco.jpg".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const struct {
    const char* name; const char* shortName; int cat; const char* pic; const char* suffix;
    double lat, lon; const char* address;
  } acts[] = {
      {"Tourism B", "T.B", 2, "TourB.jpg", ", a Mazda built in Japan (Hiroshima).", 34.3852,
       132.45529, "Hiroshima"},
      {"Luxury 1", "L.1", 1, "Lux1.jpg", ", a Mercedes built in Germany (Stuttgart).", 48.77542,
       9.18176, "Stuttgart"},
      {"Tourism A", "T.A", 2, "TourA.jpg", ", an Alfa Romeo built in Italy (Milano).", 45.46368,
       9.18817, "Milano"},
      {"Luxury 2", "L.2", 1, "Lux2.jpg", ", a Citro\xC3\xABn built in France (Paris).",  // ë
       48.85661, 2.35222, "Paris"},
      {"Economic", "Eco", 0, "Eco.jpg", ", a Tata built in India", 28.63531, 77.22496,
       "New Delhi"},
      {"Sport", "Sp", 0, "Sport.jpg", ", a Mazda living in Brussels", HomeLocation.Latitude,
       HomeLocation.Longitude, "QZ Brussels HQ"},
  };
  for (int a = 1; a <= 6; ++a) {
    const auto& d = acts[a - 1];
    TAction& act = n.Actions[a];
    act = TAction{};
    act.Name = d.name;
    act.Short = d.shortName;
    act.CatID = d.cat;
    act.Pic = folder + "Images/" + d.pic;
    act.Desc = "This is action " + act.Name + d.suffix;
    act.Latitude = d.lat;
    act.Longitude = d.lon;
    act.Address = d.address;
    act.Active = true;
  }

  // Criteria with their evaluations in the one scenario.
  const struct {
    const char* name; const char* shortName; int cat; const char* unit; int decs;
    TScaleType type; int scale; bool min; PrefFunction fn; double q, p; double eval[6];
  } crits[] = {
      {"Price", "\xE2\x82\xAC", 1, "k\xE2\x82\xAC", 3, stCurr, 0, true, kPrefVShape, 1, 15,
       {25.5, 38, 26, 35, 15, 29}},
      {"Power", "kW", 0, "kW", 0, stNum, 0, false, kPrefLinear, 5, 30, {85, 90, 75, 85, 50, 110}},
      {"Consumption", "Cns", 2, "L/100km", 1, stNum, 0, true, kPrefVShape, 5, 2, {7, 8.5, 8, 9, 7.5, 9}},
      {"Habitability", "Hab", 3, "5-point", 1, stQual, 3, false, kPrefLevel, 1, 2.5, {4, 4, 3, 5, 2, 1}},
      {"Comfort", "Cft", 4, "5-point", 1, stQual, 3, false, kPrefLevel, 0.5, 2.5, {3, 5, 3, 4, 1, 2}},
  };
  // The qualitative criteria use scale 3, the built-in "5-point" scale whose levels are worth
  // 1..5, so their evaluations are level values. Their q and p go to scenario 1 only.
  for (int c = 1; c <= 5; ++c) {
    const auto& d = crits[c - 1];
    TCriterion& cr = n.Criteria[c];
    cr = MakeCriterion(d.name, d.shortName);
    cr.CatID = d.cat;
    cr.UnitCrit = d.unit;
    cr.Decs = d.decs;
    cr.ScaleType = d.type;
    cr.ScaleID = d.scale;
    // Only scenario 1's parameters are set here; the Pref slot of scenario 0 keeps MakeCriterion's
    // defaults.
    TPrefParams& p = cr.Pref[1];
    p.Min = d.min;
    p.Abs = true;
    p.PrefFn = d.fn;
    p.Q = d.q;
    p.P = d.p;
    p.S = 3;
    p.Weight = 1;
    for (int a = 1; a <= 6; ++a) {
      // FlatIndex takes criterion, action and scenario, in that order.
      TEvalCell& cell = n.Cells[FlatIndex(n, c, a, 1)];
      cell = TEvalCell{};
      cell.Value = d.eval[a - 1];
      cell.Missing = false;
    }
  }

  n.PerfInput = 1;
  n.PerfOutput = 2;

  RebuildActive(n);
  SetCardinalityConstraints(n);
  // With B = 2 in both the minimum (>=) and the maximum (<=), exactly two actions must be
  // selected.
  n.Constraints[1].B = 2;
  n.Constraints[2].B = 2;
  // Slot 3 is added for a budget constraint: the coefficients of the chosen actions must sum to at
  // most 55000.
  n.Constraints.resize(4);
  TConstraint& budget = n.Constraints[3];
  budget.Name = budget.Short = "Budget";
  budget.Desc = "Maximum budget available";
  budget.Active = true;
  budget.LGE = -1;
  const double prices[] = {25500, 30000, 26000, 35000, 15000, 29000};
  for (int a = 1; a <= 6; ++a) budget.A[a] = prices[a - 1];
  budget.B = 55000;
  // Both counts include the budget constraint.
  n.NConstraints = n.NConstraints2 = 3;

  const struct { const char* name; double w[5]; } presets[] = {
      {"Equal weights", {1, 1, 1, 1, 1}}, {"Low budget", {2, 1, 2, 1, 1}},
      {"Sport", {1, 4, 1, 1, 1}},         {"Luxury", {1, 1, 1, 2, 2}},
      {"Equal weights", {1, 1, 1, 1, 1}}};
  // Weights beyond criterion 5 are zeroed, and preset 5 repeats preset 1.
  for (int k = 1; k <= kNumPresets; ++k) {
    TPreset& pr = n.Presets[k];
    pr.Name = presets[k - 1].name;
    std::fill(pr.W.begin(), pr.W.end(), 0.0);
    for (int c = 1; c <= 5; ++c) pr.W[c] = presets[k - 1].w[c - 1];
  }

  SetDefaultClass(n, "predefinido", "pred.");
  Compute(n, -1, -1);
  st = std::move(fresh);
}

Change AddCriterion(Store& st, bool duplicate, int sourceId) {
  // Refused when one more criterion would break the size limits; st is left unchanged then.
  if (!ProblemSizeOk(st.Na, st.Nc + 1, st.Ns)) return {};
  if (duplicate && (sourceId < 1 || sourceId > st.Nc)) return {};
  // For example, with Nc = 3 and source 2, new criterion 4 reads old criterion 2's cells. A plain
  // add maps it to 0, so it gets default cells.
  const int k = st.Nc + 1;
  // The new criterion reads the source's cells (or none) under its new id.
  RelayCells(
      st, st.Na, k, st.Ns, Same,
      [&](int c) { return c < k ? c : (duplicate ? sourceId : 0); }, Same);
  // RelayCells has already set Nc = k, so SizeTables grows the per-criterion tables before slot k
  // is written.
  SizeTables(st);
  st.CritOrder[k] = k;

  TCriterion& cr = st.Criteria[k];
  if (duplicate) {
    // A copy takes every field of the source, including its preference parameters in every
    // scenario. A short name "C2" becomes "C22".
    cr = st.Criteria[sourceId];
    cr.Name = kCopyOf + " " + cr.Name;
    cr.Short += "2";
  } else {
    cr = MakeCriterion(Numbered("criterion", k), Numbered("C", k));
  }
  // The new criterion weighs 0 in every preset, whether it is a copy or not.
  for (int p = 1; p <= kNumPresets; ++p) st.Presets[p].W[k] = 0;

  return Structure();
}

Change DeleteCriterion(Store& st, int k) {
  // The last remaining criterion cannot be deleted.
  if (st.Nc < 2 || k < 1 || k > st.Nc) return {};
  const int oldNc = st.Nc;
  // New id c reads old c below k and old c + 1 from k on. Deleting 2 of 4 maps new 1, 2, 3 to old
  // 1, 3, 4.
  RelayCells(st, st.Na, oldNc - 1, st.Ns, Same, [&](int c) { return c < k ? c : c + 1; }, Same);
  st.Criteria.erase(st.Criteria.begin() + k);
  for (int p = 1; p <= kNumPresets; ++p) {
    auto& w = st.Presets[p].W;
    // Weights above k move down one, the freed slot oldNc is zeroed, and W keeps its length.
    std::copy(w.begin() + k + 1, w.begin() + oldNc + 1, w.begin() + k);
    w[oldNc] = 0;
  }
  auto& order = st.CritOrder;
  // The position holding k is removed, then ids above k drop by one. Order 3, 1, 2 without 1
  // becomes 2, 1.
  order.erase(std::find(order.begin() + 1, order.begin() + oldNc + 1, k));
  for (int p = 1; p < oldNc; ++p)
    if (order[p] > k) --order[p];
  // Runs last, with Nc already lowered by RelayCells.
  SizeTables(st);

  return Structure();
}

Change AddAction(Store& st, bool duplicate, int sourceId) {
  if (!ProblemSizeOk(st.Na + 1, st.Nc, st.Ns)) return {};
  // Duplicating needs an existing source action.
  if (duplicate && (sourceId < 1 || sourceId > st.Na)) return {};
  const int a = st.Na + 1;
  RelayCells(
      st, a, st.Nc, st.Ns, [&](int x) { return x < a ? x : (duplicate ? sourceId : 0); }, Same,
      Same);
  SizeTables(st);
  st.ActOrder[a] = a;

  TAction& act = st.Actions[a];
  if (duplicate) {
    const TAction& src = st.Actions[sourceId];
    act = src;
    act.Name = kCopyOf + " " + src.Name;
    // A copy's short name gets a prefix, e.g. "A2" becomes "Nuevo A2".
    act.Short = "Nuevo " + src.Short;
  } else {
    act = TAction{};
    act.Name = Numbered("new action ", a);
    act.Short = Numbered("new", a);
    act.CatID = 0;
    act.Active = true;
    PlaceAtHome(act);
  }
  // A plain new action counts in the two cardinality constraints only; a copy
  // weighs what its source weighs in every constraint.
  for (std::size_t k = 1; k < st.Constraints.size(); ++k) {
    VecA& coef = st.Constraints[k].A;
    // Slot 0 of Constraints is unused, so k starts at 1.
    coef[a] = duplicate ? coef[sourceId] : (k <= 2 ? 1.0 : 0.0);
  }

  return Structure();
}

Change DeleteAction(Store& st, int a) {
  // Refused unless at least three actions exist, so two remain after the delete.
  if (st.Na < 3 || a < 1 || a > st.Na) return {};
  const int oldNa = st.Na;
  RelayCells(st, oldNa - 1, st.Nc, st.Ns, [&](int x) { return x < a ? x : x + 1; }, Same, Same);
  st.Actions.erase(st.Actions.begin() + a);
  // Only tables long enough to hold row a are erased from.
  if (static_cast<int>(st.IsProfile.size()) > a) st.IsProfile.erase(st.IsProfile.begin() + a);
  for (auto* t : ActionResultTables(st))
    if (static_cast<int>(t->size()) > a) t->erase(t->begin() + a);
  for (std::size_t k = 1; k < st.Constraints.size(); ++k) {
    VecA& coef = st.Constraints[k].A;
    // Coefficients above a move down one, and the freed slot oldNa is zeroed, so each vector keeps
    // its length.
    std::copy(coef.begin() + a + 1, coef.begin() + oldNa + 1, coef.begin() + a);
    coef[oldNa] = 0;
  }
  auto& order = st.ActOrder;
  // The same renumbering as DeleteCriterion: the position of a goes, and ids above a drop by one.
  order.erase(std::find(order.begin() + 1, order.begin() + oldNa + 1, a));
  for (int p = 1; p < oldNa; ++p)
    if (order[p] > a) --order[p];
  // The adviser's action follows its id; a deleted one falls back to action 1.
  if (st.AdvAction == a)
    st.AdvAction = 1;
  else if (st.AdvAction > a)
    --st.AdvAction;
  SizeTables(st);

  return Structure();
}

Change AddScenario(Store& st, bool duplicate, int sourceId) {
  if (!ProblemSizeOk(st.Na, st.Nc, st.Ns + 1)) return {};
  // sourceId must lie in 0..Ns, even for a plain add.
  if (sourceId < 0 || sourceId > st.Ns) return {};
  const int t = sourceId;
  // Duplicating scenario 0 gives a plain new scenario, because only ids 1 and up are copied.
  const bool copy = duplicate && t >= 1;
  const int s = st.Ns + 1;
  // A copy's new cell layer reads scenario t's cells; otherwise the new layer keeps default cells.
  RelayCells(st, st.Na, st.Nc, s, Same, Same, [&](int x) { return x < s ? x : (copy ? t : 0); });
  SizeTables(st);
  st.ScenOrder[s] = s;

  TScenario& sc = st.Scenarios[s];
  if (copy) {
    sc = st.Scenarios[t];
    sc.Name = kCopyOf + " " + sc.Name;
  } else {
    sc = TScenario{};
    sc.Name = Numbered("escenario", s);
    sc.Desc = "This is " + sc.Name;
    sc.Short = Numbered("sc", s);
    sc.Weight = 1;
    sc.Active = true;
    sc.CoaID = 0;
  }
  for (int c = 1; c <= st.Nc; ++c) {
    TCriterion& cr = st.Criteria[c];
    // In the new slot, every criterion gets either the source's preference parameters or the
    // defaults, along with empty statistics.
    cr.Pref[s] = copy ? cr.Pref[t] : TPrefParams{};
    cr.Stat[s] = TCritStat{};
  }
  return Structure();
}

// pos is the caller's scenario position; it is pulled back to the new Ns.
Change DeleteScenario(Store& st, int t, int& pos) {
  if (st.Ns < 2 || t < 1 || t > st.Ns) return {};
  const int oldNs = st.Ns;
  // The cells of scenarios above t move down one layer.
  RelayCells(st, st.Na, st.Nc, oldNs - 1, Same, Same, [&](int x) { return x < t ? x : x + 1; });

  // Shift everything kept per scenario index down over t; clear the freed slot.
  auto shift = [&](auto& perScen, auto blank) {
    // Moves entries t + 1..oldNs down one and blanks slot oldNs, so the container keeps its size.
    // With oldNs = 3 and t = 2, slot 2 gets old 3 and slot 3 is blanked.
    for (int u = t; u < oldNs; ++u) perScen[u] = std::move(perScen[u + 1]);
    perScen[oldNs] = blank;
  };
  shift(st.Scenarios, TScenario{});
  shift(st.TotalWeight, 0.0);
  // Runs over every criterion slot of the vector, from 1 up to its size.
  for (int c = 1; c < static_cast<int>(st.Criteria.size()); ++c) {
    shift(st.Criteria[c].Pref, TPrefParams{});
    shift(st.Criteria[c].Stat, TCritStat{});
  }
  for (auto* table : ActionResultTables(st))
    for (auto& row : *table) shift(row, 0.0);
  for (auto* table : {&st.Order, &st.RefOrder})
    for (auto& row : *table) shift(row, 0);
  for (auto* table : {&st.DimWeightBase, &st.DimWeight, &st.DimBrainLevel})
    for (auto& row : *table) shift(row, 0.0);

  // Positions 1..oldNs: drop the one holding t, renumber ids above t.
  auto& order = st.ScenOrder;
  int at = 0;
  // t is matched before the decrement at the same position, so an id t + 1 that becomes t is not
  // mistaken for it. For example, order 0, 3, 2, 1 without 2 gives 0, 2, 2, 1, then 0, 2, 1, 1
  // after the shift, and finally 0, 2, 1, 0.
  for (int p = 1; p <= oldNs; ++p) {
    if (order[p] == t) at = p;
    if (order[p] > t) --order[p];
  }
  for (int p = at; p < oldNs; ++p) order[p] = order[p + 1];
  order[oldNs] = 0;
  order[0] = 0;

  // RelayCells has set Ns to oldNs - 1.
  const int ns = st.Ns;
  if (pos > ns) pos = ns;
  // The compared scenarios follow their ids and stay within 1..Ns.
  for (int* comp : {&st.CompLeft, &st.CompRight}) {
    if (*comp > t) --*comp;
    *comp = std::clamp(*comp, 1, ns);
  }
  SizeTables(st);

  return Structure();
}

// ---------------------------------------------------------------- table edits

Change SetEvaluation(Store& st, int k, int a, int s, double value, bool missing) {
  if (!ValidCell(st, k, s) || a < 1 || a > st.Na) return {};
  // A non-finite value is refused unless the cell is being set missing, in which case the value is
  // ignored.
  if (!missing && !std::isfinite(value)) return {};
  const TCriterion& cr = st.Criteria[k];
  // A qualitative value must exactly equal one of its scale's level values: on "5-point", 3 is
  // accepted and 2.5 is refused.
  if (!missing && cr.ScaleType == stQual) {
    const int id = cr.ScaleID;
    if (id < 1 || id > st.NScales) return {};
    const TScale& sc = st.Scales[id];
    bool level = false;
    // The bound l <= kMaxLevels keeps LevelVal reads in range whatever Nlevels holds.
    for (int l = 1; l <= sc.Nlevels && l <= kMaxLevels; ++l) level |= sc.LevelVal[l] == value;
    if (!level) return {};
  }
  TEvalCell& cell = st.Cells[FlatIndex(st, k, a, s)];
  // Refused when nothing would change. A missing cell staying missing counts as unchanged,
  // whatever value is given.
  if (cell.Missing == missing && (missing || cell.Value == value)) return {};
  cell.Missing = missing;
  // Setting a cell missing leaves its stored Value as it was.
  if (!missing) cell.Value = value;
  // The fields follow Change's order: Crit k, Scen s, Action a.
  return {ChangeKind::Cell, k, s, a};
}

Change SetEvaluationLevel(Store& st, int k, int a, int s, int level) {
  if (!ValidCell(st, k, s) || st.Criteria[k].ScaleType != stQual) return {};
  const int id = st.Criteria[k].ScaleID;
  if (id < 1 || id > st.NScales) return {};
  const TScale& sc = st.Scales[id];
  // Level 0 means missing, and level l gives LevelVal[l], so "s/n" level 1 is value 0.
  // SetEvaluation then checks the action and the value again.
  if (level < 0 || level > sc.Nlevels || level > kMaxLevels) return {};
  return SetEvaluation(st, k, a, s, level ? sc.LevelVal[level] : 0.0, level == 0);
}

Change SetPrefParam(Store& st, int k, int s, PrefParam which, double v) {
  if (!ValidCell(st, k, s) || !std::isfinite(v)) return {};
  TPrefParams& p = st.Criteria[k].Pref[s];
  double* field = nullptr;
  switch (which) {
    case PrefParam::Weight: field = &p.Weight; break;
    // Q, P and S can be set only where the current function uses them; otherwise field stays null
    // and the edit is refused.
    case PrefParam::Q: field = UsesQ(p.PrefFn) ? &p.Q : nullptr; break;
    case PrefParam::P: field = UsesP(p.PrefFn) ? &p.P : nullptr; break;
    case PrefParam::S: field = UsesS(p.PrefFn) ? &p.S : nullptr; break;
  }
  if (!field || *field == v) return {};
  // The pair (q, p) as it would be after the edit goes to ThresholdsCrossed, and only a Q or P
  // edit that it flags is refused.
  if (ThresholdsCrossed(p.PrefFn, which == PrefParam::Q ? v : p.Q, which == PrefParam::P ? v : p.P) &&
      (which == PrefParam::Q || which == PrefParam::P))
    return {};
  *field = v;
  // A weight edit reports Weights, and any threshold edit reports Criterion.
  if (which == PrefParam::Weight) return {ChangeKind::Weights, k, s};
  return {ChangeKind::Criterion, k, s};
}

Change SetPrefFunction(Store& st, int k, int s, int fn) {
  if (!ValidCell(st, k, s) || fn < kPrefUsual || fn > kPrefGaussian) return {};
  PrefFunction& cur = st.Criteria[k].Pref[s].PrefFn;
  if (cur == fn) return {};
  // A new function is refused when ThresholdsCrossed flags the current q and p under it.
  if (ThresholdsCrossed(fn, st.Criteria[k].Pref[s].Q, st.Criteria[k].Pref[s].P)) return {};
  cur = static_cast<PrefFunction>(fn);
  return {ChangeKind::Criterion, k, s};
}

Change SetMinMax(Store& st, int k, int s, bool min) {
  if (!ValidCell(st, k, s)) return {};
  bool& cur = st.Criteria[k].Pref[s].Min;
  if (cur == min) return {};
  cur = min;
  return {ChangeKind::Criterion, k, s};
}

Change SetThresholdMode(Store& st, int k, int s, bool absolute) {
  if (!ValidCell(st, k, s)) return {};
  bool& cur = st.Criteria[k].Pref[s].Abs;
  if (cur == absolute) return {};
  cur = absolute;
  return {ChangeKind::Criterion, k, s};
}

Change SetUnit(Store& st, int k, const std::string& unit) {
  // Refused when k is out of range or the unit is unchanged; otherwise the edit is only a Names
  // change.
  if (k < 1 || k > st.Nc || st.Criteria[k].UnitCrit == unit) return {};
  st.Criteria[k].UnitCrit = unit;
  return {ChangeKind::Names, k};
}

Change SetActive(Store& st, ItemKind kind, int id, bool active) {
  switch (kind) {
    case ItemKind::Action: {
      if (id < 1 || id > st.Na || st.Actions[id].Active == active) return {};
      st.Actions[id].Active = active;
      // The flag is flipped first so the count sees the new state, then flipped back if fewer than
      // two effective active actions would remain.
      if (CountEffActiveActs(st) < 2) {
        st.Actions[id].Active = !active;
        return {};
      }
      return {ChangeKind::ActionActivity};
    }
    case ItemKind::Criterion: {
      if (id < 1 || id > st.Nc || st.Criteria[id].Active == active) return {};
      st.Criteria[id].Active = active;
      // At least one effective active criterion must remain, and the Change carries the criterion
      // id.
      if (CountEffActiveCrits(st) < 1) {
        st.Criteria[id].Active = !active;
        return {};
      }
      return {ChangeKind::Activity, id};
    }
    case ItemKind::Scenario: {
      if (id < 1 || id > st.Ns || st.Scenarios[id].Active == active) return {};
      st.Scenarios[id].Active = active;
      if (CountActiveScens(st) < 1) {
        st.Scenarios[id].Active = !active;
        return {};
      }
      // The Change has Crit 0 and Scen id, so the scenario is named in the Scen field.
      return {ChangeKind::Activity, 0, id};
    }
  }
  // Any other ItemKind is refused.
  return {};
}

}  // namespace orv
