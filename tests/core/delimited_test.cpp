// Delimited tables: the field reader, the import into one scenario (all or
// nothing), the export, the paste of a tab-separated block.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "doc/recompute.h"
#include "engine/compute.h"
#include "file_test_util.h"
#include "files/delimited.h"
#include "files/encoding.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv {
namespace {

using testing::ScratchDir;
using testing::Slurp;

// Checks the delimited-table code paths: ReadField splitting a line into fields, DecodeTableText
// choosing the text encoding, ParseImportTable staging a table that ApplyImportTable then writes
// into one scenario, ExportTables with EncodeTableText and WriteExportFile producing text and
// files, and ParsePasteBlock staging a pasted block for the same apply step. The helpers build a
// Store, read and set cells by criterion, action and scenario through FlatIndex, and wrap
// parse-then-apply so a test compares only the refusal message, which is empty on success.
// Refusals are checked to change nothing by comparing FormatProblemFile output before and after.
// One round-trip test feeds export output back into the import with matching options.
const TLocaleEntry kPlain = PlainFormat();  // "." decimals, "," thousands

// Builds a fresh store with na actions, nc criteria and ns scenarios; EXPECT_TRUE only records a
// refused NewProblem, so the store is still returned and the test goes on.
Store Problem(int na, int nc, int ns = 1) {
  Store st;
  EXPECT_TRUE(NewProblem(st, na, nc, ns));
  return st;
}

// Later tests rely on the sample's criterion names, its decimal-comma number format and its
// qualitative criterion 4.
Store Sample() {
  Store st;
  LoadSampleProblem(st);
  return st;
}

// Cells are addressed by criterion id k, action id a and scenario s, all 1-based, not by display
// position; s defaults to scenario 1.
double Value(const Store& st, int k, int a, int s = 1) {
  return st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))].Value;
}
bool Missing(const Store& st, int k, int a, int s = 1) {
  return st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))].Missing;
}
// Clearing Missing matters: a value with Missing set would not count as present.
void Set(Store& st, int k, int a, double v, int s = 1) {
  TEvalCell& c = st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))];
  c.Value = v;
  c.Missing = false;
}

// Format pairs the delimiter with quote handling; scen is the scenario the table is written into.
// Most test files use ';' without quotes, hence the defaults.
ImportOptions Opts(ImportLayout layout, char delim = ';', bool quotes = false, int scen = 1) {
  ImportOptions o;
  o.Layout = layout;
  o.Format = {delim, quotes};
  o.Scen = scen;
  return o;
}

// Parses and applies; the message of a refusal, empty when it was applied.
std::string Import(Store& st, const std::string& text, const ImportOptions& o,
                   const TLocaleEntry& fmt = kPlain, Change* change = nullptr) {
  // Parse and apply are separate steps: ParseImportTable throws ImportError before anything is
  // written, which is why a refused import leaves the store as it was. The Change is copied out
  // only when the import was applied.
  try {
    const StagedTable t = ParseImportTable(st, text, o, fmt, "t.csv");
    const Change c = ApplyImportTable(st, t);
    if (change) *change = c;
    return {};
  } catch (const ImportError& e) {
    return e.what();
  }
}

// ---------------------------------------------------------------- fields

TEST(DelimitedFields, ReaderSplitsQuotedAndPlainFields) {
  // Each case gives one line, its delimiter and quote flag, and the fields expected in order.
  struct Case {
    const char* line;
    char delim;
    bool quotes;
    std::vector<std::string> fields;
  } cases[] = {
      {"\"a;b\";c", ';', true, {"a;b", "c"}},
      {"\"a;b\";c", ';', false, {"\"a", "b\"", "c"}},
      {"x;;\"\"", ';', true, {"x", "", ""}},
      {"\"a\"b\";c", ';', true, {"a", "c"}},  // after the closing quote, up to the delimiter
      {"\"open;end", ';', true, {"open;end"}},  // an unclosed quote runs to the end
      {"1\t2\t", '\t', false, {"1", "2", ""}},
      {"a b", ' ', false, {"a", "b"}},
      {"", ';', false, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> got;
    std::size_t pos = 0;
    const std::string_view line = c.line;
    // ReadField moves pos past the field and its delimiter, so pos passes size() only after the
    // last field. A trailing delimiter leaves pos equal to size(), giving one more empty field:
    // "1\t2\t" yields "1", "2", "". An empty line still yields one empty field.
    do got.push_back(ReadField(line, pos, {c.delim, c.quotes}));
    while (pos <= line.size());
    EXPECT_EQ(got, c.fields);
  }
}

TEST(DelimitedFields, TextReadsAsUtf8OrWindows1252) {
  // Bytes that are not valid UTF-8 are read as Windows-1252 and re-encoded as UTF-8, while valid
  // UTF-8 passes through unchanged.
  EXPECT_EQ(DecodeTableText("Caf\xE9"), "Caf\xC3\xA9");                 // Windows-1252
  EXPECT_EQ(DecodeTableText("Caf\xC3\xA9"), "Caf\xC3\xA9");             // valid UTF-8
  // A leading UTF-8 mark is dropped from the decoded text.
  EXPECT_EQ(DecodeTableText("\xEF\xBB\xBF" "a\xE2\x82\xAC"), "a\xE2\x82\xAC");  // marked
  EXPECT_EQ(DecodeTableText("\x80"), "\xE2\x82\xAC");                   // 0x80 is the euro
}

// ---------------------------------------------------------------- import

TEST(DelimitedImport, DimensionsMustBeTheProblems) {
  // Header line "dimensions;actions;criteria", then a names row, then one row per action; every
  // case reads the same 3 by 2 file.
  const std::string file = "dimensions;3;2\r\nx;c1;c2\r\na1;1;2\r\na2;3;4\r\na3;5;6\r\n";
  struct Case {
    int na, nc;
    const char* error;  // empty: imported
  } cases[] = {
      {3, 2, ""},
      {4, 2, "El archivo no corresponde al problema: 3 alternativas y 2 criterios en lugar de 4 y 2."},
      {3, 3, "El archivo no corresponde al problema: 3 alternativas y 2 criterios en lugar de 3 y 3."},
  };
  // Only a 3 by 2 problem accepts it; the message gives the file's counts first, then the
  // problem's. On success the row of a3 puts 6 in criterion 2.
  for (const Case& c : cases) {
    Store st = Problem(c.na, c.nc);
    const std::string before = FormatProblemFile(st);
    EXPECT_EQ(Import(st, file, Opts(ImportLayout::Table)), c.error);
    // A char* test on the first byte tells a refusal case from the success case.
    if (*c.error) EXPECT_EQ(FormatProblemFile(st), before);
    else EXPECT_EQ(Value(st, 2, 3), 6);
  }
  Store st = Problem(3, 2);
  EXPECT_NE(Import(st, "dimension;3;2\r\n", Opts(ImportLayout::Table)).find("línea 1, campo 1"),
            std::string::npos);
}

TEST(DelimitedImport, TableWithNamesMissingAndUnchangedCells) {
  Store st = Problem(3, 2);
  // Each cell starts at 10 * a + k, so a cell an empty field leaves alone keeps a recognisable
  // value, such as 22 for action 2, criterion 2.
  for (int a = 1; a <= 3; ++a)
    for (int k = 1; k <= 2; ++k) Set(st, k, a, 10 * a + k);
  // LF and CR line ends, a quoted name with the delimiter, extra fields.
  const std::string file =
      "DIMENSIONS;3;2;9\n"
      "x;Precio;;Sobrante\r"
      "\"Coche;A\";?;1.5;99;zz\r\n"
      ";n/a;;\n"
      "C;;-2e1\n";
  Change ch;
  // The keyword matches in capitals and the extra "9" is ignored. Fields past the criteria count
  // ("Sobrante", "99", "zz") are ignored, "?" and "n/a" mark a cell missing, and "-2e1" reads as
  // -20.
  ASSERT_EQ(Import(st, file, Opts(ImportLayout::Table, ';', true), kPlain, &ch), "");
  // Names and cells both changed here, and the change is still reported as a cell change; Crit -1
  // means more than one criterion changed.
  EXPECT_EQ(ch.Kind, ChangeKind::Cell);
  EXPECT_EQ(ch.Crit, -1);
  EXPECT_EQ(ch.Scen, 1);
  EXPECT_EQ(st.Criteria[1].Name, "Precio");
  EXPECT_EQ(st.Criteria[2].Name, "criterion2");  // empty name field: kept
  EXPECT_EQ(st.Actions[1].Name, "Coche;A");
  EXPECT_EQ(st.Actions[2].Name, "action2");
  EXPECT_EQ(st.Actions[3].Name, "C");
  EXPECT_TRUE(Missing(st, 1, 1));
  EXPECT_EQ(Value(st, 2, 1), 1.5);
  EXPECT_TRUE(Missing(st, 1, 2));
  EXPECT_EQ(Value(st, 2, 2), 22);  // empty: unchanged
  EXPECT_EQ(Value(st, 1, 3), 31);
  EXPECT_EQ(Value(st, 2, 3), -20);
}

TEST(DelimitedImport, LayoutsReadTheirColumnsInDisplayOrder) {
  Store st = Problem(2, 3);
  // Index 0 of both orders is unused; entry i is the id shown at display position i.
  st.CritOrder = {0, 3, 1, 2};  // position 1 shows criterion 3
  st.ActOrder = {0, 2, 1};
  Change ch;
  // The Evaluations layout has no names row and no names column; rows and columns follow display
  // order. Row 1 is action 2 with criteria 3, 1, 2 taking 1, 2, 3; row 2 is action 1, so criterion
  // 2 gets 6.
  ASSERT_EQ(Import(st, "dimensions;2;3\n1;2;3\n4;5;6\n", Opts(ImportLayout::Evaluations), kPlain, &ch), "");
  EXPECT_EQ(Value(st, 3, 2), 1);  // position (1, 1): action 2, criterion 3
  EXPECT_EQ(Value(st, 1, 2), 2);
  EXPECT_EQ(Value(st, 2, 1), 6);
  // The Criterion layout reads one column at display position CritPos, one action per line in
  // display order. Only the first field of "7;8" is used.
  ImportOptions one = Opts(ImportLayout::Criterion);
  one.CritPos = 2;  // criterion 1
  ASSERT_EQ(Import(st, "dimensions;2;3\n7;8\n9\n", one, kPlain, &ch), "");
  EXPECT_EQ(Value(st, 1, 2), 7);
  EXPECT_EQ(Value(st, 1, 1), 9);
  EXPECT_EQ(ch.Kind, ChangeKind::Cell);
  // A single changed criterion is named by its id.
  EXPECT_EQ(ch.Crit, 1);
  EXPECT_EQ(Value(st, 3, 2), 1);  // other columns untouched
}

TEST(DelimitedImport, CompleteSetsParametersOfTheScenario) {
  Store st = Problem(2, 2, 2);
  // The Complete layout puts the unit, min/max, weight, function, thresholds, comment and q/p/s
  // lines between the names row and the action rows.
  const std::string file =
      "dimensions;2;2\n"
      "x;A;B\n"
      "Unit;kg;\n"
      "MIN/MAX;min;max\n"
      "weight;2.5;\n"
      "preference function;5;6\n"
      "thresholds;abs;percent\n"
      "comment;whatever;7\n"
      "q;0.5;\n"
      "p;1.5;\n"
      "s;;4\n"
      "a1;1;2\n"
      "a2;3;4\n";
  // Copied before the import so the test can show that the other scenario's parameters stay
  // unchanged.
  const TPrefParams firstScen = st.Criteria[1].Pref[1];
  ASSERT_EQ(Import(st, file, Opts(ImportLayout::Complete, ';', false, 2)), "");
  const TPrefParams& p1 = st.Criteria[1].Pref[2];
  const TPrefParams& p2 = st.Criteria[2].Pref[2];
  // The unit is stored on the criterion itself rather than in Pref[2].
  EXPECT_EQ(st.Criteria[1].UnitCrit, "kg");
  EXPECT_TRUE(p1.Min);
  EXPECT_EQ(p1.Weight, 2.5);
  EXPECT_EQ(p1.PrefFn, 5);
  EXPECT_TRUE(p1.Abs);
  EXPECT_EQ(p1.Q, 0.5);
  EXPECT_EQ(p1.P, 1.5);
  EXPECT_FALSE(p2.Min);
  EXPECT_EQ(p2.Weight, 1);  // empty field: kept
  EXPECT_EQ(p2.PrefFn, 6);
  // "percent" clears Abs while "abs" sets it; the comment line's values are not checked here.
  EXPECT_FALSE(p2.Abs);
  EXPECT_EQ(p2.S, 4);
  EXPECT_EQ(st.Criteria[1].Pref[1], firstScen);  // scenario 1 untouched
  EXPECT_EQ(Value(st, 2, 2, 2), 4);
}

// Every refusal names its line and field and changes nothing.
TEST(DelimitedImport, FaultsNameLineAndFieldAndChangeNothing) {
  const std::string head = "dimensions;3;2\nx;A;B\n";
  const std::string params = "weight;1;1\n";
  const std::string rows = "a;1;2\nb;3;4\n";
  struct Case {
    const char* what;
    std::string file;
    ImportLayout layout;
    const char* expect;
  } cases[] = {
      {"bad number on the last line", head + rows + "c;5;x5\n", ImportLayout::Table,
       "línea 5, campo 3: \"x5\" no es un número"},
      {"no s line", head + params + "q;1;1\n" + rows, ImportLayout::Complete,
       "línea 6: el archivo termina antes de la línea \"s\""},
      {"function 7", head + "preference function;1;7\ns;;\n" + rows, ImportLayout::Complete,
       "línea 3, campo 3: función de preferencia \"7\" fuera de rango"},
      {"weight -1", head + "weight;-1;1\ns;;\n" + rows, ImportLayout::Complete,
       "línea 3, campo 2: peso \"-1\" fuera de rango"},
      {"threshold not a number", head + "p;1;uno\ns;;\n" + rows, ImportLayout::Complete,
       "línea 3, campo 3: \"uno\" no es un número"},
      {"thousand separator", head + rows + "c;1,000;1\n", ImportLayout::Table,
       "línea 5, campo 2: \"1,000\" no es un número"},
      {"count not a number", "dimensions;tres;2\n", ImportLayout::Table, "línea 1, campo 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st = Problem(3, 2);
    const std::string before = FormatProblemFile(st);
    const std::string msg = Import(st, c.file, Opts(c.layout));
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    // Every import refusal starts with the quoted file name passed to ParseImportTable followed by
    // ", ".
    EXPECT_EQ(msg.rfind("\"t.csv\", ", 0), 0u) << msg;
    EXPECT_EQ(FormatProblemFile(st), before);
  }
}

TEST(DelimitedImport, QualitativeTakesLevelLabelsAndValuesOnly) {
  Store st = Sample();  // criterion 4: the "5-point" scale, levels 1..5
  const std::string head = "dimensions;6;5\nx;P;W;C;H;F\n";
  ImportOptions one = Opts(ImportLayout::Criterion);
  one.CritPos = 4;
  // The line "muy bueno" is matched as the label of level 5, "2" as the level number, and "?"
  // marks the cell missing. Rows follow ActOrder, so display position i is action ActOrder[i].
  ASSERT_EQ(Import(st, "dimensions;6;5\nmuy bueno\n2\n?\n", one), "");
  EXPECT_EQ(Value(st, 4, st.ActOrder[1]), 5);
  EXPECT_EQ(Value(st, 4, st.ActOrder[2]), 2);
  EXPECT_TRUE(Missing(st, 4, st.ActOrder[3]));
  const std::string before = FormatProblemFile(st);
  // Each of these is refused: 6 is above the highest level, "excelente" is not a label, and 2.5 is
  // not a whole level.
  for (const char* bad : {"6", "excelente", "2.5"}) {
    const std::string msg = Import(st, std::string("dimensions;6;5\n") + bad + "\n", one);
    EXPECT_NE(msg.find("no es un nivel de la escala \"5-point\""), std::string::npos) << msg;
  }
  EXPECT_EQ(FormatProblemFile(st), before);
}

TEST(DelimitedImport, DelimiterEqualToASeparatorIsRefused) {
  Store st = Sample();
  // The sample's own format uses a decimal comma, so "," as the delimiter would be ambiguous.
  const TLocaleEntry belgium = ProblemNumberFormat(st);
  ASSERT_EQ(belgium.DecimalSep, ",");
  ImportOptions o = Opts(ImportLayout::Evaluations, ',');
  // The delimiter check comes before the dimensions line is read, and the message is exactly the
  // constant.
  EXPECT_EQ(Import(st, "dimensions,6,5\n", o, belgium), kDelimiterIsSeparator);
  o.Format.Delimiter = '.';
  EXPECT_EQ(Import(st, "dimensions.6.5\n", o, belgium), kDelimiterIsSeparator);
  // With ";" the Belgian decimal comma reads.
  ImportOptions one = Opts(ImportLayout::Criterion);
  one.CritPos = 3;
  // With ";" as the delimiter, "7,25" reads as 7.25 in column position 3.
  ASSERT_EQ(Import(st, "dimensions;6;5\n7,25\n", one, belgium), "");
  EXPECT_EQ(Value(st, 3, st.ActOrder[1]), 7.25);
}

TEST(DelimitedImport, NothingDifferentIsNoChange) {
  Store st = Problem(2, 1);
  Set(st, 1, 1, 5);
  // ch starts as a cell change so the test can see the import overwrite it with an empty Change.
  Change ch{ChangeKind::Cell};
  // The value 5 and the default names match what is stored, and the ";" row's empty fields keep
  // action 2, so nothing differs and the Change is false.
  ASSERT_EQ(Import(st, "dimensions;2;1\nx;criterion1\naction1;5\n;\n",
                   Opts(ImportLayout::Table), kPlain, &ch), "");
  EXPECT_FALSE(ch);
  // Only a criterion name differs here, so the change kind is Names rather than Cell.
  ASSERT_EQ(Import(st, "dimensions;2;1\nx;Nuevo\n", Opts(ImportLayout::Table), kPlain, &ch), "");
  EXPECT_EQ(ch.Kind, ChangeKind::Names);
  // A table staged for other counts is not applied.
  StagedTable t = ParseImportTable(st, "dimensions;2;1\n", Opts(ImportLayout::Table), kPlain, "t");
  AddAction(st, false);
  // The staged table carries the counts it was parsed for; after AddAction the counts differ and
  // apply returns an empty Change without writing.
  EXPECT_FALSE(ApplyImportTable(st, t));
}

TEST(DelimitedImport, ComputedLikeAFullComputation) {
  Store st = Sample();
  ImportOptions one = Opts(ImportLayout::Evaluations);
  const std::string file =
      "dimensions;6;5\n"
      "20;80;7;4;3\n30;;9;5;2\n";
  Change ch;
  // The second row leaves one field empty, and that cell keeps its sample value.
  ASSERT_EQ(Import(st, file, one, ProblemNumberFormat(st), &ch), "");
  ASSERT_EQ(ch.Kind, ChangeKind::Cell);
  ASSERT_EQ(ch.Crit, -1);
  Store full = st;
  // The incremental recompute driven by the import's Change must give the same Phi[a][0] values as
  // a full Compute on an identical copy.
  ComputeAfterChange(st, ch);
  Compute(full, -1, -1);
  for (int a = 1; a <= st.Na; ++a) EXPECT_EQ(st.Phi[a][0], full.Phi[a][0]);
}

// ---------------------------------------------------------------- export

std::vector<std::string> Lines(const std::string& text) { return testing::SplitLines(text); }

// What "Exportar datos" writes, "Importar datos" reads back with the same
// options, without a "dimensions" line added by hand: every layout, every
// delimiter, quoted or not, one scenario or all of them.
TEST(DelimitedImport, ReadsBackWhatTheExportWrote) {
  const Store sample = Sample();
  const TLocaleEntry fmt = ProblemNumberFormat(sample);  // decimal comma
  // The sample with every exported input changed.
  auto scrambled = [&] {
    Store st = sample;
    for (int k = 1; k <= st.Nc; ++k) {
      st.Criteria[k].Name = "c" + std::to_string(k);
      st.Criteria[k].Pref[1] = TPrefParams{};
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& c = st.Cells[FlatIndex(st, k, a, 1)];
        if (st.Criteria[k].ScaleType != stQual) c.Value = 123;
        c.Missing = a == 2;
      }
    }
    for (int a = 1; a <= st.Na; ++a) st.Actions[a].Name = "a" + std::to_string(a);
    return st;
  };
  // A value is compared only where the sample has one; Missing is compared everywhere.
  auto sameCells = [&](const Store& st, const std::vector<int>& crits) {
    for (int k : crits)
      for (int a = 1; a <= st.Na; ++a) {
        SCOPED_TRACE(std::to_string(k) + " " + std::to_string(a));
        EXPECT_EQ(Missing(st, k, a), Missing(sample, k, a));
        if (!Missing(sample, k, a)) {
          EXPECT_EQ(Value(st, k, a), Value(sample, k, a));
        }
      }
  };
  // The four formats cover ';' with and without quotes, a space and a tab.
  const DelimitedFormat formats[] = {{';', false}, {' ', true}, {'\t', false}, {';', true}};
  for (const DelimitedFormat& f : formats) {
    SCOPED_TRACE(std::string(1, f.Delimiter) + (f.Quotes ? " quoted" : ""));
    ExportOptions o;
    // The export also carries flows and ranking tables, which the Complete layout must skip when
    // read back.
    o.Evaluations = o.Preferences = true;  // flows and ranking too
    o.Scen = 1;
    o.Format = f;
    // EncodeTableText gives the bytes as written to a file; the import receives them unchanged.
    const std::string text = EncodeTableText(ExportTables(sample, o, fmt));

    Store st = scrambled();
    ASSERT_EQ(Import(st, text, Opts(ImportLayout::Complete, f.Delimiter, f.Quotes), fmt), "");
    std::vector<int> every;
    for (int k = 1; k <= st.Nc; ++k) {
      every.push_back(k);
      EXPECT_EQ(st.Criteria[k].Name, sample.Criteria[k].Name);
      const TPrefParams &got = st.Criteria[k].Pref[1], &want = sample.Criteria[k].Pref[1];
      EXPECT_EQ(got.PrefFn, want.PrefFn) << k;
      EXPECT_EQ(got.Min, want.Min) << k;
      EXPECT_EQ(got.Abs, want.Abs) << k;
      EXPECT_EQ(got.Weight, want.Weight) << k;
      EXPECT_EQ(got.Q, want.Q) << k;
      EXPECT_EQ(got.P, want.P) << k;
    }
    for (int a = 1; a <= st.Na; ++a) EXPECT_EQ(st.Actions[a].Name, sample.Actions[a].Name);
    sameCells(st, every);

    st = scrambled();
    ASSERT_EQ(Import(st, text, Opts(ImportLayout::Evaluations, f.Delimiter, f.Quotes), fmt), "");
    sameCells(st, every);
    // Only cells are restored; the scrambled action name stays.
    EXPECT_EQ(st.Actions[1].Name, "a1");  // this layout takes no names

    st = scrambled();
    ImportOptions one = Opts(ImportLayout::Criterion, f.Delimiter, f.Quotes);
    one.CritPos = 3;
    ASSERT_EQ(Import(st, text, one, fmt), "");
    const int k3 = st.CritOrder[3];
    sameCells(st, {k3});
    // Only the column at display position 3 is read; position 1 keeps the scrambled 123.
    EXPECT_EQ(Value(st, st.CritOrder[1], 1), 123.0);
  }

  // Every scenario in one file: the block named as the tab's scenario.
  Store two = Problem(3, 2, 2);
  two.Scenarios[1].Name = "Uno";
  two.Scenarios[2].Name = "Dos";
  Set(two, 1, 1, 5, 1);
  Set(two, 1, 1, 9, 2);
  Compute(two, -1, -1);
  ExportOptions all;
  all.Evaluations = true;
  // Scen 0 exports every scenario, each block headed by its scenario's name.
  all.Scen = 0;
  const std::string both = ExportTables(two, all, kPlain);
  Store back = Problem(3, 2, 2);
  back.Scenarios[1].Name = "Uno";
  back.Scenarios[2].Name = "Dos";
  // Importing into scenario 2 picks the block named "Dos"; scenario 1 keeps the value of a fresh
  // problem.
  ASSERT_EQ(Import(back, both, Opts(ImportLayout::Table, ';', false, 2)), "");
  EXPECT_EQ(Value(back, 1, 1, 2), 9.0);
  EXPECT_EQ(Value(back, 1, 1, 1), Value(Problem(3, 2, 2), 1, 1, 1));
  back.Scenarios[2].Name = "Otro";
  // Once scenario 2 is renamed, no block matches and the refusal names the missing scenario.
  EXPECT_NE(Import(back, both, Opts(ImportLayout::Table, ';', false, 2))
                .find("ninguno se llama \"Otro\""),
            std::string::npos);

  // An export without the evaluations, or of another size, is refused.
  ExportOptions flows;
  flows.Scen = 1;
  Store st = scrambled();
  // Default ExportOptions has no evaluation table, so the Table layout refuses it.
  EXPECT_NE(Import(st, ExportTables(sample, flows, fmt), Opts(ImportLayout::Table), fmt)
                .find("no tiene la tabla de evaluaciones"),
            std::string::npos);
  all.Scen = 1;
  // A 3 by 2 export is refused by the 6 by 5 sample, and the message gives the file's counts.
  EXPECT_NE(Import(st, ExportTables(two, all, kPlain), Opts(ImportLayout::Table), fmt)
                .find("El archivo no corresponde al problema: 3 alternativas y 2 criterios"),
            std::string::npos);
}

TEST(DelimitedExport, AllScenariosOneBlockEachInDisplayOrder) {
  Store st = Problem(2, 2, 3);
  st.Scenarios[1].Name = "Uno";
  st.Scenarios[2].Name = "Dos";
  st.Scenarios[3].Name = "Tres";
  // Blocks follow ScenOrder, so scenario 3 comes first.
  st.ScenOrder = {0, 3, 1, 2};
  Compute(st, -1, -1);
  // Default options export every scenario, with flows and ranking.
  ExportOptions o;  // flows and ranking
  const auto lines = Lines(ExportTables(st, o, kPlain));
  std::vector<std::string> heads;
  for (const auto& l : lines)
    if (l.rfind("Escenario", 0) == 0) heads.push_back(l);
  EXPECT_EQ(heads, (std::vector<std::string>{"Escenario;Tres", "Escenario;Uno", "Escenario;Dos"}));
  EXPECT_EQ(lines.front(), "Escenario;Tres");
  // Each block: head, flows head, 2 actions, ranking head, 2 ranked.
  EXPECT_EQ(lines.size(), 3u * 7);
  o.Scen = 1;
  // With Scen set to 1 only scenario 1's block is written.
  EXPECT_EQ(Lines(ExportTables(st, o, kPlain)).front(), "Escenario;Uno");
}

TEST(DelimitedExport, EveryBlockWithTheSamplesNumbers) {
  Store st = Sample();
  // The action at the last display position is made inactive before computing.
  st.Actions[st.ActOrder[6]].Active = false;
  Compute(st, -1, -1);
  ExportOptions o;
  o.Evaluations = o.Preferences = true;
  o.Scen = 1;
  o.Format = {'\t', false};
  const std::string text = ExportTables(st, o, ProblemNumberFormat(st));
  // With a tab delimiter no ';' appears anywhere, and the text ends with CRLF.
  EXPECT_EQ(text.find(";"), std::string::npos);
  const auto lines = Lines(text);
  ASSERT_GE(lines.size(), 30u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::size_t i = testing::LineOf(lines, "Evaluaciones\tPrice\tPower\tConsumption\tHabitability\tComfort");
  // Price has 3 decimals, Power 0, Consumption 1; Belgian decimal comma; no
  // thousand separators.
  EXPECT_EQ(lines[i + 1], st.Actions[st.ActOrder[1]].Name + "\t25,500\t85\t7,0\t4,0\t3,0");
  i = testing::LineOf(lines, "Preferencias\tPrice\tPower\tConsumption\tHabitability\tComfort");
  EXPECT_EQ(lines[i + 1], "activo\tSi\tSi\tSi\tSi\tSi");
  EXPECT_EQ(lines[i + 2], "Min/Max\tmin\tmax\tmin\tmax\tmax");
  EXPECT_EQ(lines[i + 3], "Peso\t1,00\t1,00\t1,00\t1,00\t1,00");
  EXPECT_EQ(lines[i + 4], "Función de preferencia\tV-shape\tLineal\tV-shape\tNivel\tNivel");
  EXPECT_EQ(lines[i + 5], "Umbrales\tabsoluto\tabsoluto\tabsoluto\tabsoluto\tabsoluto");
  EXPECT_EQ(lines[i + 6], "q\t1,000\t5\t5,0\t1,0\t0,5");
  i = testing::LineOf(lines, "Flujos unicriterio\tPrice\tPower\tConsumption\tHabitability\tComfort");
  const int a1 = st.ActOrder[1];
  // Unicriterion flows are formatted to 4 decimals in the problem's number format.
  const std::string phi1 = FormatFixed(st.Cells[FlatIndex(st, 1, a1, 1)].UniPhi, 4, ProblemNumberFormat(st));
  EXPECT_EQ(lines[i + 1].rfind(st.Actions[a1].Name + "\t" + phi1 + "\t", 0), 0u) << lines[i + 1];
  // An inactive action shows "no activo" in place of its flows.
  EXPECT_EQ(lines[i + 6], st.Actions[st.ActOrder[6]].Name + "\tno activo");
  i = testing::LineOf(lines, "Flujos multicriterio\tPhi\tPhi+\tPhi-");
  // The ranking block lists only the five active actions and ends the file.
  EXPECT_EQ(lines.size(), i + 1 + 5);  // five active actions ranked
  // The action at Order[1][1] heads the ranking, with Phi, Phi+ and Phi- formatted to 4 decimals.
  const int top = st.Order[1][1];
  EXPECT_EQ(lines[i + 1], st.Actions[top].Name + "\t" + FormatFixed(st.Phi[top][1], 4, ProblemNumberFormat(st)) +
                              "\t" + FormatFixed(st.PhiPlus[top][1], 4, ProblemNumberFormat(st)) + "\t" +
                              FormatFixed(st.PhiMinus[top][1], 4, ProblemNumberFormat(st)));
}

TEST(DelimitedExport, AwkwardNamesStayOneField) {
  Store st = Problem(2, 1);
  st.Scenarios[1].Name = "E";
  st.Actions[1].Name = "a;b";
  st.Actions[2].Name = "line\r\nbreak \"q\"";
  Compute(st, -1, -1);
  ExportOptions o;
  // With the ranking off, the block is head, flows head and two action lines, four lines in all.
  o.Ranking = false;
  o.Scen = 1;
  struct Case {
    bool quotes;
    const char* a1;
    const char* a2;
  } cases[] = {
      {false, "\"a;b\";", "line  break \"q\";"},
      {true, "\"a;b\";", "\"line  break 'q'\";"},
  };
  for (const Case& c : cases) {
    o.Format = {';', c.quotes};
    const auto lines = Lines(ExportTables(st, o, kPlain));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].substr(0, lines[2].rfind(';') + 1), c.a1);
    EXPECT_EQ(lines[3].substr(0, lines[3].rfind(';') + 1), c.a2);
    // Read back with quotes on, each name is one field.
    std::size_t pos = 0;
    // Reading the exported line with quotes on gives the whole name as one field.
    EXPECT_EQ(ReadField(lines[2], pos, {';', true}), "a;b");
  }
}

TEST(DelimitedExport, RefusalsAndEncoding) {
  Store st = Sample();
  ExportOptions o;
  o.Format = {',', false};
  // A ',' delimiter clashes with the sample's decimal comma, so ExportTables throws FileError.
  EXPECT_THROW(ExportTables(st, o, ProblemNumberFormat(st)), FileError);
  o.Format = {';', false};
  // Windows-1252 when every text fits ("€" does), else UTF-8 with a mark.
  st.Scenarios[1].Name = "Caf\xC3\xA9 \xE2\x82\xAC";
  std::string bytes = EncodeTableText(ExportTables(st, o, kPlain));
  EXPECT_NE(bytes.find("Caf\xE9 \x80"), std::string::npos);
  st.Scenarios[1].Name = "\xCE\xB1";  // alpha
  bytes = EncodeTableText(ExportTables(st, o, kPlain));
  // A name outside Windows-1252 switches the whole file to UTF-8, starting with kUtf8Bom.
  EXPECT_EQ(bytes.rfind(kUtf8Bom, 0), 0u);
}

TEST(DelimitedExport, FailedWriteLeavesThePreviousFile) {
  ScratchDir dir;
  const std::string folder = dir / "ro";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/out.csv";
  testing::PutFile(path, "previous");
  Store st = Sample();
  ExportOptions o;
  // An existing writable file is replaced by the export.
  WriteExportFile(st, o, kPlain, path);
  EXPECT_EQ(Slurp(path).rfind("Escenario;", 0), 0u);
  testing::PutFile(path, "previous");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // refused even to root
  // When writing to the read-only file fails, FileError is thrown and the old content stays.
  EXPECT_THROW(WriteExportFile(st, o, kPlain, path), FileError);
  EXPECT_EQ(Slurp(path), "previous");
  // Root ignores permission bits on folders, so this check runs only for other users.
  if (::geteuid() != 0) {
    // A folder that cannot be written: nothing is created.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_THROW(WriteExportFile(st, o, kPlain, folder + "/new.csv"), FileError);
    EXPECT_FALSE(std::ifstream(folder + "/new.csv").good());
  }
}

// ---------------------------------------------------------------- paste

std::string Paste(Store& st, int s, int row, int col, const std::string& text,
                  const TLocaleEntry& fmt, Change* change = nullptr) {
  try {
    // s is the scenario; row and col are the display positions of the block's top-left cell. A
    // refusal throws PasteError before anything is written.
    const Change c = ApplyImportTable(st, ParsePasteBlock(st, s, row, col, text, fmt));
    if (change) *change = c;
    return {};
  } catch (const PasteError& e) {
    return e.what();
  }
}

TEST(DelimitedPaste, BlockFromTheSelectedCell) {
  Store st = Sample();
  const TLocaleEntry fmt = ProblemNumberFormat(st);  // Belgium: "1.234,5"
  const int a2 = st.ActOrder[2], a3 = st.ActOrder[3];
  Change ch;
  // Price (currency, as the table shows it), Power, Consumption, Habitability.
  ASSERT_EQ(Paste(st, 1, 2, 1, "1.234,50 \xE2\x82\xAC\t95\t\tbueno\r\n-12,5\tn/a\t8,25\t2\r\n", fmt, &ch), "");
  EXPECT_EQ(ch.Kind, ChangeKind::Cell);
  EXPECT_EQ(ch.Crit, -1);
  EXPECT_EQ(Value(st, 1, a2), 1234.5);
  EXPECT_EQ(Value(st, 2, a2), 95);
  EXPECT_EQ(Value(st, 3, a2), 8.5);  // empty: unchanged
  EXPECT_EQ(Value(st, 4, a2), 4);
  EXPECT_EQ(Value(st, 1, a3), -12.5);
  EXPECT_TRUE(Missing(st, 2, a3));
  EXPECT_EQ(Value(st, 3, a3), 8.25);
  EXPECT_EQ(Value(st, 4, a3), 2);
  ASSERT_EQ(Paste(st, 1, 1, 2, "100\n", fmt, &ch), "");
  EXPECT_EQ(ch.Kind, ChangeKind::Cell);
  // A one-cell paste names its criterion by id, taken from CritOrder of the pasted column.
  EXPECT_EQ(ch.Crit, st.CritOrder[2]);
}

TEST(DelimitedPaste, RefusalsNameTheCellAndChangeNothing) {
  Store st = Sample();
  const TLocaleEntry fmt = ProblemNumberFormat(st);
  struct Case {
    int s, row, col;
    const char* text;
    const char* expect;
  } cases[] = {
      {1, 1, 1, "1\t2\n3\tx\n", "\"x\" no es un número (celda de \"Luxury 1\" en \"Power\")"},
      {1, 1, 4, "excelente\n", "no es un nivel de la escala \"5-point\""},
      {1, 1, 1, "1.5\n", "\"1.5\" no es un número"},  // thousand groups of three only
      {1, 5, 1, "1\n2\n3\n", "pasa de la última alternativa"},
      {1, 1, 4, "1\t2\t3\n", "pasa del último criterio"},
      {0, 1, 1, "1\n", "\"Todos\""},
      {1, 0, 1, "1\n", "celdas de evaluación"},
  };
  const std::string before = FormatProblemFile(st);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string msg = Paste(st, c.s, c.row, c.col, c.text, fmt);
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    EXPECT_EQ(FormatProblemFile(st), before);
  }
}

// One huge field, pasted or imported: refused with its first 80 bytes
// quoted (cut at a character boundary), never the whole of it.
TEST(DelimitedPaste, AHugeFieldIsQuotedShort) {
  Store st = Sample();
  const TLocaleEntry fmt = ProblemNumberFormat(st);
  // "é" takes bytes 80 and 81: the quote stops before it.
  const std::string huge = std::string(79, '7') + "\xC3\xA9" + std::string(1 << 20, 'x');
  const std::string shown = "\"" + std::string(79, '7') + "\"…";
  const std::string msg = Paste(st, 1, 1, 1, huge + "\n", fmt);
  EXPECT_EQ(msg.rfind("No se pegó nada: " + shown + " no es un número", 0), 0u) << msg.substr(0, 200);
  // The message stays short even though the field is over a megabyte.
  EXPECT_LT(msg.size(), 200u);
  const std::string file = "dimensions;6;5\r\nx\r\na;" + huge + "\r\n";
  const std::string err = Import(st, file, Opts(ImportLayout::Table), fmt);
  EXPECT_NE(err.find(shown + " no es un número"), std::string::npos) << err.substr(0, 200);
  EXPECT_LT(err.size(), 200u);
}

}  // namespace
}  // namespace orv
