// orvanta-cli sort, run as a separate process on the three-class fixture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "cli_texts.h"
#include "engine/compute.h"
#include "doc/load.h"
#include "engine/sort.h"
#include "files/problem_file.h"

namespace orv {
namespace {

using clitest::Fixture;

// Adds nothing to clitest::CliRunner; the tests use its Run and Tmp helpers.
class CliSortTest : public clitest::CliRunner {};

// Collects the keys in the order items() yields them, which for ordered_json is the printed order,
// so comparing vectors checks key order and not only the key set.
std::vector<std::string> Keys(const nlohmann::ordered_json& obj) {
  std::vector<std::string> k;
  for (const auto& [key, value] : obj.items()) k.push_back(key);
  return k;
}

// Runs sort on the fixture and on a copy written with SortLimitProfiles off, then checks each
// output's shape and each action's interval against the engine's own sort cell.
TEST_F(CliSortTest, ClassesAndIntervalsOfTheSortableActions) {
  const std::string fixture = Fixture("sort_classes.qzg");
  const std::string central = Tmp("central.qzg");
  Store st;
  // st is read once and serves both as the source for the central copy and as the store for the
  // expected names and cells.
  ReadProblemFile(st, fixture);
  {
    // The copy is changed and written inside this block, so st keeps the fixture's settings for
    // the expected values below.
    Store c = st;
    c.SortLimitProfiles = false;
    WriteProblemFile(c, central);
  }
  // assigned false means every action's low and high must both print as JSON null.
  struct Case {
    std::string file;
    std::vector<std::string> options;
    int scenario;
    const char* profiles;
    bool assigned;
  } cases[] = {
      {fixture, {}, 1, "limiting", true},  // the first tab's scenario
      {fixture, {"--scenario", "2"}, 2, "limiting", true},
      {fixture, {"--scenario=0"}, 0, "limiting", false},  // no preference parameters
      {central, {}, 1, "central", false},                 // distances, not classes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.scenario));
    std::vector<std::string> args{"sort", c.file};
    // Options go after the file, so the parser must accept them after the positional argument.
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // Parsed as ordered_json so that Keys reports the order in which the command printed the keys.
    const auto j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"scenario", "profiles", "classes", "actions"}));
    EXPECT_EQ(j["scenario"], c.scenario);
    EXPECT_EQ(j["profiles"], c.profiles);
    ASSERT_EQ(j["classes"].size(), 3u);
    EXPECT_EQ(j["classes"][2], (nlohmann::ordered_json{{"index", 2}, {"name", "Preferente"}}));
    // Exactly ids 5 through 12 are expected, in this order; any other action of the fixture must
    // not appear.
    const std::vector<int> ids{5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(j["actions"].size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const auto& e = j["actions"][i];
      EXPECT_EQ(Keys(e), (std::vector<std::string>{"id", "name", "low", "high"}));
      EXPECT_EQ(e["id"], ids[i]);
      EXPECT_EQ(e["name"], st.Actions[ids[i]].Name);
      // Scenario 0 and the central-profile file give no class bounds, so only the nulls are
      // checked.
      if (!c.assigned) {
        EXPECT_TRUE(e["low"].is_null() && e["high"].is_null());
        continue;
      }
      // The expected bounds are the engine's cell for this action and scenario, read at kSortPhi,
      // so the CLI must print exactly those integers.
      const TSortCell& cell = SortCellOf(st, ids[i], c.scenario);
      EXPECT_EQ(e["low"], cell.SortLow[kSortPhi]);
      EXPECT_EQ(e["high"], cell.SortHigh[kSortPhi]);
    }
  }
  // Worked out from the fixture: Acme is the best, Cobalto the worst, Delta
  // lies between the two upper profiles.
  const auto j = nlohmann::ordered_json::parse(Run({"sort", fixture}).out);
  // Index 0 is id 5 and index 3 is id 8, by the ids list; with the best action's low bound at 2
  // and the worst's high bound at 0, class index 2 is the top of the three.
  EXPECT_EQ(j["actions"][0]["low"], 2);
  EXPECT_EQ(j["actions"][2]["high"], 0);
  EXPECT_EQ(j["actions"][3]["low"], 1);
  EXPECT_EQ(j["actions"][3]["high"], 2);
}

// Help exits with 0 and prints the exact help text; each bad call must exit with 2, print nothing
// on stdout and contain its message on stderr.
TEST_F(CliSortTest, ErrorsAndHelp) {
  const auto help = Run({"sort", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, cli::txt::kSortHelp);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"sort", Fixture("sort_classes.qzg"), "--scenario", "3"}, cli::txt::NoSuchScenario(3, 2)},
      {{"sort", Fixture("sort_classes.qzg"), "--scenario", "x"}, "--scenario"},
      {{"sort", Fixture("no_such_file.qzg")}, "no_such_file.qzg"},
      {{"sort"}, "sort"},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_TRUE(r.out.empty());
    // A substring search, so the program prefix and any text around the message may change without
    // failing the test.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace orv
