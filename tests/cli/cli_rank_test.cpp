// orvanta-cli rank: the numbers of "compute" for the same problem, the import
// rules of the table, refusals that leave the output alone, the help, the
// progress and an interrupt that leaves nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "cli_runner.h"
#include "cli_texts.h"
#include "doc/load.h"
#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "rank_texts.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Slurp;
namespace txt = cli::txt;

// Keeps every field, empty ones included: "a;;b" gives {"a", "", "b"}, "a;" gives {"a", ""}, and
// "" gives {""}, so the result is never empty.
std::vector<std::string> Split(std::string_view s, char d) {
  std::vector<std::string> out;
  std::size_t b = 0;
  for (;;) {
    const std::size_t e = s.find(d, b);
    // When no delimiter is left, substr with npos takes the rest of the string.
    out.emplace_back(s.substr(b, e == std::string_view::npos ? e : e - b));
    if (e == std::string_view::npos) return out;
    b = e + 1;
  }
}

// Drops one trailing CR from each line and skips empty lines, so CRLF and LF output and a final
// newline compare the same.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::string& l : Split(text, '\n')) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// The whole text must be a number; a leftover character or a parse error fails the test without
// stopping it and yields 0.
double Num(const std::string& s) {
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << s;
  return v;
}

// Compares the bits, not the values, so 0.0 and -0.0 differ; the tool's numbers must equal the
// reference to the last bit.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Five criteria, two scenarios of different weights, every function, both
// kinds of thresholds, an inactive criterion.
void SetCriteria(Store& st) {
  // One row per criterion, one column per scenario, so the two scenarios rank by different
  // preference functions.
  const TPrefParams params[5][2] = {
      {{false, true, kPrefLinear, 2, 30, 0, 2}, {true, true, kPrefGaussian, 0, 0, 12, 1}},
      {{true, true, kPrefUsual, 0, 0, 0, 1}, {false, false, kPrefLevel, 0.05, 0.2, 0, 3}},
      {{false, false, kPrefVShape, 0, 0.4, 0, 1.5}, {false, true, kPrefUShape, 3, 3, 0, 1}},
      {{false, true, kPrefLevel, 5, 20, 0, 1}, {true, false, kPrefGaussian, 0, 0, 0.3, 2}},
      {{false, true, kPrefUsual, 0, 0, 0, 7}, {false, true, kPrefUsual, 0, 0, 0, 7}},
  };
  const char* names[5] = {"Precio", "Consumo", "Confort", "Potencia", "Apagado"};
  const char* shorts[5] = {"Pre", "Cons", "Conf", "Pot", "Apa"};
  for (int c = 1; c <= 5; ++c) {
    st.Criteria[c].Name = names[c - 1];
    st.Criteria[c].Short = shorts[c - 1];
    for (int s = 1; s <= 2; ++s) st.Criteria[c].Pref[s] = params[c - 1][s - 1];
  }
  // The inactive criterion has no column in the generated tables; the header lists only the first
  // four.
  st.Criteria[5].Active = false;
  st.CurrentLocale = 0;  // "." decimals
  st.Scenarios[1].Weight = 1;
  // Scenario weights 1 and 3 make the aggregate (scenario 0) differ from either scenario alone.
  st.Scenarios[2].Weight = 3;
}

class CliRank : public clitest::CliRunner {
 protected:
  // A model (two actions) and a table of n rows of random evaluations
  // with ties and missing ones; want receives the model with the table
  // imported into both scenarios.
  void MakeFiles(int n, Store* want = nullptr) {
    Store model;
    // Two actions are enough for the model: rank replaces the actions with the table's rows.
    ASSERT_TRUE(NewProblem(model, 2, 5, 2));
    SetCriteria(model);
    WriteProblemFile(model, Tmp("model.qzg"));
    // A fixed seed, so every run builds the same table and the same reference.
    std::mt19937 gen(7);
    // CRLF line ends, which the import must accept.
    std::string table = "id;Precio;Consumo;Confort;Potencia\r\n";
    if (want) {
      ASSERT_TRUE(NewProblem(*want, n, 5, 2));
      SetCriteria(*want);
    }
    for (int a = 1; a <= n; ++a) {
      table += "r" + std::to_string(a);
      for (int c = 1; c <= 4; ++c) {
        const int pick = static_cast<int>(gen() % 1000);
        std::string text;
        double v = 0;
        bool missing = false;
        // About 8 picks in 1000 are missing: 0 to 2 write "?", 3 to 5 "N/A", 6 and 7 an empty
        // field.
        if (pick < 8) {
          text = pick < 3 ? "?" : pick < 6 ? "N/A" : "";
          missing = true;
        } else {
          // Short decimals: the problem file keeps 15 digits.
          v = c == 2 ? static_cast<double>(pick % 17) - 5 : (pick - 300) * 0.25;
          char b[32];
          // to_chars writes the shortest text that reads back as the same double.
          text.assign(b, std::to_chars(b, b + sizeof b, v).ptr);
        }
        table += ";" + text;
        // The reference stores the same cell in both scenarios, with value 0 where the field is
        // missing.
        if (want)
          for (int s = 1; s <= 2; ++s)
            want->Cells[FlatIndex(*want, c, a, s)] = {v, 0, 0, 0, 0, 0, missing};
      }
      table += "\r\n";
    }
    std::ofstream(Tmp("table.csv"), std::ios::binary) << table;
    // Computes the reference's flows, including the unicriterion flows read later from its cells.
    if (want) Compute(*want, -1, -1);
  }
};

TEST_F(CliRank, GivesWhatComputeGivesForTheImportedTable) {
  Store want;
  MakeFiles(2000, &want);
  WriteProblemFile(want, Tmp("imported.qzg"));
  // The reference numbers come from compute on the same problem, written as CSV with "," between
  // fields.
  const Result c = Run({"compute", Tmp("imported.qzg"), "--format", "csv"});
  ASSERT_EQ(c.code, 0) << c.err;
  // compute: scenario, name, position, id, name, phi+, phi-, phi.
  std::map<std::pair<int, int>, std::vector<std::string>> byScenAndId;
  for (const std::string& l : Lines(c.out)) {
    const auto f = Split(l, ',');
    if (f[0] == "scenario") continue;
    byScenAndId[{std::stoi(f[0]), std::stoi(f[3])}] = f;
  }
  // Scenario 0 is the aggregate the tool uses without --scenario; per-scenario runs also ask for
  // the unicriterion columns.
  for (int s : {0, 1, 2}) {
    SCOPED_TRACE("scenario " + std::to_string(s));
    std::vector<std::string> args = {"rank", Tmp("model.qzg"), Tmp("table.csv"), Tmp("out.csv")};
    if (s > 0) args.insert(args.end(), {"--scenario", std::to_string(s), "--unicriterion"});
    const Result r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(Slurp(Tmp("out.csv")));
    // One header line plus the 2000 rows.
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines[0], s > 0 ? "id;phi+;phi-;phi;rank;Precio;Consumo;Confort;Potencia"
                              : "id;phi+;phi-;phi;rank");
    int bad = 0;
    // Stops after five bad rows so a systematic mismatch does not flood the log.
    for (int a = 1; a <= 2000 && bad < 5; ++a) {
      const auto f = Split(lines[static_cast<std::size_t>(a)], ';');
      ASSERT_EQ(f[0], "r" + std::to_string(a));
      const auto& ref = byScenAndId.at({s, a});
      // Fields 5 to 7 of compute are phi+, phi- and phi, and field 2 is the position, compared as
      // text with rank's rank column.
      const bool ok = Same(Num(f[1]), Num(ref[5])) && Same(Num(f[2]), Num(ref[6])) &&
                      Same(Num(f[3]), Num(ref[7])) && f[4] == ref[2];
      if (!ok) ADD_FAILURE() << lines[static_cast<std::size_t>(a)] << " against " << ref[5]
                             << "," << ref[6] << "," << ref[7] << " at " << ref[2];
      bad += !ok;
      // Unicriterion columns follow the rank column, criterion k in field 4 + k; a missing
      // evaluation must print 0.
      for (int k = 1; s > 0 && k <= 4; ++k) {
        const TEvalCell& cell = want.Cells[FlatIndex(want, k, a, s)];
        if (!Same(Num(f[4 + static_cast<std::size_t>(k)]), cell.Missing ? 0.0 : cell.UniPhi))
          bad += 1, ADD_FAILURE() << "criterion " << k << " of " << a;
      }
    }
  }
}

TEST_F(CliRank, ReadsTheTableByTheImportRules) {
  MakeFiles(300);
  // The table read with the default rules, as the reference for the odd spelling below.
  ASSERT_EQ(Run({"rank", Tmp("model.qzg"), Tmp("table.csv"), Tmp("plain.csv")}).code, 0);
  // The same table with short names in another order, "," and quotes, a
  // UTF-8 mark, CR line ends, an empty line, quoted ids holding the
  // delimiter and a column of the inactive criterion (not read).
  const auto lines = Lines(Slurp(Tmp("table.csv")));
  // Starts with a UTF-8 byte order mark and a quoted id header; "\r\r" makes a CR line end
  // followed by an empty line.
  std::string t = "\xEF\xBB\xBF\"id\",Pot,Cons,Apagado,Conf,Pre\r\r";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto f = Split(lines[i], ';');
    // Split fields 1 to 4 are Precio, Consumo, Confort, Potencia; they are written in the header's
    // order Pot, Cons, Apagado, Conf, Pre, with the id quoted and holding the delimiter, e.g. "r1,
    // x".
    t += "\"" + f[0] + ", x\"," + f[4] + "," + f[2] + ",nada," + f[3] + ",\"" + f[1] + "\"\r";
  }
  std::ofstream(Tmp("odd.csv"), std::ios::binary) << t;
  const Result r = Run({"rank", Tmp("model.qzg"), Tmp("odd.csv"), Tmp("odd_out.csv"),
                        "--delimiter", ",", "--quotes"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto plain = Lines(Slurp(Tmp("plain.csv")));
  const auto odd = Lines(Slurp(Tmp("odd_out.csv")));
  ASSERT_EQ(plain.size(), odd.size());
  // With --quotes every header field is quoted.
  EXPECT_EQ(odd[0], "\"id\",\"phi+\",\"phi-\",\"phi\",\"rank\"");
  for (std::size_t i = 1; i < plain.size(); ++i) {
    auto p = Split(plain[i], ';');
    // Rows must carry the same numbers and ranks as the plain run, with only the id quoted.
    EXPECT_EQ(odd[i], "\"" + p[0] + ", x\"," + p[1] + "," + p[2] + "," + p[3] + "," + p[4]);
  }
}

TEST_F(CliRank, RefusalsNameTheCauseAndLeaveTheOutputAlone) {
  MakeFiles(5);
  // LF line ends, unlike the generated table.
  const std::string head = "id;Precio;Consumo;Confort;Potencia\n";
  struct {
    const char* name;
    std::string table;
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {"extra columns", "id;Precio;Peso;Consumo;Confort;Potencia;Color\nx;1;2;3;4;5;6\n", {},
       "las columnas \"Peso\", \"Color\" no son criterios del problema"},
      {"missing column", "id;Precio;Consumo;Confort\nx;1;2;3\ny;1;2;3\n", {},
       "faltan las columnas de los criterios \"Potencia\""},
      {"twice", "id;Precio;Pre;Consumo;Confort;Potencia\n", {}, "ya tiene la columna 2"},
      {"bad number", head + "a;1;2;3;4\nb;1;2,5;3;4\n", {}, "línea 3, campo 3: \"2,5\" no es un número"},
      {"short line", head + "a;1;2;3;4\nb;1;2;3\n", {}, "línea 3: la línea tiene 4 campos y la cabecera 5"},
      {"long line", head + "a;1;2;3;4;\n", {}, "la línea tiene 6 campos"},
      {"one row", head + "a;1;2;3;4\n", {}, "hacen falta al menos 2"},
      {"empty", "", {}, "la tabla está vacía"},
      {"aggregate unicriterion", head + "a;1;2;3;4\nb;1;2;3;4\n", {"--unicriterion"},
       "--unicriterion da los flujos de un escenario"},
      {"no such scenario", head, {"--scenario", "3"}, "no tiene el escenario 3"},
  };
  // Each refusal must exit with 2, name its cause on standard error and leave an existing output
  // untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Tmp("bad.csv"), std::ios::binary) << c.table;
    // Written before each run so any change to it shows.
    std::ofstream(Tmp("out.csv"), std::ios::binary) << "previous";
    std::vector<std::string> args = {"rank", Tmp("model.qzg"), Tmp("bad.csv"), Tmp("out.csv")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = Run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(Tmp("out.csv")), "previous");
  }
  // When the table does not exist, the output file must not be created either.
  const Result r = Run({"rank", Tmp("model.qzg"), Tmp("none.csv"), Tmp("new.csv")});
  EXPECT_EQ(r.code, 2);
  EXPECT_FALSE(fs::exists(Tmp("new.csv")));
}

TEST_F(CliRank, HelpAndProgress) {
  // The general usage shows the rank form, and rank --help prints the shared text exactly.
  EXPECT_NE(Run({"--help"}).out.find("rank MODEL.qzg TABLE.csv OUT.csv"), std::string::npos);
  EXPECT_EQ(Run({"rank", "--help"}).out, txt::kRankHelp);
  MakeFiles(50);
  // Standard error is a file here: quiet unless asked.
  Result r = Run({"rank", Tmp("model.qzg"), Tmp("table.csv"), Tmp("out.csv")});
  // Standard error goes to a file in Run, so no progress is printed unless --progress asks for it.
  EXPECT_EQ(r.err, "");
  r = Run({"rank", Tmp("model.qzg"), Tmp("table.csv"), Tmp("out.csv"), "--progress"});
  ASSERT_EQ(r.code, 0);
  for (const char* phase : {txt::kRankReading, txt::kRankComputing, txt::kRankWriting})
    EXPECT_NE(r.err.find(phase), std::string::npos) << r.err;
  // The progress must reach 100% and end that line.
  EXPECT_NE(r.err.find("100%\n"), std::string::npos) << r.err;
}

TEST_F(CliRank, InterruptLeavesNothingBehind) {
  // Long enough that the output is still being written when the interrupt
  // comes; the test waits for the temporary file to appear.
  {
    std::string t = "id;Precio;Consumo;Confort;Potencia\n";
    // 600000 rows make the output large enough for the writing phase to be caught in progress.
    for (int a = 0; a < 600000; ++a) {
      const std::string v = std::to_string(a % 977);
      t += "r" + std::to_string(a) + ";" + v + ";" + std::to_string(a % 13) + ";" + v + ";" + v + "\n";
    }
    std::ofstream(Tmp("big.csv"), std::ios::binary) << t;
    Store model;
    ASSERT_TRUE(NewProblem(model, 2, 5, 2));
    SetCriteria(model);
    WriteProblemFile(model, Tmp("model.qzg"));
  }
  // A folder of its own, so any entry in it can only be the tool's temporary file or its final
  // output.
  fs::create_directory(dir_ / "out");
  const std::string out = (dir_ / "out" / "ranked.csv").string();
  bool sawTemporary = false;
  // Up to five tries, since a fast machine may finish writing between two polls.
  for (int attempt = 0; attempt < 5 && !sawTemporary; ++attempt) {
    // fork and execl start the binary directly, not through a shell as Run does, so SIGINT goes to
    // the tool itself.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::execl(ORV_CLI, ORV_CLI, "rank", Tmp("model.qzg").c_str(), Tmp("big.csv").c_str(),
              out.c_str(), "--scenario", "1", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    for (;;) {
      // Polls without blocking; if the tool has already finished, this try ends with nothing seen.
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      if (!fs::is_empty(dir_ / "out")) {
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
        // An entry in the folder while the final name is absent means a temporary file was caught.
        sawTemporary = !fs::exists(out);
        if (sawTemporary) {
          // The tool must end by the interrupt itself, not by a normal exit.
          EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
        }
        break;
      }
      ::usleep(200);
    }
    // After the run the folder holds either nothing, the temporary file having been removed, or
    // the finished output.
    EXPECT_TRUE(fs::is_empty(dir_ / "out") || fs::exists(out));
    // Removed so the next try starts with an empty folder.
    fs::remove(out);
  }
  EXPECT_TRUE(sawTemporary) << "the output was never caught half written";
}

}  // namespace
}  // namespace orv
