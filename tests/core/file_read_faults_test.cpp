// Reads that must neither hang nor cost more than the file is worth.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "files/file_texts.h"
#include "file_test_util.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

using testing::FixturePath;
using testing::PutFile;
using testing::ScratchDir;

// Runs fn in a child process that an alarm ends after `seconds`; returns its
// exit code, or -signal.
int InChild(const std::function<int()>& fn, unsigned seconds = 20) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

long PeakKiB() {
  struct rusage ru;
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

std::string ReadError(const std::string& path, bool legacy = false) {
  Store st;
  try {
    ReadProblemFile(st, path, legacy);
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

TEST(ReadFaults, FifosAndOtherNonFilesAreRefusedWithoutBlocking) {
  ScratchDir dir;
  const std::string fifo = dir / "pipe.qzg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), (dir / "to_pipe.qzg").c_str()), 0);
  ::mkdir((dir / "folder.qzg").c_str(), 0755);
  struct Case { std::string path; const char* what; };
  const Case cases[] = {
      {fifo, "una tubería con nombre (FIFO)"},
      {dir / "to_pipe.qzg", "una tubería con nombre (FIFO)"},
      {dir / "folder.qzg", "una carpeta"},
      {"/dev/null", "un dispositivo de caracteres"},
  };
  for (const Case& c : cases) {
    // A blocked open would be ended by the alarm.
    const int code = InChild([&] {
      const std::string msg = ReadError(c.path);
      return msg == ftxt::NotAFile(c.path, c.what) ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << c.path << (code < 0 ? " blocked" : " gave another message");
  }
}

TEST(ReadFaults, AFileOfAnotherKindCostsOnlyItsFirstBytes) {
  // 300 MB that are not a problem (sparse: no disk space is used).
  ScratchDir dir;
  const std::string path = dir / "big.txt";
  PutFile(path, "Name;Value\r\n1;2\r\n");
  ASSERT_EQ(::truncate(path.c_str(), 300l << 20), 0);
  const int code = InChild([&] {
    const long before = PeakKiB();
    const std::string msg = ReadError(path);
    const long grown = PeakKiB() - before;
    if (msg != ftxt::NotAProblem(path)) return 1;
    return grown < 16 * 1024 ? 0 : 2;
  });
  EXPECT_EQ(code, 0) << (code == 2 ? "the whole file was read" : "");
}

TEST(ReadFaults, DecodingTakesAtMostThreeTimesTheFile) {
  // A problem signature followed by 64 MB of "é" in Windows-1252: every byte
  // grows to two in UTF-8, and the text is not copied to grow.
  const std::size_t n = 64u << 20;
  const int code = InChild([&] {
    std::string bytes = "PROMETHEE\r\n" + std::string(n, '\xE9');
    const long before = PeakKiB();
    Store st;
    try {
      ReadProblemBytes(st, bytes, "wide.qzg");
      return 1;
    } catch (const FileError&) {
    }
    const long grown = PeakKiB() - before;
    return grown * 1024.0 <= 3.0 * n ? 0 : 2;
  }, 60);
  EXPECT_EQ(code, 0);
}

TEST(ReadFaults, OrderEntriesAtTheEndsOfTheIntRange) {
  // Read under the undefined-behaviour sanitizer too (ORV_UBSAN).
  Store st;
  ASSERT_NO_THROW(ReadProblemFile(st, FixturePath("order_overflow.qzg")));
  for (int p = 1; p <= st.Na; ++p) EXPECT_EQ(st.ActOrder[p], p);
  std::string text = testing::Slurp(FixturePath("small.qzg"));
  for (const char* v : {"2147483647", "-2147483648"}) {
    Store again;
    ASSERT_NO_THROW(ReadProblemBytes(again, testing::ReplaceAfter(text, "Coche A", -1, v), "o.qzg"))
        << v;
    for (int p = 1; p <= again.Na; ++p) EXPECT_EQ(again.ActOrder[p], p);
  }
}

TEST(ReadFaults, AnOlderFileReadAsCurrentSaysWhichReaderToUse) {
  try {
    Store st;
    ReadProblemFile(st, FixturePath("legacy.qzg"), false);
    ADD_FAILURE() << "read";
  } catch (const LegacyLayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("forma de los archivos antiguos"), std::string::npos);
  }
  EXPECT_EQ(ReadError(FixturePath("legacy.qzg"), true), "");
  // A file broken in both layouts keeps its plain message.
  Store st;
  try {
    ReadProblemFile(st, FixturePath("truncated.qzg"), false);
  } catch (const LegacyLayoutError&) {
    ADD_FAILURE() << "a broken file is not an older one";
  } catch (const FileError&) {
  }
}

}  // namespace
}  // namespace orv
