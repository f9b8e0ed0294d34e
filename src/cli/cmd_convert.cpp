// orvanta-cli convert: reads a problem (an older one with --legacy) and writes it again.
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"

namespace orv::cli {

int RunConvert(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {}, {"--legacy"});
  if (args.help) return WriteStdout(txt::kConvertHelp);
  ExpectPositionals(args, 2);
  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), Option(args, "--legacy").has_value());
  WriteProblemFile(st, std::string(args.positional[1]));
  return 0;
}

}  // namespace orv::cli
