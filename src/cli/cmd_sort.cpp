// orvanta-cli sort: the PROMETHEE Sort classes of the sortable actions, as JSON.
#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "engine/sort.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

int RunSort(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario"}, {});
  if (args.help) return WriteStdout(txt::kSortHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  const int s = ScenarioOption(args, st, st.ScenOrder[1]);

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
