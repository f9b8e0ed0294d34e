// orvanta-cli gaia: the GAIA plane of a problem as JSON.
#pragma once

namespace orv::cli {

// argv[1] is "gaia". Returns the exit code; usage errors (UsageError) and
// errors reading the file are thrown to main().
int RunGaia(int argc, char** argv);

}  // namespace orv::cli
