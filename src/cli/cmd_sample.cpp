// orvanta-cli sample: writes the sample problem.
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv::cli {

// Takes no options and one positional, the path to write; the sample problem is built in an empty
// Store and saved there, with any failure left to main() as an exception.
int RunSample(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {}, {});
  if (args.help) return WriteStdout(txt::kSampleHelp);
  ExpectPositionals(args, 1);
  Store st;
  LoadSampleProblem(st);
  WriteProblemFile(st, std::string(args.positional[0]));
  return 0;
}

}  // namespace orv::cli
