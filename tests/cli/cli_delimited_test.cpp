// orvanta-cli export and import on fixture files: exit codes, no output
// left on an error, the imported problem's values and flows.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "cli_texts.h"
#include "doc/load.h"
#include "engine/compute.h"
#include "files/delimited.h"
#include "files/encoding.h"
#include "files/problem_file.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;
namespace txt = cli::txt;

// Runs the orvanta-cli tool through CliRunner on fixture files and checks its exit code, its error
// text and the output file. An import is compared with the same edits made by hand on the
// fixture's store and then recomputed, down to the whole problem text and every flow. An export is
// compared byte for byte with ExportTables encoded by EncodeTableText, so the tool and the library
// calls must agree. Every failing command must exit with 2 and leave no output file behind.
class CliDelimited : public clitest::CliRunner {};

// Splits only on CRLF, and a final CRLF adds no empty line because b then jumps to text.size():
// "a\r\nb\r\n" gives {"a", "b"}, and a lone "\n" stays inside its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find("\r\n", b);
    if (e == std::string::npos) e = text.size();
    out.push_back(text.substr(b, e - b));
    b = e + 2;
  }
  return out;
}

TEST_F(CliDelimited, ImportWritesTheProblemWithTheTablesValues) {
  const std::string out = Tmp("out.qzg");
  const Result r = Run({"import", Fixture("small.qzg"), Fixture("import_small.csv"), out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The same edits by hand on the problem, in the scenario of the first tab.
  Store want;
  ReadProblemFile(want, Fixture("small.qzg"));
  // The CSV addresses display positions, so cell maps criterion position j and action position i
  // through CritOrder and ActOrder into the stored indices of the first tab's scenario.
  const int s = want.ScenOrder[1];
  auto cell = [&](Store& st, int j, int i) -> TEvalCell& {
    return st.Cells[FlatIndex(st, st.CritOrder[j], st.ActOrder[i], s)];
  };
  // Kept so the test can show that the import left the second action's name unchanged.
  const std::string oldName2 = want.Actions[want.ActOrder[2]].Name;
  want.Criteria[want.CritOrder[1]].Name = "Comodidad";
  want.Criteria[want.CritOrder[2]].Name = "Coste";
  want.Actions[want.ActOrder[1]].Name = "Coche Uno";
  want.Actions[want.ActOrder[3]].Name = "Coche \xC3\x91";  // read as Windows-1252
  // Only the value and a cleared Missing flag are set; every other field of the cell is zeroed.
  cell(want, 1, 1) = {4, 0, 0, 0, 0, 0, false};  // "bueno" on the 5-point scale
  cell(want, 2, 1) = {30.5, 0, 0, 0, 0, 0, false};
  cell(want, 2, 2).Missing = true;
  cell(want, 1, 3) = {2, 0, 0, 0, 0, 0, false};
  cell(want, 2, 3) = {12, 0, 0, 0, 0, 0, false};
  Compute(want, -1, -1);

  Store got;
  ReadProblemFile(got, out);
  // Both the whole problem text and every flow, scenario column 0 included, must match the
  // hand-edited store.
  EXPECT_EQ(FormatProblemFile(got), FormatProblemFile(want));
  EXPECT_EQ(got.Actions[got.ActOrder[2]].Name, oldName2);
  for (int a = 1; a <= got.Na; ++a)
    for (int sc = 0; sc <= got.Ns; ++sc) EXPECT_EQ(got.Phi[a][sc], want.Phi[a][sc]);
  // The flows the tool itself reports for the new file.
  const auto j = nlohmann::json::parse(Run({"compute", out}).out);
  const auto& top = j.at("results")[0].at("ranking")[0];
  EXPECT_EQ(top.at("phi").get<double>(), want.Phi[want.Order[1][0]][0]);
}

TEST_F(CliDelimited, ImportLayoutsAndDelimiters) {
  const std::string out = Tmp("col.qzg");
  // One column (display position 2), tab-separated; an empty line leaves the
  // second action's value.
  Result r = Run({"import", Fixture("small.qzg"), Fixture("import_small_column.txt"), out,
                  "--layout", "criterion", "2", "--delimiter", "tab"});
  ASSERT_EQ(r.code, 0) << r.err;
  Store before, after;
  ReadProblemFile(before, Fixture("small.qzg"));
  ReadProblemFile(after, out);
  const int s = before.ScenOrder[1], k = before.CritOrder[2];
  EXPECT_EQ(after.Cells[FlatIndex(after, k, after.ActOrder[1], s)].Value, 7);
  EXPECT_EQ(after.Cells[FlatIndex(after, k, after.ActOrder[3], s)].Value, 8);
  const TEvalCell& kept = before.Cells[FlatIndex(before, k, before.ActOrder[2], s)];
  EXPECT_EQ(after.Cells[FlatIndex(after, k, after.ActOrder[2], s)].Value, kept.Value);
}

TEST_F(CliDelimited, FailuresExitWithTwoAndLeaveNoOutput) {
  const std::string small = Fixture("small.qzg");
  struct Case {
    // OUT goes in at index 3 for import, after the problem and the table, or at index 2 for
    // export: {"export", small, "--delimiter", "|"} becomes {"export", small, out, "--delimiter",
    // "|"}.
    std::vector<std::string> args;  // OUT is appended
    std::string err;
  } cases[] = {
      {{"import", small, Fixture("import_small_bad.csv")},
       "línea 5, campo 3: \"12,5\" no es un número"},
      {{"import", small, Fixture("import_3x3.csv")},
       "El archivo no corresponde al problema: 3 alternativas y 3 criterios en lugar de 3 y 2."},
      {{"import", small, Fixture("import_small.csv"), "--delimiter", ","},
       kDelimiterIsSeparator},  // the problem's "Mexico" format has "," thousands
      {{"import", small, Fixture("import_small.csv"), "--layout", "rows"},
       txt::UnknownLayout("rows")},
      {{"import", small, Fixture("import_small.csv"), "--layout", "criterion", "3"},
       txt::NoSuchCriterion("3", 2)},
      {{"import", small, Fixture("no_such.csv")}, "no_such.csv"},
      {{"export", small, "--delimiter", "|"}, txt::UnknownDelimiter("|")},
      {{"export", small, "--delimiter", ","}, kDelimiterIsSeparator},
      {{"export", small, "--scenario", "3"}, txt::NoSuchScenario(3, 2)},
      {{"export", small, "--scenario", "one"}, txt::BadScenario("one")},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    const std::string out = Tmp("out.file");
    args.insert(args.begin() + (args[0] == "import" ? 3 : 2), out);
    SCOPED_TRACE(args[0] + " " + args.back());
    const Result r = Run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Even when a command fails partway, it must not leave a partly written file.
    EXPECT_FALSE(fs::exists(out));
  }
  // The second word of --layout criterion is required.
  const Result r = Run({"import", small, Fixture("import_small.csv"), Tmp("x.qzg"), "--layout",
                        "criterion"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(txt::MissingValue("--layout criterion")), std::string::npos) << r.err;
}

TEST_F(CliDelimited, ExportWritesEveryBlockOfTheChosenScenarios) {
  const std::string small = Fixture("small.qzg");
  Store st;
  ReadProblemFile(st, small);
  const TLocaleEntry fmt = ProblemNumberFormat(st);
  struct Case {
    std::vector<std::string> options;
    std::vector<int> scenarios;  // the "Escenario" lines, in order
    std::string delim;
    bool quotes;
  } cases[] = {
      {{}, {st.ScenOrder[1], st.ScenOrder[2]}, ";", false},
      {{"--scenario", "all", "--delimiter", "tab"}, {st.ScenOrder[1], st.ScenOrder[2]}, "\t", false},
      {{"--scenario", "2", "--quotes"}, {2}, ";", true},
  };
  for (const Case& c : cases) {
    const std::string out = Tmp("out.csv");
    std::vector<std::string> args = {"export", small, out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = Slurp(out);
    ExportOptions o;
    o.Evaluations = o.Preferences = o.UniFlows = o.Ranking = true;
    // Scen is 0 when several scenarios are expected, otherwise the single one; the delimiter is
    // the first character of delim.
    o.Scen = c.scenarios.size() == 1 ? c.scenarios[0] : 0;
    o.Format = {c.delim[0], c.quotes};
    EXPECT_EQ(bytes, EncodeTableText(ExportTables(st, o, fmt)));
    std::vector<int> heads;
    // Each line whose first field is "Escenario" carries a scenario name in its second field,
    // which is mapped back to a stored index by name.
    for (const std::string& l : Lines(DecodeTableText(bytes))) {
      std::size_t pos = 0;
      if (ReadField(l, pos, o.Format) != "Escenario") continue;
      const std::string name = ReadField(l, pos, o.Format);
      for (int s = 1; s <= st.Ns; ++s)
        if (st.Scenarios[s].Name == name) heads.push_back(s);
    }
    EXPECT_EQ(heads, c.scenarios);
    // With quotes, the header field is quoted and followed by ";"; without them, it is bare and
    // followed by the chosen delimiter.
    EXPECT_NE(bytes.find(c.quotes ? "\"Evaluaciones\";" : "Evaluaciones" + c.delim),
              std::string::npos);
  }
}

}  // namespace
}  // namespace orv
