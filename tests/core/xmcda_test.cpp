// XMCDA v3 folders: the example read and computed by hand, export then
// import giving the very same flows, hostile folders refused with their file
// and element named, what a problem cannot hold listed, the written files'
// numbers and ranks.
#include "files/xmcda.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/compute.h"
#include "engine/preference_matrix.h"
#include "files/xmcda_texts.h"
#include "files/xml_tree.h"
#include "model/editing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
namespace t = xmltxt;

// Fixture folder holding the worked example's XMCDA files, read whole from disk or copied into a
// map and edited by a case.
const std::string kSites = std::string(ORV_FIXTURES) + "/xmcda_sites";

// Reads the file's bytes unchanged; binary mode keeps line endings as written, so the text can be
// compared byte for byte with what FormatXmcda produced.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The example's files by name, to be edited by a case.
std::map<std::string, std::string> SiteFiles() {
  // Iterates the fixture folder on each call, so every caller gets a fresh copy it may edit or
  // erase from without affecting later cases.
  std::map<std::string, std::string> m;
  for (const auto& e : fs::directory_iterator(kSites))
    m[e.path().filename().string()] = Slurp(e.path());
  return m;
}

// The map's sorted keys give the sources in file-name order, the same on every call.
std::vector<XmcdaSource> Sources(const std::map<std::string, std::string>& m) {
  std::vector<XmcdaSource> v;
  for (const auto& [name, bytes] : m) v.push_back({name, bytes});
  return v;
}

// Replaces only the first occurrence. ASSERT_NE in a void helper returns from the helper on
// failure, so a text that is not found records a fatal failure naming that text and leaves s
// untouched, while the calling test goes on.
void Replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

// Wraps a body in the XML declaration and a root carrying the prefixed XMCDA 3.1.1 namespace, as
// the fixture files have, so a rewritten file still passes the namespace check.
std::string Document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xmcda:XMCDA xmlns:xmcda=\"http://www.decision-deck.org/2019/XMCDA-3.1.1\">\n" +
         body + "\n</xmcda:XMCDA>\n";
}

// The hand computation of the example: the unicriterion preferences of
// every pair, weighted 3, 2, 1 and 1.5 of 7.5.
struct HandFlows {
  // Index 0 to 3 stands for action 1 to 4 of the Store's 1-based arrays.
  double plus[4], minus[4];
};
// pi[i][j] sums, over the four criteria, the weight times the unicriterion preference of i over j,
// divided by the total weight 3 + 2 + 1 + 1.5 = 7.5. For example, a cost difference of 25 gives
// (25 − 5) / 35 = 20/35, which adds 3 · (20/35) / 7.5 to pi[1][0]. Pairs that are not listed have
// preference 0.
HandFlows ExampleByHand() {
  // Gaussian preference 1 − exp(−d² / 2σ²) with σ = 1.5, so G(1.5) = 1 − exp(−0.5).
  auto G = [](double x) { return 1 - std::exp(-x * x / (2 * 1.5 * 1.5)); };
  double pi[4][4] = {};
  auto add = [&](double w, std::initializer_list<std::tuple<int, int, double>> pairs) {
    for (auto [i, j, v] : pairs) pi[i][j] += w * v / 7.5;
  };
  // Cost, minimised, linear with q 5 and p 40: (d - 5) / 35.
  add(3, {{1, 0, 20.0 / 35},
          {0, 2, 15.0 / 35},
          {3, 0, 5.0 / 35},
          {1, 2, 1},
          {1, 3, 10.0 / 35},
          {3, 2, 25.0 / 35}});
  // Jobs, maximised, level with q 10 and p 50.
  add(2, {{0, 1, 1}, {2, 0, 1}, {0, 3, 0.5}, {2, 1, 1}, {3, 1, 0.5}, {2, 3, 1}});
  // Impact, minimised, Gaussian with sigma 1.5.
  add(1,
      {{1, 0, G(1.5)}, {0, 2, G(2)}, {3, 0, G(1)}, {1, 2, G(3.5)}, {1, 3, G(0.5)}, {3, 2, G(3)}});
  // Access, maximised, usual.
  add(1.5, {{0, 1, 1}, {2, 0, 1}, {3, 0, 1}, {2, 1, 1}, {3, 1, 1}, {3, 2, 1}});
  // With four actions, each flow averages over the 3 others: row sums of pi give the positive flow
  // and column sums the negative flow.
  HandFlows h{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      h.plus[i] += pi[i][j] / 3;
      h.minus[j] += pi[i][j] / 3;
    }
  return h;
}

// Reads the fixture from disk, so this test also covers folder reading; nothing may be skipped.
TEST(Xmcda, ExampleFolderImportsAndComputesTheHandFlows) {
  const XmcdaImport in = ReadXmcdaFolder(kSites);
  EXPECT_TRUE(in.Skipped.empty()) << SkippedMessage(in.Skipped);
  const Store& st = in.Problem;
  // The counts are actions, criteria and scenarios; the arrays below are 1-based, and Pref[1] is
  // the only scenario.
  ASSERT_EQ(st.Na, 4);
  ASSERT_EQ(st.Nc, 4);
  ASSERT_EQ(st.Ns, 1);
  EXPECT_EQ(st.Actions[2].Name, "River site");
  EXPECT_EQ(st.Actions[2].Short, "p2");
  EXPECT_EQ(st.Criteria[3].Name, "Impact");
  EXPECT_EQ(st.Criteria[3].Short, "g3");

  // Cost is criterion 1: minimised, with absolute thresholds, linear between q = 5 and p = 40, and
  // weight 3, as in the hand computation.
  const TPrefParams& cost = st.Criteria[1].Pref[1];
  EXPECT_TRUE(cost.Min);
  EXPECT_TRUE(cost.Abs);
  EXPECT_EQ(cost.PrefFn, kPrefLinear);
  EXPECT_EQ(cost.Q, 5);
  EXPECT_EQ(cost.P, 40);
  EXPECT_EQ(cost.Weight, 3);
  EXPECT_EQ(st.Criteria[2].Pref[1].PrefFn, kPrefLevel);
  EXPECT_FALSE(st.Criteria[2].Pref[1].Min);
  EXPECT_EQ(st.Criteria[3].Pref[1].PrefFn, kPrefGaussian);
  EXPECT_EQ(st.Criteria[3].Pref[1].S, 1.5);
  EXPECT_EQ(st.Criteria[4].Pref[1].PrefFn, kPrefUsual);
  EXPECT_EQ(st.Criteria[4].Pref[1].Weight, 1.5);
  // FlatIndex takes criterion, action and scenario, here criterion 3 and action 2.
  EXPECT_EQ(st.Cells[FlatIndex(st, 3, 2, 1)].Value, 2.5);

  const HandFlows h = ExampleByHand();
  // Compared within 1e-14 rather than exactly, because the hand sums add the terms in a different
  // order than Compute and may differ in the last bits.
  for (int a = 1; a <= 4; ++a) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(st.PhiPlus[a][1], h.plus[a - 1], 1e-14);
    EXPECT_NEAR(st.PhiMinus[a][1], h.minus[a - 1], 1e-14);
    EXPECT_NEAR(st.Phi[a][1], h.plus[a - 1] - h.minus[a - 1], 1e-14);
  }
  // Port, Hill, North, River.
  EXPECT_EQ((std::vector<int>{st.Order[1][1], st.Order[2][1], st.Order[3][1], st.Order[4][1]}),
            (std::vector<int>{4, 3, 1, 2}));
}

// A problem that uses every parameter the files carry: mixed functions,
// directions and weights per scenario, missing values, an inactive action
// and criterion, awkward numbers.
Store MixedProblem() {
  // Seven actions, five criteria and three scenarios; the loops below stay within those counts.
  Store st;
  EXPECT_TRUE(NewProblem(st, 7, 5, 3));
  for (int s = 1; s <= 3; ++s)
    for (int c = 1; c <= 5; ++c) {
      TPrefParams& p = st.Criteria[c].Pref[s];
      // (c + s) ranges from 2 to 8, so the remainder mod 6 takes every value 0 to 5 and all six
      // function numbers occur; c = 1, s = 1 gives 3.
      p.PrefFn = static_cast<PrefFunction>(1 + (c + s) % 6);
      // Direction alternates with c + s, so each criterion is minimised in some scenarios and
      // maximised in others.
      p.Min = (c + s) % 2 == 0;
      p.Q = 0.1 * c;
      p.P = 0.7 * c + 0.3 * s;
      p.S = 1.0 / 3.0 * c;
      p.Weight = 1.0 / (c + s);
      for (int a = 1; a <= 7; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
        // A cell is missing where a·c + s is a multiple of 11, e.g. a = 5, c = 2, s = 1.
        cell.Missing = (a * c + s) % 11 == 0;
        // Values scale by 10^(c − 2), from tenths on criterion 1 up to about a thousand on
        // criterion 5, with digits that need full precision to round-trip.
        cell.Value = std::sin(a * 1.7 + c * 0.3 + s) * std::pow(10.0, c - 2);
      }
    }
  st.Actions[5].Active = false;
  st.Criteria[4].Active = false;
  // Flows must exist before FormatXmcda writes them and before the round-trip test compares
  // against them.
  Compute(st, -1, -1);
  return st;
}

// Feeds FormatXmcda's output straight to ParseXmcda, so the round trip needs no disk.
std::vector<XmcdaSource> AsSources(const std::vector<XmcdaFile>& files) {
  std::vector<XmcdaSource> v;
  for (const XmcdaFile& f : files) v.push_back({f.Name, f.Bytes});
  return v;
}

// Each scenario s is exported alone and imported as a one-scenario problem, which is why back's
// scenario 1 is compared with st's scenario s. EXPECT_EQ, with no tolerance, checks that the
// written numbers parse back to the same doubles and that the recomputed flows match bit for bit.
TEST(Xmcda, ExportThenImportGivesTheSameFlowsToTheLastBit) {
  Store sample;
  LoadSampleProblem(sample);
  const Store mixed = MixedProblem();
  for (const Store* st : std::vector<const Store*>{&sample, &mixed}) {
    for (int s = 1; s <= st->Ns; ++s) {
      SCOPED_TRACE(s);
      const XmcdaImport in = ParseXmcda(AsSources(FormatXmcda(*st, s)), "dir");
      EXPECT_TRUE(in.Skipped.empty()) << SkippedMessage(in.Skipped);
      const Store& back = in.Problem;
      ASSERT_EQ(back.Na, st->Na);
      ASSERT_EQ(back.Nc, st->Nc);
      for (int a = 1; a <= st->Na; ++a) {
        // Flows are compared only for actions that ActionEffActive accepts; action 5 of the mixed
        // problem is set inactive.
        if (!ActionEffActive(*st, a)) continue;
        EXPECT_EQ(back.PhiPlus[a][1], st->PhiPlus[a][s]) << a;
        EXPECT_EQ(back.PhiMinus[a][1], st->PhiMinus[a][s]) << a;
        EXPECT_EQ(back.Phi[a][1], st->Phi[a][s]) << a;
      }
      for (int c = 1; c <= st->Nc; ++c) {
        const TPrefParams &p = st->Criteria[c].Pref[s], &q = back.Criteria[c].Pref[1];
        EXPECT_EQ(q.PrefFn, p.PrefFn);
        EXPECT_EQ(q.Min, p.Min);
        EXPECT_EQ(q.Weight, p.Weight);
        EXPECT_EQ(back.Criteria[c].Active, st->Criteria[c].Active);
        for (int a = 1; a <= st->Na; ++a) {
          const TEvalCell &x = st->Cells[FlatIndex(*st, c, a, s)],
                          &y = back.Cells[FlatIndex(back, c, a, 1)];
          EXPECT_EQ(y.Missing, x.Missing);
          // A missing cell's value is not compared; only its missing flag has to survive.
          if (!x.Missing) {
            EXPECT_EQ(y.Value, x.Value);
          }
        }
      }
    }
  }
}

// The numbers of an alternativesValues file by alternative id.
std::map<std::string, std::string> ValuesOf(const std::string& bytes) {
  // Walks the layout FormatXmcda writes: the root's first child is the value set, and each entry
  // holds the alternative id first, then values, value and the number element, whose text is kept
  // as written.
  const XmlTree tree(bytes, "x");
  std::map<std::string, std::string> m;
  const int set = tree[0].FirstChild;
  for (int v : tree.Children(set)) {
    const int id = tree[v].FirstChild;
    const int values = tree[id].NextSibling;
    const int value = tree[values].FirstChild;
    m[tree[id].Text] = tree[tree[value].FirstChild].Text;
  }
  return m;
}

TEST(Xmcda, WrittenResultsAreTheFlowsRanksAndPreferences) {
  Store st;
  LoadSampleProblem(st);
  // Two actions tied on every criterion share a rank.
  for (int c = 1; c <= st.Nc; ++c)
    st.Cells[FlatIndex(st, c, 2, 1)] = st.Cells[FlatIndex(st, c, 1, 1)];
  // Recomputed after the copy so that flows and ranks reflect the tie.
  Compute(st, -1, -1);
  const std::vector<XmcdaFile> files = FormatXmcda(st, 1);
  std::vector<std::string> names;
  for (const XmcdaFile& f : files) names.push_back(f.Name);
  // Thirteen files in a fixed order; later tests index into it (4 weights, 5 performance table, 10
  // net flows), and the preference matrix comes last.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "alternatives.xml", "criteria.xml", "criteria_scales.xml",
                       "criteria_thresholds.xml", "weights.xml", "performance_table.xml",
                       "method_parameters.xml", "generalised_criteria.xml", "positive_flows.xml",
                       "negative_flows.xml", "flows.xml", "ranks.xml", "preferences.xml"}));
  // Returns an empty string when no file has that name.
  auto file = [&](const char* name) {
    for (const XmcdaFile& f : files)
      if (f.Name == name) return f.Bytes;
    return std::string();
  };
  const auto net = ValuesOf(file("flows.xml"));
  const auto plus = ValuesOf(file("positive_flows.xml"));
  const auto ranks = ValuesOf(file("ranks.xml"));
  ASSERT_EQ(net.size(), static_cast<std::size_t>(st.Na));
  for (int a = 1; a <= st.Na; ++a) {
    const std::string& id = st.Actions[a].Short;
    // std::stod of the written text must give back the exact double.
    EXPECT_EQ(std::stod(net.at(id)), st.Phi[a][1]) << id;
    EXPECT_EQ(std::stod(plus.at(id)), st.PhiPlus[a][1]) << id;
    // The expected rank is one plus the number of actions with a strictly larger net flow, so tied
    // actions share a rank and the next rank is skipped: flows 0.4, 0.4 and 0.1 give ranks 1, 1
    // and 3.
    int above = 0;
    for (int b = 1; b <= st.Na; ++b) above += st.Phi[b][1] > st.Phi[a][1];
    EXPECT_EQ(ranks.at(id), std::to_string(above + 1)) << id;
  }
  EXPECT_EQ(ranks.at(st.Actions[1].Short), ranks.at(st.Actions[2].Short));

  // Each row of the matrix averages to the action's positive flow.
  std::vector<int> acts;
  for (int a = 1; a <= st.Na; ++a) acts.push_back(a);
  // PreferenceMatrix returns the n × n aggregated preferences row-major, with entry i·n + j for
  // acts[i] over acts[j].
  const std::vector<double> m = PreferenceMatrix(st, 1, acts);
  const std::size_t n = acts.size();
  for (std::size_t i = 0; i < n; ++i) {
    double row = 0, col = 0;
    for (std::size_t j = 0; j < n; ++j) {
      row += m[i * n + j];
      col += m[j * n + i];
    }
    // Dividing by n − 1 mirrors the flow definition, which averages over the other actions.
    EXPECT_NEAR(row / (n - 1), st.PhiPlus[acts[i]][1], 1e-14);
    EXPECT_NEAR(col / (n - 1), st.PhiMinus[acts[i]][1], 1e-14);
  }
  // Stopped by its progress, it gives nothing to write.
  EXPECT_TRUE(FormatXmcda(st, 1, [](double) { return false; }).empty());
}

// files[5] is the performance table and files[4] the weights, by the order checked in the previous
// test.
TEST(Xmcda, NumbersAreWrittenInTheirShortestRoundTripForm) {
  Store st;
  ASSERT_TRUE(NewProblem(st, 3, 1, 1));
  // 0.1 + 0.2 needs 17 significant digits, 1e20 and -2.5e-300 check the exponent form at both ends
  // of the range, and 1/3 becomes the weight.
  const double values[] = {0.1 + 0.2, 1e20, -2.5e-300, 1.0 / 3.0};
  for (int a = 1; a <= 3; ++a)
    st.Cells[FlatIndex(st, 1, a, 1)] = {values[a - 1], 0, 0, 0, 0, 0, false};
  st.Criteria[1].Pref[1].Weight = values[3];
  Compute(st, -1, -1);
  const std::vector<XmcdaFile> files = FormatXmcda(st, 1);
  const std::string& table = files[5].Bytes;
  for (const char* text :
       {"<real>0.30000000000000004</real>", "<real>1e+20</real>", "<real>-2.5e-300</real>"})
    EXPECT_NE(table.find(text), std::string::npos) << text;
  EXPECT_NE(files[4].Bytes.find("<real>0.3333333333333333</real>"), std::string::npos);
}

// ---------------------------------------------------------------- hostile folders

struct Hostile {
  // Names the case in SCOPED_TRACE.
  const char* what;
  // Changes the fixture map in place by replacing text, erasing a file or rewriting one.
  std::function<void(std::map<std::string, std::string>&)> edit;
  std::string message;  // the whole message, or its start when prefix
  // Used where only the start of the message is fixed, as for malformed XML, where the text after
  // the column is not pinned.
  bool prefix = false;
};

// Builds n self-closed elements with ids x1 to xn, appending extra inside each tag;
// Many("alternative", 2) gives <alternative id="x1"/><alternative id="x2"/>.
std::string Many(const char* element, int n, const char* extra = "") {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += std::string("<") + element + " id=\"x" + std::to_string(i) + "\"" + extra + "/>";
  return s;
}

// Every case must make ParseXmcda throw FileError with a message that names the file and, where
// there is one, the line of the offending element.
TEST(Xmcda, HostileFoldersAreRefusedNamingFileAndElement) {
  const std::string perf = "performance_table.xml";
  const std::vector<Hostile> cases = {
      {"missing list", [](auto& m) { m.erase("alternatives.xml"); },
       t::MissingFile("dir", "alternatives.xml")},
      {"malformed",
       [&](auto& m) { Replace(m[perf], "</alternativePerformances>", "</alternative>"); },
       "performance_table.xml, línea 9, columna", true},
      {"entity declared",
       [](auto& m) {
         Replace(m["alternatives.xml"], "<xmcda:XMCDA",
                 "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                 "\"&a;&a;&a;&a;&a;\">]>\n<xmcda:XMCDA");
       },
       t::AtLine("alternatives.xml", 2, t::kDoctype)},
      {"external entity",
       [](auto& m) {
         // A DOCTYPE with an external reference gets the same DOCTYPE error.
         Replace(m["criteria.xml"], "<xmcda:XMCDA",
                 "<!DOCTYPE x SYSTEM \"file:///etc/passwd\">\n<xmcda:XMCDA");
       },
       t::AtLine("criteria.xml", 2, t::kDoctype)},
      {"undefined entity", [](auto& m) { Replace(m["criteria.xml"], "Cost", "&cost;"); },
       t::Malformed("criteria.xml", 4, 5, t::kUndefinedEntity)},
      {"XMCDA 2",
       [](auto& m) { Replace(m["weights.xml"], "2019/XMCDA-3.1.1", "2012/XMCDA-2.2.1"); },
       t::AtLine("weights.xml", 2, t::NotXmcda("http://www.decision-deck.org/2012/XMCDA-2.2.1"))},
      {"unknown alternative",
       [&](auto& m) { Replace(m[perf], "<alternativeID>p3<", "<alternativeID>p9<"); },
       t::AtLine(perf, 16, t::UnknownId("alternativeID", "p9", "alternatives.xml"))},
      {"unknown criterion",
       [](auto& m) { Replace(m["weights.xml"], "<criterionID>g2<", "<criterionID>g7<"); },
       t::AtLine("weights.xml", 5, t::UnknownId("criterionID", "g7", "criteria.xml"))},
      {"not a number", [&](auto& m) { Replace(m[perf], "<real>95.0</real>", "<real>95,0</real>"); },
       t::AtLine(perf, 11, t::NotANumber("real", "95,0"))},
      {"not finite", [&](auto& m) { Replace(m[perf], "<real>95.0</real>", "<real>1e400</real>"); },
       t::AtLine(perf, 11, t::NotFinite("real", "1e400"))},
      {"a label", [&](auto& m) { Replace(m[perf], "<real>95.0</real>", "<label>bueno</label>"); },
       t::AtLine(perf, 11, t::ExpectedNumber("value", "label"))},
      {"missing weight",
       [](auto& m) {
         // With g3's only weight removed, the error names the criterion and gives no line, since
         // no element is at fault.
         Replace(m["weights.xml"],
                 "<criterionValue><criterionID>g3</criterionID><values><value><real>1.0</real>"
                 "</value></values></criterionValue>",
                 "");
       },
       t::MissingWeight("g3")},
      {"negative weight",
       [](auto& m) { Replace(m["weights.xml"], "<real>2.0</real>", "<real>-2</real>"); },
       t::AtLine("weights.xml", 5, t::Negative("real", "un peso", "-2"))},
      {"duplicate alternative",
       [](auto& m) { Replace(m["alternatives.xml"], "id=\"p3\"", "id=\"p1\""); },
       t::AtLine("alternatives.xml", 6, t::DuplicateId("alternative", "p1"))},
      {"duplicate performance",
       [&](auto& m) {
         // Relabels p1's g2 performance as g1, so the pair p1, g1 occurs twice.
         Replace(m[perf], "<criterionID>g2</criterionID><values><value><real>300.0",
                 "<criterionID>g1</criterionID><values><value><real>300.0");
       },
       t::AtLine(perf, 6, t::RepeatedPair("p1", "g1"))},
      {"linear threshold",
       [](auto& m) {
         // A linear threshold, given by slope and intercept, is refused for g3.
         Replace(m["criteria_thresholds.xml"], "<constant><real>1.5</real></constant>",
                 "<linear><slope><real>0.1</real></slope><intercept><real>1</real></intercept></"
                 "linear>");
       },
       t::AtLine("criteria_thresholds.xml", 13, t::LinearThreshold("g3"))},
      {"threshold the function needs",
       [](auto& m) {
         // Removes g2's preference threshold, which its level function reads.
         Replace(m["criteria_thresholds.xml"],
                 "<threshold "
                 "mcdaConcept=\"preference\"><constant><real>50.0</real></constant></threshold>",
                 "");
       },
       t::MissingThreshold("g2", "preference", "level")},
      {"function number",
       [](auto& m) {
         // The fixture's 6 is accepted; 7 is refused.
         Replace(m["generalised_criteria.xml"], "<integer>6</integer>", "<integer>7</integer>");
       },
       t::AtLine("generalised_criteria.xml", 6, t::BadFunctionNumber("7"))},
      {"specified without functions", [](auto& m) { m.erase("generalised_criteria.xml"); },
       t::NeededFile("generalised_criteria.xml",
                     "method_parameters.xml pide (criterion = specified)")},
      {"one alternative",
       [](auto& m) {
         // One alternative is too few, since flows average over the n − 1 others.
         m["alternatives.xml"] = Document("<alternatives><alternative id=\"p1\"/></alternatives>");
       },
       t::TooFewAlternatives(1)},
      {"too many alternatives",
       [](auto& m) {
         m["alternatives.xml"] =
             Document("<alternatives>" + Many("alternative", 10001) + "</alternatives>");
       },
       t::AtLine("alternatives.xml", 3, t::TooMany("alternative", "alternativas", 10000))},
      {"too many evaluations",
       [](auto& m) {
         // The cell limit is what triggers here: 400 × 300 = 120000 exceeds 100000.
         m["alternatives.xml"] =
             Document("<alternatives>" + Many("alternative", 400) + "</alternatives>");
         m["criteria.xml"] = Document("<criteria>" + Many("criterion", 300) + "</criteria>");
       },
       t::TooManyCells(400, 300, 100000)},
      {"nested too deep",
       [](auto& m) {
         // Opens 100 nested description elements without closing them; the depth limit is reported
         // before the missing end tags are.
         std::string deep;
         for (int i = 0; i < 100; ++i) deep += "<description>";
         m["criteria.xml"] = Document(deep);
       },
       t::AtLine("criteria.xml", 3, t::TooDeep(kMaxXmlDepth))},
  };
  // Each case edits a fresh copy of the fixture, so edits never pile up across cases.
  for (const Hostile& h : cases) {
    SCOPED_TRACE(h.what);
    auto files = SiteFiles();
    h.edit(files);
    try {
      ParseXmcda(Sources(files), "dir");
      // Reaching this line means the folder was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      if (h.prefix)
        EXPECT_EQ(std::string(e.what()).substr(0, h.message.size()), h.message);
      else
        EXPECT_EQ(e.what(), h.message);
    }
  }
}

// The edits below each add one thing the problem cannot hold; Skipped lists them in the order
// expected below, and the import otherwise goes on.
TEST(Xmcda, WhatAProblemCannotHoldIsListedAndLeftOut) {
  auto files = SiteFiles();
  files["categories.xml"] = Document("<categories/>");
  Replace(files["alternatives.xml"], "</alternatives>",
          "<alternative id=\"b1\"><type>fictive</type></alternative></alternatives>");
  // The fictive b1's performance is dropped along with it and is not listed separately.
  Replace(files["performance_table.xml"], "</performanceTable>",
          "<alternativePerformances><alternativeID>b1</alternativeID><performance><criterionID>g1"
          "</criterionID><values><value><real>1</real></value></values></performance>"
          "</alternativePerformances></performanceTable>");
  // A second criteriaValues set gives g1 a weight of 9; the first set's weight of 3 stays, as
  // checked below.
  Replace(files["weights.xml"], "</xmcda:XMCDA>",
          "<criteriaValues><criterionValue><criterionID>g1</criterionID><values><value><real>9"
          "</real></value></values></criterionValue></criteriaValues></xmcda:XMCDA>");
  Replace(files["criteria_thresholds.xml"], "<threshold mcdaConcept=\"sigma\">",
          "<threshold mcdaConcept=\"veto\"><constant><real>80</real></constant></threshold>"
          "<threshold mcdaConcept=\"sigma\">");
  Replace(files["method_parameters.xml"], "<label>alternatives</label>",
          "<label>boundary_profiles</label>");
  const XmcdaImport in = ParseXmcda(Sources(files), "dir");
  EXPECT_EQ(in.Skipped,
            (std::vector<std::string>{t::SkippedFile("categories.xml"), t::SkippedFictive("b1"),
                                      t::SkippedThreshold("g3", "veto"),
                                      t::SkippedSecondSet("weights.xml", "criteriaValues"),
                                      t::SkippedComparison("boundary_profiles")}));
  const std::string msg = SkippedMessage(in.Skipped);
  // rfind from position 0 tests that the message starts with the header.
  EXPECT_EQ(msg.rfind(t::kSkippedHeader, 0), 0u);
  // The rest is the example, computed as before.
  const HandFlows h = ExampleByHand();
  ASSERT_EQ(in.Problem.Na, 4);
  EXPECT_EQ(in.Problem.Criteria[1].Pref[1].Weight, 3);
  for (int a = 1; a <= 4; ++a) EXPECT_NEAR(in.Problem.PhiPlus[a][1], h.plus[a - 1], 1e-14);
}

// Each 3.x namespace is accepted, with criteria.xml switched from a prefix to a default namespace;
// a 4.0.0 namespace is refused with XmcdaError.
TEST(Xmcda, NamespacesFrom300To311AndEitherPrefixForm) {
  for (const char* ns : {"2013/XMCDA-3.0.0", "2016/XMCDA-3.0.1", "2018/XMCDA-3.0.2",
                         "2018/XMCDA-3.1.0", "2019/XMCDA-3.1.1"}) {
    SCOPED_TRACE(ns);
    auto files = SiteFiles();
    for (auto& [name, bytes] : files) Replace(bytes, "2019/XMCDA-3.1.1", ns);
    // A default namespace puts the children in it too.
    Replace(files["criteria.xml"], "<xmcda:XMCDA xmlns:xmcda=", "<XMCDA xmlns=");
    Replace(files["criteria.xml"], "</xmcda:XMCDA>", "</XMCDA>");
    EXPECT_EQ(ParseXmcda(Sources(files), "dir").Problem.Nc, 4);
  }
  auto files = SiteFiles();
  Replace(files["criteria.xml"], "2019/XMCDA-3.1.1", "2021/XMCDA-4.0.0");
  EXPECT_THROW(ParseXmcda(Sources(files), "dir"), XmcdaError);
}

// Without the optional files, every criterion gets the usual function, maximised, and no skip is
// reported.
TEST(Xmcda, DefaultsWhenOptionalFilesAreAbsent) {
  auto files = SiteFiles();
  for (const char* f : {"criteria_scales.xml", "criteria_thresholds.xml", "method_parameters.xml",
                        "generalised_criteria.xml"})
    files.erase(f);
  // An absent performance is a missing value; an inactive alternative stays.
  Replace(files["performance_table.xml"],
          "<performance><criterionID>g2</criterionID><values><value><real>220.0</real></value>"
          "</values></performance>",
          "");
  Replace(files["alternatives.xml"], "name=\"Hill site\"><active>true",
          "name=\"Hill site\"><active>false");
  const XmcdaImport in = ParseXmcda(Sources(files), "dir");
  const Store& st = in.Problem;
  EXPECT_TRUE(in.Skipped.empty());
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(st.Criteria[c].Pref[1].PrefFn, kPrefUsual);
    EXPECT_FALSE(st.Criteria[c].Pref[1].Min);
  }
  // The removed g2 performance of the second alternative becomes a missing cell.
  EXPECT_TRUE(st.Cells[FlatIndex(st, 2, 2, 1)].Missing);
  // Hill site is action 3 and stays in the problem although inactive; NaActive counts the 3
  // others.
  EXPECT_FALSE(st.Actions[3].Active);
  EXPECT_EQ(st.NaActive, 3);
}

// Relative thresholds on criterion 2 with a V-shape function cannot be written, and the error
// names the criterion.
TEST(Xmcda, ExportRefusesWhatXmcdaCannotSay) {
  Store st;
  LoadSampleProblem(st);
  st.Criteria[2].Pref[1].Abs = false;
  st.Criteria[2].Pref[1].PrefFn = kPrefVShape;
  try {
    FormatXmcda(st, 1);
    ADD_FAILURE();
  } catch (const XmcdaError& e) {
    EXPECT_EQ(e.what(), t::RelativeThresholds(st.Criteria[2].Name));
  }
  // Relative thresholds the usual function never reads are no obstacle.
  st.Criteria[2].Pref[1].PrefFn = kPrefUsual;
  EXPECT_NO_THROW(FormatXmcda(st, 1));
  // Scenario 0 is outside the 1-based range and is refused.
  EXPECT_THROW(FormatXmcda(st, 0), XmcdaError);
}

TEST(Xmcda, FolderWritingRefusesAFullFolderUnlessForced) {
  // The process id keeps concurrent test runs apart, and remove_all clears anything left over from
  // an earlier run.
  const fs::path dir = fs::temp_directory_path() / ("orv_xmcda_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Store st;
  LoadSampleProblem(st);
  const std::vector<XmcdaFile> files = FormatXmcda(st, 1);
  EXPECT_EQ(XmcdaFolderState(dir.string()), FolderState::Absent);
  WriteXmcdaFolder(files, dir.string(), false);
  // files[10] is flows.xml; the folder must hold exactly the bytes given.
  EXPECT_EQ(Slurp(dir / "flows.xml"), files[10].Bytes);
  std::ofstream(dir / "notes.txt") << "mine";
  // The foreign notes.txt makes the folder non-empty, so an unforced write throws.
  EXPECT_THROW(WriteXmcdaFolder(files, dir.string(), false), FileError);
  // Forced without a matrix: the older one goes, other files stay.
  std::vector<XmcdaFile> fewer(files.begin(), files.end() - 1);
  // Forcing with the matrix left out removes the stale preferences.xml yet keeps notes.txt.
  WriteXmcdaFolder(fewer, dir.string(), true);
  EXPECT_FALSE(fs::exists(dir / "preferences.xml"));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  // The folder reads back, the results and the other file left aside.
  const XmcdaImport in = ReadXmcdaFolder(dir.string());
  EXPECT_TRUE(in.Skipped.empty()) << SkippedMessage(in.Skipped);
  // The net flow is recomputed from the problem read back and matches exactly.
  EXPECT_EQ(in.Problem.Phi[1][1], st.Phi[1][1]);
  fs::remove_all(dir);
  // A folder that no longer exists makes ReadXmcdaFolder throw XmcdaError.
  EXPECT_THROW(ReadXmcdaFolder(dir.string()), XmcdaError);
}

TEST(Xmcda, NoMatrixFromTwoThousandActiveActions) {
  Store st;
  // With kXmcdaMaxMatrixActions actions, no preferences.xml is written, so ranks.xml ends the
  // list.
  ASSERT_TRUE(NewProblem(st, kXmcdaMaxMatrixActions, 1, 1));
  const std::vector<XmcdaFile> files = FormatXmcda(st, 1);
  EXPECT_EQ(files.back().Name, "ranks.xml");
}

}  // namespace
}  // namespace orv
