/*
 * Runs the compute, sample, new and convert commands of orvanta-cli as separate processes through
 * CliRunner, then checks their exit codes, stdout, stderr and the files they write. Expected
 * numbers come from reading the same problem file in process, so printed flows must equal the
 * stored doubles exactly, both in JSON and in CSV. Error cases must exit with 2, print nothing on
 * stdout, put a given substring on stderr and leave no output file behind. The help tests tie each
 * command's help text to the overall usage and to the program's help page.
 */
#include <gtest/gtest.h>

#include "files/file_texts.h"
#include "cli_runner.h"
#include "cli_texts.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;

class CliTest : public clitest::CliRunner {};

// Accepts the text only if from_chars reads all of it without error; a failure marks the test
// failed, and v stays 0 when nothing could be read.
double ParseDouble(const std::string& s) {
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_TRUE(res.ec == std::errc() && res.ptr == s.data() + s.size()) << s;
  return v;
}

// Compares every scenario's ranking in the JSON output with the flows stored after reading the
// same file in process, double for double.
TEST_F(CliTest, ComputeJsonGivesEveryRankingWithFullPrecision) {
  const std::string file = Fixture("small.qzg");
  const Result r = Run({"compute", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto j = nlohmann::json::parse(r.out);

  Store st;
  ReadProblemFile(st, file, false);
  // The file field repeats the path exactly as it was passed.
  EXPECT_EQ(j.at("file"), file);
  EXPECT_EQ(j.at("actions"), 3);
  EXPECT_EQ(j.at("criteria"), 2);
  EXPECT_EQ(j.at("scenarios"), 2);
  const auto& results = j.at("results");
  ASSERT_EQ(results.size(), 3u);
  // Results hold scenario 0 plus the file's two scenarios, so three entries, while the scenarios
  // field counts 2.
  for (int s = 0; s <= 2; ++s) {
    const auto& res = results[s];
    EXPECT_EQ(res.at("scenario"), s);
    EXPECT_EQ(res.at("name"), st.Scenarios[s].Name);
    const auto& ranking = res.at("ranking");
    ASSERT_EQ(ranking.size(), 2u);  // the inactive action is not ranked
    for (int p = 1; p <= 2; ++p) {
      const auto& e = ranking[p - 1];
      // Order[p][s] is the action id at position p of scenario s; positions start at 1, array
      // indices at 0.
      const int a = st.Order[p][s];
      EXPECT_EQ(e.at("position"), p);
      EXPECT_EQ(e.at("id"), a);
      EXPECT_EQ(e.at("name"), st.Actions[a].Name);
      // Exact equality on doubles: the JSON must carry enough digits to read back the same value.
      EXPECT_EQ(e.at("phi_plus").get<double>(), st.PhiPlus[a][s]);
      EXPECT_EQ(e.at("phi_minus").get<double>(), st.PhiMinus[a][s]);
      EXPECT_EQ(e.at("phi").get<double>(), st.Phi[a][s]);
    }
  }
  EXPECT_EQ(results[0].at("name"), "Todos");

  // Keys in a fixed order, which scripts may rely on.
  const auto o = nlohmann::ordered_json::parse(r.out);
  // Same as Keys in the other CLI tests: keys in printed order.
  auto keys = [](const nlohmann::ordered_json& obj) {
    std::vector<std::string> k;
    for (const auto& [key, value] : obj.items()) k.push_back(key);
    return k;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(keys(o), (V{"file", "actions", "criteria", "scenarios", "results"}));
  EXPECT_EQ(keys(o["results"][1]), (V{"scenario", "name", "ranking"}));
  EXPECT_EQ(keys(o["results"][1]["ranking"][0]),
            (V{"position", "id", "name", "phi_plus", "phi_minus", "phi"}));
}

// Names with a quote and a comma are written into a problem so the CSV must quote those fields and
// double the quotes inside them.
TEST_F(CliTest, ComputeCsv) {
  Store st;
  LoadSampleProblem(st);
  st.Actions[1].Name = "Tourism \"B\", 2024";
  st.Scenarios[1].Name = "Ana, Luis";
  const std::string file = Tmp("quoted.qzg");
  WriteProblemFile(st, file);
  // Reading the file back fills st with the order and flows that the command will compute from the
  // same file.
  ReadProblemFile(st, file, false);

  const Result r = Run({"compute", file, "--format", "csv"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream in(r.out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "scenario,scenario_name,position,id,name,phi_plus,phi_minus,phi");
  int rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    // Six ranked actions per scenario: rows 1 to 6 are scenario 0 and rows 7 to 12 scenario 1,
    // e.g. row 8 gives s = 1 and p = (8 - 1) % 6 + 1 = 2.
    const int s = rows <= 6 ? 0 : 1;
    const int p = (rows - 1) % 6 + 1;
    const int a = st.Order[p][s];
    // Action 1's name is quoted as a whole field with each inner quote doubled; other names are
    // expected as they are.
    const std::string name = a == 1 ? "\"Tourism \"\"B\"\", 2024\"" : st.Actions[a].Name;
    const std::string scen = s == 0 ? "Todos" : "\"Ana, Luis\"";
    const std::string head = std::to_string(s) + "," + scen + "," + std::to_string(p) + "," +
                             std::to_string(a) + "," + name + ",";
    ASSERT_EQ(line.substr(0, head.size()), head);
    // The three numbers after the fixed head are split on commas and must read back as the stored
    // doubles.
    std::istringstream nums(line.substr(head.size()));
    std::string x;
    std::getline(nums, x, ',');
    EXPECT_EQ(ParseDouble(x), st.PhiPlus[a][s]);
    std::getline(nums, x, ',');
    EXPECT_EQ(ParseDouble(x), st.PhiMinus[a][s]);
    std::getline(nums, x, ',');
    EXPECT_EQ(ParseDouble(x), st.Phi[a][s]);
  }
  EXPECT_EQ(rows, 12);
}

// sample must write the six-action problem, and new must write a problem of the asked size that
// compute then accepts.
TEST_F(CliTest, SampleAndNewWriteProblemsThatRead) {
  const std::string sample = Tmp("sample.qzg");
  Result r = Run({"sample", sample});
  ASSERT_EQ(r.code, 0) << r.err;
  Store st;
  ReadProblemFile(st, sample, false);
  EXPECT_EQ(st.Na, 6);
  EXPECT_EQ(st.Actions[4].Name, "Luxury 2");
  EXPECT_EQ(st.Scenarios[1].Name, "Ambrel");

  const std::string fresh = Tmp("new.qzg");
  // Mixes the "--criteria=25" form with option-and-value pairs, and places the file after the
  // options.
  r = Run({"new", "--actions", "40", "--criteria=25", "--scenarios", "3", fresh});
  ASSERT_EQ(r.code, 0) << r.err;
  ReadProblemFile(st, fresh, false);
  EXPECT_EQ(st.Na, 40);
  EXPECT_EQ(st.Nc, 25);
  EXPECT_EQ(st.Ns, 3);
  r = Run({"compute", fresh});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CliTest, ConvertKeepsTheBytesAndReadsOlderFiles) {
  const std::string out = Tmp("copy.qzg");
  // Converting a file already in the current form must reproduce it byte for byte.
  Result r = Run({"convert", Fixture("small.qzg"), out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(out), Slurp(Fixture("small.qzg")));

  const std::string modern = Tmp("modern.qzg");
  // --legacy makes convert read the older format and write the current one.
  r = Run({"convert", Fixture("legacy.qzg"), modern, "--legacy"});
  ASSERT_EQ(r.code, 0) << r.err;
  Store st;
  ReadProblemFile(st, modern, false);
  EXPECT_EQ(st.Actions[2].Name, "Sur");
  EXPECT_EQ(st.Coalitions[1].Name, "Grupo");
}

TEST_F(CliTest, ErrorsGoToStderrWithCodeTwoAndNoOutputFile) {
  struct Case { std::vector<std::string> args; std::string message; };
  using namespace cli::txt;
  // No case may create this path; every case below is checked for it.
  const std::string out = Tmp("out.qzg");
  const Case cases[] = {
      {{"compute", Fixture("word_for_number.qzg")}, "línea 162: se esperaba un número real"},
      {{"compute", Fixture("not_problem.qzg")}, "no es un problema de Orvanta.\n"},
      {{"compute", Fixture("huge_count.qzg")}, "Na = 2000000000"},
      {{"compute", Tmp("missing.qzg")}, ftxt::kCannotOpen},
      {{"compute", Fixture("small.qzg"), "--format", "xml"}, UnknownFormat("xml")},
      {{"compute"}, kMissingArguments},
      {{"convert", Fixture("truncated.qzg"), out}, "el archivo termina"},
      {{"convert", Fixture("desc_unclosed.qzg"), out}, "</itemdesc>"},
      {{"convert", Fixture("small.qzg"), out, "--fast"}, UnknownOption("--fast")},
      {{"new", "--actions", "1001", "--criteria", "100", "--scenarios", "1", out},
       ProblemNotPossible(1001, 100, 1, kMinActions, kMaxActions, kMaxCriteria, kMaxScenarios,
                          kMaxProblemCells)},
      {{"new", "--actions", "0", "--criteria", "1", "--scenarios", "1", out}, "no es posible"},
      {{"new", "--actions", "1", "--criteria", "3", "--scenarios", "1", out}, "de 2 a 10000 alternativas"},
      {{"new", "--actions", "5", "--criteria", "5", "--scenarios", "11", out}, "no es posible"},
      {{"new", "--actions", "five", "--criteria", "5", "--scenarios", "1", out}, NotAnInteger("--actions", "five")},
      {{"new", "--actions", "5", "--criteria", "5", out}, MissingOption("--scenarios")},
      {{"sample", dir_.string() + "/no/such/dir/s.qzg"}, ftxt::kCannotCreate},
      {{"frobnicate"}, UnknownCommand("frobnicate")},
      {{}, kUsage},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Failed runs, including conversions that fail partway, must not leave the output file.
    EXPECT_FALSE(fs::exists(out)) << c.message;
  }

  // A failed conversion leaves an existing output file as it was.
  std::ofstream(out, std::ios::binary) << "keep me";
  EXPECT_EQ(Run({"convert", Fixture("truncated.qzg"), out}).code, 2);
  EXPECT_EQ(Slurp(out), "keep me");
}

// Options before "--" still apply, and everything after it is taken as a positional argument.
TEST_F(CliTest, DoubleDashEndsTheOptions) {
  // Names that look like options are files after "--".
  const std::string dashed = "-orvanta-dashed.qzg";
  // The dashed name sits in the current directory and is removed right after the run, before any
  // check.
  fs::copy_file(Fixture("small.qzg"), dashed, fs::copy_options::overwrite_existing);
  const Result ok = Run({"compute", "--format", "csv", "--", dashed});
  fs::remove(dashed);
  EXPECT_EQ(ok.code, 0) << ok.err;
  // Output starting with "scenario," shows the CSV format given before "--" was applied.
  EXPECT_EQ(ok.out.rfind("scenario,", 0), 0u);
  // After "--", "--help" is a file name, so the run fails to open it and names it in quotes.
  const Result r = Run({"compute", "--", "--help"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(std::string(ftxt::kCannotOpen) + " \"--help\""), std::string::npos) << r.err;
  // After "--", "--legacy" is an extra positional argument, not an option.
  const Result extra = Run({"convert", "--", Fixture("small.qzg"), Tmp("o.qzg"), "--legacy"});
  EXPECT_EQ(extra.code, 2);
  EXPECT_NE(extra.err.find(cli::txt::ExtraArgument("--legacy")), std::string::npos) << extra.err;
}

// Reading an older file without --legacy fails with exit code 2 and a hint; convert names the
// flag, while compute gets the text in kLegacyHintOther.
TEST_F(CliTest, AnOlderFileReadWithoutLegacyGetsAHint) {
  const std::string out = Tmp("modern.qzg");
  const Result convert = Run({"convert", Fixture("legacy.qzg"), out});
  EXPECT_EQ(convert.code, 2);
  EXPECT_NE(convert.err.find("forma de los archivos antiguos"), std::string::npos) << convert.err;
  EXPECT_NE(convert.err.find("--legacy"), std::string::npos) << convert.err;
  // The failed conversion writes no output.
  EXPECT_FALSE(fs::exists(out));
  const Result compute = Run({"compute", Fixture("legacy.qzg")});
  EXPECT_EQ(compute.code, 2);
  EXPECT_NE(compute.err.find(cli::txt::kLegacyHintOther), std::string::npos)
      << compute.err;
  // Files that are broken either way get no such hint.
  EXPECT_EQ(Run({"compute", Fixture("truncated.qzg")}).err.find("--legacy"), std::string::npos);
}

// Each command's help exits with 0 and prints its help text, and the overall usage must name the
// command.
TEST_F(CliTest, HelpOnEveryCommand) {
  using namespace cli::txt;
  const std::pair<const char*, const char*> helps[] = {
      {"compute", kComputeHelp}, {"sample", kSampleHelp}, {"new", kNewHelp},
      {"convert", kConvertHelp}, {"stability", kStabilityHelp}, {"gaia", kGaiaHelp},
      {"sort", kSortHelp},       {"select", kSelectHelp}};
  for (const auto& [cmd, help] : helps) {
    const Result r = Run({cmd, "--help"});
    EXPECT_EQ(r.code, 0) << cmd;
    EXPECT_EQ(r.out, help);
    // The overall usage lists the command.
    EXPECT_NE(std::string(kUsage).find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
  }
  const Result r = Run({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kUsage);
  // The size limits in the help are the store's.
  EXPECT_NE(std::string(kNewHelp).find("de " + std::to_string(kMinActions) + " a " +
                                       std::to_string(kMaxActions) + " alternativas"),
            std::string::npos);
}

// The program's help page lists every command the tool's usage lists, so a
// new command cannot be left out of it.
TEST_F(CliTest, HelpPageListsEveryCommand) {
  const Result usage = Run({"--help"});
  ASSERT_EQ(usage.code, 0);
  std::ifstream in(ORV_HELP_PAGE);
  ASSERT_TRUE(in) << ORV_HELP_PAGE;
  std::stringstream page;
  page << in.rdbuf();
  // Starts at the header of the usage's command list; the first getline below skips that header
  // line.
  std::istringstream lines(usage.out.substr(usage.out.find("rdenes:")));
  std::string line;
  int commands = 0;
  std::getline(lines, line);
  // The command list ends at the first empty line.
  while (std::getline(lines, line) && !line.empty()) {
    // A command line starts with exactly two spaces; a line with a third space continues the
    // description above it.
    if (line.rfind("  ", 0) != 0 || line[2] == ' ') continue;  // a description's second line
    // The command name runs from the third character to the next space.
    const std::string cmd = line.substr(2, line.find(' ', 2) - 2);
    ++commands;
    // The help page must show the command as code after "orvanta-cli ", and the command must
    // accept --help.
    EXPECT_NE(page.str().find("<code>orvanta-cli " + cmd + " "), std::string::npos) << cmd;
    EXPECT_EQ(Run({cmd.c_str(), "--help"}).code, 0) << cmd;
  }
  // At least eight commands, so a parse that finds no lines cannot pass.
  EXPECT_GE(commands, 8);
}

TEST_F(CliTest, VersionNamesTheProgram) {
  const Result r = Run({"--version"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("orvanta-cli ", 0), 0u) << r.out;
  // "orvanta-cli " has 12 characters, so the character at index 12 must be the first digit of the
  // version.
  EXPECT_TRUE(r.out.size() > 13 && std::isdigit(static_cast<unsigned char>(r.out[12]))) << r.out;
}

}  // namespace
}  // namespace orv
