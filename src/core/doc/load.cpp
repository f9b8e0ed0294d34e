#include "doc/load.h"

#include <utility>

#include "engine/compute.h"
#include "files/file_io.h"

namespace orv {

void ReadProblemBytes(Store& st, std::string_view bytes, const std::string& name, bool legacy) {
  Store fresh = ParseProblem(bytes, name, legacy, &st.Inputs());
  // Compute rebuilds the active lists and the sorting profiles before the
  // unicriterion flows, which depend on them.
  Compute(fresh, -1, -1);
  st = std::move(fresh);
}

void ReadProblemFile(Store& st, const std::string& path, bool legacy) {
  // The signature is checked on the first bytes, before the rest is read.
  const std::string bytes =
      ReadWholeFile(path, [&](std::string_view head) { CheckProblemSignature(head, path); });
  ReadProblemBytes(st, bytes, path, legacy);
}

}  // namespace orv
