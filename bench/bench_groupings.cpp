// Speed of the ordering and activation tools at 10,000 actions: the action
// sorts of "Clasificar" (by name through the locale's sort keys, by a
// criterion's evaluations), beside the adjacent-swap sort at 2,000 in the
// same run; an activation tick in the real main window until the table, the
// activation window and the open views have shown it; "Filtrar" until the
// same.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QTreeView>
#include <QTabWidget>
#include <QPushButton>
#include <random>

#include "bench_problem.h"
#include "dialogs/activation_window.h"
#include "dialogs/filter_window.h"
#include "dialogs/sort_dialog.h"
#include "model/groupings.h"
#include "model/ordering.h"
#include "paint_counter.h"
#include "shell/main_window.h"
#include "shell/ui_seam.h"
#include "bench_app_run.h"

using namespace orv;

namespace {

// Names as users write them: words of mixed case, some repeated.
std::vector<QString> Names(int n) {
  std::mt19937 gen(7);
  const char* words[] = {"Norte", "sur", "Planta", "almacén", "Ávila", "zona", "Eje", "río"};
  std::vector<QString> names(static_cast<std::size_t>(n) + 1);
  for (int a = 1; a <= n; ++a)
    names[static_cast<std::size_t>(a)] = QString::fromUtf8(words[gen() % 8]) + ' ' +
                                         QString::fromUtf8(words[gen() % 8]) + ' ' +
                                         QString::number(gen() % (n / 2));
  return names;
}

// The evaluations of criterion c known (the generator leaves them missing).
void MakeKnown(Store& st, int c) {
  for (int a = 1; a <= st.Na; ++a) st.Cells[FlatIndex(st, c, a, 1)].Missing = false;
}

std::vector<int> Shuffled(int n) {
  std::vector<int> ids(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ids[static_cast<std::size_t>(i)] = i + 1;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
  return ids;
}

void SortByName(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<QString> names = Names(n);
  const std::vector<int> start = Shuffled(n);
  for (auto _ : state) {
    std::vector<int> ids = start;
    SortByText(ids, names, false);
    benchmark::DoNotOptimize(ids);
  }
}
BENCHMARK(SortByName)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the adjacent-swap sort over the same sort keys.
void BubbleSortByName(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<QString> names = Names(n);
  const std::vector<int> start = Shuffled(n);
  for (auto _ : state) {
    std::vector<int> ids = start;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> keys;
    for (const QString& t : names) keys.push_back(collator.sortKey(t));
    BubbleSortIds(ids, [&keys](int a, int b) {
      return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    benchmark::DoNotOptimize(ids);
  }
}
BENCHMARK(BubbleSortByName)->Arg(2000)->Unit(benchmark::kMillisecond);

void SortByCriterion(benchmark::State& state) {
  static const Store st = [] {
    Store x = bench::MakeRandomProblem({10000, 10, 1});
    MakeKnown(x, 3);
    return x;
  }();
  const std::vector<int> start = Shuffled(st.Na);
  for (auto _ : state) {
    std::vector<int> ids = start;
    const std::vector<double> keys = ActionCriterionKeys(st, 3, 1);
    SortIds(ids, NumberKeyLess{&keys, true});
    benchmark::DoNotOptimize(ids);
  }
}
BENCHMARK(SortByCriterion)->Unit(benchmark::kMillisecond);

// The main window on 10,000 x 10 x 1 with the activation and filter windows
// and the ranking and Diamond open.
struct Session {
  QTemporaryDir dir;
  std::unique_ptr<MainWindow> form;
  ActivationWindow* activation = nullptr;
  FilterWindow* filter = nullptr;
  std::vector<WinId> open;
  bench::Paints paints;

  Session() {
    form = std::make_unique<MainWindow>(
        ShellFolders{dir.filePath("settings"), dir.filePath("docs")}, PlainFormat());
    bench::RandomProblem r{10000, 10, 1};
    r.named = true;
    form->St() = bench::MakeRandomProblem(r);
    MakeKnown(form->St(), 1);
    Compute(form->St(), -1, -1);
    form->GetReady(1);
    form->Sess().IsSaved = true;
    form->show();
    AnalysisWindows& w = form->Windows();
    for (WinId id : {WinId::Ranking, WinId::Diamond, WinId::Activation, WinId::Filter}) {
      w.Show(id);
      if (!w.WindowOpen(id)) continue;
      open.push_back(id);
      for (QWidget* box : w.Window(id)->findChildren<QWidget*>())
        if (box->objectName().startsWith(QLatin1String("PB"))) box->installEventFilter(&paints);
    }
    form->mainGrid->viewport()->installEventFilter(&paints);
    activation = qobject_cast<ActivationWindow*>(w.Window(WinId::Activation));
    filter = qobject_cast<FilterWindow*>(w.Window(WinId::Filter));
    // The activation window's page of the actions.
    if (activation)
      qobject_cast<QTreeView*>(activation->pages->widget(0))->viewport()->installEventFilter(&paints);
    QApplication::processEvents();
  }
  ~Session() { form->Sess().IsSaved = true; }
  // The views' drawing areas, the activation page and the table (the
  // filter window shows no activity).
  std::size_t Watched() const { return open.size(); }
};

std::unique_ptr<Session> g_session;
Session& S() {
  if (!g_session) g_session = std::make_unique<Session>();
  return *g_session;
}

void UntilPainted(Session& s) {
  QElapsedTimer limit;
  limit.start();
  while (s.paints.count.size() < s.Watched() && limit.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  QApplication::processEvents();
}

// One action's box on the "Alternativas" page, off and on in turn.
void ActivationTick(benchmark::State& state) {
  Session& s = S();
  if (!s.activation) {
    state.SkipWithError("no activation window");
    return;
  }
  auto* view = qobject_cast<QTreeView*>(s.activation->pages->widget(0));
  auto* model = qobject_cast<QStandardItemModel*>(view->model());
  QStandardItem* box = model->item(0, 0)->child(10, 1);
  for (auto _ : state) {
    s.paints.count.clear();
    box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    UntilPainted(s);
  }
  state.counters["painted"] = static_cast<double>(s.paints.count.size());
}
BENCHMARK(ActivationTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// No message boxes while measuring.
class QuietUi : public UiSeam {
 public:
  void ShowMessage(QWidget*, const QString&) override {}
  void ShowError(QWidget*, const QString&) override {}
};

// "Filtrar" on one criterion's lower bound, then every action on again (not
// measured).
void FilterActions(benchmark::State& state) {
  Session& s = S();
  if (!s.filter) {
    state.SkipWithError("no filter window");
    return;
  }
  QuietUi quiet;
  UiSeam::Install(&quiet);
  Store& st = s.form->St();
  SetCriterionFilter(st, 1, {true, 300, 0, kBoundInclusive, kBoundNone});
  for (auto _ : state) {
    s.paints.count.clear();
    s.filter->filterButton->click();
    UntilPainted(s);
    state.PauseTiming();
    s.form->Apply(QStringLiteral("activar"),
                  [](Store& x) { return ActivateAll(x, ActivationPage::Actions); });
    QApplication::processEvents();
    state.ResumeTiming();
  }
  UiSeam::Install(nullptr);
  state.counters["painted"] = static_cast<double>(s.paints.count.size());
}
BENCHMARK(FilterActions)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return orv::bench::RunInApplication(argc, argv, nullptr, [] { g_session.reset(); }); }
