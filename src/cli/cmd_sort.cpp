// orvanta-cli sort: the PROMETHEE Sort classes of the sortable actions, as JSON.
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "engine/sort.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "stream_out.h"

namespace orv::cli {

int RunSort(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario"}, {});
  if (args.help) return WriteStdout(txt::kSortHelp);
  ExpectPositionals(args, 1);

  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  // Defaults to the first scenario in ScenOrder.
  const int s = ScenarioOption(args, st, st.ScenOrder[1]);

  Out out;
  JsonWriter j(out);
  j.BeginObject();
  j.Field("scenario", s).Field("profiles", st.SortLimitProfiles ? "limiting" : "central");
  j.Key("classes").BeginArray();
  // Classes run from 0 through LastClass inclusive, so a LastClass of 3 lists four.
  for (int k = 0; k <= st.LastClass; ++k)
    j.BeginObject().Field("index", k).Field("name", st.Classes[k].Name).EndObject();
  j.EndArray();
  j.Key("actions").BeginArray();
  for (int a = 1; a <= st.Na; ++a) {
    // Actions that IsSortable rejects are left out entirely rather than written with null bounds.
    if (!IsSortable(st, a)) continue;
    j.BeginObject();
    j.Field("id", a).Field("name", st.Actions[a].Name);
    const TSortCell& cell = SortCellOf(st, a, s);
    // Bounds are printed only for an assigned action under limiting profiles; central profiles or
    // no assignment give null for both. The cast to int drops any fraction of the stored bounds.
    if (cell.Assigned && st.SortLimitProfiles) {
      j.Field("low", static_cast<int>(cell.SortLow[kSortPhi]));
      j.Field("high", static_cast<int>(cell.SortHigh[kSortPhi]));
    } else {
      j.NullField("low").NullField("high");
    }
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  j.End();
  return out.Finish();
}

}  // namespace orv::cli
