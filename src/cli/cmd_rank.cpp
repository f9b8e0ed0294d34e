// orvanta-cli rank: PROMETHEE flows and ranks of a table of any length with
// the criteria of a problem, read and written as streams.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "cli_args.h"
#include "cli_texts.h"
#include "cmd_delimited.h"
#include "commands.h"
#include "engine/bulk_rank.h"
#include "files/bulk_table.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/store.h"
#include "rank_texts.h"

namespace orv::cli {

namespace {

// The output's temporary file while it is written: an interrupt removes it
// and then ends the process as the signal would.
char gTemporary[4096];
volatile std::sig_atomic_t gHasTemporary = 0;

extern "C" void OnInterrupt(int sig) {
  if (gHasTemporary) ::unlink(gTemporary);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void CatchInterrupts() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnInterrupt);
}

// Interrupts wait while the temporary file is created and not yet known to
// the handler.
void HoldInterrupts(bool hold) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  ::sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

void SetTemporary(const std::string& path) {
  gHasTemporary = 0;
  const std::size_t n = std::min(path.size(), sizeof gTemporary - 1);
  std::memcpy(gTemporary, path.data(), n);
  gTemporary[n] = '\0';
  gHasTemporary = path.size() < sizeof gTemporary;
}

// A bar on standard error, redrawn when its percentage changes.
class ProgressBar {
 public:
  explicit ProgressBar(bool on) : on_(on) {}
  ~ProgressBar() { End(); }
  void Show(const char* phase, double fraction) {
    if (!on_) return;
    const int pct = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    if (phase == phase_ && pct == pct_) return;
    phase_ = phase;
    pct_ = pct;
    char bar[31];
    const int full = pct * 30 / 100;
    for (int i = 0; i < 30; ++i) bar[i] = i < full ? '#' : '.';
    bar[30] = '\0';
    std::fprintf(stderr, "\r%-12s [%s] %3d%%", phase, bar, pct);
    std::fflush(stderr);
    dirty_ = true;
  }
  void End() {
    if (dirty_) std::fputc('\n', stderr);
    dirty_ = false;
  }

 private:
  bool on_;
  const char* phase_ = nullptr;
  int pct_ = -1;
  bool dirty_ = false;
};

// The memory this process may use: its address-space limit, else what the
// system has available now.
long long MemoryLimitBytes() {
  rlimit rl;
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    return static_cast<long long>(rl.rlim_cur);
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (meminfo >> key >> kb) {
    if (key == "MemAvailable:") return kb * 1024;
    meminfo.ignore(256, '\n');
  }
  return 0;
}

}  // namespace

int RunRank(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--scenario", "--delimiter"},
                        {"--quotes", "--unicriterion", "--progress"});
  if (args.help) return WriteStdout(txt::kRankHelp);
  ExpectPositionals(args, 3);
  const std::string modelPath(args.positional[0]), tablePath(args.positional[1]),
      outPath(args.positional[2]);
  Store st;
  ReadProblemFile(st, modelPath, false);

  BulkOptions opt;
  opt.Scen = ScenarioOption(args, st, st.Ns > 1 ? 0 : 1);
  opt.Unicriterion = Option(args, "--unicriterion").has_value();
  if (std::string why = BulkProblem(st, opt, 2); !why.empty()) throw CommandError{why};
  const std::vector<int> needed = BulkCriteria(st, opt.Scen);

  ProgressBar bar(Option(args, "--progress").has_value() || ::isatty(STDERR_FILENO));
  CatchInterrupts();
  BulkReadOptions ro;
  ro.Format = DelimitedOption(args);
  ro.Number = ProblemNumberFormat(st);
  ro.Progress = [&](std::uint64_t done, std::uint64_t total) {
    bar.Show(txt::kRankReading, total ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
  };
  try {
    BulkInput in = ReadBulkTable(st, needed, tablePath, ro);
    if (std::string why = BulkProblem(st, opt, in.Table.Rows); !why.empty())
      throw CommandError{why};
    opt.Threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 2);
    opt.Progress = [&](int done, int total) {
      bar.Show(txt::kRankComputing, static_cast<double>(done) / total);
    };
    bar.Show(txt::kRankComputing, 0.0);
    const BulkResult r = BulkRank(st, in.Table, opt);

    BulkWriteOptions wo;
    wo.Format = ro.Format;
    if (opt.Unicriterion)
      for (int c : in.ColumnOrder)
        if (!r.UniPhi[static_cast<std::size_t>(c)].empty()) {
          wo.UniCriteria.push_back(c);
          wo.UniNames.push_back(in.ColumnName[static_cast<std::size_t>(c)]);
        }
    wo.OnTemporary = [](const std::string& tmp) {
      SetTemporary(tmp);
      HoldInterrupts(false);
    };
    wo.Progress = [&](std::uint64_t done, std::uint64_t total) {
      bar.Show(txt::kRankWriting, total ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
    };
    HoldInterrupts(true);
    WriteBulkRanking(outPath, in.Ids, r, wo);
    gHasTemporary = 0;
  } catch (const std::bad_alloc&) {
    HoldInterrupts(false);
    gHasTemporary = 0;
    bar.End();
    // Values of the read columns, the id and its offset, the flows and the
    // rank, the sort and sums of two criteria at a time.
    const long long perRow = 8LL * static_cast<long long>(needed.size()) + 16 + 8 + 28 + 2 * 120;
    const long long limit = MemoryLimitBytes();
    throw CommandError{txt::RankNoMemory(tablePath, limit >> 20, perRow, limit / perRow)};
  } catch (...) {
    HoldInterrupts(false);
    gHasTemporary = 0;
    bar.End();
    throw;
  }
  return 0;
}

}  // namespace orv::cli
