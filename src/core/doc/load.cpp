#include "doc/load.h"

#include <utility>

#include "engine/compute.h"
#include "files/file_io.h"
#include "files/problem_parse.h"

namespace orv {

namespace {

void ComputeAndSwap(Store& st, Store&& fresh) {
  SizeTables(fresh);
  // Compute rebuilds the active lists and the sorting profiles before the
  // unicriterion flows, which depend on them.
  Compute(fresh, -1, -1);
  st = std::move(fresh);
}

}  // namespace

void ReadProblemBytes(Store& st, std::string_view bytes, const std::string& name, bool legacy) {
  ComputeAndSwap(st, ParseProblemInputs(bytes, name, legacy, &st.Inputs()));
}

void ReadProblemFile(Store& st, const std::string& path, bool legacy) {
  // The file's bytes are gone before the computation takes its memory.
  ComputeAndSwap(st, [&] {
    // The signature is checked on the first bytes, before the rest is read.
    const std::string bytes =
        ReadWholeFile(path, [&](std::string_view head) { CheckProblemSignature(head, path); });
    return ParseProblemInputs(bytes, path, legacy, &st.Inputs());
  }());
}

}  // namespace orv
