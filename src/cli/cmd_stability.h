// orvanta-cli stability: the weight stability interval of every dimension.
#pragma once

namespace orv::cli {

// argv[1] is "stability". Returns the exit code; usage errors (UsageError)
// and errors reading the file are thrown to main().
int RunStability(int argc, char** argv);

}  // namespace orv::cli
