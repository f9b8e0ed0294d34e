// Reads arbitrary bytes as a problem file, in both modes. Whatever reads
// must compute without fault and survive a write and a second read that
// gives the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "doc/load.h"
#include "files/problem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool legacy : {false, true}) {
    orv::Store st;
    try {
      orv::ReadProblemBytes(st, bytes, "fuzz.qzg", legacy);
    } catch (const orv::FileError&) {
      continue;
    }
    const std::string once = orv::FormatProblemFile(st);
    orv::Store again;
    try {
      again = orv::ParseProblem(once, "again.qzg", false, &st);
    } catch (const orv::FileError& e) {
      std::fprintf(stderr, "a written file does not read back: %s\n", e.what());
      std::abort();
    }
    if (orv::FormatProblemFile(again) != once) {
      std::fprintf(stderr, "reading and writing again changed the file\n");
      std::abort();
    }
  }
  return 0;
}
