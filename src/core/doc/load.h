// Opening a problem: parse, validate, swap, compute. The one unit above the
// file formats and the engine; the reader itself computes nothing.
#pragma once

#include <string>
#include <string_view>

#include "files/problem_file.h"
#include "model/store.h"

namespace orv {

// Reads the problem file at path into st and runs the full computation.
// The file is read into a fresh store that replaces st only when the whole
// file was read and computed: on any error st is left exactly as it was and
// FileError (or NotAProblemFileError) is thrown, naming the file, the line
// and what was expected there. legacy reads the layout of older files.
void ReadProblemFile(Store& st, const std::string& path, bool legacy = false);

// The same from bytes already in memory; name stands for the file in
// messages.
void ReadProblemBytes(Store& st, std::string_view bytes, const std::string& name,
                      bool legacy = false);

}  // namespace orv
