#include "cmd_stability.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "engine/sensitivity.h"
#include "doc/load.h"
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

}  // namespace

int RunStability(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--level"}, {});
  if (args.help) return WriteStdout(kStabilityHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  const int s = ScenarioOption(args, st);
  const int L = IntOption(args, "--level", kAllLevels);
  if (L < 1) throw UsageError{"--level espera un número mayor que 0: " + std::to_string(L)};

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
  return WriteStdout(root.dump(2) + "\n");
}


}  // namespace orv::cli
