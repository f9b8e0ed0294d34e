// The orvanta-cli subcommands, one file each (cmd_<name>.cpp). Each gets the
// whole argv (argv[1] is its name) and returns 0; a wrong command line is a
// UsageError and any other failure an exception, which main() reports with
// the shared exit code.
#pragma once

#include <string_view>

namespace orv::cli {

int RunCompute(int argc, char** argv);
int RunSample(int argc, char** argv);
int RunNew(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunStability(int argc, char** argv);
int RunGaia(int argc, char** argv);
int RunSort(int argc, char** argv);
int RunSelect(int argc, char** argv);
int RunExport(int argc, char** argv);
int RunImport(int argc, char** argv);
int RunReport(int argc, char** argv);
// Loads the report module and runs RunReport inside it.
int RunReportModule(int argc, char** argv);
int RunRank(int argc, char** argv);
// XMCDA folders (cmd_xmcda.cpp).
int RunImportXmcda(int argc, char** argv);
int RunExportXmcda(int argc, char** argv);

struct Command {
  std::string_view name;
  int (*run)(int argc, char** argv);
};

inline constexpr Command kCommands[] = {
    {"compute", RunCompute},     {"sample", RunSample}, {"new", RunNew},
    {"convert", RunConvert},     {"stability", RunStability},
    {"gaia", RunGaia},           {"sort", RunSort},     {"select", RunSelect},
    {"export", RunExport},       {"import", RunImport}, {"report", RunReportModule},
    {"rank", RunRank},
    {"import-xmcda", RunImportXmcda},
    {"export-xmcda", RunExportXmcda},
};

}  // namespace orv::cli
