// orvanta-cli import-xmcda and export-xmcda: the example folder, a problem
// written and read back with the same flows, the written files validated
// against the structure they claim, refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "cli_args.h"
#include "cli_texts.h"
#include "cli_xmcda_texts.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "files/xmcda.h"
#include "files/xmcda_texts.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;
namespace txt = cli::txt;

// Adds two helpers to CliRunner that build inputs in the test's temporary folder.
class CliXmcda : public clitest::CliRunner {
 protected:
  // A copy of the example folder that a test may spoil.
  std::string SiteCopy() {
    const std::string dir = Tmp("sites");
    // Copies the example folder's files into a fresh temporary folder.
    fs::copy(Fixture("xmcda_sites"), dir);
    // The copies may keep the fixture's permissions, so owner write is added to let tests rewrite
    // them.
    for (const auto& e : fs::directory_iterator(dir))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    return dir;
  }
  // small.qzg (two scenarios) with absolute thresholds, which XMCDA can say.
  std::string Absolute() {
    Store st;
    ReadProblemFile(st, Fixture("small.qzg"));
    // Marks the thresholds absolute for every criterion in scenarios 1 to Ns; scenario 0 is left
    // as it is.
    for (int c = 1; c <= st.Nc; ++c)
      for (int s = 1; s <= st.Ns; ++s) st.Criteria[c].Pref[s].Abs = true;
    const std::string path = Tmp("absolute.qzg");
    WriteProblemFile(st, path);
    return path;
  }
};

// The written problem must carry the same names and scenario-1 flows as the folder read in
// process.
TEST_F(CliXmcda, ImportWritesTheExampleAsAComputedProblem) {
  const std::string out = Tmp("sites.qzg");
  const Result r = Run({"import-xmcda", Fixture("xmcda_sites"), out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Store got;
  ReadProblemFile(got, out);
  const XmcdaImport want = ReadXmcdaFolder(Fixture("xmcda_sites"));
  ASSERT_EQ(got.Na, 4);
  for (int a = 1; a <= 4; ++a) {
    EXPECT_EQ(got.Actions[a].Name, want.Problem.Actions[a].Name);
    EXPECT_EQ(got.Phi[a][1], want.Problem.Phi[a][1]);
    EXPECT_EQ(got.PhiPlus[a][1], want.Problem.PhiPlus[a][1]);
  }
}

// Exports scenario 2, checks the exact set of files, reads them back and expects the same flows,
// then validates each file with xmllint.
TEST_F(CliXmcda, ExportedScenarioReadsBackWithTheSameFlowsAndValidates) {
  const std::string dir = Tmp("out");
  const std::string problem = Absolute();
  const Result r = Run({"export-xmcda", problem, dir, "--scenario", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "alternatives.xml", "criteria.xml", "criteria_scales.xml",
                       "criteria_thresholds.xml", "flows.xml", "generalised_criteria.xml",
                       "method_parameters.xml", "negative_flows.xml", "performance_table.xml",
                       "positive_flows.xml", "preferences.xml", "ranks.xml", "weights.xml"}));

  const std::string back = Tmp("back.qzg");
  const Result r2 = Run({"import-xmcda", dir, back});
  ASSERT_EQ(r2.code, 0) << r2.err;
  EXPECT_EQ(r2.err, "");
  Store original, read;
  ReadProblemFile(original, problem);
  ReadProblemFile(read, back);
  ASSERT_EQ(read.Na, original.Na);
  // The exported scenario 2 becomes scenario 1 of the imported problem; inactive actions are
  // skipped.
  for (int a = 1; a <= original.Na; ++a) {
    if (!ActionEffActive(original, a)) continue;
    EXPECT_EQ(read.Phi[a][1], original.Phi[a][2]) << a;
    EXPECT_EQ(read.PhiPlus[a][1], original.PhiPlus[a][2]) << a;
    EXPECT_EQ(read.PhiMinus[a][1], original.PhiMinus[a][2]) << a;
  }

  // Every file against the structure it claims; a spoilt copy fails it.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint missing";
  const std::string xsd = Fixture("xmcda_written.xsd");
  std::string cmd = "xmllint --noout --schema '" + xsd + "'";
  for (const std::string& n : names) cmd += " '" + dir + "/" + n + "'";
  // xmllint's errors go to lint.txt, which is printed if validation fails.
  EXPECT_EQ(std::system((cmd + " 2>'" + Tmp("lint.txt") + "'").c_str()), 0)
      << Slurp(Tmp("lint.txt"));
  std::string flows = Slurp(dir + "/flows.xml");
  // Renaming the first real element must make validation fail, showing that the schema really
  // checks these files.
  flows.replace(flows.find("<real>"), 6, "<reel>");
  flows.replace(flows.find("</real>"), 7, "</reel>");
  std::ofstream(Tmp("spoilt.xml")) << flows;
  EXPECT_NE(
      std::system(("xmllint --noout --schema '" + xsd + "' '" + Tmp("spoilt.xml") + "' 2>/dev/null")
                      .c_str()),
      0);
}

// Export refuses a folder that already holds files unless --force is given; refusals for scenario
// 0 and for relative thresholds create no folder.
TEST_F(CliXmcda, ExportRefusesAFolderWithFilesUnlessForced) {
  const std::string dir = Tmp("full");
  fs::create_directory(dir);
  std::ofstream(dir + "/notes.txt") << "mine";
  const std::string problem = Absolute();
  Result r = Run({"export-xmcda", problem, dir});
  EXPECT_EQ(r.code, cli::kExitError);
  EXPECT_EQ(r.err, "orvanta-cli export-xmcda: " + xmltxt::FolderNotEmpty(dir) + " " +
                       txt::kForceHint + "\n");
  // A refused export writes no files.
  EXPECT_FALSE(fs::exists(dir + "/flows.xml"));

  r = Run({"export-xmcda", problem, dir, "--force"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir + "/flows.xml"));
  // --force writes the export into the folder without touching the file already there.
  EXPECT_EQ(Slurp(dir + "/notes.txt"), "mine");

  // Scenario 0 has no parameters to write.
  r = Run({"export-xmcda", problem, Tmp("zero"), "--scenario", "0"});
  EXPECT_EQ(r.code, cli::kExitError);
  EXPECT_NE(r.err.find(xmltxt::NoScenarioParameters()), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Tmp("zero")));
  // Relative thresholds cannot be said in XMCDA: refused, nothing written.
  r = Run({"export-xmcda", Fixture("small.qzg"), Tmp("zero")});
  EXPECT_EQ(r.code, cli::kExitError);
  // This refusal starts with the bare program prefix, not the command prefix of the folder refusal
  // above.
  EXPECT_EQ(r.err.rfind("orvanta-cli: El criterio", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(Tmp("zero")));
}

// A non-number in the performance table fails the import, and the existing output file must keep
// its contents.
TEST_F(CliXmcda, HostileFolderLeavesTheOutputAsItWas) {
  const std::string dir = SiteCopy();
  std::string perf = Slurp(dir + "/performance_table.xml");
  // 17 is the length of "<real>95.0</real>" (6 + 4 + 7 characters).
  perf.replace(perf.find("<real>95.0</real>"), 17, "<real>n/a</real>");
  std::ofstream(dir + "/performance_table.xml", std::ios::trunc) << perf;
  const std::string out = Tmp("kept.qzg");
  std::ofstream(out) << "keep";
  const Result r = Run({"import-xmcda", dir, out});
  EXPECT_EQ(r.code, cli::kExitError);
  // The error gives the file name, the line of the bad value and the text it could not read.
  EXPECT_EQ(r.err,
            "orvanta-cli: " +
                xmltxt::AtLine("performance_table.xml", 11, xmltxt::NotANumber("real", "n/a")) +
                "\n");
  EXPECT_EQ(Slurp(out), "keep");
}

// An extra file in the folder is skipped with one warning line on stderr, and the import still
// exits with 0 and writes the problem.
TEST_F(CliXmcda, WhatIsLeftOutIsAWarningAndTheProblemIsWritten) {
  const std::string dir = SiteCopy();
  std::ofstream(dir + "/categories.xml") << "<x/>";
  const std::string out = Tmp("warn.qzg");
  const Result r = Run({"import-xmcda", dir, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "orvanta-cli import-xmcda: " + std::string(txt::kWarning) + ": " +
                       SkippedMessage({xmltxt::SkippedFile("categories.xml")}) + "\n");
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace orv
