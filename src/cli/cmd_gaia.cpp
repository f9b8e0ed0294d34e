// orvanta-cli gaia: the GAIA plane of a problem, as JSON.
#include <string>
#include <string_view>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "engine/gaia.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "stream_out.h"

namespace orv::cli {

int RunGaia(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--mode"}, {});
  if (args.help) return WriteStdout(txt::kGaiaHelp);
  ExpectPositionals(args, 1);
  const std::string_view modeName = Option(args, "--mode").value_or("criteria");
  // The mode is checked before the file is read, so a bad --mode fails without loading the
  // problem.
  if (modeName != "criteria" && modeName != "scenarios") throw UsageError{txt::UnknownMode(modeName)};

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  // ScenarioOption picks the scenario from --scenario, checked against this problem's scenarios.
  const int s = ScenarioOption(args, st);

  GaiaRequest req;
  req.Scenario = s;
  req.Mode = modeName == "scenarios" ? kGaiaScenarios : kGaiaCriteria;
  const GaiaResult g = ComputeGAIA(st, req);
  // When GAIA cannot be computed, the command fails with CommandError and prints nothing.
  if (!g.Available) throw CommandError{txt::kGaiaNotAvailable};

  Out out;
  JsonWriter j(out);
  j.BeginObject();
  j.Field("scenario", s).Field("mode", g.Mode == kGaiaScenarios ? "scenarios" : "criteria");
  // delta is written as an array of exactly three numbers.
  j.Numbers("delta", g.Delta.data(), 3);
  j.Key("actions").BeginArray();
  // Only the actions in g.Acts are listed. Their coordinates are indexed by action id, not by
  // position in Acts.
  for (int a : g.Acts) {
    j.BeginObject();
    j.Field("id", a).Field("name", st.Actions[a].Name);
    j.Field("u", g.U[a]).Field("v", g.V[a]).Field("w", g.W[a]);
    j.EndObject();
  }
  j.EndArray();
  j.Key("axes").BeginArray();
  // Axes are numbered 1..m, matching VarName and AxisU/V/W.
  for (int k = 1; k <= g.m; ++k) {
    j.BeginObject();
    j.Field("index", k).Field("name", g.VarName[k]);
    j.Field("u", g.AxisU[k]).Field("v", g.AxisV[k]).Field("w", g.AxisW[k]);
    j.EndObject();
  }
  j.EndArray();
  // The key "stick" is always present: three numbers when there is a stick, otherwise null.
  if (g.HasStick) j.Numbers("stick", g.Stick.data(), 3);
  else j.NullField("stick");
  j.EndObject();
  j.End();
  return out.Finish();
}

}  // namespace orv::cli
