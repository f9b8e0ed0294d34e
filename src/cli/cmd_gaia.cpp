// orvanta-cli gaia: the GAIA plane of a problem, as JSON.
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "engine/gaia.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

int RunGaia(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--mode"}, {});
  if (args.help) return WriteStdout(txt::kGaiaHelp);
  ExpectPositionals(args, 1);
  const std::string_view modeName = Option(args, "--mode").value_or("criteria");
  if (modeName != "criteria" && modeName != "scenarios") throw UsageError{txt::UnknownMode(modeName)};

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  const int s = ScenarioOption(args, st);

  GaiaRequest req;
  req.Scenario = s;
  req.Mode = modeName == "scenarios" ? kGaiaScenarios : kGaiaCriteria;
  const GaiaResult g = ComputeGAIA(st, req);
  if (!g.Available) throw CommandError{txt::kGaiaNotAvailable};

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
