// The report command as a module: Qt Gui, the pictures and the report writers
// are loaded with it, and only by "orvanta-cli report" (see report_loader.cpp).
#include "commands.h"

extern "C" __attribute__((visibility("default"))) int OrvantaCliReport(int argc, char** argv) {
  return orv::cli::RunReport(argc, argv);
}
