// orvanta-cli stability: the stability interval of each dimension's weight, as JSON.
#include <algorithm>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "engine/sensitivity.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "stream_out.h"

namespace orv::cli {

int RunStability(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--level"}, {});
  if (args.help) return WriteStdout(txt::kStabilityHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);

  const int s = ScenarioOption(args, st);
  const int L = IntOption(args, "--level", kAllLevels);
  // Checked before any output, so a bad level writes no partial JSON.
  if (L < 1) throw UsageError{txt::LevelNotPositive(L)};

  Out out;
  JsonWriter json(out);
  json.BeginObject();
  // The level reported is clamped to the number of active actions, or 0 when there are none:
  // --level 5 with 3 active actions prints 3, though CalcIt still gets the unclamped L.
  json.Field("scenario", s).Field("level", st.NaActive > 0 ? std::min(L, st.NaActive) : 0);
  json.Key("dimensions").BeginArray();
  for (int j = 1; j <= st.NDims; ++j) {
    // One interval per dimension 1..NDims; lo and hi are CalcIt's bounds for that dimension's
    // weight in scenario s.
    const StabilityResult r = CalcIt(st, s, j, L);
    json.BeginObject();
    json.Field("index", j).Field("name", st.DimName[j]).Field("weight", st.DimWeight[j][s]);
    json.Field("lo", r.Lo).Field("hi", r.Hi);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.End();
  return out.Finish();
}

}  // namespace orv::cli
