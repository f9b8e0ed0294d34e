#include "cmd_gaia.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "engine/gaia.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

namespace {

constexpr const char* kGaiaHelp =
    "Uso: orvanta-cli gaia FILE [--scenario S] [--mode criteria|scenarios]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, el plano GAIA: la parte de la información que llevan los tres primeros ejes\n"
    "(delta), las coordenadas u, v, w de cada alternativa activa y del eje de cada\n"
    "variable, y el eje de decisión (stick; null cuando los pesos son todos 0). Todas\n"
    "las cifras de cada número.\n"
    "\n"
    "  --scenario S   número del escenario; 0 (por defecto) es el conjunto de todos\n"
    "  --mode criteria    (por defecto) una variable por dimensión\n"
    "  --mode scenarios   una variable por escenario activo; solo con el escenario 0 y\n"
    "                     más de un escenario activo, si no se calcula por criterios\n"
    "                     (\"mode\" dice lo calculado)\n";

}  // namespace

int RunGaia(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--mode"}, {});
  if (args.help) return WriteStdout(kGaiaHelp);
  ExpectPositionals(args, 1);
  const std::string_view modeName = Option(args, "--mode").value_or("criteria");
  if (modeName != "criteria" && modeName != "scenarios")
    throw UsageError{"modo desconocido: " + std::string(modeName) + " (criteria o scenarios)"};

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  const int s = ScenarioOption(args, st);

  GaiaRequest req;
  req.Scenario = s;
  req.Mode = modeName == "scenarios" ? kGaiaScenarios : kGaiaCriteria;
  const GaiaResult g = ComputeGAIA(st, req);
  if (!g.Available) {
    std::fputs("orvanta-cli gaia: el plano GAIA no está disponible para este problema\n", stderr);
    return 2;
  }

  nlohmann::ordered_json root;
  root["scenario"] = s;
  root["mode"] = g.Mode == kGaiaScenarios ? "scenarios" : "criteria";
  root["delta"] = {g.Delta[0], g.Delta[1], g.Delta[2]};
  nlohmann::ordered_json acts = nlohmann::ordered_json::array();
  for (int a : g.Acts) {
    nlohmann::ordered_json e;
    e["id"] = a;
    e["name"] = st.Actions[a].Name;
    e["u"] = g.U[a];
    e["v"] = g.V[a];
    e["w"] = g.W[a];
    acts.push_back(std::move(e));
  }
  root["actions"] = std::move(acts);
  nlohmann::ordered_json axes = nlohmann::ordered_json::array();
  for (int j = 1; j <= g.m; ++j) {
    nlohmann::ordered_json e;
    e["index"] = j;
    e["name"] = g.VarName[j];
    e["u"] = g.AxisU[j];
    e["v"] = g.AxisV[j];
    e["w"] = g.AxisW[j];
    axes.push_back(std::move(e));
  }
  root["axes"] = std::move(axes);
  if (g.HasStick)
    root["stick"] = {g.Stick[0], g.Stick[1], g.Stick[2]};
  else
    root["stick"] = nullptr;
  return WriteStdout(root.dump(2) + "\n");
}


}  // namespace orv::cli
