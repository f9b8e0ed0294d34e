// orvanta-cli stability: the stability interval of each dimension's weight, as JSON.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "engine/sensitivity.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

int RunStability(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--level"}, {});
  if (args.help) return WriteStdout(txt::kStabilityHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  const int s = ScenarioOption(args, st);
  const int L = IntOption(args, "--level", kAllLevels);
  if (L < 1) throw UsageError{txt::LevelNotPositive(L)};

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
