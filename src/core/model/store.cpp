/*
 * Keeps the store's derived state consistent with its inputs. It covers size limits, effective
 * activity, level lookup for qualitative criteria, the active lists in display order, counts,
 * clearing of computed results, a memory estimate, table sizing and the current date. Tables are
 * indexed from 1 with slot 0 spare, so they are sized to count + 1. An action is effectively
 * active when it and its category are active; a criterion, when it, its group and that group's
 * cluster are. The Rebuild functions read the order arrays, so SizeInputTables must have sized
 * those first.
 */
#include "model/store.h"

#include <chrono>

namespace orv {

bool ProblemSizeOk(long long na, long long nc, long long ns) {
  if (na < 1 || nc < 1 || ns < 1) return false;
  if (na > kMaxActions || nc > kMaxCriteria || ns > kMaxScenarios) return false;
  // Each count is checked against its own cap before the product, taken in long long, is compared
  // with the cell limit.
  return na * nc * ns <= kMaxProblemCells;
}

bool NewProblemSizeOk(long long na, long long nc, long long ns) {
  // A new problem also needs at least kMinActions actions.
  return na >= kMinActions && ProblemSizeOk(na, nc, ns);
}

bool ActionEffActive(const ProblemInputs& st, int a) {
  const TAction& act = st.Actions[a];
  if (!act.Active) return false;
  // A CatID out of range counts as inactive instead of indexing outside ActCats.
  if (act.CatID < 0 || act.CatID > kMaxActCatId) return false;
  return st.ActCats[act.CatID].Active;
}

bool CriterionEffActive(const ProblemInputs& st, int c) {
  const TCriterion& cr = st.Criteria[c];
  if (!cr.Active) return false;
  if (cr.CatID < 0 || cr.CatID > kMaxCritCatId) return false;
  const TCritCat& grp = st.CritCats[cr.CatID];
  if (!grp.Active) return false;
  // Each link is checked in turn: the group's flag, then its cluster id, then the cluster's flag.
  if (grp.ClusterID < 0 || grp.ClusterID > kMaxClusterId) return false;
  return st.Clusters[grp.ClusterID].Active;
}

int ScaleLevelOf(const ProblemInputs& st, int c, int a, int s) {
  const TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
  // 0 means the cell is missing, the criterion has no valid scale, or the value matches no level
  // exactly.
  if (cell.Missing) return 0;
  int id = st.Criteria[c].ScaleID;
  if (id < 1 || id > st.NScales) return 0;
  const TScale& sc = st.Scales[id];
  for (int l = 1; l <= sc.Nlevels && l <= kMaxLevels; ++l)
    if (sc.LevelVal[l] == cell.Value) return l;
  return 0;
}

int MarkUnmatchedLevelsMissing(ProblemInputs& st, int c) {
  // Numeric criteria are left alone; the return value is the number of cells marked.
  if (st.Criteria[c].ScaleType != stQual) return 0;
  int changed = 0;
  for (int s = 1; s <= st.Ns; ++s)
    for (int a = 1; a <= st.Na; ++a) {
      TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
      if (!cell.Missing && ScaleLevelOf(st, c, a, s) == 0) {
        cell.Missing = true;
        ++changed;
      }
    }
  return changed;
}

void RebuildActiveActs(Store& st) {
  st.ActiveActs.clear();
  // Walks display positions, so ActiveActs lists ids in display order and NaActive equals its
  // size.
  for (int p = 1; p <= st.Na; ++p) {
    int a = st.ActOrder[p];
    if (ActionEffActive(st, a)) st.ActiveActs.push_back(a);
  }
  st.NaActive = static_cast<int>(st.ActiveActs.size());
}

void RebuildActiveCrits(Store& st) {
  st.ActiveCrits.clear();
  for (int p = 1; p <= st.Nc; ++p) {
    int c = st.CritOrder[p];
    if (CriterionEffActive(st, c)) st.ActiveCrits.push_back(c);
  }
  st.NcActive = static_cast<int>(st.ActiveCrits.size());
}

void RebuildActiveScens(Store& st) {
  st.ActiveScens.clear();
  for (int p = 1; p <= st.Ns; ++p) {
    int s = st.ScenOrder[p];
    if (st.Scenarios[s].Active) st.ActiveScens.push_back(s);
  }
  st.NsActive = static_cast<int>(st.ActiveScens.size());
}

void RebuildActive(Store& st) {
  RebuildActiveActs(st);
  RebuildActiveCrits(st);
  RebuildActiveScens(st);
}

// Counts by id rather than through the order arrays, so it gives the right count before ActiveActs
// is rebuilt.
int CountEffActiveActs(const ProblemInputs& st) {
  int n = 0;
  for (int a = 1; a <= st.Na; ++a)
    if (ActionEffActive(st, a)) ++n;
  return n;
}

int CountEffActiveCrits(const ProblemInputs& st) {
  int n = 0;
  for (int c = 1; c <= st.Nc; ++c)
    if (CriterionEffActive(st, c)) ++n;
  return n;
}

int CountActiveScens(const ProblemInputs& st) {
  int n = 0;
  for (int s = 1; s <= st.Ns; ++s)
    if (st.Scenarios[s].Active) ++n;
  return n;
}

// Updates NaActive alone; ActiveActs is left as it was.
void CountActiveActs(Store& st) { st.NaActive = CountEffActiveActs(st); }

void ResetResults(Store& st) {
  st.Results() = ComputedResults{};
  // Each cell keeps only Value and Missing; its other fields return to TEvalCell's defaults.
  for (TEvalCell& cell : st.Cells) {
    TEvalCell blank;
    blank.Value = cell.Value;
    blank.Missing = cell.Missing;
    cell = blank;
  }
  for (TCriterion& cr : st.Criteria) cr.Stat = {};
}

namespace {

// A capacity above 15 is counted as a heap block of capacity + 1 bytes, the extra byte for the
// terminator.
std::size_t TextBytes(const std::string& s) {
  // Short texts live inside the string object itself.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

}  // namespace

// An estimate built from capacities, not sizes, and only of the tables named below.
std::size_t InputBytes(const ProblemInputs& in) {
  std::size_t n = sizeof(ProblemInputs);
  n += in.Cells.capacity() * sizeof(TEvalCell);
  n += (in.ActOrder.capacity() + in.CritOrder.capacity()) * sizeof(int);
  n += in.Actions.capacity() * sizeof(TAction);
  for (const TAction& a : in.Actions)
    n += TextBytes(a.Name) + TextBytes(a.Desc) + TextBytes(a.Short) + TextBytes(a.Pic) +
         TextBytes(a.Address);
  n += in.Criteria.capacity() * sizeof(TCriterion);
  for (const TCriterion& c : in.Criteria)
    n += TextBytes(c.Name) + TextBytes(c.Desc) + TextBytes(c.Short) + TextBytes(c.UnitCrit) +
         TextBytes(c.CurrSt);
  n += in.Constraints.capacity() * sizeof(TConstraint);
  for (const TConstraint& k : in.Constraints)
    n += k.A.capacity() * sizeof(double) + TextBytes(k.Name) + TextBytes(k.Desc);
  for (const TPreset& p : in.Presets) n += p.W.capacity() * sizeof(double);
  n += TextBytes(in.InfPro.Desc) + TextBytes(in.InfPro.Author);
  return n;
}

void ResetCells(Store& st) {
  st.Cells.clear();
  // shrink_to_fit asks for the cell storage to be released, not just emptied.
  st.Cells.shrink_to_fit();
  st.DimPhiPlus.clear();
  st.DimPhi.clear();
  st.DimAdviserPhi.clear();
  st.NDims = 0;
}

void SizeInputTables(Store& st) {
  // The + 1 keeps slot 0 spare. resize keeps existing entries and fills new ones with defaults.
  const std::size_t na = static_cast<std::size_t>(st.Na) + 1;
  const std::size_t nc = static_cast<std::size_t>(st.Nc) + 1;
  st.Actions.resize(na);
  st.Criteria.resize(nc);
  st.ActOrder.resize(na, 0);
  st.CritOrder.resize(nc, 0);
  st.Cells.resize(FlatSize(st));
}

void SizeTables(Store& st) {
  // The input tables are sized first. Per-action and per-criterion result tables then get one
  // PerScen per slot, and the flat tables match FlatSize like Cells.
  SizeInputTables(st);
  const std::size_t na = static_cast<std::size_t>(st.Na) + 1;
  const std::size_t nc = static_cast<std::size_t>(st.Nc) + 1;
  st.IsProfile.resize(na, 0);
  for (auto* t : {&st.PhiPlus, &st.PhiMinus, &st.Phi, &st.AdviserPhi, &st.SortPhiPlus,
                  &st.SortPhiMinus, &st.SortPhi, &st.PerfIn, &st.PerfOut, &st.PerfRatio,
                  &st.PerfScore})
    t->resize(na, PerScen<double>{});
  st.Order.resize(na, PerScen<int>{});
  st.RefOrder.resize(na, PerScen<int>{});
  st.DimGroup.resize(nc, 0);
  st.DimName.resize(nc);
  st.DimShort.resize(nc);
  st.DimLocked.resize(nc, 0);
  for (auto* t : {&st.DimWeightBase, &st.DimWeight, &st.DimBrainLevel})
    t->resize(nc, PerScen<double>{});
  const std::size_t flat = FlatSize(st);
  st.DimPhiPlus.resize(flat, 0.0);
  st.DimPhi.resize(flat, 0.0);
  st.DimAdviserPhi.resize(flat, 0.0);
}

double NowDateTime() {
  using namespace std::chrono;
  // Unix epoch is day 25569 of the 1899-12-30 calendar.
  double secs = duration<double>(system_clock::now().time_since_epoch()).count();
  // A day is 86400 seconds, so the fraction is the time of day in UTC. For example, exactly two
  // days after the epoch gives 25571.0.
  return 25569.0 + secs / 86400.0;
}

}  // namespace orv
