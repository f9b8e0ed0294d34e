#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orv {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw FileError(std::string(what) + " " + Quoted(path) + ": " + std::strerror(err));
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

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("No se puede abrir el archivo", path, errno);
  struct stat sb;
  if (::fstat(fd.get(), &sb) != 0) Fail("No se puede leer el archivo", path, errno);
  if (!S_ISREG(sb.st_mode))
    throw FileError("No se puede leer el archivo " + Quoted(path) + ": no es un archivo normal");
  if (static_cast<unsigned long long>(sb.st_size) > kMaxFileBytes)
    throw FileError("El archivo " + Quoted(path) + " es demasiado grande");
  std::string data;
  data.resize(static_cast<std::size_t>(sb.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == data.size()) data.resize(got + 65536);  // the file may have grown
    ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("No se puede leer el archivo", path, errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > kMaxFileBytes) throw FileError("El archivo " + Quoted(path) + " es demasiado grande");
  }
  data.resize(got);
  return data;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  std::string tmpl = dir.string();
  tmpl += "/.";
  tmpl += target.filename().string();
  tmpl += ".XXXXXX";
  Fd fd(::mkstemp(tmpl.data()));
  if (fd.get() < 0) Fail("No se puede crear el archivo", path, errno);
  const std::string tmp = tmpl;

  auto fail = [&](const char* what, int err) {
    ::close(fd.release());
    ::unlink(tmp.c_str());
    Fail(what, path, err);
  };

  // The new file gets the permissions of the one it replaces, or the usual
  // ones of a new file (mkstemp makes it private).
  struct stat sb;
  mode_t mode;
  if (::stat(target.c_str(), &sb) == 0) {
    mode = sb.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) fail("No se puede crear el archivo", errno);

  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("No se puede escribir el archivo", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail("No se puede escribir el archivo", errno);
  if (::close(fd.release()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Fail("No se puede escribir el archivo", path, err);
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Fail("No se puede escribir el archivo", path, err);
  }
  // Make the rename itself durable.
  Fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd.get() >= 0) ::fsync(dfd.get());
}

}  // namespace orv
