// Argument handling shared by the orvanta-cli subcommands.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {
struct Store;
}

namespace orv::cli {

// The exit code of every failure.
inline constexpr int kExitError = 2;

// A wrong command line; main() prints it with a pointer to --help.
struct UsageError {
  std::string message;
};

// A command that cannot do what was asked of it; main() prints the message.
struct CommandError {
  std::string message;
};

bool IsHelp(std::string_view a);

struct Args {
  std::vector<std::string_view> positional;
  std::vector<std::pair<std::string_view, std::string>> options;
  bool help = false;
};

// A value of a valued option that takes the next argument as well: with
// {"--layout", "criterion"}, "--layout criterion 3" gives "criterion 3".
struct TwoWordValue {
  std::string_view option, word;
};

// Parses argv[2..]: "--name value" and "--name=value" for the valued options,
// bare flags, positionals, --help/-h; "--" ends the options. Anything else
// is a UsageError.
Args ParseArgs(int argc, char** argv, std::initializer_list<std::string_view> valued,
               std::initializer_list<std::string_view> flags,
               std::initializer_list<TwoWordValue> twoWord = {});
// The last value given for an option.
std::optional<std::string_view> Option(const Args& args, std::string_view name);
// Exactly n positionals.
void ExpectPositionals(const Args& args, std::size_t n);
// A whole integer option; fallback when absent (nullopt: required).
int IntOption(const Args& args, std::string_view name, std::optional<int> fallback = {});
// --scenario S, 0..Ns; fallback when absent (0: all scenarios aggregated).
int ScenarioOption(const Args& args, const Store& st, int fallback = 0);

// Writes to stdout: 0, or kExitError when the write fails (closed pipe, full disk).
int WriteStdout(const std::string& text);

}  // namespace orv::cli
