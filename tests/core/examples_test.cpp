// The worked examples shipped with the program: each one, read and computed,
// gives the ranking its source published.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/network.h"
#include "doc/load.h"

namespace orv {
namespace {

struct PublishedCase {
  const char* file;                     // in examples/
  int scenario;                         // 0: all scenarios
  std::vector<std::string> ranking;     // PROMETHEE II, short names, best first
  std::vector<std::pair<std::string, std::string>> incomparable;  // PROMETHEE I
};

// The figures are the sources' own.
const PublishedCase kCases[] = {
    // Brans, Vincke and Mareschal (1986), European Journal of Operational
    // Research 24, 228-238: six locations, six criteria, equal weights.
    {"Central hidroeléctrica.qzg", 1, {"a5", "a2", "a4", "a6", "a3", "a1"}, {{"a1", "a2"}}},
};

int IdOf(const Store& st, const std::string& shortName) {
  for (int a = 1; a <= st.Na; ++a)
    if (st.Actions[a].Short == shortName) return a;
  return 0;
}

TEST(Examples, PublishedRankings) {
  for (const PublishedCase& c : kCases) {
    SCOPED_TRACE(c.file);
    Store st;
    ReadProblemFile(st, std::string(ORV_EXAMPLES) + "/" + c.file, false);
    ASSERT_EQ(st.NaActive, static_cast<int>(c.ranking.size()));
    std::vector<std::string> ranking;
    for (int p = 1; p <= st.NaActive; ++p) ranking.push_back(st.Actions[st.Order[p][c.scenario]].Short);
    EXPECT_EQ(ranking, c.ranking);
    for (const auto& [x, y] : c.incomparable) {
      const int a = IdOf(st, x), b = IdOf(st, y);
      ASSERT_TRUE(a && b);
      const int s = c.scenario;
      EXPECT_FALSE(Outranks(st.PhiPlus[a][s], st.PhiMinus[a][s], st.PhiPlus[b][s], st.PhiMinus[b][s]));
      EXPECT_FALSE(Outranks(st.PhiPlus[b][s], st.PhiMinus[b][s], st.PhiPlus[a][s], st.PhiMinus[a][s]));
    }
  }
}

}  // namespace
}  // namespace orv
