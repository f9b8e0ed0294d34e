// "Importar XMCDA..." and "Exportar XMCDA..." from the menu: the question
// "Abrir" asks, the folder read as a new problem on the table, a refused
// folder changing nothing, the tab's scenario written and read back.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "files/problem_file.h"
#include "files/xmcda.h"
#include "files/xmcda_texts.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell_fixture.h"

using namespace orv;
using namespace orv::sheet;

namespace fs = std::filesystem;

// Drives "Importar XMCDA..." and "Exportar XMCDA..." through the menu, with a fake UI whose queued
// answers and folders take the place of the dialogs. The fake records each question, error and
// message so the tests can compare them with the exact texts. Each slot starts a fresh shell in
// init and stops it in cleanup, so edits made to St() in one test are gone in the next. Imports
// are checked against ReadXmcdaFolder of the same folder, and exports by reading the written
// folder back.
class XmcdaWindowTest : public QObject, public test::ShellFixture {
  Q_OBJECT

 private:
  const QString sites_ = QStringLiteral(ORV_FIXTURES "/xmcda_sites");

  QAction* Item(const QString& path) { return MenuItem(path); }
  QString Shown(int row, int col) { return F().model->index(row, col).data().toString(); }
  // A copy of the example folder, its performance table spoilt.
  QString SpoiltSites() {
    const fs::path dir = fs::path(Path("spoilt").toStdString());
    fs::copy(sites_.toStdString(), dir);
    for (const auto& e : fs::directory_iterator(dir))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    QFile f(QString::fromStdString((dir / "performance_table.xml").string()));
    if (!f.open(QIODevice::ReadWrite)) return {};
    QByteArray bytes = f.readAll();
    bytes.replace("<alternativeID>p3<", "<alternativeID>p9<");
    // resize(0) empties the file, and because readAll left the position past the new end, the
    // write then starts at offset 0.
    f.resize(0);
    f.write(bytes);
    return QString::fromStdString(dir.string());
  }

 private slots:
  void init() {
    ui_ = test::FakeUi{};
    StartShell();
  }
  void cleanup() { StopShell(); }

  void ImportAsksLikeOpenThenShowsTheNewProblem() {
    QAction* import = Item("Archivo/Importar XMCDA...");
    QVERIFY(import && import->isEnabled());
    // An unsaved session is what makes the import ask the kConfirmLoss question first.
    F().Sess().IsSaved = false;
    const std::string before = FormatProblemFile(St());
    // A No answer while a folder is still queued: if the folder chooser were reached it would take
    // that entry, so the one left in ui_.files proves the import stopped at the question.
    ui_.answers = {false};
    ui_.files = {sites_};
    import->trigger();
    QCOMPARE(ui_.questions, QStringList{txt::kConfirmLoss});
    QCOMPARE(FormatProblemFile(St()), before);
    QCOMPARE(ui_.files.size(), std::size_t(1));  // no folder was asked for

    ui_.answers = {true};
    import->trigger();
    QCOMPARE(ui_.errors, QStringList{});
    QCOMPARE(ui_.messages, QStringList{});
    QCOMPARE(St().Na, 4);
    QCOMPARE(St().Nc, 4);
    QCOMPARE(St().Ns, 1);
    QCOMPARE(Shown(kFirstActionRow + 1, kColName), QStringLiteral("River site"));
    QCOMPARE(Shown(kRowName, kFirstCritCol + 2), QStringLiteral("Impact"));
    QCOMPARE(F().scenarioTabs->count(), 2);
    // A new problem, not yet in any file.
    QVERIFY(!Saved());
    QVERIFY(F().Sess().CurrentFile.empty());
    const XmcdaImport want = ReadXmcdaFolder(sites_.toStdString());
    // The flows shown must equal those the reader computes from the same folder.
    for (int a = 1; a <= 4; ++a) QCOMPARE(St().Phi[a][1], want.Problem.Phi[a][1]);
  }

  void RefusedFolderChangesNothing() {
    const QString dir = SpoiltSites();
    QVERIFY(!dir.isEmpty());
    const std::string before = FormatProblemFile(St());
    const QString title = F().windowTitle();
    ui_.files = {dir};
    Item("Archivo/Importar XMCDA...")->trigger();
    QCOMPARE(ui_.errors, QStringList{QString::fromStdString(xmltxt::AtLine(
                             "performance_table.xml", 16,
                             xmltxt::UnknownId("alternativeID", "p9", "alternatives.xml")))});
    QCOMPARE(FormatProblemFile(St()), before);
    QCOMPARE(F().windowTitle(), title);
    ui_.errors.clear();
  }

  void WhatIsLeftOutIsShownOnce() {
    // An extra categories.xml does not stop the import; it is reported once, in a single
    // skipped-files message.
    const QString dir = Path("more");
    fs::copy(sites_.toStdString(), dir.toStdString());
    QFile extra(dir + "/categories.xml");
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.write("<x/>");
    extra.close();
    ui_.files = {dir};
    Item("Archivo/Importar XMCDA...")->trigger();
    QCOMPARE(St().Na, 4);
    QCOMPARE(ui_.messages, QStringList{QString::fromStdString(
                               SkippedMessage({xmltxt::SkippedFile("categories.xml")}))});
  }

  void ExportWritesTheTabsScenario() {
    // The sample has one scenario; a second one with other weights shows
    // which is written.
    F().addScenarioItem->trigger();
    QCOMPARE(St().Ns, 2);
    St().Criteria[1].Pref[2].Weight = 7;
    F().Compute(-1, -1);
    F().selectScenarioTab(2);
    const QString dir = Path("out");
    ui_.files = {dir};
    Item("Archivo/Exportar XMCDA...")->trigger();
    QCOMPARE(ui_.errors, QStringList{});
    QVERIFY(QFile::exists(dir + "/preferences.xml"));
    const XmcdaImport back = ReadXmcdaFolder(dir.toStdString());
    QCOMPARE(back.Problem.Criteria[1].Pref[1].Weight, 7.0);
    for (int a = 1; a <= St().Na; ++a) QCOMPARE(back.Problem.Phi[a][1], St().Phi[a][2]);

    // A folder with files asks first; No writes nothing.
    QFile::remove(dir + "/flows.xml");
    ui_.files = {dir};
    ui_.answers = {false};
    Item("Archivo/Exportar XMCDA...")->trigger();
    QCOMPARE(ui_.questions, QStringList{txt::XmcdaFolderNotEmpty(dir)});
    QVERIFY(!QFile::exists(dir + "/flows.xml"));
    ui_.files = {dir};
    ui_.answers = {true};
    Item("Archivo/Exportar XMCDA...")->trigger();
    QVERIFY(QFile::exists(dir + "/flows.xml"));
  }

  void ExportRefusalIsShown() {
    // A V-shape criterion with relative thresholds makes the export fail with that criterion's
    // name, and no alternatives.xml shows that nothing was written.
    St().Criteria[2].Pref[1].Abs = false;
    St().Criteria[2].Pref[1].PrefFn = kPrefVShape;
    const QString dir = Path("rel");
    ui_.files = {dir};
    Item("Archivo/Exportar XMCDA...")->trigger();
    QCOMPARE(
        ui_.errors,
        QStringList{QString::fromStdString(xmltxt::RelativeThresholds(St().Criteria[2].Name))});
    QVERIFY(!QFile::exists(dir + "/alternatives.xml"));
    ui_.errors.clear();
  }
};

QTEST_MAIN(XmcdaWindowTest)
#include "xmcda_window_test.moc"
