// PROMETHEE flows and the PROMETHEE II ranking of a table of any length,
// with the criteria, weights and scenarios of a problem: the command line's
// "rank". The table's rows are the actions, all of them active; its columns
// hold the evaluations of the criteria, the same in every scenario. Every
// number is the one Compute leaves in the store of the same problem, bit for
// bit: the same unicriterion sums, the same weights, the same order of
// additions.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/store.h"

namespace orv {

// Unicriterion flows of one column of n evaluations (NaN: missing) under t,
// every row an effectively active action: what ComputeUniFlows stores in
// UniPhiPlus and UniPhi. Sorted sums, O(n log n), except for the Gaussian
// function with relative thresholds, which compares every pair.
void ColumnUniFlows(const TPrefParams& t, const double* v, std::size_t n, double* uniPlus,
                    double* uniNet);

struct BulkTable {
  std::size_t Rows = 0;
  // Per criterion id (1..Nc): the column's evaluations, NaN for a missing
  // one; empty for a criterion the table does not give.
  std::vector<std::vector<double>> Columns;
};

struct BulkResult {
  std::vector<double> PhiPlus, PhiMinus, Phi;
  std::vector<int> Rank;  // 1-based position in the PROMETHEE II order
  // With unicriterion: per criterion id, its net flow (UniPhi) in the
  // scenario; empty for criteria that do not weigh.
  std::vector<std::vector<double>> UniPhi;
};

struct BulkOptions {
  int Scen = 1;           // 0: the active scenarios aggregated
  bool Unicriterion = false;  // needs Scen >= 1
  int Threads = 1;
  // Called after each unicriterion computation with (done, total).
  std::function<void(int, int)> Progress;
};

// The criteria ids a scenario's flows read: own Active set, weight above 0.
// For Scen 0, those of every active scenario that weighs.
std::vector<int> BulkCriteria(const Store& model, int scen);
// The most rows a criterion compared pair by pair (the Gaussian function
// with relative thresholds) is computed for: 5e9 pairs, about a minute.
inline constexpr std::size_t kBulkPairwiseRows = 100000;
// Refusals, in Spanish, or empty: a table too short, a scenario without
// weight, unicriterion flows asked of the aggregate, a criterion compared
// pair by pair on more than kBulkPairwiseRows rows.
std::string BulkProblem(const Store& model, const BulkOptions& opt, std::size_t rows);
// Computes the flows and ranks. The table's columns are freed or reused as
// they stop being needed; the table is left empty.
BulkResult BulkRank(const Store& model, BulkTable& table, const BulkOptions& opt);

}  // namespace orv
