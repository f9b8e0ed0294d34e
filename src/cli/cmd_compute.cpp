// orvanta-cli compute: the PROMETHEE II ranking of every scenario, as JSON or CSV.
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

namespace {

std::string Shortest(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Ranked actions of scenario index s: positions 1..NaActive of Order.
template <typename F>
void ForEachRanked(const Store& st, int s, F f) {
  for (int p = 1; p <= st.NaActive && p < static_cast<int>(st.Order.size()); ++p) {
    const int a = st.Order[p][s];
    if (a < 1 || a > st.Na) continue;
    f(p, a);
  }
}

std::string ComputeJson(const Store& st, const std::string& file) {
  nlohmann::ordered_json root;
  root["file"] = file;
  root["actions"] = st.Na;
  root["criteria"] = st.Nc;
  root["scenarios"] = st.Ns;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (int s = 0; s <= st.Ns; ++s) {
    nlohmann::ordered_json r;
    r["scenario"] = s;
    r["name"] = st.Scenarios[s].Name;
    nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
    ForEachRanked(st, s, [&](int p, int a) {
      nlohmann::ordered_json e;
      e["position"] = p;
      e["id"] = a;
      e["name"] = st.Actions[a].Name;
      e["phi_plus"] = st.PhiPlus[a][s];
      e["phi_minus"] = st.PhiMinus[a][s];
      e["phi"] = st.Phi[a][s];
      ranking.push_back(std::move(e));
    });
    r["ranking"] = std::move(ranking);
    results.push_back(std::move(r));
  }
  root["results"] = std::move(results);
  return root.dump(2) + "\n";
}

std::string ComputeCsv(const Store& st) {
  std::string out = "scenario,scenario_name,position,id,name,phi_plus,phi_minus,phi\n";
  for (int s = 0; s <= st.Ns; ++s) {
    ForEachRanked(st, s, [&](int p, int a) {
      out += std::to_string(s) + "," + CsvField(st.Scenarios[s].Name) + "," + std::to_string(p) +
             "," + std::to_string(a) + "," + CsvField(st.Actions[a].Name) + "," +
             Shortest(st.PhiPlus[a][s]) + "," + Shortest(st.PhiMinus[a][s]) + "," +
             Shortest(st.Phi[a][s]) + "\n";
    });
  }
  return out;
}

}  // namespace

int RunCompute(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--format"}, {});
  if (args.help) return WriteStdout(txt::kComputeHelp);
  ExpectPositionals(args, 1);
  const std::string format(Option(args, "--format").value_or("json"));
  if (format != "json" && format != "csv")
    throw UsageError{txt::UnknownFormat(format)};
  const std::string file(args.positional[0]);
  Store st;
  ReadProblemFile(st, file, false);
  return WriteStdout(format == "json" ? ComputeJson(st, file) : ComputeCsv(st));
}

}  // namespace orv::cli
