// Whole-file input and output for the program's files. Errors are FileError
// exceptions whose message names the file.
#pragma once

#include <cstddef>
#include <functional>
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

// Opens path only when it is a regular file (a FIFO or a device is refused
// without blocking, naming what the path is), and reads it whole. check, when
// given, sees the first bytes (up to kHeadBytes, fewer for a shorter file)
// before anything else is read and may throw to refuse the file.
inline constexpr std::size_t kHeadBytes = 64;
// Files larger than limit are refused as too large.
std::string ReadWholeFile(const std::string& path,
                          const std::function<void(std::string_view head)>& check = {},
                          std::size_t limit = kMaxFileBytes);

// Saves bytes at path without ever leaving a half-written file in the
// target's place: they go to a temporary file in the target's folder, which
// is flushed and renamed over the target. On any failure the target is left
// as it was, the temporary file is removed and FileError is thrown.
//  - A symbolic link is followed (a dangling one: its target is created); a
//    target that exists and is not a regular file is refused.
//  - A read-only target is refused ("El archivo <nombre> es de solo
//    lectura.").
//  - The new file keeps the owner, group and mode of the one it replaces,
//    as far as the process may set them.
//  - In a folder where no file can be created, an existing writable target
//    is overwritten in place once the space for the new content is secured
//    (see WriteInPlace in file_io.cpp for what that can promise).
//  - Temporary files of the same target left by a killed save are removed.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A file written piece by piece and put in place only when complete, with
// the rules of WriteFileAtomically (except the overwrite in place: a folder
// where no file can be created refuses). Until Commit the target is left as
// it was; destroying the writer before Commit removes the temporary file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  void Write(std::string_view bytes);
  void Commit();
  // The temporary file, for a signal handler that must remove it.
  const std::string& TempPath() const { return tmp_; }

 private:
  std::string path_, target_, tmp_;
  int fd_ = -1;
  long long written_ = 0;
};

// The hidden name of the temporary files of a target named name: short
// enough for any file system, the same for every save of that target.
std::string TempPrefixFor(std::string_view name);

}  // namespace orv
