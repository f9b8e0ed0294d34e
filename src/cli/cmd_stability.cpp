#include "cmd_stability.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sensitivity.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

namespace {

constexpr const char* kStabilityHelp =
    "Uso: orvanta-cli stability FILE [--scenario S] [--level L]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, el intervalo de estabilidad del peso de cada dimensión: el tramo de pesos\n"
    "(de 0 a 1) dentro del cual no cambia el orden de las L primeras alternativas de la\n"
    "clasificación PROMETHEE II, las demás dimensiones conservando sus proporciones.\n"
    "\n"
    "  --scenario S   número del escenario; 0 (por defecto) es el conjunto de todos\n"
    "  --level L      número de primeras posiciones (por defecto todas; más de las que\n"
    "                 hay cuenta como todas)\n";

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
  std::optional<std::string_view> file, scenario, level;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") return Write(kStabilityHelp);
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      std::string_view name = a, value;
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      } else {
        if (name != "--scenario" && name != "--level")
          throw Usage{"opción desconocida: " + std::string(a)};
        if (i + 1 >= argc) throw Usage{"falta el valor de " + std::string(name)};
        value = argv[++i];
      }
      if (name == "--scenario")
        scenario = value;
      else if (name == "--level")
        level = value;
      else
        throw Usage{"opción desconocida: " + std::string(a)};
      continue;
    }
    if (file) throw Usage{"argumento de más: " + std::string(a)};
    file = a;
  }
  if (!file) throw Usage{"faltan argumentos"};

  Store st;
  ReadProblemFile(st, std::string(*file), false);

  const int s = scenario ? ParseInt("--scenario", *scenario) : 0;
  if (s < 0 || s > st.Ns)
    throw Usage{"el problema no tiene el escenario " + std::to_string(s) + " (0 a " +
                std::to_string(st.Ns) + ")"};
  const int L = level ? ParseInt("--level", *level) : kAllLevels;
  if (L < 1) throw Usage{"--level espera un número mayor que 0: " + std::to_string(L)};

  nlohmann::ordered_json root;
  root["scenario"] = s;
  root["level"] = st.NaActive > 0 ? std::min(L, st.NaActive) : 0;
  nlohmann::ordered_json dims = nlohmann::ordered_json::array();
  for (int j = 1; j <= st.NDims; ++j) {
    const StabilityResult r = CalcIt(st, s, j, L);
    nlohmann::ordered_json d;
    d["index"] = j;
    d["name"] = st.DimName[j];
    d["weight"] = st.DimWeight[j][s];
    d["lo"] = r.Lo;
    d["hi"] = r.Hi;
    dims.push_back(std::move(d));
  }
  root["dimensions"] = std::move(dims);
  return Write(root.dump(2) + "\n");
}

}  // namespace

int RunStability(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Usage& e) {
    std::fprintf(stderr,
                 "orvanta-cli stability: %s\n(\"orvanta-cli stability --help\" explica el uso)\n",
                 e.message.c_str());
    return 2;
  }
}

}  // namespace orv::cli
