// The report: the HTML page's texts and sections, the sheet names, the
// section list, the workbook read back by openpyxl, the PDF through poppler,
// the cancel, and the dialog and command from the main window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "dialogs/report_dialog.h"
#include "engine/compute.h"
#include "fake_ui.h"
#include "model/editing.h"
#include "reports/html_report.h"
#include "reports/report_pictures.h"
#include "reports/report_writer.h"
#include "shell/main_window.h"
#include "shell/texts.h"

using namespace orv;
using orv::test::FakeUi;

namespace {

// The sample with texts that need care and four scenarios whose names make
// poor sheet names.
Store TrickyStore() {
  // Builds on the sample problem with texts that each output must escape or keep: a name with HTML
  // markup characters, a name that begins with "=", and a description with both kinds of quote and
  // a CRLF break. The three added scenarios are renamed together with the first one through
  // ScenOrder positions 1 to 4.
  Store st;
  LoadSampleProblem(st);
  st.Actions[st.ActOrder[1]].Name = "<b>&x";
  st.Actions[st.ActOrder[2]].Name = "=x";
  st.InfPro.Desc = "line \"one\"\r\nline 'two'";
  for (int k = 0; k < 3; ++k) AddScenario(st, true, 1);
  const std::string forty(40, 'N');
  // Both long names are 40 characters, over the 31 allowed in a sheet name. The workbook test
  // expects the first cut to 31 and the second cut to 27 plus " (2)", which is again 31.
  const char* names[] = {"Todos", "a/b:c", forty.c_str(), forty.c_str()};
  for (int p = 1; p <= 4; ++p) st.Scenarios[st.ScenOrder[p]].Name = names[p - 1];
  // Computes so the flows and statistics the report prints exist before any generator reads the
  // store.
  Compute(st, -1, -1);
  return st;
}

// The report asked for on tab, of that tab's scenario ("Current") or of
// every scenario ("Todos").
ReportRequest Request(const Store& st, int tab, bool all) {
  // ScenarioRange turns the tab and the all flag into the first and last scenario. ProblemName
  // reappears in the PDF title. ImagesName is the folder prefix of each image source, as in
  // "out_Images/PR1.jpg".
  ReportRequest r;
  ScenarioRange(st, tab, all, r.Sc1, r.Sc2);
  r.Scenario = ScenarioOfTab(st, tab);
  r.ProblemName = "tricky.qzg";
  r.ImagesName = "out_Images";
  return r;
}

// Plain substring search, so a check passes wherever the text appears in the page.
bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

}  // namespace

// Each slot builds its own store from TrickyStore, and the slots that use the main window install
// FakeUi themselves, so no slot depends on another's state; output files live in dir_ and are
// removed with the test object.
class ReportTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Path(const QString& name) { return dir_.filePath(name); }

  // A report of every scenario, asked for from tab 1. The pictures are drawn beforehand for the
  // request's scenario, number format and sections, and the output goes under dir_.
  ReportJob Job(ReportFormat format, const QString& name) {
    ReportJob job;
    job.St = TrickyStore();
    job.Request = Request(job.St, 1, true);
    job.Images = DrawDefaultPictures(job.St, job.Request.Scenario, job.Request.Fmt,
                                     job.Request.Sections);
    job.Format = format;
    job.Path = Path(name).toStdString();
    return job;
  }

  // Waits up to 60 seconds. Returns -1 on a timeout or a crash, otherwise the exit code, and
  // copies standard output into out when it is given.
  static int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return -1;
    if (out) *out = p.readAllStandardOutput();
    if (p.exitCode() != 0) qWarning("%s", p.readAllStandardOutput().constData());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

 private slots:
  void htmlEscapesEveryProblemText() {
    Store st = TrickyStore();
    const std::string page = GenerateHTML(st, Request(st, 0, true));
    // rfind at position 0 matches only at the start, so the page must begin with exactly this
    // header with CRLF line ends.
    QVERIFY(page.rfind("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0) == 0);
    QVERIFY(Has(page, "<th>&lt;b&gt;&amp;x</th>"));
    QVERIFY(!Has(page, "<b>&x"));
    QVERIFY(Has(page, "<p>Descripción: line &quot;one&quot;<br />line &#39;two&#39;</p>"));
    QVERIFY(Has(page, "<caption>Escenario: a/b:c (activo)</caption>"));
    QVERIFY(Has(page, "<img src=\"out_Images/PR1.jpg\" alt=\"PROMETHEE I\" />"));
    // With the second argument true, a newline becomes a break tag.
    QCOMPARE(HtmlEscape("a\nb", true), std::string("a<br />b"));
  }

  void htmlSectionsFollowTheChoice() {
    struct Case {
      const char* name;
      int tab;       // the selected scenario tab
      bool all;      // "Todos" rather than "Current"
      int preset;    // 0 complete, 1 basic, 2 every item off
      std::vector<std::string> present, absent;
    };
    // The "no item" case turns off every item row but keeps the section rows, so headings such as
    // S1, S3 and S10 still appear while no item heading or image does.
    const std::vector<Case> cases = {
        {"basic", 1, true, 1, {"<h2><a id=\"S2\">", "<h3>Rainbow</h3>", "RAIN.jpg"},
         {"<a id=\"S1\">", "#S1", "<h3>Diamond</h3>", "<h3>Estadísticas</h3>"}},
        {"current on Todos", 0, false, 0,
         {"<h4>(ningún escenario seleccionado)</h4>", "<h4>All scenarios statistics</h4>", "PR1.jpg",
          "GAIA.jpg"},
         {"<caption>Escenario:", "(active)</caption>"}},
        {"current on tab 2", 2, false, 0, {"<caption>Escenario: a/b:c (activo)</caption>"},
         {"Escenario: Todos (activo)", "(ningún escenario seleccionado)"}},
        {"no item", 1, true, 2,
         {"<h2><a id=\"S1\">", "Número de alternativas: 6 (activo: 6)", "<h2><a id=\"S3\">PROMETHEE</a></h2>",
          "<caption>Escenario: a/b:c (active)</caption>", "<h2><a id=\"S10\">GIS</a></h2>"},
         {"<h3>Evaluaciones</h3>", "<h3>PROMETHEE I</h3>", "<h3>Plano</h3>", "<img"}},
    };
    for (const Case& c : cases) {
      Store st = TrickyStore();
      ReportRequest r = Request(st, c.tab, c.all);
      if (c.preset == 1) SelectBasic(r.Sections);
      // Only rows whose item is above 0 are unset; section heading rows stay selected.
      if (c.preset == 2)
        for (int row = 1; row <= kSectionRows; ++row)
          if (RowOf(r.Sections, row).item > 0) SetRowStatus(r.Sections, row, false);
      const std::string page = GenerateHTML(st, r);
      // The message names the case and the text, so a failure shows which of the cases broke.
      for (const std::string& s : c.present) QVERIFY2(Has(page, s), (std::string(c.name) + ": " + s).c_str());
      for (const std::string& s : c.absent) QVERIFY2(!Has(page, s), (std::string(c.name) + ": " + s).c_str());
    }
  }

  void sheetNamesAreValidAndUnique() {
    const std::string n40(40, 'N');
    const std::vector<std::string> got =
        SheetNames("Definición del problema", {"Todos", "a/b:c", "'q*[1]'", "", n40, n40, "todos (2)"});
    const std::vector<std::string> want = {"Definición del problema", "Todos", "Todos (2)", "a_b_c", "q__1_",
                                           "Escenario 4", std::string(31, 'N'), std::string(27, 'N') + " (2)",
                                           "todos (2) (2)"};
    QCOMPARE(got, want);
  }

  void sectionListReadsPresetsSectionsAndItems() {
    struct Case {
      const char* list;
      bool ok;
      std::vector<int> on;  // rows selected
    };
    // Worked rows: "3.5" selects rows 11 and 16, "4" selects rows 18 to 21, and "basico,1.1" adds
    // rows 1 and 2 to the basic preset. "3.7", "0", a trailing comma and the capitalised
    // "Completo" are refused.
    const std::vector<Case> cases = {
        {"3.5", true, {11, 16}},
        {"4", true, {18, 19, 20, 21}},
        {"basico", true, {7, 8, 10, 11, 12, 13, 16, 18, 19}},
        {"basico,1.1", true, {1, 2, 7, 8, 10, 11, 12, 13, 16, 18, 19}},
        {"3.7", false, {}},
        {"0", false, {}},
        {"3,", false, {}},
        {"Completo", false, {}},
    };
    for (const Case& c : cases) {
      ReportSections s = MakeReportSections();
      std::string error;
      QCOMPARE(ParseSectionList(c.list, s, error), c.ok);
      if (!c.ok) {
        QVERIFY(!error.empty());
        // MakeReportSections starts with every row selected, so row 25 still being on shows that a
        // refused list left the sections untouched.
        QVERIFY(RowStatus(s, 25));  // left as it was: all selected
        continue;
      }
      std::vector<int> on;
      for (int row = 1; row <= kSectionRows; ++row)
        if (RowStatus(s, row)) on.push_back(row);
      QCOMPARE(on, c.on);
    }
    // Starts from a default-constructed value rather than MakeReportSections, so every row being
    // on afterwards comes from "completo" itself.
    ReportSections all;
    std::string error;
    QVERIFY(ParseSectionList("completo", all, error));
    for (int row = 1; row <= kSectionRows; ++row) QVERIFY(RowStatus(all, row));
  }

  void workbookReadsBackInOpenpyxl() {
    // Only the interpreter's presence is checked; a missing openpyxl module shows up as a non-zero
    // exit from the script.
    if (!QFile::exists("/usr/bin/python3")) QSKIP("python3-openpyxl is not installed (build.sh installs it)");
    ReportJob job = Job(ReportFormat::Xlsx, "book.xlsx");
    WriteReport(job);
    const QString n31(31, 'N');
    // The script receives the file and the sheet names it must find, including the 31-character
    // name and its " (2)" twin.
    const QStringList args = {QStringLiteral(ORV_SCRIPTS "/check_report_xlsx.py"), Path("book.xlsx"),
                              QStringLiteral("Definición del problema"), "Todos", "Todos (2)", "a_b_c", n31,
                              QString(27, 'N') + " (2)"};
    QCOMPARE(RunTool("/usr/bin/python3", args), 0);
  }

  void pdfRendersInPoppler() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("poppler-utils is not installed");
    ReportJob job = Job(ReportFormat::Pdf, "doc.pdf");
    WriteReport(job);
    QByteArray info, text;
    QCOMPARE(RunTool("pdfinfo", {Path("doc.pdf")}, &info), 0);
    QVERIFY(info.contains("Reporte de Orvanta para tricky.qzg"));
    QCOMPARE(RunTool("pdftotext", {Path("doc.pdf"), "-"}, &text), 0);
    QVERIFY(text.contains("Reporte de Orvanta"));
    // The PDF carries the name as literal text, not escaped as in HTML.
    QVERIFY(text.contains("<b>&x"));
    QVERIFY(text.contains("Escenario: a/b:c (activo)"));
  }

  void cancelLeavesThePreviousFiles() {
    for (ReportFormat f : {ReportFormat::Html, ReportFormat::Xlsx, ReportFormat::Pdf}) {
      // Removes the image folder left by the previous format, so the check below applies to this
      // format's run alone.
      QDir(Path("c_Images")).removeRecursively();
      QFile old(Path("c.out"));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
      old.close();
      ReportJob job = Job(f, "c.out");
      // The flag is already set before the write starts, so WriteReport must throw ReportCancelled
      // rather than return.
      std::atomic<bool> cancel{true};
      ReportControl control;
      control.cancel = &cancel;
      bool cancelled = false;
      try {
        WriteReport(job, control);
      } catch (const ReportCancelled&) {
        cancelled = true;
      }
      QVERIFY(cancelled);
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), QByteArray("old"));
      old.close();
      QVERIFY(!QDir(Path("c_Images")).exists());
      // Hidden files are listed too, so a leftover temporary whose name contains "c.out" would
      // make the count exceed one.
      QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("c.out").size(), 1);
    }
  }

  void dialogPresetsSetTheCheckBoxes() {
    ReportDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Generador del reporte"));
    auto checked = [&] {
      std::vector<int> on;
      for (int row = 1; row <= kSectionRows; ++row)
        if (dlg.CheckItem(row)->checkState() == Qt::Checked) on.push_back(row);
      return on;
    };
    // A new dialog has every row checked and the tree collapsed.
    QCOMPARE(checked().size(), std::size_t(kSectionRows));
    QVERIFY(!dlg.sectionGrid->isExpanded(dlg.sectionModel->index(0, 0)));
    dlg.basicButton->click();
    QCOMPARE(checked(), (std::vector<int>{7, 8, 10, 11, 12, 13, 16, 18, 19}));
    // A check box changes the choice.
    dlg.CheckItem(16)->setCheckState(Qt::Unchecked);
    // Row 16 is the item that "3.5" selects in the parse test; unchecking it turns off section 3,
    // item 5 in the dialog's choice.
    QVERIFY(!dlg.Choice().Sections.On(3, 5));
    dlg.expandButton->click();
    QVERIFY(dlg.sectionGrid->isExpanded(dlg.sectionModel->index(2, 0)));
    dlg.allButton->click();
    QCOMPARE(checked().size(), std::size_t(kSectionRows));
    // "All" checks every row again and collapses the tree that "expand" opened.
    QVERIFY(!dlg.sectionGrid->isExpanded(dlg.sectionModel->index(2, 0)));
    QVERIFY(dlg.Choice().Format == ReportFormat::Html && !dlg.Choice().AllScenarios);
  }

  void reportCommandWritesAndCancelWritesNothing() {
    FakeUi ui;
    // The seam is installed before the window exists and removed only after the inner block has
    // destroyed it, so every dialog, question and file prompt the window makes goes to the fake.
    UiSeam::Install(&ui);
    {
      MainWindow form(ShellFolders{Path("settings"), Path("docs")}, PlainFormat());
      form.show();
      QAction* item = nullptr;
      for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == "Reporte...") item = a;
      QVERIFY(item && item->isEnabled());

      // "Cancelar" in the dialog: no file dialog, nothing written.
      item->trigger();
      // With no onExec set, the report dialog is only recorded, no file is asked for and nothing
      // is written.
      QCOMPARE(ui.dialogs, QStringList{"Generador del reporte"});
      QVERIFY(!QFile::exists(Path("w.pdf")));

      // PDF of every scenario, to a name without an extension: ".pdf" is added,
      // the report is offered to open.
      ui.onExec = [](QDialog& d) {
        auto* dlg = qobject_cast<ReportDialog*>(&d);
        dlg->pdfButton->setChecked(true);
        dlg->allScenariosButton->setChecked(true);
        return int(QDialog::Accepted);
      };
      // The file answer has no extension. The "true" answers the offer to open, which records the
      // PDF as the URL opened.
      ui.files = {Path("w")};
      ui.answers = {true};
      item->trigger();
      QVERIFY(ui.errors.isEmpty());
      QVERIFY(QFile::exists(Path("w.pdf")));
      QVERIFY(QFile::exists(Path("w_Images/GAIA.jpg")));
      QCOMPARE(ui.questions, QStringList{QString::fromUtf8(rtxt::kOpenQuestion)});
      QCOMPARE(ui.urls, QList<QUrl>{QUrl::fromLocalFile(Path("w.pdf"))});

      // ".xls" is written as ".xlsx" after a message; "No" to replacing it
      // leaves the old file.
      QFile old(Path("x.xlsx"));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
      old.close();
      // The "false" answers the overwrite question, so the old file keeps its content.
      ui.files = {Path("x.xls")};
      ui.answers = {false};
      ui.questions.clear();
      item->trigger();
      QCOMPARE(ui.messages, QStringList{QString::fromUtf8(rtxt::kXlsNotAvailable)});
      QCOMPARE(ui.questions, QStringList{txt::kConfirmOverwrite});
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), QByteArray("old"));
      old.close();

      // Any other extension: a message, nothing written.
      ui.files = {Path("y.doc")};
      item->trigger();
      // Only one error counts, as the earlier steps left the error list empty.
      QCOMPARE(ui.errors.size(), 1);
      QVERIFY(!QFile::exists(Path("y.doc")));
    }
    UiSeam::Install(nullptr);
  }

  void progressCancelWritesNothing() {
    FakeUi ui;
    UiSeam::Install(&ui);
    {
      MainWindow form(ShellFolders{Path("settings"), Path("docs")}, PlainFormat());
      // A problem large enough for the PDF to take a while.
      Store& st = form.St();
      // 4000 actions on 20 criteria with values (a*7+c*13)%101, which stay within 0 to 100. For
      // action 1 on criterion 1 the value is 20.
      NewProblem(st, 4000, 20, 1);
      for (int a = 1; a <= st.Na; ++a)
        for (int c = 1; c <= st.Nc; ++c) SetEvaluation(st, c, a, 1, (a * 7 + c * 13) % 101, false);
      Compute(st, -1, -1);
      ui.onExec = [](QDialog& d) {
        auto* dlg = qobject_cast<ReportDialog*>(&d);
        dlg->pdfButton->setChecked(true);
        return int(QDialog::Accepted);
      };
      ui.files = {Path("big.pdf")};
      bool clicked = false;
      // A zero-interval timer fires on each pass of any event loop, including the one running
      // while the report is written, so it finds the progress dialog whenever it appears. The
      // clicked flag limits it to a single click.
      QTimer poll;
      connect(&poll, &QTimer::timeout, [&] {
        // The dialog shows itself only after 500 ms; on a quick machine the
        // report may end before that, so cancel it as soon as it exists.
        auto* progress = form.findChild<QProgressDialog*>("ReportProgress");
        if (!progress || clicked) return;
        clicked = true;
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel && cancel->text() == "Cancelar");
        cancel->click();
      });
      // Started before the trigger, because the trigger returns only once the report has ended or
      // been cancelled.
      poll.start(0);
      for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == "Reporte...") a->trigger();
      QVERIFY(clicked);
      QVERIFY(!QFile::exists(Path("big.pdf")));
      QVERIFY(!QDir(Path("big_Images")).exists());
      QVERIFY(ui.errors.isEmpty() && ui.urls.isEmpty());
    }
    UiSeam::Install(nullptr);
  }
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
