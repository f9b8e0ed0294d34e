// orvanta-cli gaia, run as a separate process on the fixture files.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "cli_texts.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "engine/gaia.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;

// Fixture with no members of its own: each test gets the temporary folder and the Run helper of
// CliRunner.
class CliGaiaTest : public clitest::CliRunner {};

// Collects the keys in the order the object holds them; ordered_json keeps the order of parsing,
// so comparing this list checks the order the tool printed as well as the names.
std::vector<std::string> Keys(const nlohmann::ordered_json& obj) {
  std::vector<std::string> k;
  for (const auto& [key, value] : obj.items()) k.push_back(key);
  return k;
}

TEST_F(CliGaiaTest, ThePlaneWithFullPrecision) {
  const std::string sample = Tmp("sample.qzg");
  const std::string weightless = Tmp("weightless.qzg");
  {
    Store st;
    LoadSampleProblem(st);
    WriteProblemFile(st, sample);
    // Zeroes the scenario-1 weight of every criterion and recomputes before saving, so the second
    // file is the sample with no weights at all, the case whose stick is printed as null below.
    for (int c = 1; c <= st.Nc; ++c) st.Criteria[c].Pref[1].Weight = 0;
    Compute(st, -1, 0);
    WriteProblemFile(st, weightless);
  }
  struct Case {
    std::string file;
    std::vector<std::string> options;
    // Scenario 0 is what the tool uses when no --scenario is given.
    int scenario, mode;   // what ComputeGAIA is asked
    const char* served;   // the mode printed
  };
  // "served" differs from "mode" when scenarios mode has only one scenario to show: the sample has
  // one scenario, and an explicit --scenario on small.qzg narrows it to one, so criteria are
  // printed.
  const Case cases[] = {
      {sample, {}, 0, kGaiaCriteria, "criteria"},
      {sample, {"--mode", "scenarios"}, 0, kGaiaScenarios, "criteria"},  // one scenario
      {Fixture("small.qzg"), {"--mode=scenarios"}, 0, kGaiaScenarios, "scenarios"},
      {Fixture("small.qzg"), {"--scenario", "2", "--mode", "scenarios"}, 2, kGaiaScenarios,
       "criteria"},
      {Fixture("small.qzg"), {"--scenario=1", "--mode=criteria"}, 1, kGaiaCriteria, "criteria"},
      {weightless, {}, 0, kGaiaCriteria, "criteria"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"gaia", c.file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Run(args);
    // Names the case by its file and last option, so a failure says which of the six rows broke.
    SCOPED_TRACE(c.file + " " + (c.options.empty() ? "" : c.options.back()));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    Store st;
    ReadProblemFile(st, c.file, false);
    GaiaRequest req;
    req.Scenario = c.scenario;
    req.Mode = c.mode;
    // Recomputes in this process the plane the tool should have printed, with the same scenario
    // and mode, as the reference for the exact comparisons below.
    const GaiaResult g = ComputeGAIA(st, req);
    ASSERT_TRUE(g.Available);
    // At least two axes are needed for a plane, and the axis loop below relies on them.
    ASSERT_GE(g.m, 2);

    // Parsed as ordered_json so Keys below sees the printed key order.
    const auto j = nlohmann::ordered_json::parse(r.out);
    using V = std::vector<std::string>;
    EXPECT_EQ(Keys(j), (V{"scenario", "mode", "delta", "actions", "axes", "stick"}));
    EXPECT_EQ(j.at("scenario"), c.scenario);
    EXPECT_EQ(j.at("mode"), c.served);
    // Exact comparisons: every digit of each double is printed.
    EXPECT_EQ(j.at("delta").get<std::vector<double>>(),
              (std::vector<double>{g.Delta[0], g.Delta[1], g.Delta[2]}));
    // Actions are listed in the order of g.Acts, while their numbers are looked up by action id in
    // U, V and W.
    const auto& acts = j.at("actions");
    ASSERT_EQ(acts.size(), g.Acts.size());
    for (std::size_t k = 0; k < g.Acts.size(); ++k) {
      const int a = g.Acts[k];
      EXPECT_EQ(Keys(acts[k]), (V{"id", "name", "u", "v", "w"}));
      EXPECT_EQ(acts[k].at("id"), a);
      EXPECT_EQ(acts[k].at("name"), st.Actions[a].Name);
      EXPECT_EQ(acts[k].at("u").get<double>(), g.U[a]);
      EXPECT_EQ(acts[k].at("v").get<double>(), g.V[a]);
      EXPECT_EQ(acts[k].at("w").get<double>(), g.W[a]);
    }
    const auto& axes = j.at("axes");
    ASSERT_EQ(axes.size(), static_cast<std::size_t>(g.m));
    // Axes are numbered from 1 in the result arrays but sit from index 0 in the JSON list, hence
    // axes[v - 1].
    for (int v = 1; v <= g.m; ++v) {
      const auto& e = axes[v - 1];
      EXPECT_EQ(Keys(e), (V{"index", "name", "u", "v", "w"}));
      EXPECT_EQ(e.at("index"), v);
      EXPECT_EQ(e.at("name"), g.VarName[v]);
      EXPECT_EQ(e.at("u").get<double>(), g.AxisU[v]);
      EXPECT_EQ(e.at("v").get<double>(), g.AxisV[v]);
      EXPECT_EQ(e.at("w").get<double>(), g.AxisW[v]);
    }
    // With every weight zero there is no stick, and the tool must print null; every other file
    // must have one.
    if (c.file == weightless) {
      EXPECT_TRUE(j.at("stick").is_null());
    } else {
      ASSERT_TRUE(g.HasStick);
      EXPECT_EQ(j.at("stick").get<std::vector<double>>(),
                (std::vector<double>{g.Stick[0], g.Stick[1], g.Stick[2]}));
    }
  }
}

// Each case is a usage or file error: no file, a scenario out of range or not a number, an unknown
// mode or option, a mode with no value, two files, a file that is not a problem, a missing file.
TEST_F(CliGaiaTest, BadArgumentsExitWithTwo) {
  const std::string small = Fixture("small.qzg");
  const std::vector<std::vector<std::string>> cases = {
      {"gaia"},
      {"gaia", small, "--scenario", "3"},  // small.qzg has two scenarios
      {"gaia", small, "--scenario", "-1"},
      {"gaia", small, "--scenario", "x"},
      {"gaia", small, "--mode", "actions"},
      {"gaia", small, "--mode"},
      {"gaia", small, "--level", "1"},
      {"gaia", small, small},
      {"gaia", Fixture("not_problem.qzg")},
      {"gaia", Tmp("missing.qzg")},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    // The last argument is enough to tell the cases apart in the failure output.
    SCOPED_TRACE(args.back());
    // Errors exit with 2, print nothing on standard output and explain themselves on standard
    // error.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

TEST_F(CliGaiaTest, HelpAndUsage) {
  const Result help = Run({"gaia", "--help"});
  EXPECT_EQ(help.code, 0);
  // The subcommand help must match the shared text exactly, and the general usage must mention the
  // gaia form.
  EXPECT_EQ(help.out, cli::txt::kGaiaHelp);
  const Result usage = Run({"--help"});
  EXPECT_NE(usage.out.find("gaia FILE"), std::string::npos);
}

}  // namespace
}  // namespace orv
