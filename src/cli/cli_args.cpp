/*
 * Turns the arguments after the subcommand into an Args of positionals and named options, then
 * answers queries on it, throwing UsageError for a wrong command line. ParseArgs runs first;
 * Option, ExpectPositionals, IntOption and ScenarioOption read its result. The string_views handed
 * back point into argv or into the strings Args owns.
 */
#include "cli_args.h"

#include <charconv>
#include <cstdio>

#include "cli_texts.h"

#include "model/store.h"

namespace orv::cli {

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h"; }

Args ParseArgs(int argc, char** argv, std::initializer_list<std::string_view> valued,
               std::initializer_list<std::string_view> flags,
               std::initializer_list<TwoWordValue> twoWord) {
  Args out;
  bool optionsEnded = false;
  // argv[1] is the subcommand, so the scan starts at 2.
  for (int i = 2; i < argc; ++i) {
    std::string_view a = argv[i];
    // After "--" every argument is a file name, even one that starts with "-".
    if (optionsEnded) {
      out.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (IsHelp(a)) {
      out.help = true;
      continue;
    }
    // Only arguments starting with "--" and longer than it are options; a single-dash argument
    // other than -h becomes a positional.
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      std::string_view name = a, value;
      bool hasValue = false;
      if (auto eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        hasValue = true;
      }
      bool known = false;
      for (auto v : valued)
        if (name == v) {
          known = true;
          if (!hasValue) {
            if (i + 1 >= argc) throw UsageError{txt::MissingValue(name)};
            // Without "=", a valued option takes the next argument as its value, whatever that
            // argument starts with.
            value = argv[++i];
          }
        }
      // A flag written with "=value" stays unknown unless the same name is also valued; a flag's
      // stored value is empty.
      for (auto f : flags)
        if (name == f && !hasValue) known = true;
      if (!known) throw UsageError{txt::UnknownOption(a)};
      std::string full(value);
      for (const TwoWordValue& t : twoWord)
        if (name == t.option && value == t.word) {
          if (i + 1 >= argc) throw UsageError{txt::MissingValue(std::string(name) + " " + full)};
          full += " ";
          full += argv[++i];
        }
      out.options.emplace_back(name, std::move(full));
      continue;
    }
    out.positional.push_back(a);
  }
  return out;
}

std::optional<std::string_view> Option(const Args& args, std::string_view name) {
  std::optional<std::string_view> v;
  // Later values replace earlier ones: "--level 2 --level 5" gives "5".
  for (const auto& [n, value] : args.options)
    if (n == name) v = value;
  return v;
}

void ExpectPositionals(const Args& args, std::size_t n) {
  if (args.positional.size() < n) throw UsageError{txt::kMissingArguments};
  if (args.positional.size() > n)
    throw UsageError{txt::ExtraArgument(args.positional[n])};
}

int IntOption(const Args& args, std::string_view name, std::optional<int> fallback) {
  auto v = Option(args, name);
  if (!v) {
    if (fallback) return *fallback;
    throw UsageError{txt::MissingOption(name)};
  }
  int n = 0;
  auto res = std::from_chars(v->data(), v->data() + v->size(), n);
  // The whole text must parse: "", "12x", "+3" and values beyond int's range all fail.
  if (v->empty() || res.ec != std::errc() || res.ptr != v->data() + v->size())
    throw UsageError{txt::NotAnInteger(name, *v)};
  return n;
}

int ScenarioOption(const Args& args, const Store& st, int fallback) {
  const int s = IntOption(args, "--scenario", fallback);
  if (s < 0 || s > st.Ns) throw UsageError{txt::NoSuchScenario(s, st.Ns)};
  return s;
}

int WriteStdout(const std::string& text) {
  // The fflush is checked as well as the write count, so a failure still held in the buffer is
  // also reported.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: %s\n", txt::kProgram.data(), txt::kOutputNotWritten);
    return kExitError;
  }
  return 0;
}

}  // namespace orv::cli
