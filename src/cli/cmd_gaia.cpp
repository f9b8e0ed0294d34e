#include "cmd_gaia.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gaia.h"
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

struct Usage {
  std::string message;
};

int ParseInt(std::string_view name, std::string_view v) {
  int n = 0;
  const auto res = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
    throw Usage{std::string(name) + " espera un número entero: " + std::string(v)};
  return n;
}

int Write(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("orvanta-cli: no se puede escribir la salida\n", stderr);
    return 2;
  }
  return 0;
}

int Run(int argc, char** argv) {
  std::optional<std::string_view> file, scenario, mode;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") return Write(kGaiaHelp);
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      std::string_view name = a, value;
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      } else {
        if (name != "--scenario" && name != "--mode")
          throw Usage{"opción desconocida: " + std::string(a)};
        if (i + 1 >= argc) throw Usage{"falta el valor de " + std::string(name)};
        value = argv[++i];
      }
      if (name == "--scenario")
        scenario = value;
      else if (name == "--mode")
        mode = value;
      else
        throw Usage{"opción desconocida: " + std::string(a)};
      continue;
    }
    if (file) throw Usage{"argumento de más: " + std::string(a)};
    file = a;
  }
  if (!file) throw Usage{"faltan argumentos"};
  const std::string_view modeName = mode.value_or("criteria");
  if (modeName != "criteria" && modeName != "scenarios")
    throw Usage{"modo desconocido: " + std::string(modeName) + " (criteria o scenarios)"};

  Store st;
  ReadProblemFile(st, std::string(*file), false);

  const int s = scenario ? ParseInt("--scenario", *scenario) : 0;
  if (s < 0 || s > st.Ns)
    throw Usage{"el problema no tiene el escenario " + std::to_string(s) + " (0 a " +
                std::to_string(st.Ns) + ")"};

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
  return Write(root.dump(2) + "\n");
}

}  // namespace

int RunGaia(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Usage& e) {
    std::fprintf(stderr, "orvanta-cli gaia: %s\n(\"orvanta-cli gaia --help\" explica el uso)\n",
                 e.message.c_str());
    return 2;
  }
}

}  // namespace orv::cli
