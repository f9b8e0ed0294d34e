// orvanta-cli import-xmcda and export-xmcda: a folder of XMCDA v3 files to a
// problem file and back, with the results of one scenario.
#include <cstdio>
#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "cli_xmcda_texts.h"
#include "commands.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "files/xmcda.h"
#include "files/xmcda_texts.h"
#include "model/store.h"

namespace orv::cli {

int RunImportXmcda(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {}, {});
  if (args.help) return WriteStdout(txt::kImportXmcdaHelp);
  ExpectPositionals(args, 2);
  const XmcdaImport in = ReadXmcdaFolder(std::string(args.positional[0]));
  WriteProblemFile(in.Problem, std::string(args.positional[1]));
  if (!in.Skipped.empty())
    std::fprintf(stderr, "%s %s: %s: %s\n", txt::kProgram.data(), argv[1], txt::kWarning,
                 SkippedMessage(in.Skipped).c_str());
  return 0;
}

int RunExportXmcda(int argc, char** argv) {
  const Args args = ParseArgs(argc, argv, {"--scenario"}, {"--force"});
  if (args.help) return WriteStdout(txt::kExportXmcdaHelp);
  ExpectPositionals(args, 2);
  const std::string dir(args.positional[1]);
  const bool force = Option(args, "--force").has_value();
  // Refused before the problem is read and computed.
  if (!force && XmcdaFolderState(dir) == FolderState::NotEmpty)
    throw CommandError{xmltxt::FolderNotEmpty(dir) + " " + txt::kForceHint};
  Store st;
  ReadProblemFile(st, std::string(args.positional[0]), false);
  const int s = ScenarioOption(args, st, st.ScenOrder[1]);
  if (s == 0) throw UsageError{xmltxt::NoScenarioParameters()};
  WriteXmcdaFolder(FormatXmcda(st, s), dir, force);
  return 0;
}

}  // namespace orv::cli
