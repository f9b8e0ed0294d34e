// orvanta-cli compute: the PROMETHEE II ranking of every scenario, as JSON or CSV.
#include <algorithm>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "stream_out.h"

namespace orv::cli {

namespace {

// Quotes a CSV field only when it holds a comma, a double quote, CR or LF, doubling each inner
// quote. For example, a"b,c becomes "a""b,c", and a plain name is written as it is.
void CsvField(Out& out, const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) {
    out.Put(s);
    return;
  }
  out.Put('"');
  for (char c : s) {
    if (c == '"') out.Put('"');
    out.Put(c);
  }
  out.Put('"');
}

// Ranked actions of scenario index s: positions 1..NaActive of Order. The
// ranking visits the action tables in no order of their own: the rows a few
// places ahead are asked for early, or every row is a wait on memory.
template <typename F>
void ForEachRanked(const Store& st, int s, F f) {
  // Prefetch distance: while position p is handled, the action at position p+8 is requested from
  // memory.
  constexpr int kAhead = 8;
  // Positions start at 1, so Order[0] is never read. Capping at Order.size()-1 keeps Order[p] in
  // bounds. An empty Order gives last = -1 and no rows.
  const int last = std::min(st.NaActive, static_cast<int>(st.Order.size()) - 1);
  for (int p = 1; p <= last; ++p) {
    if (p + kAhead <= last) {
      const int b = st.Order[p + kAhead][s];
      // Ids outside 1..Na are not prefetched, since they would index past the tables.
      if (b >= 1 && b <= st.Na) {
        __builtin_prefetch(&st.Actions[b]);
        __builtin_prefetch(&st.PhiPlus[b][s]);
        __builtin_prefetch(&st.PhiMinus[b][s]);
        __builtin_prefetch(&st.Phi[b][s]);
      }
    }
    const int a = st.Order[p][s];
    // Such ids are skipped without renumbering, so the positions passed to f can have gaps.
    if (a < 1 || a > st.Na) continue;
    f(p, a);
  }
}

// Writes one JSON object: the file name, the action, criterion and scenario counts, and a results
// array with a ranking per scenario.
void ComputeJson(Out& out, const Store& st, const std::string& file) {
  JsonWriter j(out);
  j.BeginObject();
  j.Field("file", file).Field("actions", st.Na).Field("criteria", st.Nc).Field("scenarios", st.Ns);
  j.Key("results").BeginArray();
  // Runs from scenario index 0 through Ns inclusive, which is Ns+1 entries.
  for (int s = 0; s <= st.Ns; ++s) {
    j.BeginObject();
    j.Field("scenario", s).Field("name", st.Scenarios[s].Name);
    j.Key("ranking").BeginArray();
    ForEachRanked(st, s, [&](int p, int a) {
      j.BeginObject();
      j.Field("position", p).Field("id", a).Field("name", st.Actions[a].Name);
      j.Field("phi_plus", st.PhiPlus[a][s]).Field("phi_minus", st.PhiMinus[a][s]);
      j.Field("phi", st.Phi[a][s]);
      j.EndObject();
    });
    j.EndArray();
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  j.End();
}

// Writes one CSV row per ranked action per scenario, under a single header. Names go through
// CsvField, and the three flows use the shortest form that reads back as the same number.
void ComputeCsv(Out& out, const Store& st) {
  out.Put("scenario,scenario_name,position,id,name,phi_plus,phi_minus,phi\n");
  for (int s = 0; s <= st.Ns; ++s) {
    ForEachRanked(st, s, [&](int p, int a) {
      out.Int(s);
      out.Put(',');
      CsvField(out, st.Scenarios[s].Name);
      out.Put(',');
      out.Int(p);
      out.Put(',');
      out.Int(a);
      out.Put(',');
      CsvField(out, st.Actions[a].Name);
      for (double v : {st.PhiPlus[a][s], st.PhiMinus[a][s], st.Phi[a][s]}) {
        out.Put(',');
        out.Shortest(v);
      }
      out.Put('\n');
    });
  }
}

}  // namespace

int RunCompute(int argc, char** argv) {
  // --format takes a value and there are no flag options.
  Args args = ParseArgs(argc, argv, {"--format"}, {});
  if (args.help) return WriteStdout(txt::kComputeHelp);
  ExpectPositionals(args, 1);
  // Without --format, the output is JSON. Any value other than json or csv is a usage error.
  const std::string format(Option(args, "--format").value_or("json"));
  if (format != "json" && format != "csv")
    throw UsageError{txt::UnknownFormat(format)};
  const std::string file(args.positional[0]);
  Store st;
  // Passing false reads the current file format, not the older one that convert accepts with
  // --legacy.
  ReadProblemFile(st, file, false);
  Out out;
  if (format == "json") ComputeJson(out, st, file);
  else ComputeCsv(out, st);
  // The exit code comes from Out::Finish.
  return out.Finish();
}

}  // namespace orv::cli
