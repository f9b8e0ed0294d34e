// The preference function assistant's working values for one criterion in
// one scenario: statistics of the evaluations and of their pairwise
// differences, the suggested function and thresholds from the user's two
// answers, the rule for a threshold typed in a box, and the choice stored
// back into the criterion.
#pragma once

#include <string>

#include "files/number_format.h"
#include "model/change.h"
#include "model/store.h"

namespace orv {

// Answers of the threshold page.
enum class PfwCase { MoreInCase1 = 0, MoreInCase2 = 1, NotSoDifferent = 2 };
enum class PfwThreshold { Q, P, S };

// Statistics of the known evaluations of the own-active actions.
struct PfwDiffStats {
  int Known = 0;        // evaluations taken
  int Distinct = 0;     // distinct values among them (exact equality)
  long long Count = 0;  // pairs
  double Sum = 0, SumSq = 0;
  double Dmin = 0;      // smallest positive difference; Range when none
};

struct PfwState {
  int Crit = 0, Scen = 0;
  std::string Name;
  TScaleType Scale = stNum;
  bool PfwQualitative = false;
  bool Minimise = false;
  int Decs = 2;
  bool PfwAbs = true;
  int PfwType = kPrefUsual, PfwSuggType = kPrefLinear;
  double PfwQ = 0, PfwP = 0, PfwS = 0;
  double PfwSuggQ = 0, PfwSuggP = 0, PfwSuggS = 0;
  double PfwMin = 0, PfwMax = 0, PfwRange = 0, Mean = 0, StdDev = 0;
  double PfwDmin = 0, PfwDave = 0, PfwDstd = 0, PfwDiversity = 0;
  PfwDiffStats Stats;
  // The answers: "Si" to the first question, and the threshold page's case.
  bool AnswerYes = true;
  PfwCase Case = PfwCase::NotSoDifferent;
};

// The statistics by one sort of the known values: the distinct count and the
// smallest gap exactly as the pair loop finds them, the sums from prefix sums
// of the values shifted by their mean.
PfwDiffStats PfwDiffStatsSorted(const ProblemInputs& st, int c, int t, double range);
// The same by comparing every pair: the reference.
PfwDiffStats PfwDiffStatsPairwise(const ProblemInputs& st, int c, int t, double range);

// Every working value for criterion c in scenario t (1..Ns): statistics,
// the suggestion, the current choice from the criterion. Scenario 0 or a bad
// id gives an empty state (Crit 0).
PfwState PfwLoad(const Store& st, int c, int t);
// The suggestion from the answers and the threshold kind.
void PfwSuggest(PfwState& w);
// The first question; the suggestion follows.
void PfwAnswer(PfwState& w, bool yes);
// The threshold page's answer: case 1 recommends thresholds in percent, the
// other two absolute ones; the suggestion follows.
void PfwAnswerCase(PfwState& w, PfwCase answer);
// The threshold kind chosen directly; the suggestion follows.
void PfwSetAbsolute(PfwState& w, bool absolute);

// A box's text: every character but digits, ",", "-" and "." is dropped, the
// rest read in fmt; taken when positive and, for Level and Linear, Q <= P
// still holds. False, with the old value kept, otherwise.
bool PfwEditThreshold(PfwState& w, PfwThreshold which, const std::string& text,
                      const TLocaleEntry& fmt);
// A "Sugerido" button: Q only below P, P only above Q, S always.
bool PfwTakeSuggestion(PfwState& w, PfwThreshold which);
// The value shown in a box: currency for money criteria, fixed otherwise,
// with the criterion's decimals.
std::string PfwFormatValue(const PfwState& w, const ProblemInputs& st, double v,
                           const TLocaleEntry& fmt);

// The horizontal extent of the graph: 1.1 x the range (divided by the
// smallest evaluation for thresholds in percent), widened to S (Gaussian) or
// P; max(P, S, 1) when that is not a positive finite number.
double PfwGraphExtent(const PfwState& w);

// "Aplicar": the chosen function, thresholds and kind into Pref[t] of the
// criterion. Refused on the aggregate, for non-finite thresholds, for Q above
// P under Level or Linear and when nothing changes. Change: Criterion.
Change ApplyPrefChoice(Store& st, int c, int t, int fn, double q, double p, double s, bool abs);

}  // namespace orv
