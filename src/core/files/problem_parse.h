// The problem-file reader without the result tables, for the one caller
// that sizes them itself once the file's bytes are released (doc/load.cpp):
// at the size limits the bytes and the results need not be held together.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"

namespace orv {

// ParseProblem (files/problem_file.h) without the SizeTables at its end:
// the inputs are read and sized, every computed table is empty.
Store ParseProblemInputs(std::string_view bytes, const std::string& name, bool legacy,
                         const ProblemInputs* session = nullptr);

}  // namespace orv
