// orvanta-cli: reads, computes, creates and converts problem files without
// the windows. Every failure is a message on stderr and exit code kExitError.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"
#include "files/problem_file.h"

using namespace orv::cli;

int main(int argc, char** argv) {
  // A closed output pipe is an error to report, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  // So is the file-size limit: the save reports "File too large".
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs(txt::kUsage, stderr);
    return kExitError;
  }
  const std::string_view cmd = argv[1];
  const char* program = txt::kProgram.data();
  try {
    if (IsHelp(cmd)) return WriteStdout(txt::kUsage);
    if (cmd == "--version" || cmd == "-V") return WriteStdout("orvanta-cli " ORV_VERSION "\n");
    for (const Command& c : kCommands)
      if (c.name == cmd) return c.run(argc, argv);
    std::fprintf(stderr, "%s: %s\n\n%s", program, txt::UnknownCommand(cmd).c_str(), txt::kUsage);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s %s: %s\n%s\n", program, argv[1], e.message.c_str(),
                 txt::SeeHelp(cmd).c_str());
  } catch (const CommandError& e) {
    std::fprintf(stderr, "%s %s: %s\n", program, argv[1], e.message.c_str());
  } catch (const orv::LegacyLayoutError& e) {
    std::fprintf(stderr, "%s: %s\n%s\n", program, e.what(),
                 cmd == "convert" ? txt::kLegacyHintConvert : txt::kLegacyHintOther);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: %s\n", program, txt::kOutOfMemory);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  }
  return kExitError;
}
