#include "engine/bulk_rank.h"

#include <cmath>
#include <exception>
#include <string>
#include <thread>

#include "engine/engine_util.h"

namespace orv {

namespace {

// The weights ComputeMultiFlows gives the criteria of scenario s: scaled by
// the largest, 0 for inactive criteria; W their total.
struct CritWeights {
  std::vector<double> w;  // per criterion id
  double W = 0;
};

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
  if (scen >= 1) return {scen};
  const CritWeights sw = ScenarioWeights(st);
  for (int s = 1; s <= st.Ns; ++s)
    if (sw.w[s] != 0.0) out.push_back(s);
  return out;
}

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

// The unicriterion flows of the given criteria in scenario s, up to
// 'threads' at a time; done(k, flows) is called in the given order.
template <class Done>
void EachUniFlows(const Store& st, const BulkTable& table, int s, const std::vector<int>& crits,
                  int threads, Done done) {
  const std::size_t n = table.Rows;
  const std::size_t batch = static_cast<std::size_t>(std::max(1, threads));
  for (std::size_t k0 = 0; k0 < crits.size(); k0 += batch) {
    const std::size_t k1 = std::min(crits.size(), k0 + batch);
    std::vector<UniFlows> f(k1 - k0);
    std::vector<std::exception_ptr> err(k1 - k0);
    auto work = [&](std::size_t i) {
      try {
        const int c = crits[k0 + i];
        f[i].plus.resize(n);
        f[i].net.resize(n);
        ColumnUniFlows(st.Criteria[c].Pref[s], table.Columns[c].data(), n, f[i].plus.data(),
                       f[i].net.data());
      } catch (...) {
        err[i] = std::current_exception();
      }
    };
    std::vector<std::thread> helpers;
    try {
      for (std::size_t i = 1; i < f.size(); ++i) helpers.emplace_back(work, i);
    } catch (...) {
      // No thread to be had: the rest run here.
    }
    work(0);
    for (std::size_t i = helpers.size() + 1; i < f.size(); ++i) work(i);
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : err)
      if (e) std::rethrow_exception(e);
    for (std::size_t i = 0; i < f.size(); ++i) done(k0 + i, f[i]);
  }
}

}  // namespace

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
  for (int s : ScenariosOf(model, opt.Scen))
    if (!(WeightsOf(model, s).W > 0))
      return "los criterios activos del escenario \"" + model.Scenarios[s].Name +
             "\" pesan 0 en total: no tiene flujos";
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
      lastUse[c] = s;
      ++total;
    }
  BulkResult r;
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
    EachUniFlows(model, table, s, crits, opt.Threads, [&](std::size_t k, UniFlows& f) {
      const int c = crits[k];
      const double w = cw.w[c];
      for (std::size_t a = 0; a < n; ++a) {
        pp[a] += w * f.plus[a];
        net[a] += w * f.net[a];
      }
      if (opt.Unicriterion) r.UniPhi[c] = std::move(f.net);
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
      break;
    }
    const double w = sw.w[s];
    for (std::size_t a = 0; a < n; ++a) {
      const double p = pp[a] / cw.W, ne = net[a] / cw.W;
      pp0[a] += w * p;
      pm0[a] += w * (p - ne);
    }
  }
  table.Columns.clear();
  table.Columns.shrink_to_fit();
  if (opt.Scen == 0) {
    std::vector<double>().swap(pp);
    std::vector<double>().swap(net);
    r.Phi.resize(n);
    for (std::size_t a = 0; a < n; ++a) {
      pp0[a] /= sw.W;
      pm0[a] /= sw.W;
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
  for (std::size_t p = 0; p < n; ++p) r.Rank[static_cast<std::size_t>(keys[p].id)] = static_cast<int>(p) + 1;
  return r;
}

}  // namespace orv
