/*
 * Resolves picture paths taken from problem files to local files and reads them without blocking.
 * FindPictureFile tries the path as given or against each base folder, then a case-insensitive
 * match of its last folder and name under each base, and accepts a candidate only when Usable,
 * which stats the name, says it is a regular file within kMaxPictureBytes. ReadPictureBytes
 * repeats the type and size check on the opened descriptor, so a name that changed after
 * FindPictureFile is still refused.
 */
#include "files/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orv {

namespace fs = std::filesystem;

namespace {

// stat follows symbolic links, so a link to a regular file of allowed size counts as usable.
bool Usable(const fs::path& p) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0) return false;
  return S_ISREG(sb.st_mode) && static_cast<std::uintmax_t>(sb.st_size) <= kMaxPictureBytes;
}

// Lowers ASCII letters only; other bytes, including those of UTF-8 letters, must match exactly.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The entry of folder whose name equals name in any case; exact match first.
fs::path FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // An error from exists or from the iterator ends the search with an empty path.
  if (fs::exists(folder / name, ec)) return folder / name;
  const std::string want = Lower(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (Lower(it->path().filename().string()) == want) return it->path();
  return {};
}

}  // namespace

std::string FindPictureFile(const std::string& pic, const std::string& problemFolder,
                            const std::string& documentsFolder) {
  std::string text = pic;
  // Backslashes become '/' before the path is split, so "Pics\a.jpg" has two components on POSIX.
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.empty()) return {};
  const fs::path path(text);
  std::vector<fs::path> bases;
  // Empty folders are left out, so with both empty only an absolute path can be found.
  for (const std::string* f : {&problemFolder, &documentsFolder})
    if (!f->empty()) bases.emplace_back(*f);

  if (path.is_absolute()) {
    if (Usable(path)) return path.string();
  } else {
    for (const fs::path& base : bases)
      if (Usable(base / path)) return (base / path).string();
  }
  // The folder and name the path ends with, found in any letter case.
  std::vector<std::string> parts;
  // relative_path drops the root, so an absolute path from another machine also gets the
  // folder-and-name search; "." and ".." components are skipped.
  for (const fs::path& part : path.relative_path())
    if (!part.empty() && part != "." && part != "..") parts.push_back(part.string());
  if (parts.empty()) return {};
  for (const fs::path& base : bases) {
    fs::path folder = base;
    if (parts.size() >= 2) {
      // With a single component the name is looked up directly in the base folder.
      folder = FindEntry(base, parts[parts.size() - 2]);
      if (folder.empty()) continue;
    }
    const fs::path file = FindEntry(folder, parts.back());
    if (!file.empty() && Usable(file)) return file.string();
  }
  return {};
}

bool ReadPictureBytes(const std::string& path, std::string& bytes, std::uintmax_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once; the type is then
  // checked on what was opened, not on the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat sb {};
  bool ok = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) &&
            static_cast<std::uintmax_t>(sb.st_size) <= maxBytes;
  std::string out;
  if (ok) {
    // The buffer is sized from fstat. A file that shrinks while read ends at the shorter count,
    // and one that grows is cut at the size fstat reported.
    out.resize(static_cast<std::size_t>(sb.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
  }
  ::close(fd);
  // bytes is assigned only on success; on failure it keeps its old content.
  if (ok) bytes = std::move(out);
  return ok;
}

}  // namespace orv
