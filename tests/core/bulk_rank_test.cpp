// The flows and ranks of a table of any length against the full
// computation of the same problem: bit for bit, on seeded random problems
// covering every preference function and both kinds of thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/bulk_rank.h"
#include "engine_fixture.h"

namespace orv {
namespace {

using enginetest::Cell;
using enginetest::MakeStore;

// One random-problem setting for comparing BulkRank with Compute.
struct BulkCase {
  const char* name;
  int na, nc, ns;
  unsigned functions;  // bit k - 1: function k may be drawn
  // The probability that a drawn threshold is relative: t.Abs is set to !chance(relative).
  double relative;     // share of relative thresholds
  double missing;
  bool integers;       // small integers: ties and threshold boundaries
  // Values are drawn in [offset, offset + spread]; with integers, offset plus 0..spread.
  double offset, spread;
};

// Bit k - 1 stands for function k: kAll allows 1 to 6, kLinear allows 3 and 5, kGauss allows 6.
constexpr unsigned kAll = 0x3F;
constexpr unsigned kLinear = (1u << 2) | (1u << 4);
constexpr unsigned kGauss = 1u << 5;

const BulkCase kCases[] = {
    {"AllFunctions", 300, 6, 2, kAll, 0, 0.02, false, 0, 100},
    {"IntegerTies", 400, 12, 2, kAll, 0, 0.05, true, 0, 9},
    {"Relative", 300, 10, 3, kAll & ~kGauss, 1, 0.05, true, -6, 12},
    {"RelativeGaussian", 120, 3, 2, kGauss, 1, 0.05, false, -20, 100},
    {"WideLinearWindows", 3000, 2, 1, kLinear, 0, 0.01, false, 1e6, 1000},
    {"GaussianManyNearPairs", 3000, 2, 1, kGauss, 0, 0.01, false, -50, 100},
    {"TwoActions", 2, 6, 2, kAll, 0.3, 0, true, 0, 3},
};

// GoogleTest uses this overload to print a case by its name instead of its bytes.
void PrintTo(const BulkCase& c, std::ostream* os) { *os << c.name; }

class BulkRankAgrees : public ::testing::TestWithParam<BulkCase> {};

// Bitwise equality: a NaN equals a NaN with the same bits, and 0.0 differs from -0.0.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_P(BulkRankAgrees, WithComputeBitForBit) {
  const BulkCase& k = GetParam();
  // A fixed seed makes each case draw the same problem on every run.
  std::mt19937_64 gen(42);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  auto chance = [&](double p) { return uni(0, 1) < p; };
  Store st = MakeStore(k.na, k.nc, k.ns);
  std::vector<int> fns;
  for (int f = 1; f <= 6; ++f)
    if (k.functions & (1u << (f - 1))) fns.push_back(f);
  for (int s = 1; s <= k.ns; ++s) st.Scenarios[s].Weight = uni(0.2, 3);
  // Inactive criterion 2 still gets thresholds and a column; it must not change any result.
  if (k.nc > 2) st.Criteria[2].Active = false;  // weighs nowhere
  BulkTable table;
  table.Rows = static_cast<std::size_t>(k.na);
  table.Columns.resize(static_cast<std::size_t>(k.nc) + 1);
  for (int c = 1; c <= k.nc; ++c) {
    for (int s = 1; s <= k.ns; ++s) {
      TPrefParams& t = st.Criteria[c].Pref[s];
      // The function index moves with c + s, so each criterion cycles through the allowed
      // functions across scenarios.
      t.PrefFn = static_cast<PrefFunction>(fns[(c - 1 + s) % fns.size()]);
      t.Min = chance(0.5);
      t.Abs = !chance(k.relative);
      // About one weight in six is zero.
      t.Weight = pick(0, 5) == 0 ? 0.0 : uni(0.1, 3);
      if (k.integers) {
        t.Q = pick(0, 3);
        // P may come out one below Q, so the cases include P < Q.
        t.P = t.Q + pick(-1, 4);
        t.S = pick(0, 4);
      } else if (t.Abs) {
        t.Q = k.spread * uni(0, 0.3);
        t.P = t.Q + k.spread * uni(-0.1, 0.6);
        t.S = k.spread * uni(0.05, 0.6);
      } else {
        t.Q = uni(0, 0.2);
        t.P = t.Q + uni(-0.05, 0.5);
        t.S = uni(0.01, 0.5);
      }
    }
    std::vector<double>& col = table.Columns[static_cast<std::size_t>(c)];
    for (int a = 1; a <= k.na; ++a) {
      const double v = k.offset + (k.integers ? pick(0, static_cast<int>(k.spread)) : uni(0, k.spread));
      const bool missing = chance(k.missing);
      // The table marks a missing cell as NaN. The store keeps the drawn value and sets the
      // Missing flag instead.
      col.push_back(missing ? std::numeric_limits<double>::quiet_NaN() : v);
      // The same value goes into every scenario, with all the cell's flow fields zeroed.
      for (int s = 1; s <= k.ns; ++s) Cell(st, c, a, s) = {v, 0, 0, 0, 0, 0, missing};
    }
  }
  // Every scenario needs a weighing criterion.
  for (int s = 1; s <= k.ns; ++s) st.Criteria[1].Pref[s].Weight = 1;
  Compute(st, -1, -1);

  // Scenario 0 is the aggregate. One and two threads must both reproduce Compute exactly.
  for (int scen = 0; scen <= k.ns; ++scen)
    for (int threads : {1, 2}) {
      SCOPED_TRACE("scenario " + std::to_string(scen) + ", threads " + std::to_string(threads));
      // Each run gets its own copy of the table, so no run sees what an earlier one left.
      BulkTable copy = table;
      BulkOptions opt;
      opt.Scen = scen;
      opt.Threads = threads;
      opt.Unicriterion = scen > 0;
      // An empty message means the problem is accepted.
      ASSERT_EQ(BulkProblem(st, opt, copy.Rows), "");
      const BulkResult r = BulkRank(st, copy, opt);
      int bad = 0;
      // Reporting stops after five bad actions, so a broken case does not flood the log.
      for (int a = 1; a <= k.na && bad < 5; ++a) {
        const std::size_t i = static_cast<std::size_t>(a - 1);
        const bool ok = Same(r.PhiPlus[i], st.PhiPlus[a][scen]) &&
                        Same(r.PhiMinus[i], st.PhiMinus[a][scen]) &&
                        Same(r.Phi[i], st.Phi[a][scen]) &&
                        st.Order[r.Rank[i]][scen] == a;
        if (!ok) {
          ++bad;
          ADD_FAILURE() << "action " << a << ": " << r.PhiPlus[i] << " " << r.PhiMinus[i] << " "
                        << r.Phi[i] << " rank " << r.Rank[i] << ", compute "
                        << st.PhiPlus[a][scen] << " " << st.PhiMinus[a][scen] << " "
                        << st.Phi[a][scen];
        }
        if (scen == 0) continue;
        for (int c = 1; c <= k.nc; ++c) {
          const std::vector<double>& u = r.UniPhi[static_cast<std::size_t>(c)];
          // An empty column has no unicriterion flows and is skipped.
          if (u.empty()) continue;
          const TEvalCell& cell = Cell(st, c, a, scen);
          // A missing cell is expected to give a flow of 0.0 in the bulk result.
          if (!Same(u[i], cell.Missing ? 0.0 : cell.UniPhi) && bad++ < 5)
            ADD_FAILURE() << "unicriterion flow of action " << a << " on criterion " << c;
        }
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkRankAgrees, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BulkCase>& p) { return std::string(p.param.name); });

TEST(BulkRank, RefusesWhatHasNoRanking) {
  Store st = MakeStore(3, 2, 2);
  // Both criteria weigh 0 in scenario 2, so that scenario has no ranking.
  for (int c = 1; c <= 2; ++c) st.Criteria[c].Pref[2].Weight = 0;
  struct {
    int scen;
    bool uni;
    std::size_t rows;
    const char* part;  // of the message; empty: accepted
  } cases[] = {
      {1, false, 2, ""},
      {1, false, 1, "al menos 2"},
      {2, false, 100, "pesan 0"},
      {0, false, 100, "pesan 0"},  // the aggregate reads scenario 2
      {0, true, 100, "--scenario"},
  };
  for (const auto& c : cases) {
    BulkOptions opt;
    opt.Scen = c.scen;
    opt.Unicriterion = c.uni;
    const std::string why = BulkProblem(st, opt, c.rows);
    // An empty part means the case must be accepted. Otherwise the message must contain that text:
    // one row is too few, zero weights are refused, and unicriterion flows require a scenario.
    if (*c.part == '\0') EXPECT_EQ(why, "");
    else EXPECT_NE(why.find(c.part), std::string::npos) << why;
  }
  // Pair by pair up to its limit only.
  st.Criteria[1].Pref[1].Abs = false;
  // A relative Gaussian threshold is accepted up to kBulkPairwiseRows rows and refused with one
  // row more.
  st.Criteria[1].Pref[1].PrefFn = kPrefGaussian;
  BulkOptions one;
  EXPECT_EQ(BulkProblem(st, one, kBulkPairwiseRows), "");
  EXPECT_NE(BulkProblem(st, one, kBulkPairwiseRows + 1).find("gaussiana con umbrales relativos"),
            std::string::npos);
  // With scenario 2 off, the aggregate no longer reads the weightless scenario, and both criteria
  // weigh.
  st.Scenarios[2].Active = false;
  BulkOptions opt;
  opt.Scen = 0;
  EXPECT_EQ(BulkProblem(st, opt, 100), "");
  EXPECT_EQ(BulkCriteria(st, 0), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace orv
