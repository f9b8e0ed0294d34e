/*
 * Exercises the settings reader and writer through text streams and real files. Defaults builds
 * the baseline and Changed alters every section of it. Most tests write Changed with
 * WriteSettings, edit the CRLF text with Replace or Sections, then read it into a Defaults copy
 * with ReadSettings and compare it with ExpectSame, so a field that is refused keeps its default.
 * File tests cover the temporary-file round trip, missing and unwritable paths, inputs that could
 * block or never end, and AddRecentFile ordering.
 */
#include "files/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

// Per the first test, slot 1 lands ten past the first two numbers (100 → 110, 200 → 210), and a
// slot with no window takes 600 and 800 as its height and width.
TSettings Defaults() { return DefaultSettings(PlainFormat(), 100, 200, 600, 800); }

// At least one field changes in each of the six sections, so a round trip that drops any section
// fails ExpectSame.
TSettings Changed() {
  TSettings s = Defaults();
  s.CurrentLocale = 2;
  s.LocaleTable[1].CurrSt = "CHF";
  s.LocaleTable[1].ThousandSep = "'";
  s.LocaleTable[5].NegCurrFmt = 15;
  s.Layouts[3].Name = "Análisis";
  // Judging by the corruption test, the four numbers are Top, Left, Height and Width in that
  // order.
  s.Layouts[3].WId[5] = {true, true, 11, 22, 333, 444};
  s.RecentFiles = {"/a/x.qzg", "/b/y.qzg", kRecentEmpty, kRecentEmpty, kRecentEmpty};
  s.DataPath = "/home/u/Documentos";
  s.StartUpMode = 1;
  s.StickCorner = 4;
  return s;
}

// Window slots are compared from index 1 through kNumWindowSlots, so index 0 is never checked.
void ExpectSame(const TSettings& a, const TSettings& b) {
  EXPECT_EQ(a.CurrentLocale, b.CurrentLocale);
  for (int i = 0; i < kNumLocales; ++i) {
    const auto &x = a.LocaleTable[i], &y = b.LocaleTable[i];
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.CurrSt, y.CurrSt);
    EXPECT_EQ(x.CurrFmt, y.CurrFmt);
    EXPECT_EQ(x.NegCurrFmt, y.NegCurrFmt);
    EXPECT_EQ(x.CurrDecs, y.CurrDecs);
    EXPECT_EQ(x.ThousandSep, y.ThousandSep);
    EXPECT_EQ(x.DecimalSep, y.DecimalSep);
  }
  for (int l = 0; l < kNumLayouts; ++l) {
    EXPECT_EQ(a.Layouts[l].Name, b.Layouts[l].Name);
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      const auto &x = a.Layouts[l].WId[i], &y = b.Layouts[l].WId[i];
      EXPECT_EQ(x.Visible, y.Visible);
      EXPECT_EQ(x.Maximized, y.Maximized);
      EXPECT_EQ(x.Top, y.Top);
      EXPECT_EQ(x.Left, y.Left);
      EXPECT_EQ(x.Height, y.Height);
      EXPECT_EQ(x.Width, y.Width);
    }
  }
  EXPECT_EQ(a.RecentFiles, b.RecentFiles);
  EXPECT_EQ(a.DataPath, b.DataPath);
  EXPECT_EQ(a.StartUpMode, b.StartUpMode);
  EXPECT_EQ(a.StickCorner, b.StickCorner);
}

std::string WrittenText(const TSettings& s) {
  std::ostringstream out;
  WriteSettings(out, s);
  return out.str();
}

// A failed ASSERT_NE only returns from this helper, and the calling test goes on. Only the first
// match is replaced, so each search text must be unique in the written file.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Splits a written file into its sections (keyword line plus value lines).
std::vector<std::string> Sections(const std::string& text) {
  // std::getline strips only the '\n', so a CRLF keyword line still ends in '\r' here. Any lines
  // before the first keyword form a section of their own, and the appended "\n" puts the CRLF back
  // together.
  const char* keys[] = {"LOCALS", "LAYOUTS", "RECENT", "DATAPATH", "STARTUP", "STICK"};
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    bool key = false;
    for (const char* k : keys) key = key || line == std::string(k) + "\r";
    if (key || out.empty()) out.emplace_back();
    out.back() += line + "\n";
  }
  return out;
}

TEST(SettingsFile, DefaultsPlaceSlotsFromTheMainWindow) {
  TSettings s = Defaults();
  EXPECT_EQ(s.CurrentLocale, 0);
  EXPECT_EQ(s.StartUpMode, -1);
  EXPECT_EQ(s.RecentFiles[4], "<vacío>");
  EXPECT_EQ(s.Layouts[0].Name, "<predefinido>");
  const auto& ranking = s.Layouts[0].WId[1];
  EXPECT_EQ(ranking.Top, 110);
  EXPECT_EQ(ranking.Left, 210);
  EXPECT_EQ(ranking.Height, 509);
  EXPECT_EQ(ranking.Width, 487);
  EXPECT_EQ(s.Layouts[2].WId[23].Height, 488);  // Network
  EXPECT_EQ(s.Layouts[0].WId[30].Height, 600);  // no window: main window's size
  EXPECT_EQ(s.Layouts[0].WId[30].Width, 800);
}

TEST(SettingsFile, WritesCrLfSectionsInOrderAndReadsThemBack) {
  std::ostringstream out;
  WriteSettings(out, Changed());
  std::string text = out.str();
  // rfind with position 0 can only match at the start, so this checks that the text begins with
  // the locale section.
  EXPECT_EQ(text.rfind("LOCALS\r\n2\r\nDefault\r\n", 0), 0u);
  EXPECT_NE(text.find("RECENT\r\n/a/x.qzg\r\n/b/y.qzg\r\n<vacío>\r\n"), std::string::npos);
  EXPECT_NE(text.find("STARTUP\r\n1\r\nSTICK\r\n4\r\n"), std::string::npos);
  // This is 1 keyword, 1 index, 6 locales of 7 lines, 1 keyword, 5 layouts of a name plus 30 slots
  // of 6 lines, then keyword plus 5 files, and 2 lines each for the last three sections: 962
  // lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
            1 + 1 + 6 * 7 + 1 + 5 * (1 + 30 * 6) + 1 + 5 + 2 + 2 + 2);
  // Starting from Defaults means any field the reader skips would show up as a mismatch.
  TSettings back = Defaults();
  std::istringstream in(text);
  ReadSettings(in, back);
  ExpectSame(back, Changed());
}

TEST(SettingsFile, SectionsInAnotherOrderWithExtraLinesReadCompletely) {
  std::ostringstream out;
  WriteSettings(out, Changed());
  auto parts = Sections(out.str());
  ASSERT_EQ(parts.size(), 6u);
  // The order is STICK, RECENT, STARTUP, LOCALS, DATAPATH, LAYOUTS, with a leading comment, junk,
  // LF-only blank lines and a final line without a newline.
  std::string shuffled = "; written by hand\n" + parts[5] + parts[2] + "junk line\n" + parts[4] +
                         parts[0] + "\n\n" + parts[3] + parts[1] + "trailing";
  TSettings back = Defaults();
  std::istringstream in(shuffled);
  ReadSettings(in, back);
  ExpectSame(back, Changed());
}

TEST(SettingsFile, InvalidValuesKeepTheirDefaultsAndTheRestIsRead) {
  std::string text = WrittenText(Changed());
  auto replace = [&text](const std::string& from, const std::string& to) { Replace(text, from, to); };
  // Replacing 2 with 9 puts the index out of range, so CurrentLocale stays 0 while the rest of the
  // file is still read.
  replace("LOCALS\r\n2\r\n", "LOCALS\r\n9\r\n");                   // locale index out of range
  replace("CHF\r\n0\r\n1\r\n2\r\n'\r\n", "CHF\r\nx\r\n1\r\n2\r\n7\r\n");  // bad code, digit sep
  replace("STARTUP\r\n1\r\n", "STARTUP\r\nuno\r\n");
  // Corner 4 is accepted elsewhere, but 5 is refused.
  replace("STICK\r\n4\r\n", "STICK\r\n5\r\n");
  // Left "2x2" is refused as a whole rather than read as 2, and the negative Height is refused.
  // Top and both flags before them still apply.
  replace("T\r\nT\r\n11\r\n22\r\n333\r\n", "T\r\nT\r\n11\r\n2x2\r\n-3\r\n");
  TSettings back = Defaults();
  std::istringstream in(text);
  ReadSettings(in, back);
  TSettings want = Changed();
  want.CurrentLocale = 0;
  want.LocaleTable[1].ThousandSep = ",";  // pair refused, defaults kept
  want.LocaleTable[1].CurrFmt = 0;
  want.StartUpMode = -1;
  want.StickCorner = 0;
  want.Layouts[3].WId[5].Left = Defaults().Layouts[3].WId[5].Left;
  want.Layouts[3].WId[5].Height = Defaults().Layouts[3].WId[5].Height;
  ExpectSame(back, want);
}

TEST(SettingsFile, EmptyTextsAndControlCharactersKeepTheirDefaults) {
  std::string text = WrittenText(Changed());
  auto replace = [&text](const std::string& from, const std::string& to) { Replace(text, from, to); };
  replace("Custom\r\nCHF\r\n", "\r\nCH\x01" "F\r\n");      // empty name, control in currency
  // This edits locale 5, whose name gets a tab and whose currency becomes empty.
  replace("USA\r\n$\r\n", "US\tA\r\n\r\n");                // tab in name, empty currency
  replace("Análisis\r\n", "An\x1B" "lisis\r\n");               // escape in a layout name
  replace("/a/x.qzg\r\n", "/a/x\x07.qzg\r\n");                  // bell in a recent file
  replace("/home/u/Documentos\r\n", "\r\n");                    // no data folder
  // A tab as the thousands separator is refused, and only ThousandSep is expected back at its
  // default.
  replace("'\r\n.\r\n", "\t\r\n.\r\n");                      // tab as a separator
  TSettings back = Defaults();
  std::istringstream in(text);
  ReadSettings(in, back);
  TSettings want = Changed();
  want.LocaleTable[1].Name = Defaults().LocaleTable[1].Name;
  want.LocaleTable[1].CurrSt = Defaults().LocaleTable[1].CurrSt;
  want.LocaleTable[1].ThousandSep = Defaults().LocaleTable[1].ThousandSep;
  want.LocaleTable[5].Name = Defaults().LocaleTable[5].Name;
  want.LocaleTable[5].CurrSt = Defaults().LocaleTable[5].CurrSt;
  want.Layouts[3].Name = Defaults().Layouts[3].Name;
  want.RecentFiles[0] = kRecentEmpty;
  want.DataPath = Defaults().DataPath;
  ExpectSame(back, want);
}

TEST(SettingsFile, SameSeparatorsTwiceAreRefused) {
  std::string text = "LOCALS\r\n1\r\n";
  // All six locales give both separators as ",". Names and the current index are still read, as
  // the checks below show.
  for (int i = 0; i < kNumLocales; ++i) text += "N\r\n$\r\n0\r\n1\r\n2\r\n,\r\n,\r\n";
  TSettings s = Defaults();
  std::istringstream in(text);
  ReadSettings(in, s);
  EXPECT_EQ(s.CurrentLocale, 1);
  EXPECT_EQ(s.LocaleTable[3].Name, "N");
  // Locale 2 keeps its default pair of "." and ",".
  EXPECT_EQ(s.LocaleTable[2].ThousandSep, ".");
  EXPECT_EQ(s.LocaleTable[2].DecimalSep, ",");
}

TEST(SettingsFile, TruncatedFileKeepsWhatWasNotRead) {
  // The stream ends after one RECENT entry, so the other four entries keep their defaults.
  std::istringstream in("STICK\r\n3\r\nRECENT\r\n/only/one.qzg\r\n");
  TSettings s = Defaults();
  ReadSettings(in, s);
  EXPECT_EQ(s.StickCorner, 3);
  EXPECT_EQ(s.RecentFiles[0], "/only/one.qzg");
  EXPECT_EQ(s.RecentFiles[1], "<vacío>");
}

TEST(SettingsFile, FileRoundTripAndUnwritableFolder) {
  auto dir = std::filesystem::temp_directory_path() / "orv_settings_test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / kSettingsFileName).string();
  WriteSettingsFile(path, Changed());
  TSettings back = Defaults();
  ASSERT_TRUE(ReadSettingsFile(path, back));
  ExpectSame(back, Changed());
  // After a successful write, no file with the ".tmp" suffix may be left next to the target.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // A missing file returns false rather than throwing, but a folder that does not exist makes the
  // write throw SettingsError.
  EXPECT_FALSE(ReadSettingsFile((dir / "missing.ini").string(), back));
  EXPECT_THROW(WriteSettingsFile((dir / "no" / "such" / "PROMETHEE.ini").string(), Changed()),
               SettingsError);
  std::filesystem::remove_all(dir);
}

// What sits in the settings file's place may be anything: it is refused at
// once with a message, the settings keep their values, nothing blocks.
TEST(SettingsFile, AFileThatIsNoSettingsFileIsRefusedWithoutBlocking) {
  auto dir = std::filesystem::temp_directory_path() / "orv_settings_odd";
  // Clearing first lets mkfifo succeed even if an earlier run left the fifo behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo.ini").string();
  // The fifo has no writer, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (dir / "zero.ini").string();
  // /dev/zero never ends, so reading it to the end would not finish.
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string huge = (dir / "huge.ini").string();
  {
    std::ofstream out(huge, std::ios::binary);
    out << "STARTUP\r\n1\r\n";
  }
  // resize_file pads with zero bytes to one byte over the limit. The valid STARTUP line shows the
  // refusal comes from the size alone.
  std::filesystem::resize_file(huge, kMaxSettingsBytes + 1);
  for (const std::string& path : {fifo, zero, huge}) {
    SCOPED_TRACE(path);
    TSettings s = Defaults();
    try {
      ReadSettingsFile(path, s);
      ADD_FAILURE() << "read";
    } catch (const SettingsError& e) {
      // The error message must name the offending path.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // A refused file must leave every field at its default.
    ExpectSame(s, Defaults());
  }
  std::filesystem::remove_all(dir);
}

TEST(SettingsFile, RecentFilesMoveToTheTop) {
  using R = std::array<std::string, kNumRecent>;
  struct Case {
    R before;
    std::string file;
    R after;
  } cases[] = {
      // Third entry goes to the top; entries 1-2 shift down, 4-5 stay.
      {{"a", "b", "c", "d", "e"}, "c", {"c", "a", "b", "d", "e"}},
      {{"a", "b", "c", "d", "e"}, "a", {"a", "b", "c", "d", "e"}},
      {{"a", "b", "c", "d", "e"}, "z", {"z", "a", "b", "c", "d"}},
      // The last match counts.
      {{"a", "c", "b", "c", "e"}, "c", {"c", "a", "c", "b", "e"}},
      {{"<vacío>", "<vacío>", "<vacío>", "<vacío>", "<vacío>"}, "f",
       {"f", "<vacío>", "<vacío>", "<vacío>", "<vacío>"}},
  };
  // AddRecentFile changes c.before in place, which is why the loop takes each case by non-const
  // reference.
  for (auto& c : cases) {
    AddRecentFile(c.before, c.file);
    EXPECT_EQ(c.before, c.after) << c.file;
  }
}

}  // namespace
}  // namespace orv
