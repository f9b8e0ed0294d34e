// orvanta-cli select: the PROMETHEE V selection, as JSON.
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "engine/promv.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "stream_out.h"

namespace orv::cli {

namespace {

// Gives -1 when --timeout is absent, which RunSelect treats as no limit. The whole text must parse
// as a finite number of at least zero: "2.5" gives 2.5, while "2.5s", "inf", "nan" or "-1" throw
// UsageError.
double TimeoutOption(const Args& args) {
  auto v = Option(args, "--timeout");
  if (!v) return -1;
  double t = 0;
  auto res = std::from_chars(v->data(), v->data() + v->size(), t);
  if (v->empty() || res.ec != std::errc() || res.ptr != v->data() + v->size() ||
      !std::isfinite(t) || t < 0)
    throw UsageError{txt::BadTimeout(*v)};
  return t;
}

const char* StatusWord(SelStatus s) {
  switch (s) {
    case SelStatus::Optimal: return "optimal";
    case SelStatus::Infeasible: return "infeasible";
    case SelStatus::Interrupted: return "interrupted";
  }
  return "";
}

const char* Relation(int lge) { return lge < 0 ? "<=" : (lge == 0 ? "=" : ">="); }

}  // namespace

int RunSelect(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario", "--timeout"}, {});
  if (args.help) return WriteStdout(txt::kSelectHelp);
  ExpectPositionals(args, 1);
  const double timeout = TimeoutOption(args);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  // The window shows the first tab after opening a file.
  const int s = ScenarioOption(args, st, st.Ns >= 1 ? st.ScenOrder[1] : 0);

  // --timeout 0 gives up at once: "interrupted", nothing selected.
  std::atomic<bool> cancel{timeout == 0};
  // The solver gets the address of the local cancel flag, so the flag must outlive
  // SolveAndStoreSelection. A zero timeout leaves timeLimit unset and relies on the flag already
  // being true.
  SelOptions options;
  options.cancel = &cancel;
  if (timeout > 0) options.timeLimit = timeout;
  // The JSON below reads st.OptimalValue, OptimalSelection and OptimalLHS, so it is written only
  // after this call.
  const SelResult r = SolveAndStoreSelection(st, s, options);

  Out out;
  JsonWriter j(out);
  j.BeginObject();
  j.Field("scenario", s).Field("status", StatusWord(r.status)).Field("value", st.OptimalValue);
  j.Key("selected").BeginArray();
  for (int a = 1; a <= st.Na; ++a) {
    // Only actions whose selection entry is exactly 1 are listed, each with its phi in scenario s.
    if (st.OptimalSelection[a] != 1) continue;
    j.BeginObject().Field("id", a).Field("name", st.Actions[a].Name).Field("phi", st.Phi[a][s]);
    j.EndObject();
  }
  j.EndArray();
  j.Key("constraints").BeginArray();
  for (int k = 1; k <= st.NConstraints; ++k) {
    const TConstraint& c = st.Constraints[k];
    j.BeginObject();
    j.Field("index", k).Field("name", c.Name).Field("active", c.Active);
    j.Field("lhs", st.OptimalLHS[k]).Field("relation", Relation(c.LGE)).Field("rhs", c.B);
    // An inactive constraint always reports satisfied; an active one is checked by ConstraintHolds
    // against its left-hand side.
    j.Field("satisfied", !c.Active || ConstraintHolds(c, st.OptimalLHS[k]));
    j.EndObject();
  }
  j.EndArray();
  j.Field("nodes", static_cast<long long>(r.nodes));
  j.EndObject();
  j.End();
  return out.Finish();
}

}  // namespace orv::cli
