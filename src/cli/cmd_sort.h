// orvanta-cli sort: the PROMETHEE Sort classes of the sortable actions.
#pragma once

namespace orv::cli {

// argv[1] is "sort". Returns the exit code; usage errors (UsageError) and
// errors reading the file are thrown to main().
int RunSort(int argc, char** argv);

}  // namespace orv::cli
