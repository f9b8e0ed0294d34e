// orvanta-cli export: the tables of "Exportar datos" as delimited text.
#include <charconv>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "cmd_delimited.h"
#include "commands.h"
#include "doc/load.h"
#include "files/delimited.h"
#include "model/store.h"

namespace orv::cli {

int RunExport(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--scenario", "--delimiter"}, {"--quotes"});
  if (args.help) return WriteStdout(txt::kExportHelp);
  ExpectPositionals(args, 2);
  ExportOptions opt;
  // All four tables are requested. Only the delimiter, the quoting and the scenario come from
  // options.
  opt.Evaluations = opt.Preferences = opt.UniFlows = opt.Ranking = true;
  opt.Format = DelimitedOption(args);
  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  const std::string_view scen = Option(args, "--scenario").value_or("all");
  if (scen != "all") {
    // The whole value must parse as an integer. "", "2x" and " 2" are rejected as malformed. "-1"
    // parses but then fails the range check against 0..Ns.
    auto r = std::from_chars(scen.data(), scen.data() + scen.size(), opt.Scen);
    if (scen.empty() || r.ec != std::errc() || r.ptr != scen.data() + scen.size())
      throw UsageError{txt::BadScenario(scen)};
    if (opt.Scen < 0 || opt.Scen > st.Ns) throw UsageError{txt::NoSuchScenario(opt.Scen, st.Ns)};
  }
  // Numbers are formatted with the problem's own number format.
  WriteExportFile(st, opt, ProblemNumberFormat(st), std::string(args.positional[1]));
  return 0;
}

}  // namespace orv::cli
