#include "cmd_select.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "engine/promv.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

namespace {

constexpr const char* kSelectHelp =
    "Uso: orvanta-cli select FILE [--scenario S] [--timeout SEGUNDOS]\n"
    "\n"
    "Lee el problema FILE y escribe en la salida estándar, como JSON, la selección\n"
    "PROMETHEE V: el subconjunto de las alternativas activas que maximiza la suma de\n"
    "sus flujos netos bajo las restricciones del problema (las activas).\n"
    "\n"
    "  --scenario S        número del escenario de los flujos; 0 es el conjunto de\n"
    "                      todos; por defecto el primero en el orden de los escenarios\n"
    "  --timeout SEGUNDOS  detiene la búsqueda al cabo de ese tiempo (se admiten\n"
    "                      decimales) y da la mejor selección hallada (\"interrupted\")\n"
    "\n"
    "\"status\" es \"optimal\", \"infeasible\" (ninguna selección cumple las restricciones)\n"
    "o \"interrupted\"; el código de salida es 0 en los tres casos.\n";

double TimeoutOption(const Args& args) {
  auto v = Option(args, "--timeout");
  if (!v) return -1;
  double t = 0;
  auto res = std::from_chars(v->data(), v->data() + v->size(), t);
  if (v->empty() || res.ec != std::errc() || res.ptr != v->data() + v->size() ||
      !std::isfinite(t) || t < 0)
    throw UsageError{"--timeout espera un número de segundos: " + std::string(*v)};
  return t;
}

const char* StatusWord(SelStatus s) {
  switch (s) {
    case SelStatus::Optimal: return "optimal";
    case SelStatus::Infeasible: return "infeasible";
    case SelStatus::Interrupted: return "interrupted";
  }
  return "";
}

const char* Relation(int lge) { return lge < 0 ? "<=" : (lge == 0 ? "=" : ">="); }

}  // namespace

int RunSelect(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--timeout"}, {});
  if (args.help) return WriteStdout(kSelectHelp);
  ExpectPositionals(args, 1);
  const double timeout = TimeoutOption(args);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  // The window shows the first tab after opening a file.
  const int s = IntOption(args, "--scenario", st.Ns >= 1 ? st.ScenOrder[1] : 0);
  if (s < 0 || s > st.Ns)
    throw UsageError{"el problema no tiene el escenario " + std::to_string(s) + " (0 a " +
                     std::to_string(st.Ns) + ")"};

  std::atomic<bool> cancel{false};
  SelControl control;
  control.cancel = &cancel;
  const auto start = std::chrono::steady_clock::now();
  if (timeout >= 0) {
    if (timeout == 0) cancel = true;
    control.progressEvery = 16;
    control.progress = [&](std::int64_t, bool, double) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (spent.count() >= timeout) cancel = true;
    };
  }
  const SelResult r = SolveAndStoreSelection(st, s, control);

  nlohmann::ordered_json root;
  root["scenario"] = s;
  root["status"] = StatusWord(r.status);
  root["value"] = st.OptimalValue;
  nlohmann::ordered_json selected = nlohmann::ordered_json::array();
  for (int a = 1; a <= st.Na; ++a) {
    if (st.OptimalSelection[a] != 1) continue;
    nlohmann::ordered_json e;
    e["id"] = a;
    e["name"] = st.Actions[a].Name;
    e["phi"] = st.Phi[a][s];
    selected.push_back(std::move(e));
  }
  root["selected"] = std::move(selected);
  nlohmann::ordered_json constraints = nlohmann::ordered_json::array();
  for (int k = 1; k <= st.NConstraints; ++k) {
    const TConstraint& c = st.Constraints[k];
    nlohmann::ordered_json e;
    e["index"] = k;
    e["name"] = c.Name;
    e["active"] = c.Active;
    e["lhs"] = st.OptimalLHS[k];
    e["relation"] = Relation(c.LGE);
    e["rhs"] = c.B;
    e["satisfied"] = !c.Active || ConstraintHolds(c, st.OptimalLHS[k]);
    constraints.push_back(std::move(e));
  }
  root["constraints"] = std::move(constraints);
  root["nodes"] = r.nodes;
  return WriteStdout(root.dump(2) + "\n");
}

}  // namespace orv::cli
