// orvanta-cli select: the PROMETHEE V selection of a problem as JSON.
#pragma once

namespace orv::cli {

// argv[1] is "select". Returns the exit code; usage errors (UsageError) and
// errors reading the file are thrown to main().
int RunSelect(int argc, char** argv);

}  // namespace orv::cli
