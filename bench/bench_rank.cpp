// orvanta-cli rank against a bare read-and-strtod of the same table, both
// as whole processes (wall time and peak resident memory), on generated
// tables of 10 criteria. Rows: ORV_RANK_ROWS (comma-separated, default
// 100000,1000000); the files go to ORV_RANK_DIR (default the temporary
// folder) and are removed afterwards.
//
//   ORV_RANK_ROWS=100000,1000000,10000000 build-release/bench/bench_rank
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/problem_file.h"
#include "model/editing.h"
#include "model/store.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCriteria = 10;

// The bare reference: every field after the id through strtod, summed.
int BareRead(const char* path) {
  // Runs as its own process through the --bare option of main, so it is timed and sized the same
  // way as the rank command.
  FILE* f = std::fopen(path, "rb");
  if (!f) return 1;
  std::vector<char> buf(1 << 22);
  std::size_t have = 0;
  double sum = 0;
  long long fields = 0;
  bool header = true, eof = false;
  while (!eof || have > 0) {
    if (!eof) {
      // One byte is always left free so that the terminator below stays inside the buffer.
      const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have - 1, f);
      if (got == 0) eof = true;
      have += got;
    }
    // Stops strtod and memchr at the end of the bytes read so far.
    buf[have] = '\0';
    char* p = buf.data();
    char* end = buf.data() + have;
    for (;;) {
      char* nl = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      // A line with no newline yet is kept for the next read, unless the file has ended.
      if (!nl && !eof) break;
      char* lineEnd = nl ? nl : end;
      if (lineEnd == p && !nl) break;
      *lineEnd = '\0';
      if (!header) {
        // Starts at the first ';', so the id field is never parsed.
        char* q = static_cast<char*>(std::memchr(p, ';', static_cast<std::size_t>(lineEnd - p)));
        while (q && q < lineEnd) {
          char* next;
          const double v = std::strtod(q + 1, &next);
          // A missing value such as "?" makes strtod consume nothing and is not counted; in
          // "p7;?;12.5" only 12.5 is added, giving one field.
          if (next != q + 1) {
            sum += v;
            ++fields;
          }
          q = static_cast<char*>(std::memchr(q + 1, ';', static_cast<std::size_t>(lineEnd - q - 1)));
        }
      }
      header = false;
      p = lineEnd + (nl ? 1 : 0);
      if (!nl) break;
    }
    // The unfinished tail is moved to the front, and the next fread appends after it.
    have = static_cast<std::size_t>(end - p);
    std::memmove(buf.data(), p, have);
    if (eof && have == 0) break;
    if (eof) have = 0;
  }
  std::fclose(f);
  // Prints the count and the sum so the parse has a visible result; Measure sends this output to
  // /dev/null.
  std::printf("%lld %.17g\n", fields, sum);
  return 0;
}

// Ten criteria, one scenario: every preference function, two of them with
// relative thresholds.
void WriteModel(const std::string& path) {
  orv::Store st;
  // The model holds two actions; the actions that are ranked come from the table.
  orv::NewProblem(st, 2, kCriteria, 1);
  st.CurrentLocale = 0;  // "." decimals
  const orv::TPrefParams p[kCriteria] = {
      {false, true, orv::kPrefUsual, 0, 0, 0, 1},
      {true, true, orv::kPrefUShape, 10, 10, 0, 2},
      {false, true, orv::kPrefVShape, 0, 200, 0, 1},
      {false, true, orv::kPrefLevel, 50, 150, 0, 1.5},
      {true, true, orv::kPrefLinear, 20, 300, 0, 3},
      {false, true, orv::kPrefGaussian, 0, 0, 80, 1},
      {false, false, orv::kPrefLinear, 0.05, 0.5, 0, 1},
      {true, false, orv::kPrefLevel, 0.1, 0.4, 0, 2},
      {false, true, orv::kPrefUsual, 0, 0, 0, 0.5},
      {false, true, orv::kPrefVShape, 0, 3, 0, 1},
  };
  for (int c = 1; c <= kCriteria; ++c) {
    st.Criteria[c].Name = "c" + std::to_string(c);
    // Entry c-1 of p becomes scenario 1 of criterion c.
    st.Criteria[c].Pref[1] = p[c - 1];
  }
  orv::WriteProblemFile(st, path);
}

// Values as measured data comes: a few significant digits, some integer
// columns with many ties, one in a thousand missing.
void WriteTable(const std::string& path, long long rows) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::string line = "id";
  for (int c = 1; c <= kCriteria; ++c) line += ";c" + std::to_string(c);
  std::fprintf(f, "%s\n", line.c_str());
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0, 1000);
  std::string out;
  char b[32];
  for (long long r = 1; r <= rows; ++r) {
    out += "p";
    // Row ids are "p1", "p2" and so on, so they never parse as numbers.
    out.append(b, std::to_chars(b, b + sizeof b, r).ptr);
    for (int c = 1; c <= kCriteria; ++c) {
      out += ';';
      const double x = u(gen);
      // A value is drawn even for a missing cell, so each cell uses the generator the same way;
      // about one cell in 1,000 becomes "?".
      if (gen() % 1000 == 0) out += '?';
      else if (c == 1 || c == 9) out.append(b, std::to_chars(b, b + sizeof b, static_cast<int>(x) / 10).ptr);
      else out.append(b, std::to_chars(b, b + sizeof b, std::round(x * 1000) / 1000).ptr);
    }
    out += '\n';
    // Writes in blocks of about 1 MiB, so memory stays small even at ten million rows.
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), f);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

struct Run {
  double seconds;
  long maxRssMb;
  int status;
};

Run Measure(const std::vector<std::string>& argv) {
  // Without this flush, the child's freopen would flush a copy of the parent's pending output to
  // the terminal.
  std::fflush(stdout);
  // The time covers fork, exec and the whole child run.
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    // Exit codes 126 and 127 mark a failed redirect or exec, so the parent sees a nonzero status.
    if (!::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execv(a[0], a.data());
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // wait4 reports ru_maxrss for the child in kilobytes, and dividing by 1024 gives MB.
  return {s, ru.ru_maxrss / 1024, status};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return BareRead(argv[2]);
  const char* rowsEnv = std::getenv("ORV_RANK_ROWS");
  const std::string rowsList = rowsEnv ? rowsEnv : "100000,1000000";
  const char* dirEnv = std::getenv("ORV_RANK_DIR");
  const fs::path dir = fs::path(dirEnv ? dirEnv : fs::temp_directory_path().string()) /
                       ("orv-bench-rank-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The bench runs itself again for the bare read; this path lookup works on Linux only.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string model = (dir / "model.qzg").string();
  WriteModel(model);
  std::printf("%12s %10s %10s %8s %10s %10s %8s\n", "rows", "bare s", "rank s", "ratio",
              "bare MB", "rank MB", "s/row*1e7");
  double firstPerNLogN = 0;
  std::size_t b = 0;
  while (b < rowsList.size()) {
    std::size_t e = rowsList.find(',', b);
    if (e == std::string::npos) e = rowsList.size();
    const long long rows = std::atoll(rowsList.substr(b, e - b).c_str());
    b = e + 1;
    // Entries below 2, including text that atoll reads as 0, are skipped; n log n would be 0 at
    // one row.
    if (rows < 2) continue;
    const std::string table = (dir / "table.csv").string(), out = (dir / "out.csv").string();
    WriteTable(table, rows);
    // Once unmeasured so that both read the table from the page cache.
    Measure({self, "--bare", table});
    // Starting at 1e300 means the first repetition always replaces it, so the fastest of three is
    // kept.
    Run bare{1e300, 0, 0}, rank{1e300, 0, 0};
    for (int rep = 0; rep < 3; ++rep) {
      const Run x = Measure({self, "--bare", table});
      const Run y = Measure({ORV_CLI, "rank", model, table, out});
      // status is the raw value from wait4, not the exit code.
      if (y.status != 0) {
        std::fprintf(stderr, "rank failed (status %d)\n", y.status);
        return 1;
      }
      if (x.seconds < bare.seconds) bare = x;
      if (y.seconds < rank.seconds) rank = y;
    }
    const double nlogn = static_cast<double>(rows) * std::log(static_cast<double>(rows));
    // Growth is printed relative to the first size; with 100,000 rows, nlogn = 100000 × ln 100000
    // ≈ 1.15e6, and that first row always shows 1.00.
    if (firstPerNLogN == 0) firstPerNLogN = rank.seconds / nlogn;
    std::printf("%12lld %10.3f %10.3f %8.2f %10ld %10ld %8.3f  (n log n growth: %.2f)\n", rows,
                bare.seconds, rank.seconds, rank.seconds / bare.seconds, bare.maxRssMb,
                rank.maxRssMb, rank.seconds / static_cast<double>(rows) * 1e7,
                rank.seconds / nlogn / firstPerNLogN);
    std::fflush(stdout);
    // With ORV_RANK_KEEP set, the table, the output and the folder are kept.
    if (std::getenv("ORV_RANK_KEEP")) continue;
    fs::remove(table);
    fs::remove(out);
  }
  if (!std::getenv("ORV_RANK_KEEP")) fs::remove_all(dir);
  return 0;
}
