// Loads the report module that sits beside the executable and runs the
// report command there. Its exceptions reach main() like any command's.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "cli_args.h"
#include "cli_texts.h"
#include "commands.h"

namespace orv::cli {

namespace {

constexpr const char* kModule = "orvanta-cli-report.so";

// Beside the executable (the build tree), else in the installed library
// folder, found from the program's folder.
std::string ModulePath() {
  std::string exe(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
  exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
  const std::string beside = dir + "/" + kModule;
  if (::access(beside.c_str(), F_OK) == 0) return beside;
  return dir + "/" ORV_REPORT_MODULE_DIR "/" + kModule;
}

}  // namespace

int RunReportModule(int argc, char** argv) {
  const std::string path = ModulePath();
  // Never closed: Qt keeps its own exit work inside it.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw CommandError{txt::ReportModuleMissing(::dlerror())};
  using Entry = int (*)(int, char**);
  auto run = reinterpret_cast<Entry>(::dlsym(module, "OrvantaCliReport"));
  if (!run) throw CommandError{txt::ReportModuleMissing(::dlerror())};
  return run(argc, argv);
}

}  // namespace orv::cli
