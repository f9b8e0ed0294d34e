/*
 * Computes bulk PROMETHEE flows one scenario at a time. For each scenario from ScenariosOf,
 * EachUniFlows yields the weighing criteria's unicriterion flows, possibly from several threads,
 * and these are summed in criterion order with the scaled weights from WeightsOf. A single
 * scenario is then normalised into PhiPlus, Phi and PhiMinus; otherwise every scenario is
 * accumulated with ScenarioWeights and normalised at the end. BulkProblem refuses the inputs whose
 * weight totals BulkRank would divide by zero. Each column is freed once its last scenario has
 * read it, and the ranks come from sorting the net flows.
 */
#include "engine/bulk_rank.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <string>
#include <thread>

#include "engine/engine_util.h"

namespace orv {

namespace {

// The weights ComputeMultiFlows gives the criteria of scenario s: scaled by
// the largest, 0 for inactive criteria; W their total.
struct CritWeights {
  // Indexed by id with slot 0 unused; inactive ids stay 0.
  std::vector<double> w;  // per criterion id
  double W = 0;
};

// Two passes: the scale sees every active weight before any weight is scaled, so each criterion's
// weight depends on all the active ones.
CritWeights WeightsOf(const Store& st, int s) {
  CritWeights cw;
  cw.w.assign(static_cast<std::size_t>(st.Nc) + 1, 0.0);
  WeightScale scale;
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) scale.Add(CleanWeight(st.Criteria[c].Pref[s].Weight));
  for (int c = 1; c <= st.Nc; ++c)
    if (st.Criteria[c].Active) {
      cw.w[c] = scale(CleanWeight(st.Criteria[c].Pref[s].Weight));
      cw.W += cw.w[c];
    }
  return cw;
}

// The scenario weights of the aggregate, as ComputeMultiFlows(0) takes them.
CritWeights ScenarioWeights(const Store& st) {
  CritWeights sw;
  sw.w.assign(static_cast<std::size_t>(st.Ns) + 1, 0.0);
  WeightScale scale;
  for (int s = 1; s <= st.Ns; ++s)
    if (st.Scenarios[s].Active) scale.Add(CleanWeight(st.Scenarios[s].Weight));
  for (int s = 1; s <= st.Ns; ++s)
    if (st.Scenarios[s].Active) {
      sw.w[s] = scale(CleanWeight(st.Scenarios[s].Weight));
      sw.W += sw.w[s];
    }
  return sw;
}

std::vector<int> ScenariosOf(const Store& st, int scen) {
  std::vector<int> out;
  // Any scen below 1 gets the aggregate's scenarios: the active ones whose scaled weight is not 0,
  // in id order. BulkProblem refuses negative values before this runs.
  if (scen >= 1) return {scen};
  const CritWeights sw = ScenarioWeights(st);
  for (int s = 1; s <= st.Ns; ++s)
    if (sw.w[s] != 0.0) out.push_back(s);
  return out;
}

// Criteria whose scaled weight is 0 would add nothing, so they are never computed.
std::vector<int> WeighingCriteria(const Store& st, int s) {
  const CritWeights cw = WeightsOf(st, s);
  std::vector<int> out;
  for (int c = 1; c <= st.Nc; ++c)
    if (cw.w[c] != 0.0) out.push_back(c);
  return out;
}

struct UniFlows {
  std::vector<double> plus, net;
};

// The unicriterion flows of the given criteria in scenario s, on up to
// 'threads' threads taking the next criterion as they finish one; done(k,
// flows) is called on this thread in the given order. No criterion starts
// more than 'threads' places after the one done waits for: a slow criterion
// does not idle the other threads, and at most threads + 2 results are held.
template <class Done>
void EachUniFlows(const Store& st, const BulkTable& table, int s, const std::vector<int>& crits,
                  int threads, Done done) {
  const std::size_t n = table.Rows, total = crits.size();
  // ahead bounds how far workers may run past the result that done waits for; a threads value
  // below 1 counts as 1.
  const std::size_t ahead = static_cast<std::size_t>(std::max(1, threads));
  std::vector<UniFlows> f(total);
  std::vector<char> ready(total, 0);
  std::exception_ptr err;
  std::mutex mu;
  std::condition_variable cv;
  std::size_t next = 0, waitingFor = 0;
  bool stop = false;
  auto work = [&] {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock<std::mutex> lock(mu);
        // waitingFor is the index of the next result the consumer takes, and a worker may start k
        // only while k <= waitingFor + ahead. With two threads and the consumer waiting for 0,
        // criteria 0, 1 and 2 may start while 3 waits.
        cv.wait(lock, [&] { return stop || next >= total || next <= waitingFor + ahead; });
        if (stop || next >= total) return;
        k = next++;
      }
      UniFlows out;
      try {
        const int c = crits[k];
        out.plus.resize(n);
        out.net.resize(n);
        ColumnUniFlows(st.Criteria[c].Pref[s], table.Columns[c].data(), n, out.plus.data(),
                       out.net.data());
      } catch (...) {
        std::lock_guard<std::mutex> lock(mu);
        // Only the first error is kept; stop makes every other worker return at its next wait.
        if (!err) err = std::current_exception();
        stop = true;
        cv.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mu);
      f[k] = std::move(out);
      ready[k] = 1;
      cv.notify_all();
    }
  };
  std::vector<std::thread> pool;
  try {
    for (std::size_t i = 0; i < ahead && i < total; ++i) pool.emplace_back(work);
  } catch (...) {
    // Fewer threads than asked: those there are do the work.
  }
  auto finish = [&] {
    {
      std::lock_guard<std::mutex> lock(mu);
      stop = true;
    }
    cv.notify_all();
    for (std::thread& t : pool) t.join();
  };
  if (pool.empty()) {
    // Not one thread: everything here, in order.
    for (std::size_t k = 0; k < total; ++k) {
      UniFlows out;
      out.plus.resize(n);
      out.net.resize(n);
      ColumnUniFlows(st.Criteria[crits[k]].Pref[s], table.Columns[crits[k]].data(), n,
                     out.plus.data(), out.net.data());
      done(k, out);
    }
    return;
  }
  try {
    for (std::size_t k = 0; k < total; ++k) {
      UniFlows got;
      {
        std::unique_lock<std::mutex> lock(mu);
        // Waking on err lets the consumer leave even though the failed criterion never becomes
        // ready.
        cv.wait(lock, [&] { return ready[k] || err; });
        if (err) break;
        got = std::move(f[k]);
        waitingFor = k + 1;
      }
      // The notify comes after the lock is released: moving waitingFor opens the window for a
      // worker blocked on it.
      cv.notify_all();
      done(k, got);
    }
  } catch (...) {
    // The workers are stopped and joined before the exception leaves, because destroying a
    // joinable std::thread terminates the program.
    finish();
    throw;
  }
  finish();
  // A worker's error is raised only after every thread has been joined.
  if (err) std::rethrow_exception(err);
}

}  // namespace

// A criterion read by several scenarios appears once, and the list is in id order.
std::vector<int> BulkCriteria(const Store& model, int scen) {
  std::vector<char> used(static_cast<std::size_t>(model.Nc) + 1, 0);
  for (int s : ScenariosOf(model, scen))
    for (int c : WeighingCriteria(model, s)) used[c] = 1;
  std::vector<int> out;
  for (int c = 1; c <= model.Nc; ++c)
    if (used[c]) out.push_back(c);
  return out;
}

std::string BulkProblem(const Store& model, const BulkOptions& opt, std::size_t rows) {
  if (rows < 2)
    return "la tabla tiene " + std::to_string(rows) +
           " alternativas; hacen falta al menos 2 para compararlas";
  if (opt.Unicriterion && opt.Scen < 1)
    return "--unicriterion da los flujos de un escenario: elija uno con --scenario (1 a " +
           std::to_string(model.Ns) + ")";
  if (opt.Scen < 0 || opt.Scen > model.Ns)
    return "el problema no tiene el escenario " + std::to_string(opt.Scen);
  if (opt.Scen == 0 && ScenarioWeights(model).W <= 0)
    return "los escenarios activos pesan 0 en total: no hay conjunto que calcular";
  for (int s : ScenariosOf(model, opt.Scen)) {
    if (!(WeightsOf(model, s).W > 0))
      return "los criterios activos del escenario \"" + model.Scenarios[s].Name +
             "\" pesan 0 en total: no tiene flujos";
    // Short tables skip the pairwise check; for larger ones, any weighing criterion that uses the
    // Gaussian function with relative thresholds is refused.
    if (rows <= kBulkPairwiseRows) continue;
    for (int c : WeighingCriteria(model, s)) {
      const TPrefParams& t = model.Criteria[c].Pref[s];
      if (!t.Abs && t.PrefFn == kPrefGaussian)
        return "el criterio \"" + model.Criteria[c].Name + "\" (escenario \"" +
               model.Scenarios[s].Name +
               "\") usa la función gaussiana con umbrales relativos, que compara cada par "
               "de alternativas: se calcula hasta " + std::to_string(kBulkPairwiseRows) +
               " alternativas y la tabla tiene " + std::to_string(rows) +
               "; con umbrales absolutos no hay límite";
    }
  }
  return {};
}

BulkResult BulkRank(const Store& model, BulkTable& table, const BulkOptions& opt) {
  const std::size_t n = table.Rows;
  const std::vector<int> scens = ScenariosOf(model, opt.Scen);
  // The last scenario that reads each column: after it the column is free.
  std::vector<int> lastUse(static_cast<std::size_t>(model.Nc) + 1, 0);
  int total = 0;
  for (int s : scens)
    for (int c : WeighingCriteria(model, s)) {
      // scens is in ascending id order, so the last assignment names the last scenario that reads
      // c; total counts criterion-scenario pairs for Progress.
      lastUse[c] = s;
      ++total;
    }
  BulkResult r;
  // The UniPhi slots of criteria that do not weigh stay empty.
  if (opt.Unicriterion) r.UniPhi.resize(static_cast<std::size_t>(model.Nc) + 1);
  int done = 0;
  const CritWeights sw = ScenarioWeights(model);
  std::vector<double> pp0, pm0;
  if (opt.Scen == 0) {
    pp0.assign(n, 0.0);
    pm0.assign(n, 0.0);
  }
  std::vector<double> pp, net;
  for (int s : scens) {
    const CritWeights cw = WeightsOf(model, s);
    const std::vector<int> crits = WeighingCriteria(model, s);
    pp.assign(n, 0.0);
    net.assign(n, 0.0);
    // done runs on this thread in criterion order, so the sums are added in the same order
    // whatever the thread count.
    EachUniFlows(model, table, s, crits, opt.Threads, [&](std::size_t k, UniFlows& f) {
      const int c = crits[k];
      const double w = cw.w[c];
      for (std::size_t a = 0; a < n; ++a) {
        pp[a] += w * f.plus[a];
        net[a] += w * f.net[a];
      }
      if (opt.Unicriterion) r.UniPhi[c] = std::move(f.net);
      // Swapping with an empty vector releases the column's memory, which clear alone would keep.
      if (lastUse[c] == s) std::vector<double>().swap(table.Columns[c]);
      if (opt.Progress) opt.Progress(++done, total);
    });
    if (opt.Scen != 0) {
      // PhiPlus, Phi and PhiMinus of the scenario, in place.
      for (std::size_t a = 0; a < n; ++a) {
        pp[a] /= cw.W;
        net[a] /= cw.W;
      }
      r.PhiPlus = std::move(pp);
      r.Phi = std::move(net);
      r.PhiMinus.resize(n);
      for (std::size_t a = 0; a < n; ++a) r.PhiMinus[a] = r.PhiPlus[a] - r.Phi[a];
      // scens holds only this scenario, so nothing follows; for example, PhiPlus 0.6 and Phi 0.2
      // give PhiMinus 0.4.
      break;
    }
    // Each scenario's flows are first normalised by its criteria's total, then weighted by the
    // scenario. With scaled weights 1 and 3 and PhiPlus 0.5 and 0.7, the sum is 2.6, which is
    // divided by 4 below to give 0.65.
    const double w = sw.w[s];
    for (std::size_t a = 0; a < n; ++a) {
      const double p = pp[a] / cw.W, ne = net[a] / cw.W;
      pp0[a] += w * p;
      pm0[a] += w * (p - ne);
    }
  }
  // Columns that no scenario read are freed here too, leaving the table empty.
  table.Columns.clear();
  table.Columns.shrink_to_fit();
  if (opt.Scen == 0) {
    // The per-scenario sums are released before r.Phi is allocated, so the peak holds one buffer
    // fewer.
    std::vector<double>().swap(pp);
    std::vector<double>().swap(net);
    r.Phi.resize(n);
    for (std::size_t a = 0; a < n; ++a) {
      pp0[a] /= sw.W;
      pm0[a] /= sw.W;
      // The aggregate's net flow is derived from the averaged plus and minus flows rather than
      // averaged itself.
      r.Phi[a] = pp0[a] - pm0[a];
    }
    r.PhiPlus = std::move(pp0);
    r.PhiMinus = std::move(pm0);
  }

  // ComputeRanking: net flow descending, ties in ascending id, NaN last.
  std::vector<KeyedId> keys(n);
  for (std::size_t a = 0; a < n; ++a) keys[a] = {DescendingKey(r.Phi[a]), static_cast<int>(a)};
  SortByKey(keys);
  r.Rank.resize(n);
  // keys[p].id is the row, so the row sorted first gets rank 1.
  for (std::size_t p = 0; p < n; ++p) r.Rank[static_cast<std::size_t>(keys[p].id)] = static_cast<int>(p) + 1;
  return r;
}

}  // namespace orv
