// Whole-file input and output for the program's files. Errors are FileError
// exceptions whose message names the file.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Files larger than this are refused before reading: the largest problem the
// size rule allows is a few tens of megabytes.
inline constexpr std::size_t kMaxFileBytes = 512u << 20;

// Reads the whole file at once.
std::string ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the target's folder, flushes it to the
// disk and renames it over the target. On any failure the temporary file is
// removed, the target is left as it was, and FileError is thrown. An existing
// target keeps its permissions; a symbolic link is followed.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace orv
