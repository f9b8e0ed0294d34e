/*
 * Reads and writes the settings as keyword lines, each followed by a fixed run of value lines,
 * with the fields in the same order on both sides. ReadSettings passes one shared Lines reader to
 * a section reader for each keyword. Each field reader takes exactly one line whether or not the
 * value passes its check, so a bad value never shifts the fields after it. A rejected value keeps
 * what the TSettings already held, which is why callers start from DefaultSettings.
 * WriteSettingsFile writes a temporary file beside the target and then renames it over the target.
 */
#include "files/settings_file.h"

#include "files/file_io.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace orv {

namespace {

struct SlotSize {
  int slot, height, width;
};
// Default sizes looked up by slot number; a slot with no row here gets 0 from both lookups, and
// DefaultSettings then gives it the main window's size.
const SlotSize kSlotSizes[] = {
    {1, 509, 487},  {2, 488, 466},  {3, 365, 559},  {4, 339, 421},  {5, 518, 651},
    {6, 424, 532},  {7, 512, 522},  {8, 450, 765},  {9, 352, 451},  {10, 534, 520},
    {11, 377, 651}, {12, 496, 538}, {13, 594, 721}, {14, 378, 476}, {15, 377, 492},
    {16, 454, 649}, {17, 267, 463}, {18, 350, 220}, {19, 350, 215}, {20, 240, 375},
    {21, 138, 273}, {22, 182, 273}, {23, 488, 466}};

// std::from_chars does not accept a leading '+', so it is skipped first; a lone "+" is left empty
// and refused by b == e. Spaces, trailing text and values beyond int are refused as well.
bool ParseInt(const std::string& s, int& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  int x = 0;
  auto r = std::from_chars(b, e, x);
  if (r.ec != std::errc() || r.ptr != e || b == e) return false;
  v = x;
  return true;
}

// Line reader that drops the CR of CR LF files.
class Lines {
 public:
  explicit Lines(std::istream& in) : in_(in) {}
  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::istream& in_;
};

// Field readers: each consumes one line; a line that does not fit leaves the
// field at its value.
struct SectionReader {
  Lines& lines;
  // Sticky: after the first failed read, every later field of the section is left alone and no
  // more lines are read.
  bool ok = true;  // false once the file ended inside the section

  bool Line(std::string& s) {
    if (!ok) return false;
    ok = lines.Next(s);
    return ok;
  }
  void Text(std::string& field) {
    std::string s;
    if (Line(s)) field = s;
  }
  // A text that must be there and hold no control character.
  void Name(std::string& field) {
    std::string s;
    if (Line(s) && LocaleTextValid(s)) field = s;
  }
  void Int(int& field, int lo, int hi) {
    std::string s;
    int v = 0;
    if (Line(s) && ParseInt(s, v) && v >= lo && v <= hi) field = v;
  }
  void Bool(bool& field) {
    std::string s;
    // Any line other than exactly "T" gives false, including "t" and an empty line.
    if (Line(s)) field = s == "T";
  }
};

void ReadLocals(Lines& lines, TSettings& st) {
  SectionReader r{lines};
  r.Int(st.CurrentLocale, 0, kNumLocales - 1);
  for (auto& def : st.LocaleTable) {
    // The entry is edited in a copy and stored back whole; each entry takes seven lines.
    TLocaleEntry e = def;
    r.Name(e.Name);
    r.Name(e.CurrSt);
    r.Int(e.CurrFmt, 0, 3);
    r.Int(e.NegCurrFmt, 0, 15);
    r.Int(e.CurrDecs, 0, 3);
    std::string th = e.ThousandSep, de = e.DecimalSep;
    r.Text(th);
    r.Text(de);
    // The separators only make sense as a pair.
    if (SeparatorsValid(th, de)) {
      e.ThousandSep = th;
      e.DecimalSep = de;
    }
    def = e;
  }
}

void ReadLayouts(Lines& lines, TSettings& st) {
  SectionReader r{lines};
  // Each layout takes one name line and six lines for each slot 1..30, 181 lines in all; index 0
  // of WId is never read or written.
  for (auto& lay : st.Layouts) {
    r.Name(lay.Name);
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      TWindowSlot& w = lay.WId[i];
      TWindowSlot v = w;
      r.Bool(v.Visible);
      r.Bool(v.Maximized);
      r.Int(v.Top, -100000, 100000);
      r.Int(v.Left, -100000, 100000);
      r.Int(v.Height, 1, 100000);
      r.Int(v.Width, 1, 100000);
      w = v;
    }
  }
}

void ReadRecent(Lines& lines, TSettings& st) {
  SectionReader r{lines};
  for (auto& f : st.RecentFiles) {
    r.Text(f);
    // The check also runs when the line was missing, so an invalid value already held is replaced
    // too.
    if (!LocaleTextValid(f)) f = kRecentEmpty;
  }
}

}  // namespace

int DefaultSlotHeight(int slot) {
  for (const auto& s : kSlotSizes)
    if (s.slot == slot) return s.height;
  return 0;
}

int DefaultSlotWidth(int slot) {
  for (const auto& s : kSlotSizes)
    if (s.slot == slot) return s.width;
  return 0;
}

TSettings DefaultSettings(const TLocaleEntry& system, int mainTop, int mainLeft,
                          int mainHeight, int mainWidth) {
  TSettings s;
  s.LocaleTable = DefaultLocaleTable(system);
  for (auto& lay : s.Layouts) {
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      TWindowSlot& w = lay.WId[i];
      // Slots cascade down and right by 10 per slot: slot 3 opens 30 below and 30 to the right of
      // the main window's corner.
      w.Top = mainTop + 10 * i;
      w.Left = mainLeft + 10 * i;
      w.Height = DefaultSlotHeight(i) ? DefaultSlotHeight(i) : mainHeight;
      w.Width = DefaultSlotWidth(i) ? DefaultSlotWidth(i) : mainWidth;
    }
  }
  s.RecentFiles.fill(kRecentEmpty);
  return s;
}

void ReadSettings(std::istream& in, TSettings& st) {
  Lines lines(in);
  std::string line;
  // Lines that are not a known keyword are skipped. A keyword met again is read again, and its
  // valid values replace the earlier ones. A keyword line met while a section is still taking
  // values is read as one of its values.
  while (lines.Next(line)) {
    if (line == "LOCALS") {
      ReadLocals(lines, st);
    } else if (line == "LAYOUTS") {
      ReadLayouts(lines, st);
    } else if (line == "RECENT") {
      ReadRecent(lines, st);
    } else if (line == "DATAPATH") {
      SectionReader{lines}.Name(st.DataPath);
    } else if (line == "STARTUP") {
      SectionReader{lines}.Int(st.StartUpMode, -1, 1);
    } else if (line == "STICK") {
      SectionReader{lines}.Int(st.StickCorner, 0, 4);
    }
  }
}

void WriteSettings(std::ostream& out, const TSettings& st) {
  // CR LF is written explicitly, and WriteSettingsFile opens its stream in binary, so nothing
  // translates it. The field order here must stay in step with the readers above.
  auto line = [&out](const std::string& s) { out << s << "\r\n"; };
  auto num = [&line](int v) { line(std::to_string(v)); };
  auto flag = [&line](bool b) { line(b ? "T" : "F"); };
  line("LOCALS");
  num(st.CurrentLocale);
  for (const auto& e : st.LocaleTable) {
    line(e.Name);
    line(e.CurrSt);
    num(e.CurrFmt);
    num(e.NegCurrFmt);
    num(e.CurrDecs);
    line(e.ThousandSep);
    line(e.DecimalSep);
  }
  line("LAYOUTS");
  for (const auto& lay : st.Layouts) {
    line(lay.Name);
    for (int i = 1; i <= kNumWindowSlots; ++i) {
      const TWindowSlot& w = lay.WId[i];
      flag(w.Visible);
      flag(w.Maximized);
      num(w.Top);
      num(w.Left);
      num(w.Height);
      num(w.Width);
    }
  }
  line("RECENT");
  for (const auto& f : st.RecentFiles) line(f);
  line("DATAPATH");
  line(st.DataPath);
  line("STARTUP");
  num(st.StartUpMode);
  line("STICK");
  num(st.StickCorner);
}

bool ReadSettingsFile(const std::string& path, TSettings& settings) {
  std::error_code ec;
  // An error from exists gives false, the same answer as a missing file.
  if (!std::filesystem::exists(path, ec)) return false;
  std::string bytes;
  try {
    // The read is capped at kMaxSettingsBytes; a FileError from it is rethrown as SettingsError.
    bytes = ReadWholeFile(path, {}, kMaxSettingsBytes);
  } catch (const FileError& e) {
    throw SettingsError(e.what());
  }
  std::istringstream in(std::move(bytes));
  ReadSettings(in, settings);
  return true;
}

void WriteSettingsFile(const std::string& path, const TSettings& settings) {
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename; on a write failure the partial
    // temporary file is deleted.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw SettingsError("No se puede escribir " + tmp);
    WriteSettings(out, settings);
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      throw SettingsError("No se puede escribir " + tmp);
    }
  }
  // path is touched only by this rename, so any earlier failure leaves it as it was.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    throw SettingsError("No se puede reemplazar " + path);
  }
}

void AddRecentFile(std::array<std::string, kNumRecent>& recent, const std::string& file) {
  int at = kNumRecent - 1;  // absent: everything moves down, the oldest drops
  // With duplicates the last match is taken, so earlier copies stay. Example: {A,B,C,D,E} plus C
  // gives at = 2 and {C,A,B,D,E}; plus F gives at = 4 and {F,A,B,C,D}.
  for (int i = 0; i < kNumRecent; ++i)
    if (recent[i] == file) at = i;
  for (int i = at; i > 0; --i) recent[i] = recent[i - 1];
  recent[0] = file;
}

}  // namespace orv
