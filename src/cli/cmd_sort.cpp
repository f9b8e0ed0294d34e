#include "cmd_sort.h"

#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "doc/load.h"
#include "engine/sort.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

namespace {

constexpr const char* kSortHelp =
    "Uso: orvanta-cli sort FILE [--scenario S]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, la asignación PROMETHEE Sort: las clases 0..K y, para cada alternativa a\n"
    "clasificar (por su id), el intervalo de clases [low, high] según su flujo neto\n"
    "(PROMETHEE II). low y high son null cuando la alternativa no queda asignada\n"
    "(escenario 0, umbral relativo sobre una evaluación no positiva) y con perfiles\n"
    "centrales, que dan distancias y no clases.\n"
    "\n"
    "  --scenario S   número del escenario; por defecto el de la primera pestaña\n";

}  // namespace

int RunSort(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario"}, {});
  if (args.help) return WriteStdout(kSortHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  const int s = IntOption(args, "--scenario", st.ScenOrder[1]);
  if (s < 0 || s > st.Ns)
    throw UsageError{"el problema no tiene el escenario " + std::to_string(s) + " (0 a " +
                     std::to_string(st.Ns) + ")"};

  nlohmann::ordered_json root;
  root["scenario"] = s;
  root["profiles"] = st.SortLimitProfiles ? "limiting" : "central";
  nlohmann::ordered_json classes = nlohmann::ordered_json::array();
  for (int j = 0; j <= st.LastClass; ++j)
    classes.push_back({{"index", j}, {"name", st.Classes[j].Name}});
  root["classes"] = std::move(classes);
  nlohmann::ordered_json actions = nlohmann::ordered_json::array();
  for (int a = 1; a <= st.Na; ++a) {
    if (!IsSortable(st, a)) continue;
    nlohmann::ordered_json e;
    e["id"] = a;
    e["name"] = st.Actions[a].Name;
    const TSortCell& cell = SortCellOf(st, a, s);
    if (cell.Assigned && st.SortLimitProfiles) {
      e["low"] = static_cast<int>(cell.SortLow[kSortPhi]);
      e["high"] = static_cast<int>(cell.SortHigh[kSortPhi]);
    } else {
      e["low"] = nullptr;
      e["high"] = nullptr;
    }
    actions.push_back(std::move(e));
  }
  root["actions"] = std::move(actions);
  return WriteStdout(root.dump(2) + "\n");
}

}  // namespace orv::cli
