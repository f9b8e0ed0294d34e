/*
 * Passes the command line to the start routine and returns its result.
 */
#include "shell/app_start.h"

int main(int argc, char** argv) { return orv::RunOrvanta(argc, argv); }
