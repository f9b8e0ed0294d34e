// orvanta-cli import: a delimited table into the scenario of the first tab,
// computed and written as a problem file.
#include <charconv>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "cmd_delimited.h"
#include "commands.h"
#include "doc/load.h"
#include "doc/recompute.h"
#include "files/delimited.h"
#include "files/file_io.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

int RunImport(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--layout", "--delimiter"}, {"--quotes"},
                        {{"--layout", "criterion"}});
  if (args.help) return WriteStdout(txt::kImportHelp);
  ExpectPositionals(args, 3);
  ImportOptions opt;
  opt.Format = DelimitedOption(args);
  std::string_view critPos;
  // Without --layout, opt.Layout keeps the default from ImportOptions.
  if (auto layout = Option(args, "--layout")) {
    if (*layout == "complete") opt.Layout = ImportLayout::Complete;
    else if (*layout == "evaluations") opt.Layout = ImportLayout::Evaluations;
    else if (layout->substr(0, 10) == "criterion ") {
      opt.Layout = ImportLayout::Criterion;
      critPos = layout->substr(10);
    } else {
      throw UsageError{txt::UnknownLayout(*layout)};
    }
  }
  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  // The position is checked only after the problem is read, since its range depends on st.Nc. With
  // Nc = 4, "0", "5" and "2a" are all rejected.
  if (opt.Layout == ImportLayout::Criterion) {
    auto r = std::from_chars(critPos.data(), critPos.data() + critPos.size(), opt.CritPos);
    if (critPos.empty() || r.ec != std::errc() || r.ptr != critPos.data() + critPos.size() ||
        opt.CritPos < 1 || opt.CritPos > st.Nc)
      throw UsageError{txt::NoSuchCriterion(critPos, st.Nc)};
  }
  // Every problem opens on its first tab.
  opt.Scen = st.ScenOrder[1];
  // The table path is also passed to ParseImportTable, which receives it after the file contents.
  const std::string table(args.positional[1]);
  // The table is first parsed into a staged form against the store. Only then is it applied, and
  // the result computed from what the apply reports as changed.
  const StagedTable staged =
      ParseImportTable(st, ReadWholeFile(table), opt, ProblemNumberFormat(st), table);
  ComputeAfterChange(st, ApplyImportTable(st, staged));
  // The result goes to the third path, separate from the problem that was read.
  WriteProblemFile(st, std::string(args.positional[2]));
  return 0;
}

}  // namespace orv::cli
