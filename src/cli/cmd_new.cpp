// orvanta-cli new: writes a new problem of the given size with the defaults.
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv::cli {

// Takes the action, criterion and scenario counts as integer options and writes a default problem
// to the single path given.
int RunNew(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--actions", "--criteria", "--scenarios"}, {});
  if (args.help) return WriteStdout(txt::kNewHelp);
  ExpectPositionals(args, 1);
  const int na = IntOption(args, "--actions");
  const int nc = IntOption(args, "--criteria");
  const int ns = IntOption(args, "--scenarios");
  Store st;
  // NewProblem refuses sizes outside the limits. The error message quotes the requested counts
  // together with every limit: min and max actions, max criteria, max scenarios and max cells.
  if (!NewProblem(st, na, nc, ns))
    throw CommandError{txt::ProblemNotPossible(na, nc, ns, kMinActions, kMaxActions, kMaxCriteria,
                                               kMaxScenarios, kMaxProblemCells)};
  WriteProblemFile(st, std::string(args.positional[0]));
  return 0;
}

}  // namespace orv::cli
