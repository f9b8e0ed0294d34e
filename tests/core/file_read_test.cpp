/*
 * Tests reading problem files, through ReadProblemFile from a path and ReadProblemBytes from
 * memory, using fixtures and edited copies of the small fixture. A good read fills the store from
 * every section, supplies defaults for absent sections, mends references and codes that are out of
 * range, and leaves the problem computed. A bad read throws FileError with a message naming the
 * file, the line and what was expected, and leaves the caller's store unchanged. Header counts
 * beyond the capacities are refused before the body is read. Edited copies are built with the
 * helpers that split, find, replace and join lines, and results are often compared through
 * FormatProblemFile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "files/file_texts.h"
#include "file_test_util.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

using testing::FixturePath;
using testing::JoinLines;
using testing::LineOf;
using testing::ReplaceAfter;
using testing::Slurp;
using testing::SplitLines;

// Returns the raw bytes of the small fixture for tests to edit. Its text is in Windows-1252, so an
// anchor with accented letters must use those bytes, as economicos does below.
std::string Small() { return Slurp(FixturePath("small.qzg")); }

// Reads in-memory bytes under the name prueba.qzg and returns the store; any FileError propagates
// to the calling test.
Store ReadBytes(const std::string& bytes, bool legacy = false) {
  Store st;
  ReadProblemBytes(st, bytes, "prueba.qzg", legacy);
  return st;
}

// Every text field is compared as UTF-8, although the fixture stores it in Windows-1252, so these
// checks also cover decoding. Multi-line descriptions come back joined with CRLF.
TEST(ReadProblemFile, SmallProblemEveryItem) {
  Store st;
  const std::string path = FixturePath("small.qzg");
  ReadProblemFile(st, path, false);

  EXPECT_EQ(st.Na, 3);
  EXPECT_EQ(st.Nc, 2);
  EXPECT_EQ(st.Ns, 2);
  EXPECT_EQ(st.NaActive, 2);  // action 3 is switched off
  EXPECT_EQ(st.NcActive, 2);
  EXPECT_EQ(st.NsActive, 2);

  ASSERT_EQ(st.LastActCat, 1);
  const TActCat& cat = st.ActCats[1];
  EXPECT_EQ(cat.Name, "Econ\xC3\xB3micos");
  EXPECT_EQ(cat.Shape, kShapeCircle);
  EXPECT_EQ(cat.Fill, 65280u);
  EXPECT_TRUE(cat.ToSort);
  EXPECT_FALSE(cat.Prof);
  EXPECT_EQ(cat.ProfID, 1);
  EXPECT_FALSE(cat.ProfB);
  EXPECT_TRUE(cat.ProfC);
  EXPECT_EQ(st.ActCats[0].Fill, 16776960u);

  ASSERT_EQ(st.LastCluster, 1);
  EXPECT_EQ(st.Clusters[1].Short, "Cst");
  EXPECT_EQ(st.Clusters[1].Shape, kShapeSquare);
  ASSERT_EQ(st.LastCritCat, 1);
  EXPECT_EQ(st.CritCats[1].ClusterID, 1);
  EXPECT_EQ(st.CritCats[1].Color, 255u);
  EXPECT_TRUE(st.CritCats[1].Grouped);
  EXPECT_FALSE(st.CritCats[1].Show);

  ASSERT_EQ(st.NScales, 1);
  EXPECT_EQ(st.Scales[1].Nlevels, 5);
  EXPECT_EQ(st.Scales[1].LevelStr[5], "muy bueno");
  EXPECT_EQ(st.Scales[1].LevelVal[5], 5.0);

  EXPECT_EQ(st.ScenOrder[1], 2);
  EXPECT_EQ(st.ScenOrder[2], 1);
  EXPECT_EQ(st.Scenarios[0].Name, "Todos");
  EXPECT_EQ(st.Scenarios[1].Desc, "Primera l\xC3\xADnea\r\nsegunda l\xC3\xADnea");
  EXPECT_EQ(st.Scenarios[2].Desc, "");
  EXPECT_EQ(st.Scenarios[2].Weight, 0.4);
  EXPECT_EQ(st.Scenarios[2].CoaID, 1);

  EXPECT_EQ(st.ActOrder[1], 3);
  EXPECT_EQ(st.ActOrder[2], 1);
  EXPECT_EQ(st.Actions[1].Pic, "C:\\Im\xC3\xA1genes\\a.jpg");
  EXPECT_EQ(st.Actions[1].Desc, "Un coche de 25 500 \xE2\x82\xAC");
  EXPECT_EQ(st.Actions[2].Desc, "Segunda\r\n\r\nl\xC3\xADnea vac\xC3\xAD" "a");
  EXPECT_EQ(st.Actions[1].Latitude, 50.84673);
  EXPECT_EQ(st.Actions[3].Longitude, -0.25);
  EXPECT_FALSE(st.Actions[3].Active);
  EXPECT_EQ(st.Actions[2].Address, "S\xC3\xAD" "dney");

  const TCriterion& price = st.Criteria[1];
  EXPECT_EQ(st.CritOrder[1], 2);
  EXPECT_EQ(price.Short, "\xE2\x82\xAC");
  EXPECT_EQ(price.UnitCrit, "k\xE2\x82\xAC");
  EXPECT_EQ(price.Decs, 3);
  EXPECT_EQ(price.ScaleType, stCurr);
  EXPECT_TRUE(price.Pref[2].Min);
  EXPECT_EQ(price.Pref[2].PrefFn, 5);
  EXPECT_FALSE(price.Pref[2].Abs);
  EXPECT_EQ(price.Pref[2].Q, 0.5);
  EXPECT_EQ(price.Pref[2].P, 12.5);
  EXPECT_EQ(price.Pref[2].Weight, 1.5);
  // FlatIndex takes criterion, action and scenario, as its use across actions for criterion 1
  // shows. A cell marked missing still keeps its stored value, 40.5 here.
  EXPECT_EQ(st.Cells[FlatIndex(st, 1, 2, 2)].Value, 40.5);
  EXPECT_TRUE(st.Cells[FlatIndex(st, 1, 2, 2)].Missing);
  EXPECT_FALSE(st.Cells[FlatIndex(st, 1, 3, 2)].Missing);
  EXPECT_TRUE(price.Filtered);
  EXPECT_EQ(price.FilterMaxType, 1);
  EXPECT_EQ(price.FilterMax, 30.0);
  EXPECT_EQ(price.CurrSt, "\xE2\x82\xAC");
  EXPECT_EQ(price.NegCurrFmt, 12);
  const TCriterion& comfort = st.Criteria[2];
  EXPECT_EQ(comfort.ScaleType, stQual);
  EXPECT_EQ(comfort.ScaleID, 1);
  EXPECT_EQ(comfort.Desc, "Criterio Confort");
  EXPECT_EQ(comfort.CurrSt, "$");
  EXPECT_EQ(comfort.CurrFmt, 0);
  EXPECT_EQ(comfort.NegCurrFmt, 1);

  EXPECT_EQ(st.PerfInput, 1);
  EXPECT_EQ(st.PerfOutput, 0);
  EXPECT_EQ(st.CompLeft, 1);
  EXPECT_EQ(st.CompRight, 2);

  EXPECT_EQ(st.InfPro.Desc, "Compra de un coche");
  EXPECT_EQ(st.InfPro.Author, "Equipo de evaluaci\xC3\xB3n");
  EXPECT_EQ(st.InfPro.ActionsSt, "Coches");
  EXPECT_EQ(st.InfPro.DateCreated, 45000.5);
  EXPECT_EQ(st.InfPro.DateSaved, 45123.25);
  EXPECT_EQ(st.CurrentLocale, 3);

  ASSERT_EQ(st.NConstraints, 3);
  EXPECT_EQ(st.NConstraints2, 3);
  EXPECT_EQ(st.Constraints[3].Name, "Presupuesto");
  EXPECT_EQ(st.Constraints[3].Desc, "Presupuesto m\xC3\xA1ximo\r\nen k\xE2\x82\xAC");
  EXPECT_FALSE(st.Constraints[3].Active);
  EXPECT_EQ(st.Constraints[3].LGE, -1);
  EXPECT_EQ(st.Constraints[3].A[2], 38.0);
  EXPECT_EQ(st.Constraints[3].B, 55.0);
  EXPECT_EQ(st.Presets[2].Name, "Precio");
  EXPECT_EQ(st.Presets[2].W[1], 2.0);
  EXPECT_EQ(st.Presets[3].W[2], 3.0);

  EXPECT_TRUE(st.SortOrdered);
  EXPECT_FALSE(st.SortLimitProfiles);
  EXPECT_EQ(st.SortDistance, 1);  // code 2, "Media"
  ASSERT_EQ(st.LastClass, 1);
  EXPECT_EQ(st.Classes[1].Name, "Buenos");
  EXPECT_EQ(st.Classes[1].CatID, 1);
  EXPECT_EQ(st.Classes[0].Desc, "");
  ASSERT_EQ(st.LastCoalition, 1);
  EXPECT_EQ(st.Coalitions[1].Name, "Familia");
  EXPECT_EQ(st.Coalitions[1].Shape, kShapeSquare);
  EXPECT_FALSE(st.Coalitions[1].Show);
  EXPECT_TRUE(st.Coalitions[1].Grouped);

  // The problem is computed: the two active actions are ranked everywhere.
  for (int s = 0; s <= st.Ns; ++s) {
    const int first = st.Order[1][s], second = st.Order[2][s];
    EXPECT_TRUE((first == 1 && second == 2) || (first == 2 && second == 1)) << s;
  }
  EXPECT_NE(st.Phi[1][1], 0.0);
}

// The locale is set before the read and must survive it, because the legacy file has no locale
// section. DateCreated must fall between the clock readings taken before and after the read, and
// DateSaved copies it.
TEST(ReadProblemFile, LegacyLayoutAndOlderSections) {
  Store st;
  st.CurrentLocale = 4;
  const double before = NowDateTime();
  ReadProblemFile(st, FixturePath("legacy.qzg"), true);

  EXPECT_EQ(st.Na, 2);
  EXPECT_EQ(st.ActCats[0].Name, "ninguno");
  EXPECT_FALSE(st.ActCats[0].ToSort);
  EXPECT_FALSE(st.ActCats[0].Prof);
  EXPECT_EQ(st.ActCats[0].ProfID, 0);
  // One-line descriptions of older files.
  EXPECT_EQ(st.Scenarios[1].Desc, "El \xC3\xBAnico escenario");
  EXPECT_EQ(st.Actions[2].Desc, "Solar sur");
  EXPECT_EQ(st.Criteria[1].Desc, "Coste total");
  EXPECT_EQ(st.Actions[2].Address, "Sevilla");
  EXPECT_EQ(st.Cells[FlatIndex(st, 1, 2, 1)].Value, 10.0);

  // "SORT" without its three settings.
  EXPECT_TRUE(st.SortOrdered);
  EXPECT_TRUE(st.SortLimitProfiles);
  EXPECT_EQ(st.SortDistance, 0);
  EXPECT_EQ(st.LastClass, 0);
  EXPECT_EQ(st.Classes[0].Name, "Clase \xC3\xBAnica");
  EXPECT_EQ(st.Classes[0].Desc, "Sin descripci\xC3\xB3n");

  // "COALITIONS": no order entries; "triangle" reads as a diamond.
  ASSERT_EQ(st.LastCoalition, 1);
  // The legacy coalition section has no order entries, so the order is built as the identity.
  EXPECT_EQ(st.CoalOrder[0], 0);
  EXPECT_EQ(st.CoalOrder[1], 1);
  EXPECT_EQ(st.Coalitions[1].Name, "Grupo");
  EXPECT_EQ(st.Coalitions[1].Shape, kShapeDiamond);
  EXPECT_EQ(st.Coalitions[1].Fill, 65280u);

  // "CURRENCIES": no negative format, which keeps its default.
  EXPECT_EQ(st.Criteria[1].CurrSt, "\xC2\xA3");
  EXPECT_EQ(st.Criteria[1].CurrFmt, 3);
  EXPECT_EQ(st.Criteria[1].NegCurrFmt, 12);

  // No "INFO", "LOCALS", "CONSTRAINTS", "PRESETS": the defaults.
  EXPECT_EQ(st.InfPro.ActionSt, "Action");
  EXPECT_EQ(st.InfPro.ActionsSt, "Actions");
  EXPECT_EQ(st.InfPro.CriterionSt, "Criterion");
  EXPECT_EQ(st.InfPro.CriteriaSt, "Criteria");
  EXPECT_EQ(st.InfPro.Author, "");
  EXPECT_GE(st.InfPro.DateCreated, before);
  EXPECT_LE(st.InfPro.DateCreated, NowDateTime());
  EXPECT_EQ(st.InfPro.DateSaved, st.InfPro.DateCreated);
  EXPECT_EQ(st.CurrentLocale, 4);  // the format in use stays
  // With no constraints section, two default constraints are built; the second one's B equals the
  // number of active actions.
  ASSERT_EQ(st.NConstraints, 2);
  EXPECT_EQ(st.Constraints[1].LGE, 1);
  EXPECT_EQ(st.Constraints[1].B, 1.0);
  EXPECT_EQ(st.Constraints[2].Name, "M\xC3\xA1ximo");
  EXPECT_EQ(st.Constraints[2].B, st.NaActive);
  EXPECT_EQ(st.Constraints[2].A[2], 1.0);
  for (int k = 1; k <= kNumPresets; ++k) {
    EXPECT_EQ(st.Presets[k].Name, "<equal weights>");
    EXPECT_EQ(st.Presets[k].W[1], 1.0);
  }
}

// The file is cut just before the line holding INFO, so it ends where a keyword may stand. The
// sample problem is loaded first so that any value surviving from it would show. Constraint 1 has
// A[3] = 1 and A[4] = 0 because Na is 3.
TEST(ReadProblemFile, EndOfFileWhereAKeywordMayStandGivesTheDefaults) {
  const auto lines = SplitLines(Small());
  const std::vector<std::string> head(lines.begin(), lines.begin() + LineOf(lines, "INFO"));

  Store st;
  LoadSampleProblem(st);  // a previous problem must leave nothing behind
  st.CurrentLocale = 5;
  ReadProblemBytes(st, JoinLines(head), "cut.qzg");

  EXPECT_EQ(st.Na, 3);
  EXPECT_EQ(st.InfPro.ActionSt, "Action");
  EXPECT_EQ(st.CurrentLocale, 5);
  ASSERT_EQ(st.NConstraints, 2);
  EXPECT_EQ(st.Constraints[2].B, 2.0);  // NaActive
  EXPECT_EQ(st.Constraints[1].A[3], 1.0);
  EXPECT_EQ(st.Constraints[1].A[4], 0.0);
  EXPECT_EQ(st.Presets[2].Name, "<equal weights>");
  EXPECT_EQ(st.LastClass, 0);
  EXPECT_EQ(st.Classes[0].Name, "predefinido");
  EXPECT_EQ(st.Classes[0].Short, "pred.");
  EXPECT_EQ(st.SortDistance, 0);
  // No coalition section: the built-in coalition alone, and the scenario
  // that named coalition 1 falls back to it.
  EXPECT_EQ(st.LastCoalition, 0);
  EXPECT_EQ(st.Coalitions[0].Name, "ninguno");
  EXPECT_EQ(st.Scenarios[2].CoaID, 0);
  EXPECT_EQ(st.Criteria[2].CurrSt, "\xE2\x82\xAC");
  EXPECT_EQ(st.Criteria[2].CurrFmt, 2);
}

// comp is the index of the count line just before INFO, so keeping comp + 1 lines ends the file
// right after the main body. Every shorter cut must throw a FileError whose message contains
// "termina".
TEST(ReadProblemFile, TheMainBodyMustBeComplete) {
  const auto lines = SplitLines(Small());
  const std::size_t comp = LineOf(lines, "INFO") - 1;  // "CompLeft CompRight"
  struct Case { std::size_t keep; bool ok; };
  const Case cases[] = {
      {comp + 1, true},   // ends right after the main body
      {comp, false},      // the last count pair is missing
      {comp - 1, false},
      {LineOf(lines, "qual"), false},
      {5, false},
  };
  for (const auto& c : cases) {
    const std::string text = JoinLines({lines.begin(), lines.begin() + c.keep});
    if (c.ok) {
      EXPECT_NO_THROW(ReadBytes(text)) << c.keep;
    } else {
      try {
        ReadBytes(text);
        ADD_FAILURE() << "read a file of " << c.keep << " lines";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("termina"), std::string::npos) << e.what();
      }
    }
  }
}

// Each CRLF is replaced by LF or by a lone CR, and all other bytes are copied. Every variant must
// format to the same text as the CRLF original. The final case drops the last two bytes, which are
// the fixture's closing CRLF.
TEST(ReadProblemFile, LineEndsCrLfLfOrCr) {
  const std::string crlf = Small();
  const std::string expected = FormatProblemFile(ReadBytes(crlf));
  auto replaced = [&](const char* with) {
    std::string out;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
      if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
        out += with;
        ++i;
      } else {
        out += crlf[i];
      }
    }
    return out;
  };
  for (const char* eol : {"\n", "\r"}) {
    const std::string text = replaced(eol);
    EXPECT_EQ(FormatProblemFile(ReadBytes(text)), expected) << (eol[0] == '\n' ? "LF" : "CR");
  }
  // Without the last line break.
  EXPECT_EQ(FormatProblemFile(ReadBytes(crlf.substr(0, crlf.size() - 2))), expected);
}

// A read that fails leaves the caller's problem exactly as it was.
class FailedReads : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The caller's store is checked by formatting the sample problem before and after the failed read
// and requiring equal text. The message must contain both the full path and the fragment paired
// with the fixture.
TEST_P(FailedReads, NameTheFileTheLineAndWhatWasExpected) {
  const auto [fixture, expected] = GetParam();
  Store st;
  LoadSampleProblem(st);
  const std::string before = FormatProblemFile(st);

  const std::string path = FixturePath(fixture);
  try {
    ReadProblemFile(st, path, false);
    ADD_FAILURE() << fixture << " was read";
  } catch (const FileError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find(expected), std::string::npos) << msg;
  }
  EXPECT_EQ(FormatProblemFile(st), before);
}

// Messages are in Spanish and matched as fragments. For the UTF-16 and UTF-32 fixtures, the
// refusal must name the detected encoding and byte order.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FailedReads,
    ::testing::Values(
        std::pair{"tiny.qzg", "termina después de la línea 2; se esperaba dos números enteros (Nc"},
        std::pair{"truncated.qzg", "el archivo termina después de la línea"},
        std::pair{"word_for_number.qzg",
                  "línea 162: se esperaba un número real (criterio 1, Value); se encontró "
                  "\"treinta y ocho\""},
        // The excerpt of a Windows-1252 line is shown decoded.
        std::pair{"word_for_number_cp1252.qzg",
                  "línea 162: se esperaba un número real (criterio 1, Value); se encontró "
                  "\"treinta y ocho años\""},
        std::pair{"huge_count.qzg", "línea 2: Na = 2000000000 fuera del intervalo 1..10000"},
        std::pair{"desc_unclosed.qzg", "línea 90: el bloque de descripción (escenario 1, Desc)"},
        std::pair{"not_problem.qzg", "no es un problema de Orvanta."},
        std::pair{"utf16le.qzg", "no es un problema de Orvanta. Está en UTF-16 (little-endian)"},
        std::pair{"utf32be.qzg", "no es un problema de Orvanta. Está en UTF-32 (big-endian)"},
        // " 5.50000000000000E+0001" cut after "5.5": not the number 5.5.
        std::pair{"truncated_number.qzg",
                  "línea 279: el archivo está cortado en medio de restricción 3, B"},
        std::pair{"no_such_file.qzg", ftxt::kCannotOpen}));

// Each header is refused from its counts alone. A product of 1000 x 1000 x 1 evaluations fails as
// a whole, Ns 11 is outside 1..10, zero and negative counts fail, and a value too large for an int
// fails on the line holding it.
TEST(ReadProblemFile, RefusedBeforeAnythingIsAllocated) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"PROMETHEE\r\n1000 1000\r\n1000 1000\r\n1 1\r\n", "1000 x 1000 x 1 evaluaciones"},
      {"PROMETHEE\r\n10 10\r\n10 10\r\n11 11\r\n", "Ns = 11 fuera del intervalo 1..10"},
      {"PROMETHEE\r\n0 0\r\n1 1\r\n1 1\r\n", "Na = 0"},
      {"PROMETHEE\r\n2 2\r\n-5 0\r\n1 1\r\n", "Nc = -5"},
      {"PROMETHEE\r\n9223372036854775807 1\r\n", "Na NaActive = 9223372036854775807"},
      {"PROMETHEE\r\n2 2\r\n2 2\r\n1 1\r\n999999\r\n", "LastActCat = 999999"},
  };
  for (const auto& c : cases) {
    try {
      ReadBytes(c.text);
      ADD_FAILURE() << c.text;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Each case rewrites one line of the small fixture with ReplaceAfter and expects the given message
// fragment. The ranges shown are LastActCat 0..50, Nlevels 2..10, NConstraints 2..50 and LastClass
// 0..10. A non-number, a missing second integer or an empty line fail as malformed items.
TEST(ReadProblemFile, CountsBeyondTheCapacities) {
  const std::string small = Small();
  struct Case { const char* anchor; int offset; const char* line; const char* expected; };
  const Case cases[] = {
      {"PROMETHEE", 4, "51", "LastActCat = 51 fuera del intervalo 0..50"},
      {"diamond", -4, "51", "LastCluster = 51"},
      {"Pre", -11, "-1", "LastCritCat = -1"},
      {"5-point", -1, "11", "NScales = 11"},
      {"5-point", 3, "11", "Nlevels = 11 fuera del intervalo 2..10"},
      {"5-point", 3, "1", "Nlevels = 1"},
      {"CONSTRAINTS", 1, "51 51", "NConstraints = 51 fuera del intervalo 2..50"},
      {"CONSTRAINTS", 1, "1 1", "NConstraints = 1"},
      {"SORT", 4, "11", "LastClass = 11 fuera del intervalo 0..10"},
      {"COALITIONS2", 1, "11", "LastCoalition = 11"},
      {"qual", -1, "x", "se esperaba un número entero (criterio 2, Decs)"},
      {"INFO", -1, "1", "se esperaba dos números enteros separados por un espacio"},
      {"Coche A", 6, "", "se esperaba un número entero (alternativa 1, CatID)"},
  };
  for (const auto& c : cases) {
    try {
      ReadBytes(ReplaceAfter(small, c.anchor, c.offset, c.line));
      ADD_FAILURE() << c.expected;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Unlike counts, wrong references and codes do not stop the read: every case must read without
// throwing, and its check looks at the mended value.
TEST(ReadProblemFile, DanglingReferencesAndCodesAreMended) {
  const std::string small = Small();
  struct Case {
    std::string anchor;
    int offset;
    const char* line;
    std::function<void(const Store&)> check;
  };
  // Written in Windows-1252 bytes because ReplaceAfter searches the raw file text, where the name
  // is not UTF-8.
  const std::string economicos = "Econ\xF3micos";
  // Orders that are not permutations become the identity. Ids that point nowhere become 0, except
  // a qualitative criterion's scale, which becomes 1. Decs is clamped to 0..10 and CurrentLocale
  // to 0..5. PrefFn 0 or 9 becomes 1, CurrFmt 7 becomes 2 and NegCurrFmt 20 becomes 12. Sort
  // distance codes 1..3 map to 0..2.
  const Case cases[] = {
      // Display orders that are not permutations become the identity.
      {"Coche A", -1, "1", [](const Store& st) {
         EXPECT_EQ(st.ActOrder[1], 1); EXPECT_EQ(st.ActOrder[2], 2); EXPECT_EQ(st.ActOrder[3], 3);
       }},
      {"Ana", -1, "1", [](const Store& st) {
         EXPECT_EQ(st.ScenOrder[0], 0); EXPECT_EQ(st.ScenOrder[1], 1); EXPECT_EQ(st.ScenOrder[2], 2);
       }},
      {"Todos", -1, "2", [](const Store& st) {
         EXPECT_EQ(st.ScenOrder[0], 0); EXPECT_EQ(st.ScenOrder[1], 2);
       }},
      {"curr", -6, "3", [](const Store& st) { EXPECT_EQ(st.CritOrder[1], 1); }},
      {"Cst", -2, "0", [](const Store& st) { EXPECT_EQ(st.ClusterOrder[1], 1); }},
      // Ids that point nowhere.
      {"Coche A", 6, "7", [](const Store& st) { EXPECT_EQ(st.Actions[1].CatID, 0); }},
      {"curr", -3, "9", [](const Store& st) { EXPECT_EQ(st.Criteria[1].CatID, 0); }},
      {"Pre", 1, "5", [](const Store& st) { EXPECT_EQ(st.CritCats[1].ClusterID, 0); }},
      {"qual", 1, "7", [](const Store& st) { EXPECT_EQ(st.Criteria[2].ScaleID, 1); }},
      {"Buenos", 6, "-3", [](const Store& st) { EXPECT_EQ(st.Classes[1].CatID, 0); }},
      {"S2", 3, "11", [](const Store& st) { EXPECT_EQ(st.Scenarios[2].CoaID, 0); }},
      // Codes and settings out of their ranges.
      {"curr", 3, "9", [](const Store& st) { EXPECT_EQ(st.Criteria[1].Pref[1].PrefFn, 1); }},
      {"qual", 3, "0", [](const Store& st) { EXPECT_EQ(st.Criteria[2].Pref[1].PrefFn, 1); }},
      {"curr", -1, "12", [](const Store& st) { EXPECT_EQ(st.Criteria[1].Decs, 10); }},
      {"qual", -1, "-1", [](const Store& st) { EXPECT_EQ(st.Criteria[2].Decs, 0); }},
      {"CURRENCIES2", 2, "7", [](const Store& st) { EXPECT_EQ(st.Criteria[1].CurrFmt, 2); }},
      {"CURRENCIES2", 3, "20", [](const Store& st) { EXPECT_EQ(st.Criteria[1].NegCurrFmt, 12); }},
      {"INFO", -1, "0 5", [](const Store& st) {
         EXPECT_EQ(st.CompLeft, 1); EXPECT_EQ(st.CompRight, 2);
       }},
      {"INFO", -2, "3 -1", [](const Store& st) {
         EXPECT_EQ(st.PerfInput, 0); EXPECT_EQ(st.PerfOutput, 0);
       }},
      {economicos, 8, "8", [](const Store& st) { EXPECT_EQ(st.ActCats[1].ProfID, 1); }},
      {"LOCALS", 1, "9", [](const Store& st) { EXPECT_EQ(st.CurrentLocale, 5); }},
      {"LOCALS", 1, "-2", [](const Store& st) { EXPECT_EQ(st.CurrentLocale, 0); }},
      // A distance code other than 1, 2, 3 leaves the distance as it stood.
      {"SORT", 3, "7", [](const Store& st) { EXPECT_EQ(st.SortDistance, 0); }},
      {"SORT", 3, "3", [](const Store& st) { EXPECT_EQ(st.SortDistance, 2); }},
      // Item readings.
      {"Coche A", 7, "t", [](const Store& st) { EXPECT_FALSE(st.Actions[1].Active); }},
      {"Coche A", 7, "True", [](const Store& st) { EXPECT_FALSE(st.Actions[1].Active); }},
      {"Cst", 1, "triangle", [](const Store& st) { EXPECT_EQ(st.Clusters[1].Shape, kShapeDiamond); }},
      {"Cst", 1, "unknown", [](const Store& st) { EXPECT_EQ(st.Clusters[1].Shape, kShapeDiamond); }},
      {"curr", 0, "unknown", [](const Store& st) {
         // A criterion switched to qualitative takes scale 1. Its prices match no level of that
         // scale, so they read as missing, while criterion 2 keeps its values.
         EXPECT_EQ(st.Criteria[1].ScaleType, stQual);
         EXPECT_EQ(st.Criteria[1].ScaleID, 1);  // a qualitative criterion needs a scale
         // Prices are no level of the "s/n" scale: they read as missing.
         for (int a = 1; a <= st.Na; ++a)
           EXPECT_TRUE(st.Cells[FlatIndex(st, 1, a, 1)].Missing) << a;
         EXPECT_FALSE(st.Cells[FlatIndex(st, 2, 1, 1)].Missing);
       }},
      // The active counts come from the activity rules, not from the file.
      {"PROMETHEE", 1, "3 3", [](const Store& st) { EXPECT_EQ(st.NaActive, 2); }},
      {"Pre", 4, "F", [](const Store& st) {  // group "Precio" switched off
         // Switching the group off removes its criterion from the active counts and lists,
         // although the criterion itself is not switched off.
         EXPECT_EQ(st.NcActive, 1);
         EXPECT_EQ(st.ActiveCrits, std::vector<int>{2});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor + " " + std::to_string(c.offset) + " " + c.line);
    Store st;
    ASSERT_NO_THROW(st = ReadBytes(ReplaceAfter(small, c.anchor, c.offset, c.line)));
    c.check(st);
  }
}

// Action 3's three-line block is swapped for each case's block. Lines between the tags are joined
// with CRLF, only an exact </itemdesc> closes the block, and a blank line inside keeps its break.
// A line without the opening tag is a one-line description decoded from Windows-1252. CatID still
// reading 1 shows that the reader resumed on the right line.
TEST(ReadProblemFile, DescriptionBlocks) {
  const std::string small = Small();
  struct Case { std::vector<std::string> block; std::string desc; };
  const Case cases[] = {
      {{"<itemdesc>", "a", "b", "</itemdesc>"}, "a\r\nb"},
      {{"<itemdesc>", "</itemdesc>"}, ""},
      {{"<itemdesc>", "", "</itemdesc>"}, ""},
      {{"<itemdesc>", "a", "", "</itemdesc>"}, "a\r\n"},
      {{"<itemdesc>", "</itemdesc> ", "x", "</itemdesc>"}, "</itemdesc> \r\nx"},
      {{"una sola l\xEDnea"}, "una sola l\xC3\xADnea"},  // older files
      {{"<itemdesc> "}, "<itemdesc> "},
  };
  for (const auto& c : cases) {
    auto lines = SplitLines(small);
    const std::size_t at = LineOf(lines, "Coche C") + 3;  // Desc of action 3
    ASSERT_EQ(lines[at], "<itemdesc>");
    lines.erase(lines.begin() + at, lines.begin() + at + 3);
    lines.insert(lines.begin() + at, c.block.begin(), c.block.end());
    Store st;
    ASSERT_NO_THROW(st = ReadBytes(JoinLines(lines))) << c.desc;
    EXPECT_EQ(st.Actions[3].Desc, c.desc);
    EXPECT_EQ(st.Actions[3].CatID, 1);  // the next item is still in its place
  }
}

// The fixture starts with a byte order mark, so it is read as UTF-8, Greek included. Making a byte
// invalid inside "Ana" must fail with the line number of that name.
TEST(ReadProblemFile, Utf8WithByteOrderMark) {
  Store st;
  ReadProblemFile(st, FixturePath("small_utf8.qzg"), false);
  EXPECT_EQ(st.Scenarios[2].Name, "\xCE\x9B\xCE\xBF\xCF\x85\xCE\xBA\xCE\xAC\xCF\x82");  // Λουκάς
  EXPECT_EQ(st.ActCats[1].Name, "Econ\xC3\xB3micos");
  EXPECT_EQ(st.Criteria[1].CurrSt, "\xE2\x82\xAC");

  // A byte that is not UTF-8 in a file that says it is.
  std::string bytes = Slurp(FixturePath("small_utf8.qzg"));
  const std::size_t at = bytes.find("Ana");
  bytes[at + 2] = '\xE1';
  try {
    ReadBytes(bytes);
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("línea 89: "), std::string::npos) << e.what();
  }
}

// A line between sections that names no known section is skipped, and nothing after the end is
// read, not even a second INFO; the author stays as the fixture gives it.
TEST(ReadProblemFile, UnknownLinesBetweenSectionsAndNothingAfterEnd) {
  auto lines = SplitLines(Small());
  lines.insert(lines.begin() + LineOf(lines, "PRESETS"), {"", "SOMETHING", "12"});
  lines.push_back("garbage after the end");
  lines.push_back("INFO");
  const Store st = ReadBytes(JoinLines(lines));
  EXPECT_EQ(st.Presets[2].Name, "Precio");
  EXPECT_EQ(st.InfPro.Author, "Equipo de evaluaci\xC3\xB3n");
}

}  // namespace
}  // namespace orv
