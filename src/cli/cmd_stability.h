// orvanta-cli stability: the weight stability interval of every dimension.
#pragma once

namespace orv::cli {

// argv[1] is "stability". Returns the exit code; usage errors are reported
// here, errors reading the file are thrown to the caller.
int RunStability(int argc, char** argv);

}  // namespace orv::cli
