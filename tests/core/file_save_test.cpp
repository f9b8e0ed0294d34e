// Saving never destroys data or other files: targets that are not regular
// files, read-only files and folders, long names, owners, the file-size
// limit and temporaries left by killed saves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>

#include "files/file_texts.h"
#include "file_test_util.h"
#include "files/file_io.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

using testing::PutFile;
using testing::ScratchDir;
using testing::Slurp;

// Uid and gid handed to setuid, setgid and chown when the tests run as root, so that a child
// process or a file belongs to a user other than the one running the tests.
constexpr uid_t kNobody = 65534;

// Each call builds a new store, so edits made by one test or case never reach the next.
Store Sample() {
  Store st;
  LoadSampleProblem(st);
  return st;
}

// Runs fn in a child process (unprivileged when asked and the tests run as
// root) and returns its exit code, or -signal when a signal ended it.
int InChild(const std::function<int()>& fn, bool unprivileged = false) {
  // Flushes every stdio buffer before forking, so output still pending in the parent is not
  // written a second time by the child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // The child leaves through _exit, so the parent's atexit handlers and gtest state are not run a
  // second time in the child.
  if (pid == 0) {
    // The gid is dropped before the uid, because once setuid gives up root the process can no
    // longer change its group; a failed drop exits with 100 so the parent sees a code of its own.
    if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(100);
    // fn's return value replaces this code; 102 marks an exception that escaped fn and would
    // otherwise end the child through terminate.
    int code = 101;
    try {
      code = fn();
    } catch (...) {
      code = 102;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // WEXITSTATUS gives 0 to 255, so a child ended by SIGKILL (9) comes back as -9, which the tests
  // compare against -SIGKILL.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The message of the FileError that saving st at path throws, or "" when
// it does not throw.
std::string SaveError(Store& st, const std::string& path) {
  // Only FileError is caught; any other exception leaves SaveError and fails the test that called
  // it.
  try {
    WriteProblemFile(st, path);
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

// Stores the largest, smallest normal and smallest subnormal doubles, and negative zero, in cells,
// weights, a latitude and a preference threshold, then saves and reopens the file.
TEST(SaveFaults, ExtremeRealsReadBack) {
  using L = std::numeric_limits<double>;
  Store st = Sample();
  // The cases reach action 3 and criterion 2, so the sample needs at least that many of each.
  ASSERT_GE(st.Na, 3);
  ASSERT_GE(st.Nc, 2);
  // Each case pairs a pointer into st with the value it receives; nothing resizes st between
  // building the table and the loop that writes through it.
  struct Case { double* field; double v; };
  const Case cases[] = {
      {&st.Cells[FlatIndex(st, 1, 1, 1)].Value, L::max()},
      {&st.Cells[FlatIndex(st, 1, 2, 1)].Value, -L::max()},
      {&st.Cells[FlatIndex(st, 1, 3, 1)].Value, L::denorm_min()},
      {&st.Cells[FlatIndex(st, 2, 1, 1)].Value, -0.0},
      {&st.Cells[FlatIndex(st, 2, 2, 1)].Value, L::min()},
      {&st.Criteria[2].Pref[1].Weight, L::max()},
      {&st.Scenarios[1].Weight, L::max()},
      {&st.Actions[1].Latitude, -L::max()},
      {&st.Criteria[1].Pref[1].P, -L::denorm_min()},
  };
  for (const Case& c : cases) *c.field = c.v;
  ScratchDir dir;
  const std::string path = dir / "extreme.qzg";
  WriteProblemFile(st, path);
  Store back;
  // Built again against back, because the pointers in cases point into st and not into the loaded
  // store.
  ASSERT_NO_THROW(ReadProblemFile(back, path)) << "the saved problem must open again";
  // The same fields of the store read back.
  const Case readBack[] = {
      {&back.Cells[FlatIndex(back, 1, 1, 1)].Value, L::max()},
      {&back.Cells[FlatIndex(back, 1, 2, 1)].Value, -L::max()},
      {&back.Cells[FlatIndex(back, 1, 3, 1)].Value, L::denorm_min()},
      {&back.Cells[FlatIndex(back, 2, 1, 1)].Value, -0.0},
      {&back.Cells[FlatIndex(back, 2, 2, 1)].Value, L::min()},
      {&back.Criteria[2].Pref[1].Weight, L::max()},
      {&back.Scenarios[1].Weight, L::max()},
      {&back.Actions[1].Latitude, -L::max()},
      {&back.Criteria[1].Pref[1].P, -L::denorm_min()},
  };
  for (const Case& c : readBack) {
    // The sign is checked on its own, because -0.0 == 0.0 holds and an equality test alone would
    // accept +0.0 in place of -0.0.
    EXPECT_EQ(std::signbit(*c.field), std::signbit(c.v)) << c.v;
    // Zero and subnormals, which are below L::min(), must come back exactly; this branch also
    // keeps -0.0 out of the division. Every other value is allowed a ratio within 1e-14 of 1.
    if (std::abs(c.v) < L::min()) EXPECT_EQ(*c.field, c.v);
    else EXPECT_NEAR(*c.field / c.v, 1.0, 1e-14) << c.v;
  }
  // Formatting the reloaded store must give back the saved bytes exactly, so the text form of
  // these numbers stays the same after a round trip.
  EXPECT_EQ(FormatProblemFile(back), Slurp(path));
}

// Saving to a fifo, to a folder or to a link that points at a fifo must throw, and must leave both
// the target and the folder as they were.
TEST(SaveFaults, TargetsThatAreNotRegularFilesAreRefused) {
  ScratchDir dir;
  const std::string fifo = dir / "fifo.qzg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), (dir / "to_fifo.qzg").c_str()), 0);
  ::mkdir((dir / "folder.qzg").c_str(), 0755);
  // type is the kind of file each path must still be after the refused save: a link must stay a
  // link and not be replaced by a regular file.
  struct Case { std::string path; mode_t type; };
  std::vector<Case> cases = {{fifo, S_IFIFO}, {dir / "to_fifo.qzg", S_IFLNK},
                             {dir / "folder.qzg", S_IFDIR}};
  // Only root can create a device node, so the device cases are added only when the tests run as
  // root.
  if (::geteuid() == 0) {
    // What "orvanta-cli sample /dev/null" met, in a folder of our own.
    const std::string dev = dir / "null";
    ASSERT_EQ(::mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::symlink(dev.c_str(), (dir / "to_null.qzg").c_str()), 0);
    cases.push_back({dev, S_IFCHR});
    cases.push_back({dir / "to_null.qzg", S_IFLNK});
  }
  const std::size_t before = dir.Count();
  for (const Case& c : cases) {
    Store st = Sample();
    const std::string msg = SaveError(st, c.path);
    // The message has to contain the quoted path followed by the refusal phrase.
    EXPECT_NE(msg.find(ftxt::Quoted(c.path) + " no es un archivo"), std::string::npos) << msg;
    struct stat sb;
    // lstat, not stat, so that a link is checked as the link itself and not as its target.
    ASSERT_EQ(::lstat(c.path.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & S_IFMT, c.type) << c.path;
  }
  // An unchanged count shows that the refused saves created no temporary beside their targets.
  EXPECT_EQ(dir.Count(), before);  // no temporary left
}

TEST(SaveFaults, SymbolicLinksAreFollowed) {
  ScratchDir dir;
  PutFile(dir / "real.qzg", "old");
  // link2.qzg points to link.qzg, which points to real.qzg, so a save has to follow two links in a
  // row.
  ASSERT_EQ(::symlink("real.qzg", (dir / "link.qzg").c_str()), 0);
  ASSERT_EQ(::symlink("link.qzg", (dir / "link2.qzg").c_str()), 0);
  ::mkdir((dir / "sub").c_str(), 0755);
  // A relative target resolved from sub; it names made.qzg in dir, a file that does not exist yet.
  ASSERT_EQ(::symlink("../made.qzg", (dir / "sub/dangling.qzg").c_str()), 0);
  Store st = Sample();
  const std::string bytes = FormatProblemFile(st);
  // Each save has to write the file at the end of the chain and leave the link itself in place.
  for (const char* name : {"link2.qzg", "sub/dangling.qzg"}) {
    // real.qzg is reset before each save, so its content shows which of the saves last wrote it.
    PutFile(dir / "real.qzg", "old");
    WriteProblemFile(st, dir / name);
    struct stat sb;
    ASSERT_EQ(::lstat((dir / name).c_str(), &sb), 0);
    EXPECT_TRUE(S_ISLNK(sb.st_mode)) << name << " must stay a link";
  }
  EXPECT_EQ(Slurp(dir / "real.qzg"), "old");  // written by the first save, then reset
  EXPECT_EQ(Slurp(dir / "made.qzg"), bytes);   // the dangling link's target
  WriteProblemFile(st, dir / "link.qzg");
  EXPECT_EQ(Slurp(dir / "real.qzg"), bytes);
  // real.qzg, link.qzg, link2.qzg, sub and made.qzg make 5 entries: no temporary was left and no
  // link was replaced by a copy.
  EXPECT_EQ(dir.Count(), 5u);
}

// A 0444 file must be refused with the ReadOnly message and keep its bytes, even though its folder
// is writable and a new file could be created next to it.
TEST(SaveFaults, ReadOnlyFileIsRefused) {
  ScratchDir dir;
  const std::string path = dir / "locked.qzg";
  PutFile(path, "the previous file");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Store st = Sample();
  EXPECT_EQ(SaveError(st, path), ftxt::ReadOnly(path));
  EXPECT_EQ(Slurp(path), "the previous file");
  EXPECT_EQ(dir.Count(), 1u);
}

// A writable file in a folder where no file can be created.
class ReadOnlyFolder : public ::testing::Test {
 protected:
  // mkdtemp creates the folder with mode 0700; opening it to 0755 lets the child that drops to
  // kNobody pass through it to reach ro.
  void SetUp() override {
    ::chmod(dir_.path().c_str(), 0755);
    folder_ = dir_ / "ro";
    ::mkdir(folder_.c_str(), 0755);
    path_ = folder_ + "/problem.qzg";
  }
  // As root, the folder and the file are handed to kNobody so the unprivileged child owns them.
  // The file stays writable (0644) while the folder becomes 0555, so the file can be written but
  // no new entry can be created beside it.
  void Seal(const std::string& content) {
    PutFile(path_, content);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(folder_.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  }
  // Counts only the entries of ro, so a temporary left there by a save would show up as a second
  // entry.
  std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_), {}));
  }
  ScratchDir dir_;
  std::string folder_, path_;
};

TEST_F(ReadOnlyFolder, TheFileIsWrittenInPlace) {
  const Store st = Sample();
  const std::string bytes = FormatProblemFile(st);
  // Longer and shorter than the new content: both end as exactly the new bytes.
  for (const std::string& old : {std::string("short"), std::string(bytes.size() * 3, 'x')}) {
    // The save runs in a child that drops to kNobody when the tests run as root, because root
    // would ignore the folder's 0555 mode.
    Seal(old);
    const int code = InChild([&] {
      WriteProblemFile(st, path_);
      return 0;
    }, true);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Slurp(path_), bytes);
    // One entry means nothing was created in the sealed folder; the longer old content also proves
    // the file was cut to the new size.
    EXPECT_EQ(Entries(), 1u);
    ::chmod(folder_.c_str(), 0755);
  }
}

// With the folder sealed the save cannot go through a new file, and the size limit makes it fail;
// the previous bytes must still be there afterwards.
TEST_F(ReadOnlyFolder, NoSpaceForTheNewContentLeavesTheOldFile) {
  Seal("the previous file");
  const int code = InChild([&] {
    // A 1000-byte limit on file size in the child only; a return of 3 tells a failed setrlimit
    // apart from a failed check.
    struct rlimit small = {1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
    Store st = Sample();
    const std::string msg = SaveError(st, path_);
    // Returns 0 only when the error text contains the system's message for EFBIG.
    return msg.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1;
  }, true);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Slurp(path_), "the previous file");
}

TEST(SaveFaults, NamesOfUpTo255BytesSave) {
  ScratchDir dir;
  // The prefix plus a six-character suffix stays within 40 bytes even for a 255-byte target name,
  // so temporary names stay short however long the target's name is.
  EXPECT_LE(TempPrefixFor(std::string(255, 'n')).size() + 6, 40u);
  for (std::size_t len : {248u, 255u}) {
    // len counts the 4-byte extension: for 248 the name is 244 'n' characters followed by .qzg.
    const std::string name = std::string(len - 4, 'n') + ".qzg";
    Store st = Sample();
    ASSERT_NO_THROW(WriteProblemFile(st, dir / name)) << len;
    EXPECT_EQ(Slurp(dir / name), FormatProblemFile(st));
    WriteProblemFile(st, dir / name);  // and over the existing file
  }
  // One file for each length, and no temporaries left.
  EXPECT_EQ(dir.Count(), 2u);
}

TEST(SaveFaults, OwnerGroupAndModeAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save another user's file";
  ScratchDir dir;
  const std::string path = dir / "theirs.qzg";
  PutFile(path, "old");
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  // An unusual mode, so finding it again after the save shows the mode was carried over to the new
  // content.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  Store st = Sample();
  WriteProblemFile(st, path);
  struct stat sb;
  ASSERT_EQ(::stat(path.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_uid, kNobody);
  EXPECT_EQ(sb.st_gid, kNobody);
  // The mask 07777 also takes in the setuid, setgid and sticky bits, so none of them may change
  // either.
  EXPECT_EQ(sb.st_mode & 07777, 0604u);
  EXPECT_EQ(Slurp(path), FormatProblemFile(st));
}

TEST(SaveFaults, FileSizeLimitIsReportedNotFatal) {
  ScratchDir dir;
  const std::string path = dir / "problem.qzg";
  PutFile(path, "the previous file");
  // A fresh process, with SIGXFSZ at its default (fatal) disposition.
  const int code = InChild([&] {
    // With the default disposition, SIGXFSZ ends the process when a write crosses RLIMIT_FSIZE, so
    // the save has to report EFBIG without letting that signal kill it.
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small = {1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
    Store st = Sample();
    const std::string msg = SaveError(st, path);
    return msg.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1;
  });
  // A code of -SIGXFSZ would mean the signal ended the process during the save.
  EXPECT_EQ(code, 0) << "a negative code is the signal that ended the save";
  EXPECT_EQ(Slurp(path), "the previous file");
  // One entry: the failed save left no temporary behind.
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(SaveFaults, StaleTemporariesOfTheTargetAreRemoved) {
  ScratchDir dir;
  // Temporary names are a target's prefix plus a six-character suffix: stale and busy belong to
  // p.qzg, while other belongs to a different target.
  const std::string stale = dir / (TempPrefixFor("p.qzg") + "a1b2c3");
  const std::string other = dir / (TempPrefixFor("other.qzg") + "a1b2c3");
  const std::string busy = dir / (TempPrefixFor("p.qzg") + "z9y8x7");
  for (const auto& p : {stale, other, busy}) PutFile(p, "left by a killed save");
  // A save of the same target still running holds its temporary locked.
  const int fd = ::open(busy.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // An exclusive flock on busy stands in for a save of p.qzg that is still running.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Store st = Sample();
  // The lock is still held during this save, so busy has to count as in use.
  WriteProblemFile(st, dir / "p.qzg");
  ::close(fd);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(busy));
  // p.qzg, other and busy remain: only the unlocked temporary of the same target was removed.
  EXPECT_EQ(dir.Count(), 3u);
}

TEST(SaveFaults, KilledSaveLeavesThePreviousFileAndItsTemporaryIsRemovedNextTime) {
  ScratchDir dir;
  const std::string path = dir / "p.qzg";
  PutFile(path, "the previous file");
  // A save killed while writing its temporary: the lock dies with it.
  const int code = InChild([&] {
    // The child creates a temporary of p.qzg, locks it and writes a partial header, then kills
    // itself, so it dies while still holding the lock.
    const std::string tmp = dir / (TempPrefixFor("p.qzg") + "killed");
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT, 0600);
    ::flock(fd, LOCK_EX);
    // A short write returns 1, so the test fails instead of going on with an empty temporary.
    if (::write(fd, "PROMETHEE\r\n", 11) != 11) return 1;
    ::kill(::getpid(), SIGKILL);
    return 0;
  });
  // -SIGKILL confirms the child died from the signal before it could return.
  EXPECT_EQ(code, -SIGKILL);
  EXPECT_EQ(Slurp(path), "the previous file");
  // The previous file and the killed save's temporary, which nothing removed yet.
  EXPECT_EQ(dir.Count(), 2u);
  Store st = Sample();
  WriteProblemFile(st, path);
  // Once the killer process is gone its lock is released, so the next save of the same target
  // removes that temporary.
  EXPECT_EQ(dir.Count(), 1u);
}

}  // namespace
}  // namespace orv
