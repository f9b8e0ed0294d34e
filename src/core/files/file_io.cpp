#include "files/file_io.h"
#include "files/file_texts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orv {

namespace {


[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw FileError(ftxt::SystemError(what, path, std::strerror(err)));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// What a path is when it is not a regular file, for messages.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "una carpeta";
  if (S_ISFIFO(mode)) return "una tubería con nombre (FIFO)";
  if (S_ISCHR(mode)) return "un dispositivo de caracteres";
  if (S_ISBLK(mode)) return "un dispositivo de bloques";
  if (S_ISSOCK(mode)) return "un socket";
  return "algo que no es un archivo normal";
}

[[noreturn]] void NotRegular(const std::string& path, mode_t mode) {
  throw FileError(ftxt::NotAFile(path, KindOf(mode)));
}

// Reads exactly n bytes at the current offset unless the file ends first;
// returns how many were read.
std::size_t ReadFully(int fd, char* buf, std::size_t n, const std::string& path) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(ftxt::kCannotRead, path, errno);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void WriteFully(int fd, std::string_view bytes, off_t at, const char* what,
                const std::string& path, const std::function<void(int)>& onError) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      onError(err);
      Fail(what, path, err);
    }
    done += static_cast<std::size_t>(n);
  }
}

// A save that meets the file-size limit must fail with EFBIG and say so,
// not kill the program (SIGXFSZ ends it by default).
// A handler the program set itself is left alone.
void IgnoreFileSizeSignal() {
  struct sigaction old;
  if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
      old.sa_handler == SIG_DFL)
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string DirOf(const std::string& p) {
  const std::size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string NameOf(const std::string& p) {
  const std::size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Where a save of path lands. An existing path must be a regular file (a
// link to one is replaced through its real path); a dangling link names
// the file to create.
struct Target {
  std::string path;
  bool exists = false;
  struct stat sb {};
};

Target ResolveTarget(const std::string& path) {
  Target t;
  t.path = path;
  if (::stat(path.c_str(), &t.sb) == 0) {
    if (!S_ISREG(t.sb.st_mode)) NotRegular(path, t.sb.st_mode);
    t.exists = true;
    struct stat l;
    if (::lstat(path.c_str(), &l) == 0 && S_ISLNK(l.st_mode)) {
      if (char* real = ::realpath(path.c_str(), nullptr)) {
        t.path = real;
        std::free(real);
      }
    }
    return t;
  }
  if (errno != ENOENT) Fail(ftxt::kCannotSave, path, errno);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat l;
    if (::lstat(t.path.c_str(), &l) != 0 || !S_ISLNK(l.st_mode)) return t;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(t.path.c_str(), link.data(), link.size());
    if (n < 0) Fail(ftxt::kCannotSave, path, errno);
    link.resize(static_cast<std::size_t>(n));
    t.path = link.front() == '/' ? link : DirOf(t.path) + "/" + link;
  }
  Fail(ftxt::kCannotSave, path, ELOOP);
}

bool ReadOnly(const Target& t) {
  if (!t.exists) return false;
  // No write bit at all is read-only even for root, as office programs
  // treat it; otherwise the process must be allowed to write the file.
  if ((t.sb.st_mode & 0222) == 0) return true;
  return ::access(t.path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

// Temporary files of the same target whose writer is gone (no lock on them)
// are what a killed save left behind.
void RemoveStaleTemporaries(const std::string& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string p = dir + "/" + std::string(name);
    Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) continue;
    struct stat sb;
    if (::fstat(fd.get(), &sb) != 0 || !S_ISREG(sb.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(p.c_str());
  }
  ::closedir(d);
}

// The fallback for a folder where no file can be created: overwrite the
// target itself. The whole content is already in memory and the space it
// needs is reserved before the first old byte is overwritten, so a full
// disk or the file-size limit leaves the old file intact. A crash, a kill
// or an I/O error during the overwrite itself can still leave a mix of new
// and old content: there is no second copy to fall back on.
void WriteInPlace(const Target& t, const std::string& path, std::string_view bytes) {
  Fd fd(::open(t.path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) Fail(ftxt::kCannotSave, path, errno);
  struct stat sb;
  if (::fstat(fd.get(), &sb) != 0) Fail(ftxt::kCannotSave, path, errno);
  if (!S_ISREG(sb.st_mode)) NotRegular(path, sb.st_mode);
  const off_t oldSize = sb.st_size;
  const off_t newSize = static_cast<off_t>(bytes.size());
  if (newSize > oldSize) {
    const int err = ::posix_fallocate(fd.get(), 0, newSize);
    if (err != 0) {
      if (::ftruncate(fd.get(), oldSize) != 0) { /* the old bytes are untouched either way */ }
      Fail(ftxt::kCannotWrite, path, err);
    }
  }
  WriteFully(fd.get(), bytes, 0,
             ftxt::kCannotWriteInPlace,
             path, [](int) {});
  if (::ftruncate(fd.get(), newSize) != 0 || ::fsync(fd.get()) != 0)
    Fail(ftxt::kCannotWrite, path, errno);
  if (::close(fd.release()) != 0) Fail(ftxt::kCannotWrite, path, errno);
}

bool FolderRefusesNewFiles(int err) { return err == EACCES || err == EPERM; }

}  // namespace

std::string TempPrefixFor(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string s = ".orv-";
  for (int i = 15; i >= 0; --i) s.push_back(kHex[(h >> (4 * i)) & 0xF]);
  s.push_back('-');
  return s;
}

std::string ReadWholeFile(const std::string& path,
                          const std::function<void(std::string_view head)>& check,
                          std::size_t limit) {
  // The type is checked before opening: opening a FIFO for reading waits
  // for a writer. O_NONBLOCK covers a path swapped in between.
  struct stat sb;
  if (::stat(path.c_str(), &sb) != 0) Fail(ftxt::kCannotOpen, path, errno);
  if (!S_ISREG(sb.st_mode)) NotRegular(path, sb.st_mode);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) Fail(ftxt::kCannotOpen, path, errno);
  if (::fstat(fd.get(), &sb) != 0) Fail(ftxt::kCannotRead, path, errno);
  if (!S_ISREG(sb.st_mode)) NotRegular(path, sb.st_mode);
  if (static_cast<unsigned long long>(sb.st_size) > limit)
    throw FileError(ftxt::TooLarge(path));
  const std::size_t size = static_cast<std::size_t>(sb.st_size);

  // The first bytes alone decide whether the rest is worth reading.
  char head[kHeadBytes];
  const std::size_t headGot = ReadFully(fd.get(), head, std::min(size, kHeadBytes), path);
  if (check) check(std::string_view(head, headGot));

  std::string data;
  data.resize(size);
  std::memcpy(data.data(), head, headGot);
  std::size_t got = headGot;
  if (headGot == std::min(size, kHeadBytes))
    got += ReadFully(fd.get(), data.data() + got, size - got, path);
  data.resize(got);
  char extra;
  if (got == size && ReadFully(fd.get(), &extra, 1, path) != 0)
    throw FileError(ftxt::ChangedWhileRead(path));
  return data;
}

namespace {

// The temporary file of a save of path (target t) in the target's folder,
// locked, with the owner, group and mode the target has; -1 with errno set
// when no file can be created there. tmp receives its name.
int CreateTemporary(const Target& t, const std::string& path, std::string& tmp) {
  const std::string dir = DirOf(t.path);
  const std::string prefix = TempPrefixFor(NameOf(t.path));
  RemoveStaleTemporaries(dir, prefix);

  std::string tmpl = dir + "/" + prefix + "XXXXXX";
  Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
  if (fd.get() < 0) return -1;
  tmp = tmpl;
  // Held until the rename: a temporary nobody holds is a stale one.
  ::flock(fd.get(), LOCK_EX);

  // Owner and group first: changing them may clear the set-id bits of the
  // mode. Either may be refused to a process without the right; the file is
  // then the saving user's, as a new file would be.
  mode_t mode;
  if (t.exists) {
    if (::fchown(fd.get(), t.sb.st_uid, t.sb.st_gid) != 0 &&
        ::fchown(fd.get(), static_cast<uid_t>(-1), t.sb.st_gid) != 0) {
      // keep the process's own owner and group
    }
    mode = t.sb.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail(ftxt::kCannotCreate, path, err);
  }
  return fd.release();
}

// Makes a rename into dir durable.
void SyncFolder(const std::string& dir) {
  Fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd.get() >= 0) ::fsync(dfd.get());
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  IgnoreFileSizeSignal();
  const Target t = ResolveTarget(path);
  if (ReadOnly(t)) throw FileError(ftxt::ReadOnly(path));

  std::string tmp;
  Fd fd(CreateTemporary(t, path, tmp));
  if (fd.get() < 0) {
    const int err = errno;
    if (t.exists && FolderRefusesNewFiles(err)) return WriteInPlace(t, path, bytes);
    Fail(ftxt::kCannotCreate, path, err);
  }
  auto fail = [&](const char* what, int err) {
    ::unlink(tmp.c_str());
    Fail(what, path, err);
  };

  WriteFully(fd.get(), bytes, 0, ftxt::kCannotWrite, path,
             [&](int) { ::unlink(tmp.c_str()); });
  if (::fsync(fd.get()) != 0) fail(ftxt::kCannotWrite, errno);
  if (::rename(tmp.c_str(), t.path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    // A sticky folder may let us create files but not replace another
    // user's file that we may write: overwrite it in place.
    if (t.exists && FolderRefusesNewFiles(err)) return WriteInPlace(t, path, bytes);
    Fail(ftxt::kCannotWrite, path, err);
  }
  ::close(fd.release());
  SyncFolder(DirOf(t.path));
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  IgnoreFileSizeSignal();
  const Target t = ResolveTarget(path);
  if (ReadOnly(t)) throw FileError(ftxt::ReadOnly(path));
  target_ = t.path;
  fd_ = CreateTemporary(t, path, tmp_);
  if (fd_ < 0) Fail(ftxt::kCannotCreate, path, errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    ::unlink(tmp_.c_str());
    ::close(fd_);
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  WriteFully(fd_, bytes, written_, ftxt::kCannotWrite, path_, [](int) {});
  written_ += static_cast<long long>(bytes.size());
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) return;
  if (::fsync(fd_) != 0) Fail(ftxt::kCannotWrite, path_, errno);
  if (::rename(tmp_.c_str(), target_.c_str()) != 0) Fail(ftxt::kCannotWrite, path_, errno);
  ::close(fd_);
  fd_ = -1;
  SyncFolder(DirOf(target_));
}

}  // namespace orv
