// Import, export and paste from the main window: through the menu commands
// and their dialogs (answered by the seam), the clipboard and the table.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/export_dialog.h"
#include "dialogs/import_dialog.h"
#include "engine/compute.h"
#include "files/delimited.h"
#include "files/problem_file.h"
#include "shell/main_window.h"
#include "shell/texts.h"
#include "shell_fixture.h"

using namespace orv;
using orv::test::FakeUi;
using namespace orv::sheet;

// ExchangeTest drives the main window's Import, Export and Paste commands and checks what reaches
// the store. Before each test, init resets the FakeUi seam and starts a fresh shell; cleanup stops
// it. Every modal dialog goes to ui_.onExec, which gets the dialog, checks its defaults, fills it
// in and returns its exec result. File pickers take their answers from ui_.files, and errors,
// questions, dialog titles and preselected filters are recorded in ui_ for the checks. Results are
// read back in several ways: through Eval, against a recomputed copy of the store, through
// FormatProblemFile snapshots, and through the undo item.
class ExchangeTest : public QObject, public test::ShellFixture {
  Q_OBJECT

 private:
  QModelIndex Cell(int row, int col) { return F().model->index(row, col); }
  // The model's display-role text, which is what the table shows for the cell.
  QString Shown(int row, int col) { return Cell(row, col).data().toString(); }
  // The evaluation at display positions (i, j) of the tab's scenario.
  const TEvalCell& Eval(int i, int j) {
    // i goes through ActOrder and j through CritOrder, so positions follow the display order;
    // Eval(1, 2) is the cell shown at kFirstActionRow, kFirstCritCol + 1. The result is a
    // reference into the store, so a later change to the store shows through it.
    return St().Cells[FlatIndex(St(), St().CritOrder[j], St().ActOrder[i],
                                F().CurrentScenario())];
  }
  // The menu item by its path, "Archivo/Importar...".
  QAction* Item(const QString& path) { return MenuItem(path); }
  void Put(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    // A failing QVERIFY here returns only from Put, not from the calling test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void Select(int row0, int col0, int row1, int col1) {
    // The current index is set first; the ClearAndSelect call then replaces whatever selection
    // that made with the rectangle from (row0, col0) to (row1, col1).
    F().mainGrid->setCurrentIndex(Cell(row0, col0));
    F().mainGrid->selectionModel()->select(QItemSelection(Cell(row0, col0), Cell(row1, col1)),
                                           QItemSelectionModel::ClearAndSelect);
  }

 private slots:
  void init() {
    // The seam is cleared before the shell starts, so lists recorded by an earlier test cannot
    // reach this one's checks.
    ui_ = FakeUi{};
    StartShell();
  }
  void cleanup() { StopShell(); }

  // The sample: 6 actions, 5 criteria, Belgian numbers ("7,5").
  void importFromTheMenuIsOneUndoStep() {
    QAction* import = Item("Archivo/Importar...");
    QVERIFY(import && import->isEnabled());
    // Rows are "Coche 1" with fields 20, 95, empty, "bueno" and "n/a", taken in display order.
    // They should give 20, 95, an unchanged value, 4 and a missing cell for criteria 1 to 5.
    Put("t.csv", "dimensions;6;5\r\nx;Precio\r\nCoche 1;20;95;;bueno;n/a\r\n");
    ui_.files = {Path("t.csv")};
    ImportChoice seen;
    // Unless the dialog shows its defaults, it is rejected, so a changed default fails the test.
    // browse() takes the file from ui_.files, and the dialog is accepted only if that enabled the
    // import button.
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<ImportDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      // The dialog's defaults: "Tabla", CSV with ";" and no quotes, no file.
      if (!dlg->tableButton->isChecked() || dlg->criterionList->isEnabled() ||
          dlg->importButton->isEnabled() || dlg->fileNameEdit->text() != "<no seleccionado>")
        return int(QDialog::Rejected);
      dlg->browse();
      seen = dlg->Choice();
      return dlg->importButton->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // Copied by value, because Eval returns a reference that the import itself would overwrite.
    const TEvalCell before = Eval(1, 3);
    const double power = Eval(1, 2).Value;
    import->trigger();
    // Exactly one dialog was shown, no error was reported, and the file picker preselected the CSV
    // filter.
    QCOMPARE(ui_.dialogs, QStringList{"Importar datos"});
    QCOMPARE(ui_.errors, QStringList{});
    QCOMPARE(ui_.preselected, QStringList{"CSV archivos (*.csv)"});
    QCOMPARE(seen.Options.Format.Delimiter, ';');
    QCOMPARE(St().Criteria[St().CritOrder[1]].Name, std::string("Precio"));
    QCOMPARE(St().Actions[St().ActOrder[1]].Name, std::string("Coche 1"));
    QCOMPARE(Eval(1, 1).Value, 20.0);
    QCOMPARE(Eval(1, 2).Value, 95.0);
    QCOMPARE(Eval(1, 3).Value, before.Value);  // empty field: unchanged
    QCOMPARE(Eval(1, 4).Value, 4.0);           // "bueno"
    QVERIFY(Eval(1, 5).Missing);
    QCOMPARE(Shown(kFirstActionRow, kFirstCritCol + 1), QStringLiteral("95"));
    QCOMPARE(Shown(kRowName, kFirstCritCol), QStringLiteral("Precio"));
    // The import marks the problem unsaved. A copy recomputed with Compute must give the same Phi,
    // so the import also refreshed the flows.
    QVERIFY(!Saved());
    Store ref = St();
    Compute(ref, -1, -1);
    QCOMPARE(St().Phi, ref.Phi);
    QCOMPARE(F().undoItem->text(), QStringLiteral("Deshacer importar datos"));
    // A single undo restores the old value and the saved state, which shows the whole import was
    // one step.
    F().undoItem->trigger();
    QCOMPARE(Eval(1, 2).Value, power);
    QVERIFY(Saved());
  }

  void badImportSaysWhereAndChangesNothing() {
    // bad.csv fails at its fourth line, where the sixth field is "cinco". other.csv declares 3
    // actions and 2 criteria against the sample's 6 and 5.
    Put("bad.csv", "dimensions;6;5\r\nx\r\na;1;2;3;4;5\r\nb;1;2;3;4;cinco\r\n");
    Put("other.csv", "dimensions;3;2\r\n");
    const std::string before = FormatProblemFile(St());
    for (const QString& name : {QString("bad.csv"), QString("other.csv")}) {
      ui_.files = {Path(name)};
      // The dialog is accepted right after browse(), so the failure comes from reading the file
      // and not from the dialog.
      ui_.onExec = [&](QDialog& d) {
        qobject_cast<ImportDialog*>(&d)->browse();
        return int(QDialog::Accepted);
      };
      Item("Archivo/Importar...")->trigger();
    }
    QCOMPARE(ui_.errors.size(), 2);
    QVERIFY2(ui_.errors[0].contains("línea 4, campo 6: \"cinco\""), qPrintable(ui_.errors[0]));
    QVERIFY2(ui_.errors[1].contains("El archivo no corresponde al problema: 3 alternativas y 2 "
                                    "criterios en lugar de 6 y 5."),
             qPrintable(ui_.errors[1]));
    // The problem is unchanged byte for byte, still saved, and has nothing to undo, so a failed
    // import pushed no step.
    QCOMPARE(FormatProblemFile(St()), before);
    QVERIFY(Saved());
    QVERIFY(!F().undoItem->isEnabled());
  }

  void importIsOffOnTheAllScenariosTab() {
    // Tab 0 is the all-scenarios tab; import is enabled only on a single scenario's tab.
    F().scenarioTabs->setCurrentIndex(0);
    QVERIFY(!Item("Archivo/Importar...")->isEnabled());
    F().scenarioTabs->setCurrentIndex(1);
    QVERIFY(Item("Archivo/Importar...")->isEnabled());
  }

  void exportWritesTheChosenTablesAndAsksBeforeReplacing() {
    QAction* exportItem = Item("Archivo/Exportar...");
    QVERIFY(exportItem && exportItem->isEnabled());
    // The picker answers "out" with no extension and the ".txt" filter; the written file is
    // expected at out.txt.
    ui_.files = {Path("out")};
    ui_.filters = {".txt archivo (*.txt)"};
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<ExportDialog*>(&d);
      // Defaults: flows and ranking, the tab's scenario, ".csv" with ";".
      if (!dlg || dlg->evaluationsBox->isChecked() || !dlg->rankingBox->isChecked() ||
          dlg->scenarioList->currentIndex() != St().ScenOrder[1] ||
          dlg->fileTypeList->currentText() != ".csv" || dlg->okButton->isEnabled())
        return int(QDialog::Rejected);
      dlg->evaluationsBox->setChecked(true);
      dlg->browse();  // the ".txt" filter: blanks between quoted texts, ".txt" added
      dlg->accept();
      return dlg->result();
    };
    exportItem->trigger();
    QCOMPARE(ui_.errors, QStringList{});
    QCOMPARE(ui_.preselected, QStringList{".csv archivo (*.csv)"});
    QFile f(Path("out.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The expected bytes are built through the same ExportTables and EncodeTableText path, with
    // the evaluations box on, the tab's scenario, and a blank delimiter with quoting.
    ExportOptions o;
    o.Evaluations = true;
    o.Scen = St().ScenOrder[1];
    o.Format = {' ', true};
    QCOMPARE(bytes.toStdString(), EncodeTableText(ExportTables(St(), o, F().NumberFormat())));

    // The same name again: replaced only after Yes.
    for (bool yes : {false, true}) {
      Put("out.txt", "previous");
      // The seam answers the replace question with No and then Yes; the old content must survive
      // only the No.
      ui_.answers = {yes};
      ui_.onExec = [&](QDialog& d) {
        auto* dlg = qobject_cast<ExportDialog*>(&d);
        dlg->fileNameEdit->setText(Path("out.txt"));
        dlg->accept();
        return dlg->result();
      };
      exportItem->trigger();
      QCOMPARE(ui_.questions.last(),
               QStringLiteral("El archivo ya existe y será reemplazado. Está seguro?"));
      QFile g(Path("out.txt"));
      QVERIFY(g.open(QIODevice::ReadOnly));
      QCOMPARE(g.readAll() == "previous", !yes);
    }
  }

  // "," under the sample's decimal comma is refused; the dialog stays open
  // with every choice, and another delimiter then writes.
  void exportRefusedKeepsTheDialogOpen() {
    // -1 shows whether the first accept() ran at all; the dialog's result after it must be
    // Rejected.
    int firstResult = -1;
    QString keptName;
    ui_.onExec = [&](QDialog& d) {
      auto* dlg = qobject_cast<ExportDialog*>(&d);
      if (!dlg) return int(QDialog::Rejected);
      dlg->evaluationsBox->setChecked(true);
      dlg->fileNameEdit->setText(Path("coma.csv"));
      dlg->delimiterList->setCurrentIndex(3);  // ","
      dlg->accept();
      firstResult = dlg->result();
      keptName = dlg->fileNameEdit->text();
      // If the refusal had cleared the choices, the evaluations box would be off here and the
      // second try would be rejected.
      if (!dlg->evaluationsBox->isChecked()) return int(QDialog::Rejected);
      dlg->delimiterList->setCurrentIndex(2);  // ";"
      dlg->accept();
      return dlg->result();
    };
    Item("Archivo/Exportar...")->trigger();
    QCOMPARE(firstResult, int(QDialog::Rejected));
    QCOMPARE(ui_.errors, QStringList{QString::fromUtf8(kDelimiterIsSeparator)});
    QCOMPARE(keptName, Path("coma.csv"));
    QFile f(Path("coma.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The header starting "Escenario;" shows the second try wrote with the ";" delimiter.
    QVERIFY(f.readAll().startsWith("Escenario;"));
  }

  void pasteStoresTheBlockOrNothing() {
    QAction* paste = Item("Edición/Pegar");
    QVERIFY(paste && paste->isEnabled());
    QCOMPARE(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // From the second action, second criterion (Power): "Power; Consumption".
    Select(kFirstActionRow + 1, kFirstCritCol + 1, kFirstActionRow + 1, kFirstCritCol + 1);
    // This 2×2 block starts at display action 2, criterion 2. The empty field leaves action 3's
    // Power as it was, and "n/a" makes action 3's Consumption missing.
    QApplication::clipboard()->setText("100\t6,5\r\n\tn/a\r\n");
    paste->trigger();
    QCOMPARE(ui_.errors, QStringList{});
    QCOMPARE(Eval(2, 2).Value, 100.0);
    QCOMPARE(Eval(2, 3).Value, 6.5);
    QVERIFY(Eval(3, 3).Missing);
    QCOMPARE(Shown(kFirstActionRow + 1, kFirstCritCol + 1), QStringLiteral("100"));
    QVERIFY(!Saved());
    QCOMPARE(F().undoItem->text(), QStringLiteral("Deshacer pegar"));
    Store ref = St();
    // A recomputed copy must match Phi, so the paste refreshed the flows.
    Compute(ref, -1, -1);
    QCOMPARE(St().Phi, ref.Phi);

    // One bad cell: nothing is pasted, the message names it.
    const std::string before = FormatProblemFile(St());
    // "mucho" falls in the block's second column, that is display criterion 3 (Consumption), and
    // the message must name both. Because the first row is valid too, the check shows nothing at
    // all was stored.
    QApplication::clipboard()->setText("1\t2\r\n3\tmucho\r\n");
    paste->trigger();
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY2(ui_.errors[0].contains("\"mucho\"") && ui_.errors[0].contains("Consumption"),
             qPrintable(ui_.errors[0]));
    QCOMPARE(FormatProblemFile(St()), before);
    // Past the last action, outside the evaluations, on "Todos".
    Select(kFirstActionRow + 5, kFirstCritCol, kFirstActionRow + 5, kFirstCritCol);
    QApplication::clipboard()->setText("1\r\n2\r\n");
    paste->trigger();
    Select(kRowWeight, kFirstCritCol, kRowWeight, kFirstCritCol);
    paste->trigger();
    F().scenarioTabs->setCurrentIndex(0);
    Select(kFirstActionRow, kFirstCritCol, kFirstActionRow, kFirstCritCol);
    paste->trigger();
    QCOMPARE(ui_.errors.size(), 4);
    QCOMPARE(FormatProblemFile(St()), before);
  }

  // A block copied from the table comes back as the table showed it.
  void copiedBlockPastesBackAsShown() {
    const int i = 1, j = 1;  // Price: money with 3 decimals
    // A block of 2 actions by 3 criteria, starting at Price.
    Select(kFirstActionRow, kFirstCritCol, kFirstActionRow + 1, kFirstCritCol + 2);
    F().copyTable();
    const QString copied = QApplication::clipboard()->text();
    // Change the cells, then paste the copy back over them.
    QApplication::clipboard()->setText("1\t1\t1\r\n1\t1\t1\r\n");
    F().pasteItem->trigger();
    QCOMPARE(Eval(i, j).Value, 1.0);
    QApplication::clipboard()->setText(copied);
    F().pasteItem->trigger();
    QCOMPARE(ui_.errors, QStringList{});
    // The copy held the shown texts, such as "€ 25,500" with a decimal comma and 3 decimals, and
    // they read back to 25.5, 38 and 7.
    QCOMPARE(Eval(1, 1).Value, 25.5);
    QCOMPARE(Eval(2, 1).Value, 38.0);
    QCOMPARE(Eval(1, 3).Value, 7.0);
    QCOMPARE(Shown(kFirstActionRow, kFirstCritCol), QStringLiteral("€ 25,500"));
    // Money as the table shows it reads too.
    Select(kFirstActionRow, kFirstCritCol, kFirstActionRow, kFirstCritCol);
    // "€ 1.234,5" reads the dot as a thousands separator and the comma as the decimal point,
    // giving 1234.5.
    QApplication::clipboard()->setText("€ 1.234,5\r\n");
    F().pasteItem->trigger();
    QCOMPARE(Eval(1, 1).Value, 1234.5);
  }

  // Ctrl+V in an open editor pastes into the editor, not into the table.
  void pasteInAnOpenEditorGoesToTheEditor() {
    QTableView* v = F().mainGrid;
    const QModelIndex ix = Cell(kFirstActionRow, kFirstCritCol + 1);
    v->setCurrentIndex(ix);
    v->edit(ix);
    auto* edit = qobject_cast<QLineEdit*>(v->indexWidget(ix));
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    QApplication::clipboard()->setText("77");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("77"));
    QCOMPARE(ui_.errors, QStringList{});
    // 85 and 7 are the sample's values, so neither the editor nor the table stored "77".
    QCOMPARE(Eval(1, 2).Value, 85.0);  // nothing stored before the editor commits
    QCOMPARE(Eval(1, 3).Value, 7.0);
  }

  // A click opens the cell's editor; Ctrl+V with a block then pastes the
  // block into the table from that cell, as a spreadsheet does.
  void blockPastedOverAnOpenEditorGoesToTheTable() {
    QTableView* v = F().mainGrid;
    const QModelIndex ix = Cell(kFirstActionRow, kFirstCritCol + 1);
    v->scrollTo(ix);
    // The editor is opened by a real click at the cell's centre; scrollTo first makes sure the
    // cell is visible.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    auto* edit = qobject_cast<QLineEdit*>(v->indexWidget(ix));
    QVERIFY(edit);
    edit->setFocus();
    QApplication::clipboard()->setText("101\t6,5\r\n102\tn/a\r\n");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui_.errors, QStringList{});
    QCOMPARE(Eval(1, 2).Value, 101.0);
    QCOMPARE(Eval(1, 3).Value, 6.5);
    QCOMPARE(Eval(2, 2).Value, 102.0);
    QVERIFY(Eval(2, 3).Missing);
    // The table took the block and closed the editor without storing the editor's text.
    QVERIFY(!v->indexWidget(ix));  // the editor is gone, nothing of it stored
    QCOMPARE(Shown(kFirstActionRow, kFirstCritCol + 1), QStringLiteral("101"));
    QCOMPARE(F().undoItem->text(), QStringLiteral("Deshacer pegar"));
    // After pending events run, 101 is still there, so closing the editor did not overwrite the
    // pasted value.
    QApplication::processEvents();
    QCOMPARE(Eval(1, 2).Value, 101.0);
  }
};

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
