// orvanta-cli stability, run as a separate process on the fixture files.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "cli_texts.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sensitivity.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;

// Adds nothing to clitest::CliRunner; the tests use its Run and Tmp helpers.
class CliStabilityTest : public clitest::CliRunner {};

// The same helper as in the sort test; the anonymous namespace keeps each copy local to its file.
std::vector<std::string> Keys(const nlohmann::ordered_json& obj) {
  std::vector<std::string> k;
  for (const auto& [key, value] : obj.items()) k.push_back(key);
  return k;
}

// Runs stability with various scenarios and levels and compares every dimension's weight and
// interval exactly with CalcIt computed in process on the same file.
TEST_F(CliStabilityTest, EveryDimensionWithFullPrecision) {
  // The sample problem has five dimensions and six ranked cars; small.qzg
  // has two scenarios and an inactive action.
  const std::string sample = Tmp("sample.qzg");
  {
    // The sample problem is written to a temporary file so the separate process can read it.
    Store st;
    LoadSampleProblem(st);
    WriteProblemFile(st, sample);
  }
  struct Case {
    std::string file;
    std::vector<std::string> options;
    int scenario, level;  // level as passed to CalcIt
  };
  // Level 40 on small.qzg is larger than its number of active actions, so the printed level must
  // be capped (checked below).
  const Case cases[] = {
      {sample, {}, 0, kAllLevels},
      {sample, {"--level", "1"}, 0, 1},
      {sample, {"--level=3", "--scenario=1"}, 1, 3},
      {Fixture("small.qzg"), {"--scenario", "2"}, 2, kAllLevels},
      {Fixture("small.qzg"), {"--level", "40"}, 0, 40},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"stability", c.file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Run(args);
    SCOPED_TRACE(c.file + " scenario " + std::to_string(c.scenario));
    ASSERT_EQ(r.code, 0) << r.err;
    // A successful run writes nothing on stderr.
    EXPECT_EQ(r.err, "");

    Store st;
    ReadProblemFile(st, c.file, false);
    ASSERT_GT(st.NDims, 1);
    const auto j = nlohmann::ordered_json::parse(r.out);
    using V = std::vector<std::string>;
    EXPECT_EQ(Keys(j), (V{"scenario", "level", "dimensions"}));
    EXPECT_EQ(j.at("scenario"), c.scenario);
    // The printed level is min(requested, NaActive): level 40 prints NaActive, while kAllLevels
    // prints whatever that minimum gives.
    EXPECT_EQ(j.at("level"), std::min(c.level, st.NaActive));
    const auto& dims = j.at("dimensions");
    ASSERT_EQ(dims.size(), static_cast<std::size_t>(st.NDims));
    bool narrowed = false;
    // Dimensions are numbered from 1 in the store and in the index field, but sit at d - 1 in the
    // JSON array.
    for (int d = 1; d <= st.NDims; ++d) {
      const auto& e = dims[d - 1];
      EXPECT_EQ(Keys(e), (V{"index", "name", "weight", "lo", "hi"}));
      // CalcIt gets the requested level before capping, the same value the command was given.
      const StabilityResult expect = CalcIt(st, c.scenario, d, c.level);
      EXPECT_EQ(e.at("index"), d);
      EXPECT_EQ(e.at("name"), st.DimName[d]);
      // Exact: every digit of the double is printed.
      EXPECT_EQ(e.at("weight").get<double>(), st.DimWeight[d][c.scenario]);
      EXPECT_EQ(e.at("lo").get<double>(), expect.Lo);
      EXPECT_EQ(e.at("hi").get<double>(), expect.Hi);
      // narrowed turns true once any dimension's interval is tighter than the whole range from 0
      // to 1.
      narrowed = narrowed || expect.Lo > 0 || expect.Hi < 1;
    }
    if (c.file == sample && c.level == kAllLevels) {
      EXPECT_TRUE(narrowed);  // the whole ranking of six cars is not stable everywhere
    }
  }
}

// Each call is wrong in one way (missing file, scenario out of range or negative, level zero,
// non-numeric or without a value, unknown format, extra file, not a problem, missing path) and
// must exit with 2, with empty stdout and non-empty stderr.
TEST_F(CliStabilityTest, BadArgumentsExitWithTwo) {
  const std::string small = Fixture("small.qzg");
  const std::vector<std::vector<std::string>> cases = {
      {"stability"},
      {"stability", small, "--scenario", "3"},  // small.qzg has two scenarios
      {"stability", small, "--scenario", "-1"},
      {"stability", small, "--level", "0"},
      {"stability", small, "--level", "x"},
      {"stability", small, "--level"},
      {"stability", small, "--format", "csv"},
      {"stability", small, small},
      {"stability", Fixture("not_problem.qzg")},
      {"stability", Tmp("missing.qzg")},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    // The last argument names the case in a failure report.
    SCOPED_TRACE(args.back());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

// The help text is exact, and the global usage must list the command as "stability FILE".
TEST_F(CliStabilityTest, HelpAndUsage) {
  const Result help = Run({"stability", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, cli::txt::kStabilityHelp);
  const Result usage = Run({"--help"});
  EXPECT_NE(usage.out.find("stability FILE"), std::string::npos);
}

}  // namespace
}  // namespace orv
