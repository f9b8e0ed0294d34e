// orvanta-cli select, run as a separate process on problem files.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "cli_texts.h"
#include "engine/promv.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

using clitest::Fixture;
using V = std::vector<std::string>;

// Fixture that builds problem files from the sample and runs select, parsing its JSON.
class CliSelectTest : public clitest::CliRunner {
 protected:
  // The sample problem with its "Budget" constraint, after edit(st).
  template <typename F>
  std::string Sample(const std::string& name, F edit) {
    Store st;
    LoadSampleProblem(st);
    edit(st);
    const std::string path = Tmp(name);
    WriteProblemFile(st, path);
    return path;
  }
  std::string Sample(const std::string& name) {
    return Sample(name, [](Store&) {});
  }

  // Expects success and a silent standard error; the output must be valid JSON or parse throws.
  nlohmann::ordered_json Select(const std::vector<std::string>& args) {
    std::vector<std::string> all{"select"};
    all.insert(all.end(), args.begin(), args.end());
    const Result r = Run(all);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return nlohmann::ordered_json::parse(r.out);
  }
};

// Returns the keys in their printed order, which ordered_json keeps.
std::vector<std::string> Keys(const nlohmann::ordered_json& obj) {
  std::vector<std::string> k;
  for (const auto& [key, value] : obj.items()) k.push_back(key);
  return k;
}

TEST_F(CliSelectTest, SampleBudgetAsTheWindowSolvesIt) {
  const std::string file = Sample("sample.qzg");
  // -1 stands for no --scenario, in which case the tool must choose st.ScenOrder[1].
  for (int s : {-1, 0, 1}) {
    SCOPED_TRACE(s);
    const auto j = s < 0 ? Select({file}) : Select({file, "--scenario", std::to_string(s)});
    Store st;
    ReadProblemFile(st, file, false);
    const int scen = s < 0 ? st.ScenOrder[1] : s;
    // Solves in this process the same selection the tool should print, for the node count, value
    // and selection.
    const SelResult expect = SolveAndStoreSelection(st, scen);

    EXPECT_EQ(Keys(j), (V{"scenario", "status", "value", "selected", "constraints", "nodes"}));
    EXPECT_EQ(j.at("scenario"), scen);
    EXPECT_EQ(j.at("status"), "optimal");
    EXPECT_EQ(j.at("value").get<double>(), st.OptimalValue);
    EXPECT_EQ(j.at("nodes"), expect.nodes);
    const auto& sel = j.at("selected");
    ASSERT_EQ(sel.size(), 2u);  // Min = Max = 2
    int last = 0;
    for (const auto& e : sel) {
      EXPECT_EQ(Keys(e), (V{"id", "name", "phi"}));
      const int a = e.at("id");
      // The selected actions must come in increasing id order.
      EXPECT_GT(a, last);  // id order
      last = a;
      EXPECT_EQ(st.OptimalSelection[a], 1);
      EXPECT_EQ(e.at("name"), st.Actions[a].Name);
      EXPECT_EQ(e.at("phi").get<double>(), st.Phi[a][scen]);
    }
    const auto& cons = j.at("constraints");
    ASSERT_EQ(cons.size(), 3u);
    // The sample's three constraints: at least a count, at most a count, and the budget.
    const char* relations[] = {">=", "<=", "<="};
    for (int k = 1; k <= 3; ++k) {
      const auto& e = cons[k - 1];
      EXPECT_EQ(Keys(e), (V{"index", "name", "active", "lhs", "relation", "rhs", "satisfied"}));
      EXPECT_EQ(e.at("index"), k);
      EXPECT_EQ(e.at("name"), st.Constraints[k].Name);
      EXPECT_EQ(e.at("active"), true);
      EXPECT_EQ(e.at("lhs").get<double>(), st.OptimalLHS[k]);
      EXPECT_EQ(e.at("relation"), relations[k - 1]);
      EXPECT_EQ(e.at("rhs").get<double>(), st.Constraints[k].B);
      EXPECT_EQ(e.at("satisfied"), true);
    }
    // The budget constraint's total stays within 55000.
    EXPECT_LE(cons[2].at("lhs").get<double>(), 55000);
  }
}

TEST_F(CliSelectTest, NoFeasibleSelectionAndInactiveConstraint) {
  const std::string file = Sample("infeasible.qzg", [](Store& st) {
    st.Constraints[3].LGE = 0;  // the two cheapest cars cost 40500
    st.Constraints[3].B = 1000;
    // Adds a fourth constraint, made inactive with a bound that would otherwise matter.
    AddConstraint(st);
    st.Constraints[4].Active = false;
    st.Constraints[4].B = 7;
  });
  const auto j = Select({file});
  EXPECT_EQ(j.at("status"), "infeasible");
  // With no feasible selection the value and every left-hand side are 0.
  EXPECT_EQ(j.at("value").get<double>(), 0);
  EXPECT_TRUE(j.at("selected").empty());
  const auto& cons = j.at("constraints");
  ASSERT_EQ(cons.size(), 4u);
  for (const auto& e : cons) EXPECT_EQ(e.at("lhs").get<double>(), 0);
  EXPECT_EQ(cons[0].at("satisfied"), false);  // at least 2
  EXPECT_EQ(cons[1].at("satisfied"), true);
  EXPECT_EQ(cons[2].at("relation"), "=");
  EXPECT_EQ(cons[2].at("satisfied"), false);
  EXPECT_EQ(cons[3].at("active"), false);
  EXPECT_EQ(cons[3].at("relation"), ">=");
  // An inactive constraint is reported as met whatever its numbers.
  EXPECT_EQ(cons[3].at("satisfied"), true);  // inactive: never broken
}

// Sum 0.1 x = 0.3 is met by three actions, although 0.1 + 0.1 + 0.1 is not
// 0.3 in binary.
TEST_F(CliSelectTest, DecimalEqualityIsMet) {
  const std::string file = Sample("tenths.qzg", [](Store& st) {
    // At least one and at most every active action, so only the equality decides how many are
    // chosen.
    st.Constraints[1].B = 1;
    st.Constraints[2].B = st.NaActive;
    st.Constraints[3].LGE = 0;
    for (int a = 1; a <= st.Na; ++a) st.Constraints[3].A[a] = 0.1;
    st.Constraints[3].B = 0.3;
  });
  const auto j = Select({file});
  EXPECT_EQ(j.at("status"), "optimal");
  EXPECT_EQ(j.at("selected").size(), 3u);
  const auto& cons = j.at("constraints");
  ASSERT_EQ(cons.size(), 3u);
  EXPECT_EQ(cons[2].at("satisfied"), true);
  // The printed sum is close to 0.3 though not equal in binary; the tool still counts the equality
  // as met.
  EXPECT_NEAR(cons[2].at("lhs").get<double>(), 0.3, 1e-12);
}

TEST_F(CliSelectTest, TimeoutInterruptsAndStillAnswers) {
  const std::string file = Sample("sample.qzg");
  // A zero timeout stops before any node: interrupted, empty selection and value 0.
  const auto j = Select({file, "--timeout", "0"});
  EXPECT_EQ(j.at("status"), "interrupted");
  EXPECT_EQ(j.at("nodes"), 0);
  EXPECT_TRUE(j.at("selected").empty());
  EXPECT_EQ(j.at("value").get<double>(), 0);
  // A generous timeout changes nothing.
  EXPECT_EQ(Select({file, "--timeout=2.5"}).at("status"), "optimal");
}

TEST_F(CliSelectTest, SecondScenarioOfAFixture) {
  Store st;
  ReadProblemFile(st, Fixture("small.qzg"), false);
  // The default scenario is the first in ScenOrder.
  const int scen = st.ScenOrder[1];
  SolveAndStoreSelection(st, scen);
  const auto j = Select({Fixture("small.qzg")});
  EXPECT_EQ(j.at("scenario"), scen);
  EXPECT_EQ(j.at("value").get<double>(), st.OptimalValue);
  // The number of selected actions equals the count of ones in the stored selection.
  EXPECT_EQ(j.at("selected").size(),
            static_cast<std::size_t>(std::count(st.OptimalSelection.begin(),
                                                st.OptimalSelection.end(), 1)));
}

// A missing file argument, a scenario out of range, a timeout that is not a number, negative or
// NaN, an unknown option, a file that is not a problem, and a missing file all exit with 2.
TEST_F(CliSelectTest, BadArgumentsExitWithTwo) {
  const std::string small = Fixture("small.qzg");
  const std::vector<std::vector<std::string>> cases = {
      {"select"},
      {"select", small, "--scenario", "3"},
      {"select", small, "--scenario", "-1"},
      {"select", small, "--timeout", "x"},
      {"select", small, "--timeout", "-1"},
      {"select", small, "--timeout", "nan"},
      {"select", small, "--level", "1"},
      {"select", Fixture("not_problem.qzg")},
      {"select", Tmp("missing.qzg")},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    SCOPED_TRACE(args.back());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
  const Result help = Run({"select", "--help"});
  EXPECT_EQ(help.code, 0);
  // select --help must print the shared help text exactly.
  EXPECT_EQ(help.out, cli::txt::kSelectHelp);
}

}  // namespace
}  // namespace orv
