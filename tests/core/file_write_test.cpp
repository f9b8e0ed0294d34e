/*
 * Tests the problem-file writer: exact bytes against the fixture files, write-then-read round
 * trips that must keep every field and give the same bytes again, the choice of text encoding,
 * line breaks inside one-line texts and description blocks, refusal of non-finite numbers, and
 * keeping the previous file when a write fails. Stores come from the sample problem, from
 * fixtures, or from NewProblem filled with random values. FormatProblemFile turns a store into
 * bytes, Reread parses those bytes back in memory through ReadProblemBytes, and ExpectSameProblem
 * compares the two stores field by field, with reals allowed a relative error of 1e-14.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "file_test_util.h"
#include "doc/load.h"
#include "engine/compute.h"
#include "files/problem_file.h"
#include "model/editing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::FixturePath;
using testing::Slurp;

// A scratch folder that is removed with its contents when the object goes out of scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "orvanta-files-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::size_t Count() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {}));
  }

 private:
  fs::path path_;
};

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Parses the bytes in memory, passing again.qzg as the name the bytes came from.
Store Reread(const std::string& bytes) {
  Store st;
  ReadProblemBytes(st, bytes, "again.qzg");
  return st;
}

// The tolerance grows with |a|: with a = 0 only an exact 0 passes, and with a = 1 a difference of
// up to 1e-14 passes.
void ExpectNear15(double a, double b, const std::string& what) {
  EXPECT_LE(std::abs(a - b), std::abs(a) * 1e-14) << what << ": " << a << " vs " << b;
}

// Every field the file carries, reals to 15 significant digits.
void ExpectSameProblem(const Store& a, const Store& b) {
  // The counts are asserted first because every loop below uses a's bounds to index into b as
  // well.
  ASSERT_EQ(a.Na, b.Na);
  ASSERT_EQ(a.Nc, b.Nc);
  ASSERT_EQ(a.Ns, b.Ns);
  EXPECT_EQ(a.NaActive, b.NaActive);
  EXPECT_EQ(a.NcActive, b.NcActive);
  EXPECT_EQ(a.NsActive, b.NsActive);
  ASSERT_EQ(a.LastActCat, b.LastActCat);
  // Action categories go from 0 through LastActCat inclusive, so slot 0 is compared too.
  for (int k = 0; k <= a.LastActCat; ++k) {
    const TActCat &x = a.ActCats[k], &y = b.ActCats[k];
    EXPECT_EQ(a.ActCatOrder[k], b.ActCatOrder[k]);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Shape, y.Shape);
    EXPECT_EQ(x.Color, y.Color);
    EXPECT_EQ(x.Fill, y.Fill);
    EXPECT_EQ(std::tie(x.Active, x.Show, x.ToSort, x.Prof, x.ProfB, x.ProfC, x.ProfID),
              std::tie(y.Active, y.Show, y.ToSort, y.Prof, y.ProfB, y.ProfC, y.ProfID));
  }
  ASSERT_EQ(a.LastCluster, b.LastCluster);
  for (int k = 0; k <= a.LastCluster; ++k) {
    const TCluster &x = a.Clusters[k], &y = b.Clusters[k];
    EXPECT_EQ(a.ClusterOrder[k], b.ClusterOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Short, x.Shape, x.Fill, x.Grouped, x.Active, x.Show),
              std::tie(y.Name, y.Short, y.Shape, y.Fill, y.Grouped, y.Active, y.Show));
  }
  ASSERT_EQ(a.LastCritCat, b.LastCritCat);
  for (int k = 0; k <= a.LastCritCat; ++k) {
    const TCritCat &x = a.CritCats[k], &y = b.CritCats[k];
    EXPECT_EQ(a.CritCatOrder[k], b.CritCatOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Short, x.ClusterID, x.Color, x.Grouped, x.Active, x.Show),
              std::tie(y.Name, y.Short, y.ClusterID, y.Color, y.Grouped, y.Active, y.Show));
  }
  ASSERT_EQ(a.NScales, b.NScales);
  // Scales and their levels start at 1.
  for (int k = 1; k <= a.NScales; ++k) {
    const TScale &x = a.Scales[k], &y = b.Scales[k];
    EXPECT_EQ(std::tie(x.Name, x.UnitScal, x.Min, x.Nlevels), std::tie(y.Name, y.UnitScal, y.Min, y.Nlevels));
    for (int l = 1; l <= x.Nlevels; ++l) {
      EXPECT_EQ(x.LevelStr[l], y.LevelStr[l]);
      ExpectNear15(x.LevelVal[l], y.LevelVal[l], "LevelVal");
    }
  }
  // Scenarios start at 0, so slot 0 is compared along with the numbered scenarios.
  for (int k = 0; k <= a.Ns; ++k) {
    const TScenario &x = a.Scenarios[k], &y = b.Scenarios[k];
    EXPECT_EQ(a.ScenOrder[k], b.ScenOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Desc, x.Short, x.Active, x.CoaID),
              std::tie(y.Name, y.Desc, y.Short, y.Active, y.CoaID));
    ExpectNear15(x.Weight, y.Weight, "scenario Weight");
  }
  for (int k = 1; k <= a.Na; ++k) {
    const TAction &x = a.Actions[k], &y = b.Actions[k];
    EXPECT_EQ(a.ActOrder[k], b.ActOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Short, x.Pic, x.Desc, x.CatID, x.Active, x.Address),
              std::tie(y.Name, y.Short, y.Pic, y.Desc, y.CatID, y.Active, y.Address));
    ExpectNear15(x.Latitude, y.Latitude, "Latitude");
    ExpectNear15(x.Longitude, y.Longitude, "Longitude");
  }
  for (int k = 1; k <= a.Nc; ++k) {
    const TCriterion &x = a.Criteria[k], &y = b.Criteria[k];
    EXPECT_EQ(a.CritOrder[k], b.CritOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Short, x.CatID, x.UnitCrit, x.Decs, x.ScaleType, x.ScaleID, x.Desc),
              std::tie(y.Name, y.Short, y.CatID, y.UnitCrit, y.Decs, y.ScaleType, y.ScaleID, y.Desc));
    EXPECT_EQ(std::tie(x.Active, x.Filtered, x.FilterMinType, x.FilterMaxType, x.CurrSt, x.CurrFmt,
                       x.NegCurrFmt),
              std::tie(y.Active, y.Filtered, y.FilterMinType, y.FilterMaxType, y.CurrSt, y.CurrFmt,
                       y.NegCurrFmt));
    ExpectNear15(x.FilterMin, y.FilterMin, "FilterMin");
    ExpectNear15(x.FilterMax, y.FilterMax, "FilterMax");
    for (int s = 1; s <= a.Ns; ++s) {
      const TPrefParams &p = x.Pref[s], &q = y.Pref[s];
      EXPECT_EQ(std::tie(p.Min, p.Abs, p.PrefFn), std::tie(q.Min, q.Abs, q.PrefFn));
      ExpectNear15(p.Q, q.Q, "Q");
      ExpectNear15(p.P, q.P, "P");
      ExpectNear15(p.S, q.S, "S");
      ExpectNear15(p.Weight, q.Weight, "Weight");
      for (int i = 1; i <= a.Na; ++i) {
        // FlatIndex takes the criterion, the action and the scenario, in that order.
        const TEvalCell &c = a.Cells[FlatIndex(a, k, i, s)], &d = b.Cells[FlatIndex(b, k, i, s)];
        EXPECT_EQ(c.Missing, d.Missing);
        ExpectNear15(c.Value, d.Value, "Value");
      }
    }
  }
  EXPECT_EQ(std::tie(a.PerfInput, a.PerfOutput, a.CompLeft, a.CompRight, a.CurrentLocale),
            std::tie(b.PerfInput, b.PerfOutput, b.CompLeft, b.CompRight, b.CurrentLocale));
  const TInfPro &p = a.InfPro, &q = b.InfPro;
  EXPECT_EQ(std::tie(p.Desc, p.Author, p.ActionSt, p.ActionsSt, p.CriterionSt, p.CriteriaSt),
            std::tie(q.Desc, q.Author, q.ActionSt, q.ActionsSt, q.CriterionSt, q.CriteriaSt));
  ExpectNear15(p.DateCreated, q.DateCreated, "DateCreated");
  ExpectNear15(p.DateSaved, q.DateSaved, "DateSaved");
  ASSERT_EQ(a.NConstraints, b.NConstraints);
  for (int k = 1; k <= a.NConstraints; ++k) {
    const TConstraint &x = a.Constraints[k], &y = b.Constraints[k];
    EXPECT_EQ(std::tie(x.Name, x.Short, x.Desc, x.Active, x.LGE),
              std::tie(y.Name, y.Short, y.Desc, y.Active, y.LGE));
    // Each constraint holds one coefficient for each action.
    for (int i = 1; i <= a.Na; ++i) ExpectNear15(x.A[i], y.A[i], "A");
    ExpectNear15(x.B, y.B, "B");
  }
  for (int k = 1; k <= kNumPresets; ++k) {
    EXPECT_EQ(a.Presets[k].Name, b.Presets[k].Name);
    for (int c = 1; c <= a.Nc; ++c) ExpectNear15(a.Presets[k].W[c], b.Presets[k].W[c], "W");
  }
  EXPECT_EQ(std::tie(a.SortOrdered, a.SortLimitProfiles, a.SortDistance, a.LastClass),
            std::tie(b.SortOrdered, b.SortLimitProfiles, b.SortDistance, b.LastClass));
  for (int k = 0; k <= a.LastClass; ++k) {
    const TClass &x = a.Classes[k], &y = b.Classes[k];
    EXPECT_EQ(std::tie(x.Name, x.Short, x.Desc, x.Color, x.CatID),
              std::tie(y.Name, y.Short, y.Desc, y.Color, y.CatID));
  }
  ASSERT_EQ(a.LastCoalition, b.LastCoalition);
  for (int k = 0; k <= a.LastCoalition; ++k) {
    const TCoalition &x = a.Coalitions[k], &y = b.Coalitions[k];
    EXPECT_EQ(a.CoalOrder[k], b.CoalOrder[k]);
    EXPECT_EQ(std::tie(x.Name, x.Short, x.Color, x.Fill, x.Shape, x.Active, x.Show, x.Grouped),
              std::tie(y.Name, y.Short, y.Color, y.Fill, y.Shape, y.Active, y.Show, y.Grouped));
  }
}

// The sample problem with something in every corner of the format.
Store RichProblem() {
  Store st;
  LoadSampleProblem(st);
  st.InfPro.Author = "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82 \xE6\x9D\x8E";  // Greek and Chinese
  // A description that ends in a line break, to check that the trailing CRLF is kept.
  st.Actions[2].Desc = "first line\r\nsecond line\r\n";
  st.Scenarios[1].Desc = "";
  // A sum whose double is not the one nearest to 0.3, to exercise the rounding of the written
  // digits.
  st.Scenarios[1].Weight = 0.1 + 0.2;
  // A negative fraction whose digits never end, with a large exponent on the next line.
  st.Criteria[2].Pref[1].Q = -1.0 / 3.0;
  st.Criteria[3].FilterMin = 6.02214076e23;
  // A missing cell, so the file's missing marker takes part in the round trip.
  st.Cells[FlatIndex(st, 1, 4, 1)].Missing = true;
  st.Actions[5].Active = false;
  // Actions in reverse order; slot 0 keeps 0.
  st.ActOrder = {0, 6, 5, 4, 3, 2, 1};
  // Adds coalition 1 and ties scenario 1 to it, so the coalition section is not empty.
  st.LastCoalition = 1;
  st.CoalOrder[1] = 1;
  st.Coalitions[1] = TCoalition{"Grupo", "G", 0xFF, 0xFF00, kShapeSquare, true, false, true};
  st.Scenarios[1].CoaID = 1;
  st.LastClass = 2;
  // Two classes: one with a two-line description holding a non-ASCII character, one with an empty
  // description.
  st.Classes[1] = TClass{"Buenos", "B", "Una clase\r\nde dos l\xC3\xAD" "neas", 0xFF00, 1};
  st.Classes[2] = TClass{"Malos", "M", "", 0xFF, 2};
  st.ActCats[1].ToSort = true;
  st.ActCats[1].ProfID = 2;
  st.SortDistance = 2;
  st.SortLimitProfiles = false;
  st.CurrentLocale = 4;
  // Called after every edit above, so anything it works from already includes them.
  RebuildActive(st);
  return st;
}

TEST(WriteProblemFile, WritesTheBytesOfTheReferenceFiles) {
  for (const char* name : {"small.qzg", "small_utf8.qzg"}) {
    Store st;
    ReadProblemFile(st, FixturePath(name), false);
    // Reading a fixture and formatting it again must give the fixture's bytes exactly.
    EXPECT_EQ(FormatProblemFile(st), Slurp(FixturePath(name))) << name;
  }
}

TEST(WriteProblemFile, WrittenAndReadBackGivesTheSameProblem) {
  const Store original = RichProblem();
  const std::string bytes = FormatProblemFile(original);
  const Store back = Reread(bytes);
  ExpectSameProblem(original, back);
  EXPECT_EQ(FormatProblemFile(back), bytes);
}

TEST(WriteProblemFile, ReadAndWrittenAgainGivesTheSameBytes) {
  // An older file comes back in the current layout, and stays so.
  Store legacy;
  ReadProblemFile(legacy, FixturePath("legacy.qzg"), true);
  // Writing the legacy problem once gives the current layout; reading that and writing it again
  // must give the same bytes.
  const std::string once = FormatProblemFile(legacy);
  EXPECT_EQ(FormatProblemFile(Reread(once)), once);

  // New problems of several shapes, filled with awkward numbers.
  struct Size { int na, nc, ns; };
  // A fixed seed, so every run produces the same values.
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> mant(-10, 10);
  // Exponents from -30 to 30 give magnitudes from about 1e-30 to 1e31.
  std::uniform_int_distribution<int> expo(-30, 30);
  // The shapes include 300 criteria with a single scenario.
  for (const Size& z : {Size{2, 1, 1}, Size{7, 3, 4}, Size{50, 20, 10}, Size{2, 300, 1}}) {
    Store st;
    ASSERT_TRUE(NewProblem(st, z.na, z.nc, z.ns));
    for (int c = 1; c <= st.Nc; ++c)
      for (int s = 1; s <= st.Ns; ++s) {
        st.Criteria[c].Pref[s].Weight = std::abs(mant(rng));
        // Draws a preference function numbered from 1 through 6.
        st.Criteria[c].Pref[s].PrefFn = static_cast<PrefFunction>(1 + static_cast<int>(rng() % 6));
        for (int a = 1; a <= st.Na; ++a) {
          TEvalCell& cell = st.Cells[FlatIndex(st, c, a, s)];
          cell.Value = mant(rng) * std::pow(10.0, expo(rng));
          // Marks about one cell in seven as missing.
          cell.Missing = rng() % 7 == 0;
        }
      }
    const std::string bytes = FormatProblemFile(st);
    const Store back = Reread(bytes);
    ExpectSameProblem(st, back);
    EXPECT_EQ(FormatProblemFile(back), bytes) << z.na << "x" << z.nc << "x" << z.ns;
  }
}

TEST(WriteProblemFile, Windows1252WhenEveryTextFitsElseUtf8WithMark) {
  struct Case { const char* name; bool bom; };
  const Case cases[] = {
      {"plain", false},
      {"Citro\xC3\xABn \xE2\x82\xAC \xC5\x93", false},      // all in Windows-1252
      {"\xCE\x9B\xCE\xBF\xCF\x85\xCE\xBA\xCE\xAC\xCF\x82", true},  // Greek
      {"\xE6\xB1\xBD\xE8\xBD\xA6", true},                  // Chinese
  };
  for (const auto& c : cases) {
    Store st;
    ASSERT_TRUE(NewProblem(st, 2, 2, 1));
    st.Actions[1].Name = c.name;
    const std::string bytes = FormatProblemFile(st);
    // rfind with a start position of 0 tests whether the bytes begin with the UTF-8 byte order
    // mark EF BB BF.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.bom) << c.name;
    if (!c.bom) {
      // The euro sign of the default currency is the byte 0x80.
      EXPECT_NE(bytes.find("\r\n\x80\r\n"), std::string::npos);
    }
    // Either way, the name reads back as the same UTF-8 text.
    EXPECT_EQ(Reread(bytes).Actions[1].Name, c.name);
  }
}

TEST(WriteProblemFile, LineBreaksInsideOneLineTexts) {
  Store st;
  ASSERT_TRUE(NewProblem(st, 3, 2, 1));
  st.Actions[1].Name = "two\r\nlines";
  st.Actions[1].Pic = "C:\\a\rb.jpg";
  st.Criteria[1].UnitCrit = "k\n";
  st.InfPro.Desc = "info\r\ntext";
  const Store back = Reread(FormatProblemFile(st));
  // A CRLF becomes two spaces and a lone CR or LF becomes one, so the one-line field keeps its
  // length: "two\r\nlines" reads back as "two  lines".
  EXPECT_EQ(back.Actions[1].Name, "two  lines");
  EXPECT_EQ(back.Actions[1].Pic, "C:\\a b.jpg");
  EXPECT_EQ(back.Criteria[1].UnitCrit, "k ");
  EXPECT_EQ(back.InfPro.Desc, "info  text");
  // Names next to the changed ones are still read right, so no line of the file was shifted.
  EXPECT_EQ(back.Actions[2].Name, st.Actions[2].Name);
  EXPECT_EQ(back.Criteria[2].Name, st.Criteria[2].Name);
}

TEST(WriteProblemFile, DescriptionBlocks) {
  struct Case { std::string desc; std::string block; std::string readBack; };
  // Each case holds the stored description, the exact block expected in the file and the text read
  // back.
  const Case cases[] = {
      {"", "<itemdesc>\r\n\r\n</itemdesc>\r\n", ""},
      {"one", "<itemdesc>\r\none\r\n</itemdesc>\r\n", "one"},
      {"a\r\nb", "<itemdesc>\r\na\r\nb\r\n</itemdesc>\r\n", "a\r\nb"},
      {"a\nb\rc", "<itemdesc>\r\na\r\nb\r\nc\r\n</itemdesc>\r\n", "a\r\nb\r\nc"},
      {"x\r\n</itemdesc>\r\ny", "<itemdesc>\r\nx\r\n</itemdesc> \r\ny\r\n</itemdesc>\r\n",
       "x\r\n</itemdesc> \r\ny"},
      {"<itemdesc>", "<itemdesc>\r\n<itemdesc>\r\n</itemdesc>\r\n", "<itemdesc>"},
  };
  for (const auto& c : cases) {
    Store st;
    ASSERT_TRUE(NewProblem(st, 2, 1, 1));
    st.Criteria[1].Desc = c.desc;
    const std::string bytes = FormatProblemFile(st);
    // The lines that follow the block must come right after it; reading Active back as true shows
    // the reader ended the block in the right place.
    EXPECT_NE(bytes.find("\r\n" + c.block + "T\r\nF\r\n0\r\n0\r\n"), std::string::npos) << c.desc;
    const Store back = Reread(bytes);
    EXPECT_EQ(back.Criteria[1].Desc, c.readBack);
    EXPECT_TRUE(back.Criteria[1].Active);
  }
}

TEST(WriteProblemFile, NonFiniteNumbersAreRefusedAndTheFileIsLeft) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { std::function<void(Store&)> spoil; const char* item; };
  // Each case spoils one field; the error message must name that item and the path.
  const Case cases[] = {
      {[&](Store& st) { st.Criteria[2].Pref[1].Weight = nan; }, "criterio 2, Weight"},
      {[&](Store& st) { st.Cells[FlatIndex(st, 1, 3, 1)].Value = inf; }, "criterio 1, Value"},
      {[&](Store& st) { st.Constraints[3].A[2] = -inf; }, "restricción 3, A"},
      {[&](Store& st) { st.InfPro.DateSaved = nan; }, "DateSaved"},
      {[&](Store& st) { st.Actions[6].Latitude = inf; }, "alternativa 6, Latitude"},
  };
  TempDir dir;
  const std::string path = dir / "keep.qzg";
  for (const auto& c : cases) {
    Put(path, "the previous file");
    Store st;
    LoadSampleProblem(st);
    c.spoil(st);
    try {
      WriteProblemFile(st, path);
      // Reached only when the save did not throw.
      ADD_FAILURE() << c.item;
    } catch (const FileError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.item), std::string::npos) << msg;
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
    }
    EXPECT_EQ(Slurp(path), "the previous file");
    // The file is left with its previous bytes and no temporary remains, for every case.
    EXPECT_EQ(dir.Count(), 1u);
  }
}

TEST(WriteProblemFile, AFailedWriteLeavesThePreviousFile) {
  TempDir dir;
  const std::string path = dir / "problem.qzg";
  Put(path, "the previous file");
  Store st;
  LoadSampleProblem(st);

  // A disk that fills up after 1000 bytes.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored so that crossing the limit makes the write fail with an error instead of
  // ending the test process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process can raise it again to the saved value
  // afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool thrown = false;
  try {
    WriteProblemFile(st, path);
  } catch (const FileError& e) {
    thrown = true;
    // The message has to name the path that was being saved.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Restores the earlier handler after the limit is raised again, so later tests run as before.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(thrown);
  EXPECT_EQ(Slurp(path), "the previous file");
  EXPECT_EQ(dir.Count(), 1u);  // no temporary file left behind

  // A target inside a folder that does not exist must also throw FileError.
  EXPECT_THROW(WriteProblemFile(st, dir / "no/such/folder/p.qzg"), FileError);
}

TEST(WriteProblemFile, ReplacesTheTarget) {
  TempDir dir;
  const std::string path = dir / "problem.qzg";
  Put(path, "old");
  // 0640 is not what a new file would get by default here, so finding it after the save shows the
  // mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  Store st;
  LoadSampleProblem(st);
  WriteProblemFile(st, path);
  EXPECT_EQ(Slurp(path), FormatProblemFile(st));
  struct stat sb;
  ASSERT_EQ(::stat(path.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0640u);
  // One entry: the save left no temporary behind.
  EXPECT_EQ(dir.Count(), 1u);
}

// The writer reads the inputs only: with every result cleared (those in the
// cells and criteria included) it writes the same bytes.
TEST(WriteProblemFile, ReadsInputsOnly) {
  for (const char* fixture : {"small.qzg", "legacy.qzg"}) {
    // Only the legacy fixture is read with the last argument set to true.
    const bool legacy = std::string(fixture) == "legacy.qzg";
    Store st;
    ReadProblemFile(st, FixturePath(fixture), legacy);
    // Some activity off, so that the active counts are not the plain counts.
    st.Actions[1].Active = false;
    st.Criteria[st.Nc].Active = false;
    Compute(st, -1, -1);
    const std::string computed = FormatProblemFile(st);
    ResetResults(st);
    // ResetResults clears the active counts, so the bytes below are formatted without them.
    EXPECT_EQ(st.NaActive, 0);
    // The same bytes before and after the reset show that the writer uses none of the computed
    // results.
    EXPECT_EQ(FormatProblemFile(st), computed) << fixture;
  }
}

}  // namespace
}  // namespace orv
