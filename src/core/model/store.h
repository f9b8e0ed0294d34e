// The problem store: every record, table, count, display order and computed
// result of the one problem Orvanta works on. Routines take the store by
// reference; there is no global instance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Capacities. Ids are 1-based; entry 0 exists where the model has a built-in
// entry (groupings, scenario 0 = all scenarios, class 0).
inline constexpr int kMaxActions = 10000;
// Fewest actions a new problem may have: one action has nothing to be
// compared with (the editing commands keep two as well).
inline constexpr int kMinActions = 2;
inline constexpr int kMaxCriteria = 10000;
inline constexpr int kMaxScenarios = 10;
inline constexpr int kMaxProblemCells = 100000;  // Na * Nc * Ns
inline constexpr int kMaxActCatId = 50;
inline constexpr int kMaxCritCatId = 50;
inline constexpr int kMaxClusterId = 50;
inline constexpr int kMaxCoalitionId = 10;
inline constexpr int kMaxClassId = 10;
inline constexpr int kMaxScales = 10;
inline constexpr int kMaxLevels = 10;
inline constexpr int kMaxConstraints = 50;
inline constexpr int kNumPresets = 5;
inline constexpr int kMaxDecs = 10;

// Colours are $00BBGGRR.
using TColor = std::uint32_t;
// Marker shapes, by the number the problem file holds; any other number
// draws nothing.
enum TShapeType : int { kShapeSquare = 1, kShapeDiamond = 2, kShapeCircle = 5 };

// The preference functions, by the number the problem file holds.
enum PrefFunction : int { kPrefUsual = 1, kPrefUShape, kPrefVShape, kPrefLevel, kPrefLinear,
                          kPrefGaussian };

enum TScaleType : int { stNum = 0, stCurr = 1, stQual = 2 };

// Per-scenario table indexed 0..kMaxScenarios (0 = all scenarios aggregated).
template <typename T>
using PerScen = std::array<T, kMaxScenarios + 1>;

struct TInfPro {
  std::string Author;
  std::string Desc;
  std::string ActionSt = "alternativa";
  std::string ActionsSt = "Alternativas";
  std::string CriterionSt = "Criterio";
  std::string CriteriaSt = "Criterios";
  double DateCreated = 0;  // days since 1899-12-30
  double DateSaved = 0;
};

struct TAction {
  std::string Name;
  std::string Desc;
  std::string Short;
  std::string Pic;
  std::string Address;
  bool Active = true;
  int CatID = 0;
  double Latitude = 0;
  double Longitude = 0;
  bool operator==(const TAction&) const = default;
};

struct TPrefParams {
  bool Min = false;
  bool Abs = true;
  PrefFunction PrefFn = kPrefUsual;
  double Q = 1;
  double P = 2;
  double S = 3;
  double Weight = 1;
  bool operator==(const TPrefParams&) const = default;
};

struct TCritStat {
  double Min = 0;
  double Max = 0;
  double Mean = 0;
  double StdDev = 0;
  bool NoData = true;
  bool operator==(const TCritStat&) const = default;
};

struct TCriterion {
  std::string Name;
  std::string Desc;
  std::string Short;
  std::string UnitCrit;
  bool Active = true;
  bool Filtered = false;
  TScaleType ScaleType = stNum;
  int Decs = 2;
  int ScaleID = 0;
  int CatID = 0;
  int DimID = 0;
  int FilterMinType = 0;
  int FilterMaxType = 0;
  int CurrFmt = 2;
  int NegCurrFmt = 12;
  std::string CurrSt = "\xE2\x82\xAC";  // €
  double FilterMin = 0;
  double FilterMax = 0;
  PerScen<TPrefParams> Pref{};  // 1..Ns used
  PerScen<TCritStat> Stat{};    // 0..Ns, 0 over all scenarios
  bool operator==(const TCriterion&) const = default;
};

struct TScenario {
  std::string Name;
  std::string Desc;
  std::string Short;
  double Weight = 1;
  int CoaID = 0;
  bool Active = true;
};

struct TActCat {
  std::string Name;
  TShapeType Shape = kShapeSquare;
  TColor Color = 0;
  TColor Fill = 0;
  bool Active = true;
  bool Show = true;
  bool ToSort = false;
  bool ProfB = false;
  bool ProfC = false;
  bool Prof = false;
  int ProfID = 0;
};

struct TCritCat {
  std::string Name;
  std::string Short;
  TColor Color = 0;
  int ClusterID = 0;
  bool Grouped = false;
  bool Active = true;
  bool Show = true;
};

struct TCluster {
  std::string Name;
  std::string Short;
  TShapeType Shape = kShapeDiamond;
  TColor Fill = 0;
  bool Grouped = false;
  bool Active = true;
  bool Show = true;
};

struct TCoalition {
  std::string Name;
  std::string Short;
  TColor Color = 0;
  TColor Fill = 0;
  TShapeType Shape = kShapeCircle;
  bool Active = true;
  bool Show = true;
  bool Grouped = false;
};

struct TClass {
  std::string Name;
  std::string Short;
  std::string Desc;
  TColor Color = 0;
  int CatID = 0;
};

struct TScale {
  std::string Name;
  std::string UnitScal;
  bool Min = false;
  int Nlevels = 2;
  std::array<std::string, kMaxLevels + 1> LevelStr{};  // 1..Nlevels
  std::array<double, kMaxLevels + 1> LevelVal{};       // 1..Nlevels
};

// One value per action id 1..kMaxActions (or per criterion id for presets);
// never resized by structural edits.
using VecA = std::vector<double>;

struct TConstraint {
  std::string Name;
  std::string Short;
  std::string Desc;
  bool Active = true;
  int LGE = 0;  // -1 "<=", 0 "=", 1 ">="
  VecA A = VecA(kMaxActions + 1, 0.0);
  double B = 0;
  bool operator==(const TConstraint&) const = default;
};

struct TPreset {
  std::string Name;
  VecA W = VecA(kMaxCriteria + 1, 0.0);
  bool operator==(const TPreset&) const = default;
};

struct TEvalCell {
  double Value = 0;
  double UniPhiPlus = 0;
  double UniPhi = 0;
  double UniAdviserPhi = 0;
  double UniSortPhiPlus = 0;
  double UniSortPhi = 0;
  bool Missing = true;
};

// Sorting result of one action in one scenario. Limiting profiles give the
// class intervals [SortLow, SortHigh] of phi+, phi- and phi (indices 0, 1, 2);
// central profiles give SortDist, the distance to each class 0..LastClass.
// Not assigned: scenario 0, an action that is not sortable, or an assignment
// abandoned on a relative threshold.
struct TSortCell {
  bool Assigned = false;
  std::array<signed char, 3> SortLow{}, SortHigh{};
  std::array<double, kMaxClassId + 1> SortDist{};
};
inline constexpr int kSortPhiPlus = 0, kSortPhiMinus = 1, kSortPhi = 2;

// Geographic default of new actions.
struct THomeLocation {
  double Latitude;
  double Longitude;
  const char* Label;
};
inline constexpr THomeLocation HomeLocation{50.84673, 4.35247, "Orvanta HQ"};

// The problem as the user made it: everything a problem file carries, and the
// few choices that travel with the problem in memory. An undo step keeps a
// copy of this part only; the writer reads nothing else.
//
// Two results ride inside input records, where the flow loops want them: the
// unicriterion flows of each TEvalCell (all but Value and Missing) and each
// criterion's Stat. Compute overwrites them, the writer never reads them, and
// ResetResults clears them with the rest.
struct ProblemInputs {
  // Counts.
  int Na = 0, Nc = 0, Ns = 0;
  int LastActCat = 0, LastCritCat = 0, LastCluster = 0, LastCoalition = 0;
  int LastClass = 0;
  int NScales = 0;
  int NConstraints = 0, NConstraints2 = 0;

  // Record tables, indexed by id.
  TInfPro InfPro;
  std::vector<TAction> Actions;        // 0..Na (0 unused)
  std::vector<TCriterion> Criteria;    // 0..Nc (0 unused)
  PerScen<TScenario> Scenarios{};      // 0..Ns
  std::array<TActCat, kMaxActCatId + 1> ActCats{};
  std::array<TCritCat, kMaxCritCatId + 1> CritCats{};
  std::array<TCluster, kMaxClusterId + 1> Clusters{};
  std::array<TCoalition, kMaxCoalitionId + 1> Coalitions{};
  std::array<TClass, kMaxClassId + 1> Classes{};
  std::array<TScale, kMaxScales + 1> Scales{};  // 1..NScales
  std::vector<TConstraint> Constraints;        // 0..NConstraints (0 unused)
  std::array<TPreset, kNumPresets + 1> Presets{};  // 1..5

  // Display orders: position -> id.
  std::vector<int> ActOrder;   // 1..Na
  std::vector<int> CritOrder;  // 1..Nc
  PerScen<int> ScenOrder{};    // 0..Ns, ScenOrder[0] == 0
  std::array<int, kMaxActCatId + 1> ActCatOrder{};
  std::array<int, kMaxCritCatId + 1> CritCatOrder{};
  std::array<int, kMaxClusterId + 1> ClusterOrder{};
  std::array<int, kMaxCoalitionId + 1> CoalOrder{};

  // Evaluations (and the unicriterion flows), addressed by FlatIndex(c, a, s).
  std::vector<TEvalCell> Cells;

  // Settings that travel with the problem.
  bool SortOrdered = true;
  bool SortLimitProfiles = true;
  int SortDistance = 0;  // 0 Min, 1 Media, 2 Max
  int PerfInput = 0, PerfOutput = 0;
  int CompLeft = 1, CompRight = 1;
  int CurrentLocale = 2;
  int AdvAction = 1, AdvCategory = 0;
};

// What Compute derives from the inputs. Never written to a file, never kept
// by an undo step: it is rebuilt after every change.
struct ComputedResults {
  // Effective activity: counts and the active items in display order
  // (0-based lists).
  int NaActive = 0, NcActive = 0, NsActive = 0;
  std::vector<int> ActiveActs, ActiveCrits, ActiveScens;

  // Sorting profiles and adviser subset.
  std::vector<char> IsProfile;  // per action id
  std::vector<int> ProfileActs;
  int NProfiles = 0;
  int AdvCount = 0;

  // Sorting results, (Ns + 1) * a + s; rebuilt by every computation for
  // scenarios 1..Ns; scenario 0 has no preference parameters and stays
  // unassigned.
  std::vector<TSortCell> SortRes;

  // Multicriteria results, [action id][scenario index].
  std::vector<PerScen<double>> PhiPlus, PhiMinus, Phi, AdviserPhi;
  std::vector<PerScen<double>> SortPhiPlus, SortPhiMinus, SortPhi;
  std::vector<PerScen<int>> Order, RefOrder;  // [position][scenario index]

  // Dimensions.
  int NDims = 0;
  std::vector<int> DimGroup;                // 1..NDims
  std::vector<std::string> DimName, DimShort;
  std::vector<double> DimPhiPlus, DimPhi, DimAdviserPhi;  // FlatIndex(d, a, s)
  PerScen<double> TotalWeight{};
  std::vector<PerScen<double>> DimWeightBase, DimWeight, DimBrainLevel;
  std::vector<char> DimLocked;

  // Performance analysis, [action id][scenario index].
  std::vector<PerScen<double>> PerfIn, PerfOut, PerfRatio, PerfScore;

  // PROMETHEE V results (derived; not kept in the file). Selections per
  // action id: -1 not effectively active, 0 not selected, 1 selected.
  std::vector<int> OptimalSelection, CompareSelection;
  double OptimalValue = 0, CompareValue = 0;
  std::vector<double> OptimalLHS, CompareLHS;  // per constraint 1..NConstraints
  bool CompareFeasible = false;
  bool PromVDirty = true;  // the optimum must be recomputed before it is shown
  int PromVStatus = 0;     // 0 optimal, 1 no feasible selection, 2 interrupted
  long long PromVNodes = 0;
  int PromVScen = 0;       // scenario index the optimum was computed for

  // Change flags set by the activation, grouping and filter commands.
  bool CritsChanged = false, ActsChanged = false, ScensChanged = false;
};

// The one problem: its inputs and what Compute made of them. Field names are
// the model's, so st.Cells and st.PhiPlus read the same as ever.
struct Store : ProblemInputs, ComputedResults {
  ProblemInputs& Inputs() { return *this; }
  const ProblemInputs& Inputs() const { return *this; }
  ComputedResults& Results() { return *this; }
  const ComputedResults& Results() const { return *this; }
};

// Clears every result, those riding in the cells and criteria included.
void ResetResults(Store& st);
// Bytes an undo step spends on a copy of in (tables, records and texts).
std::size_t InputBytes(const ProblemInputs& in);

// Size rule: at most 10,000 actions, 10,000 criteria, 10 scenarios and
// Na * Nc * Ns <= 100,000.
bool ProblemSizeOk(long long na, long long nc, long long ns);
// The size rule of a new problem (dialog, command line): ProblemSizeOk with
// at least kMinActions actions.
bool NewProblemSizeOk(long long na, long long nc, long long ns);

// 1-based flat address of (criterion or dimension c, action a, scenario s).
inline int FlatIndex(const ProblemInputs& st, int c, int a, int s) {
  return a + st.Na * (c - 1) + st.Na * st.Nc * s;
}
// Size of a table addressed by FlatIndex with s = 0..Ns (entry 0 unused).
inline std::size_t FlatSize(const ProblemInputs& st) {
  return static_cast<std::size_t>(st.Na) * st.Nc * (st.Ns + 1) + 1;
}

// Sorting result of action a in scenario index s; unassigned for ids and
// scenarios outside the problem or before the first computation.
inline const TSortCell& SortCellOf(const Store& st, int a, int s) {
  static const TSortCell kNone{};
  const std::size_t i = static_cast<std::size_t>(st.Ns + 1) * a + s;
  if (a < 0 || s < 0 || s > st.Ns || i >= st.SortRes.size()) return kNone;
  return st.SortRes[i];
}

// Activity rules.
bool ActionEffActive(const ProblemInputs& st, int a);
bool CriterionEffActive(const ProblemInputs& st, int c);
// Effectively active actions, criteria and scenarios, from the inputs alone.
int CountEffActiveActs(const ProblemInputs& st);
int CountEffActiveCrits(const ProblemInputs& st);
int CountActiveScens(const ProblemInputs& st);

// Level number (1..Nlevels) of a qualitative cell, 0 when missing or when no
// level matches. Reads only: marking unmatched cells missing is done by
// MarkUnmatchedLevelsMissing, which the scale and import operations call.
int ScaleLevelOf(const ProblemInputs& st, int c, int a, int s);
// Marks missing every known cell of a qualitative criterion whose value
// matches no level of its scale; returns how many cells changed.
int MarkUnmatchedLevelsMissing(ProblemInputs& st, int c);

void RebuildActiveActs(Store& st);
void RebuildActiveCrits(Store& st);
void RebuildActiveScens(Store& st);
void RebuildActive(Store& st);  // all three
void CountActiveActs(Store& st);

// Releases every cell and every computed table of the current problem.
void ResetCells(Store& st);

// Sizes every per-id and per-flat-index table to the current counts, keeping
// what is there. Cells are sized too but not re-laid: the structural edits
// move cells themselves.
void SizeTables(Store& st);
// Only the tables a problem file fills (items, orders, cells): the reader sizes
// the result tables once it has let go of the file's bytes.
void SizeInputTables(Store& st);

// Current time as days since 1899-12-30.
double NowDateTime();

}  // namespace orv
