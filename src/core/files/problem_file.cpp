/*
 * Reads and writes the line-oriented problem file: a signature line, a main body of counts and
 * records, then keyword sections up to END, all in CR LF lines. Reader splits the bytes into lines
 * and parses them into typed values, throwing messages that name the file, line and item; Writer
 * appends the matching text. Each record layout is written once as a template over an IO type, so
 * FieldReader and FieldWriter walk the same field lists in the same order. Parsing reads the main
 * body, repairs its references, rebuilds activity, applies section defaults, reads the sections
 * and repairs again; ParseProblemInputs retries in the older layout to tell a legacy file from a
 * broken one. Saving writes ASCII as it is, else Windows-1252, else UTF-8 behind a byte-order
 * mark.
 */
#include "files/problem_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "files/encoding.h"
#include "files/file_texts.h"
#include "files/number_format.h"
#include "files/problem_items.h"
#include "files/problem_parse.h"
#include "model/defaults.h"

namespace orv {

namespace {

// First line of every problem file; both CheckProblemSignature and ParseProblemAs require it.
constexpr std::string_view kSignature = "PROMETHEE";
// A line equal to the open marker starts a multi-line description; any other line is a one-line
// description.
constexpr std::string_view kDescOpen = "<itemdesc>";
constexpr std::string_view kDescClose = "</itemdesc>";

// What the reader or writer is working on, for messages: "criterio 3".
struct Where {
  // A null kind means no record context: messages then carry only the item name.
  const char* kind = nullptr;
  int id = 0;
};

// Builds "kind id, item". An id below 0, the default of At, is left out, so At("sección INFO")
// with item "Desc" gives "sección INFO, Desc".
std::string Describe(const Where& w, const char* item) {
  std::string s;
  if (w.kind) {
    s += w.kind;
    if (w.id >= 0) s += " " + std::to_string(w.id);
    s += ", ";
  }
  s += item;
  return s;
}

// A short, printable excerpt of a line for messages.
std::string Excerpt(std::string_view line) {
  constexpr std::size_t kMax = 40;
  // Cut at 40 bytes and backed off to the start of a UTF-8 character, so a multi-byte character is
  // not split; control bytes show as '?', and "..." marks the cut.
  std::size_t n = std::min(line.size(), kMax);
  while (n < line.size() && n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    s.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  }
  if (n < line.size()) s += "...";
  return s;
}

// Lets FormatProblemFile return the text without any encoding conversion.
bool AllAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Lines in

// Lines of the file as they are; in a Windows-1252 file (cp1252) the texts
// are decoded to UTF-8 as they are taken, so the file is never copied whole.
class Reader {
 public:
  // Holds a view of the text and a reference to the name, so both must outlive the Reader.
  Reader(std::string_view text, const std::string& name, bool cp1252)
      : text_(text), name_(name), cp1252_(cp1252) {}

  int LineNo() const { return lineNo_; }
  // Sets the record context for the next messages; every record field function calls it before its
  // first field.
  void At(const char* kind, int id = -1) { where_ = {kind, id}; }

  // Next line, or nothing at the end of the file (where a keyword may stand).
  std::optional<std::string_view> TryLine() {
    // A line ends at LF, at CR, or at a CR LF pair taken as one end, so files with any of these
    // endings number their lines alike.
    const std::size_t size = text_.size();
    if (pos_ >= size) return std::nullopt;
    const char* base = text_.data();
    std::size_t p = pos_;
    while (p < size && base[p] != '\n' && base[p] != '\r') ++p;
    std::string_view line(base + pos_, p - pos_);
    // Recorded for each line so NumberLine can tell a last line that has no line end.
    unterminated_ = p == size;
    if (p < size) p += (base[p] == '\r' && p + 1 < size && base[p + 1] == '\n') ? 2 : 1;
    pos_ = p;
    ++lineNo_;
    return line;
  }

  // Like TryLine, but the end of the file throws, naming what was expected and where.
  std::string_view Line(const char* item, const char* expected) {
    if (auto l = TryLine()) return *l;
    throw FileError(ftxt::EndsEarly(Quote(), lineNo_, expected, Describe(where_, item)));
  }

  std::string Text(const char* item) { return Decoded(Line(item, "un texto")); }
  // Only exactly "T" is true; "F" and any other text read as false.
  bool Bool(const char* item) { return Line(item, "un valor lógico") == "T"; }
  TShapeType Shape(const char* item) { return ShapeFromWord(Line(item, "una forma")); }
  TScaleType Scale(const char* item) { return ScaleFromWord(Line(item, "un tipo de escala")); }

  // A number on a last line without its line end may be cut short ("5.5"
  // of " 5.50000000000000E+0004"): a truncated file, not a number.
  std::string_view NumberLine(const char* item, const char* expected) {
    std::string_view l = Line(item, expected);
    if (unterminated_)
      Error(lineNo_, "el archivo está cortado en medio de " + Describe(where_, item) +
                         " (la última línea no termina); se esperaba " + expected + ".");
    return l;
  }

  // The range check runs on the 64-bit value before the caller narrows it, so an overlarge number
  // is reported rather than wrapped.
  long long Int(const char* item, long long lo = INT_MIN, long long hi = INT_MAX) {
    std::string_view l = NumberLine(item, "un número entero");
    long long v;
    if (!ParseIntToken(l, v)) Bad(item, "un número entero", l);
    if (v < lo || v > hi) OutOfRange(item, v, lo, hi);
    return v;
  }

  // Colours are 32-bit values; older files may hold them as signed numbers.
  TColor Color(const char* item) {
    // Accepts both the signed and the unsigned 32-bit range, so a colour that Writer::Color wrote
    // as a signed number reads back.
    return static_cast<TColor>(Int(item, INT32_MIN, UINT32_MAX));
  }

  // Two integers on one line; the rest of the line is skipped.
  std::pair<long long, long long> Pair(const char* item) {
    std::string_view l = NumberLine(item, "dos números enteros");
    long long a, b;
    std::string_view rest;
    // The second number is parsed from what follows the first; anything after the second is
    // ignored.
    if (!ParseIntToken(l, a, &rest) || !ParseIntToken(rest, b))
      Bad(item, "dos números enteros separados por un espacio", l);
    // Each number must fit an int, since FieldReader::Pair narrows both.
    for (long long v : {a, b})
      if (v < INT_MIN || v > INT_MAX) OutOfRange(item, v, INT_MIN, INT_MAX);
    return {a, b};
  }

  double Real(const char* item) {
    std::string_view l = NumberLine(item, "un número real");
    double v;
    if (!ParseReal(l, v)) Bad(item, "un número real", l);
    return v;
  }

  // A block "<itemdesc>", lines, "</itemdesc>", or, in older files, one line.
  std::string Desc(const char* item) {
    // Without the open marker the line is the whole description, decoded as one text.
    std::string_view first = Line(item, "una descripción");
    if (first != kDescOpen) return Decoded(first);
    // The number of the opening line is kept, so an unclosed block is reported where it began.
    const int open = lineNo_;
    std::string out;
    bool any = false;
    for (;;) {
      auto l = TryLine();
      if (!l)
        throw FileError(ftxt::DescUnclosed(Quote(), open, Describe(where_, item)));
      if (*l == kDescClose) break;
      // Lines are joined with CR LF whatever ending the file used; an open marker followed
      // directly by the close gives "".
      if (any) out += "\r\n";
      AppendDecoded(out, *l);
      any = true;
    }
    return out;
  }

  [[noreturn]] void Error(int line, const std::string& what) const {
    throw FileError(ftxt::AtLine(Quote(), line, what));
  }

  [[noreturn]] void OutOfRange(const char* item, long long v, long long lo, long long hi) const {
    Error(lineNo_, Describe(where_, item) + " = " + std::to_string(v) +
                       " fuera del intervalo " + std::to_string(lo) + ".." +
                       std::to_string(hi) + ".");
  }

 private:
  std::string Quote() const { return "\"" + name_ + "\""; }

  // The found line is decoded before the excerpt is taken, so a Windows-1252 line shows as UTF-8
  // in the message.
  [[noreturn]] void Bad(const char* item, const char* expected, std::string_view found) const {
    Error(lineNo_, "se esperaba " + std::string(expected) + " (" + Describe(where_, item) +
                       "); se encontró \"" + Excerpt(Decoded(found)) + "\".");
  }

  void AppendDecoded(std::string& out, std::string_view l) const {
    if (cp1252_) AppendCp1252AsUtf8(out, l);
    else out.append(l);
  }
  std::string Decoded(std::string_view l) const {
    if (!cp1252_) return std::string(l);
    std::string out;
    AppendCp1252AsUtf8(out, l);
    return out;
  }

  std::string_view text_;
  // A reference to the caller's name string, which must stay alive as long as the Reader.
  const std::string& name_;
  std::size_t pos_ = 0;
  int lineNo_ = 0;
  bool unterminated_ = false;
  bool cp1252_;
  Where where_;
};

// Display orders: a permutation of lo..lo+n-1 over positions lo..lo+n-1, or
// the identity.
template <typename Table>
void CheckPermutation(Table& order, int lo, int n) {
  // seen marks the values already placed. A duplicate or out-of-range value anywhere resets the
  // whole range to the identity: with lo 1 and n 3, {2,3,1} is kept and {2,2,1} becomes {1,2,3}.
  std::vector<char> seen(static_cast<std::size_t>(n), 0);
  bool ok = true;
  for (int p = lo; p < lo + n && ok; ++p) {
    // Compared before any arithmetic: an entry may be any int.
    const int v = order[p];
    // The range test comes first, so seen is never indexed outside 0..n-1.
    if (v < lo || v > lo + n - 1 || seen[v - lo]) ok = false;
    else seen[v - lo] = 1;
  }
  if (!ok)
    for (int p = lo; p < lo + n; ++p) order[p] = p;
}

// An id in 0..last is kept; anything else becomes 0, the built-in entry.
int IdOrZero(int id, int last) { return id >= 0 && id <= last ? id : 0; }

// ---------------------------------------------------------------------------
// Lines out

class Writer {
 public:
  // Reserving up front lets a large problem be written without repeated regrowth.
  explicit Writer(std::size_t reserve) { out_.reserve(reserve); }

  void At(const char* kind, int id = -1) { where_ = {kind, id}; }
  std::string Take() { return std::move(out_); }

  void Line(std::string_view s) {
    out_.append(s);
    out_.append("\r\n");
  }
  // One-line text: a line break inside would shift every later item.
  void Text(std::string_view s) {
    // A text without line breaks is written as it is; otherwise each CR or LF byte becomes a
    // blank, so CR LF gives two blanks.
    if (s.find_first_of("\r\n") == std::string_view::npos) {
      Line(s);
      return;
    }
    for (char c : s) out_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_.append("\r\n");
  }
  void Int(long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
    out_.append("\r\n");
  }
  // Written as the signed 32-bit value, which Reader::Color accepts.
  void Color(TColor c) { Int(static_cast<std::int32_t>(c)); }
  // Writes a, a blank, then b through Int, which ends the line.
  void Pair(long long a, long long b) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, a);
    out_.append(buf, res.ptr);
    out_.push_back(' ');
    Int(b);
  }
  void Bool(bool b) { out_.append(b ? "T\r\n" : "F\r\n"); }
  void Real(double v, const char* item) {
    // NaN and infinities stop the save with an error naming the item and the record set by At.
    if (!std::isfinite(v))
      throw FileError(ftxt::NotFinite(Describe(where_, item)));
    AppendReal(out_, v);
    out_.append("\r\n");
  }
  void Shape(TShapeType s) { Line(ShapeWord(s)); }
  void Scale(TScaleType t) { Line(ScaleWord(t)); }
  // Every line break of the text (CR LF, LF or CR) starts a new line of the
  // block; a line equal to the closing marker gets a trailing blank.
  void Desc(std::string_view s) {
    Line(kDescOpen);
    std::size_t b = 0;
    for (;;) {
      std::size_t e = s.find_first_of("\r\n", b);
      // The text is split at each line break, a CR LF counting once. A text ending in a break ends
      // the block with an empty line, and "" writes one empty line, which reads back as "".
      std::string_view part = s.substr(b, e == std::string_view::npos ? s.npos : e - b);
      out_.append(part);
      // The trailing blank keeps a content line equal to the close marker from ending the block
      // early; the blank remains in the text when it is read back.
      if (part == kDescClose) out_.push_back(' ');
      out_.append("\r\n");
      if (e == std::string_view::npos) break;
      b = e + ((s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ? 2 : 1);
    }
    Line(kDescClose);
  }

 private:
  std::string out_;
  Where where_;
};

// ---------------------------------------------------------------------------
// The records' fields, in the file's order, each named once: the reader and
// the writer walk the same lists, so a new field is one line here. IO is
// FieldReader (St = Store) or FieldWriter (St = const ProblemInputs); a field
// is read into, or written from, the reference given. Ranges apply to reading.

class FieldReader {
 public:
  // Lets the field templates use if constexpr for assignments that only reading needs, which the
  // writer could not make on const inputs.
  static constexpr bool kReads = true;
  FieldReader(Reader& r, bool legacy) : r_(r), legacy_(legacy) {}
  bool Legacy() const { return legacy_; }
  void At(const char* kind, int id = -1) { r_.At(kind, id); }
  void Text(const char* item, std::string& v) { v = r_.Text(item); }
  void Desc(const char* item, std::string& v) { v = r_.Desc(item); }
  void Bool(const char* item, bool& v) { v = r_.Bool(item); }
  // The default bounds are the int range, so the cast keeps the value; narrower bounds are checked
  // by Reader::Int.
  void Int(const char* item, int& v, long long lo = INT_MIN, long long hi = INT_MAX) {
    v = static_cast<int>(r_.Int(item, lo, hi));
  }
  // Read with no range; CheckMainBody resets codes outside kPrefUsual..kPrefGaussian.
  void Fn(const char* item, PrefFunction& v) { v = static_cast<PrefFunction>(r_.Int(item)); }
  void Real(const char* item, double& v) { v = r_.Real(item); }
  void Color(const char* item, TColor& v) { v = r_.Color(item); }
  void Shape(const char* item, TShapeType& v) { v = r_.Shape(item); }
  void Scale(const char* item, TScaleType& v) { v = r_.Scale(item); }
  // Both values were checked against the int range by Reader::Pair.
  void Pair(const char* item, int& a, int& b) {
    auto [x, y] = r_.Pair(item);
    a = static_cast<int>(x);
    b = static_cast<int>(y);
  }

 private:
  Reader& r_;
  bool legacy_;
};

class FieldWriter {
 public:
  static constexpr bool kReads = false;
  explicit FieldWriter(Writer& w) : w_(w) {}
  // Files are always written in the current layout.
  static constexpr bool Legacy() { return false; }
  void At(const char* kind, int id = -1) { w_.At(kind, id); }
  void Text(const char*, const std::string& v) { w_.Text(v); }
  void Desc(const char*, const std::string& v) { w_.Desc(v); }
  void Bool(const char*, bool v) { w_.Bool(v); }
  // The bounds apply only to reading and are ignored here.
  void Int(const char*, int v, long long = 0, long long = 0) { w_.Int(v); }
  void Fn(const char*, PrefFunction v) { w_.Int(v); }
  void Real(const char* item, double v) { w_.Real(v, item); }
  void Color(const char*, TColor v) { w_.Color(v); }
  void Shape(const char*, TShapeType v) { w_.Shape(v); }
  void Scale(const char*, TScaleType v) { w_.Scale(v); }
  void Pair(const char*, int a, int b) { w_.Pair(a, b); }

 private:
  Writer& w_;
};

// Each record function first sets the message context, then reads or writes the fields in file
// order; the display order is kept in a table parallel to the records, indexed by the same k.
template <typename IO, typename St>
void ActCatFields(IO& io, St& st, int k) {
  io.At("categoría de alternativas", k);
  auto& c = st.ActCats[k];
  io.Int("ActCatOrder", st.ActCatOrder[k]);
  io.Text("Name", c.Name);
  io.Bool("Active", c.Active);
  io.Shape("Shape", c.Shape);
  io.Color("Color", c.Color);
  io.Color("Fill", c.Fill);
  io.Bool("Show", c.Show);
  // The older layout has no ToSort, Prof or ProfID lines. Reading gives them fixed values, and the
  // writer never takes this branch because its Legacy() is false.
  if (!io.Legacy()) {
    io.Bool("ToSort", c.ToSort);
    io.Bool("Prof", c.Prof);
    io.Int("ProfID", c.ProfID);
  } else if constexpr (IO::kReads) {
    // Older files have no sorting fields.
    c.ToSort = false;
    c.Prof = false;
    c.ProfID = 0;
  }
  io.Bool("ProfB", c.ProfB);
  io.Bool("ProfC", c.ProfC);
}

template <typename IO, typename St>
void ClusterFields(IO& io, St& st, int k) {
  io.At("cluster", k);
  auto& c = st.Clusters[k];
  io.Int("ClusterOrder", st.ClusterOrder[k]);
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Shape("Shape", c.Shape);
  io.Color("Fill", c.Fill);
  io.Bool("Grouped", c.Grouped);
  io.Bool("Active", c.Active);
  io.Bool("Show", c.Show);
}

template <typename IO, typename St>
void CritCatFields(IO& io, St& st, int k) {
  io.At("grupo de criterios", k);
  auto& c = st.CritCats[k];
  io.Int("CritCatOrder", st.CritCatOrder[k]);
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Int("ClusterID", c.ClusterID);
  io.Color("Color", c.Color);
  io.Bool("Grouped", c.Grouped);
  io.Bool("Active", c.Active);
  io.Bool("Show", c.Show);
}

template <typename IO, typename St>
void ScaleFields(IO& io, St& st, int k) {
  io.At("escala", k);
  auto& sc = st.Scales[k];
  io.Text("Name", sc.Name);
  io.Text("UnitScal", sc.UnitScal);
  io.Bool("Min", sc.Min);
  // Nlevels is bounded to 2..kMaxLevels before the loop uses it to index LevelStr and LevelVal.
  io.Int("Nlevels", sc.Nlevels, 2, kMaxLevels);
  // Levels are numbered from 1.
  for (int l = 1; l <= sc.Nlevels; ++l) {
    io.Text("LevelStr", sc.LevelStr[l]);
    io.Real("LevelVal", sc.LevelVal[l]);
  }
}

template <typename IO, typename St>
void ScenarioFields(IO& io, St& st, int k) {
  io.At("escenario", k);
  auto& sc = st.Scenarios[k];
  io.Int("ScenOrder", st.ScenOrder[k]);
  io.Text("Name", sc.Name);
  io.Desc("Desc", sc.Desc);
  io.Text("Short", sc.Short);
  io.Real("Weight", sc.Weight);
  io.Bool("Active", sc.Active);
  io.Int("CoaID", sc.CoaID);
}

template <typename IO, typename St>
void ActionFields(IO& io, St& st, int k) {
  io.At("alternativa", k);
  auto& a = st.Actions[k];
  io.Int("ActOrder", st.ActOrder[k]);
  io.Text("Name", a.Name);
  io.Text("Short", a.Short);
  io.Text("Pic", a.Pic);
  io.Desc("Desc", a.Desc);
  io.Int("CatID", a.CatID);
  io.Bool("Active", a.Active);
  io.Real("Latitude", a.Latitude);
  io.Real("Longitude", a.Longitude);
  io.Text("Address", a.Address);
}

// A criterion: its head, then per scenario its preference parameters and the
// evaluations of every action, then its tail.
template <typename IO, typename St>
void CriterionFields(IO& io, St& st, int k) {
  // Scenario 0 gets no preference block here; the loops run over scenarios 1..Ns and, in each one,
  // over actions 1..Na.
  io.At("criterio", k);
  auto& c = st.Criteria[k];
  io.Int("CritOrder", st.CritOrder[k]);
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Int("CatID", c.CatID);
  io.Text("UnitCrit", c.UnitCrit);
  io.Int("Decs", c.Decs);
  io.Scale("ScaleType", c.ScaleType);
  io.Int("ScaleID", c.ScaleID);
  // Ns and Na come from the main body's counts, so the criteria must be read after them.
  for (int s = 1; s <= st.Ns; ++s) {
    auto& p = c.Pref[s];
    io.Bool("Min", p.Min);
    io.Fn("PrefFn", p.PrefFn);
    io.Bool("Abs", p.Abs);
    io.Real("Q", p.Q);
    io.Real("P", p.P);
    io.Real("S", p.S);
    io.Real("Weight", p.Weight);
    for (int a = 1; a <= st.Na; ++a) {
      // The evaluations are held in one flat array; FlatIndex turns criterion, action and scenario
      // into its position.
      auto& cell = st.Cells[FlatIndex(st, k, a, s)];
      // The cell is reset to a default TEvalCell before Value and Missing are read into it.
      if constexpr (IO::kReads) cell = TEvalCell{};
      io.Real("Value", cell.Value);
      io.Bool("Missing", cell.Missing);
    }
  }
  io.Desc("Desc", c.Desc);
  io.Bool("Active", c.Active);
  io.Bool("Filtered", c.Filtered);
  io.Int("FilterMinType", c.FilterMinType);
  io.Int("FilterMaxType", c.FilterMaxType);
  io.Real("FilterMin", c.FilterMin);
  io.Real("FilterMax", c.FilterMax);
}

template <typename IO, typename St>
void InfoFields(IO& io, St& st) {
  io.At("sección INFO");
  auto& p = st.InfPro;
  io.Text("Desc", p.Desc);
  io.Text("Author", p.Author);
  io.Text("ActionSt", p.ActionSt);
  io.Text("ActionsSt", p.ActionsSt);
  io.Text("CriterionSt", p.CriterionSt);
  io.Text("CriteriaSt", p.CriteriaSt);
  io.Real("DateCreated", p.DateCreated);
  io.Real("DateSaved", p.DateSaved);
}

template <typename IO, typename St>
void ConstraintFields(IO& io, St& st, int k) {
  io.At("restricción", k);
  auto& c = st.Constraints[k];
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Desc("Desc", c.Desc);
  io.Bool("Active", c.Active);
  io.Int("LGE", c.LGE);
  // One coefficient per action, so this section depends on the Na fixed by the main body.
  for (int a = 1; a <= st.Na; ++a) io.Real("A", c.A[a]);
  io.Real("B", c.B);
}

template <typename IO, typename St>
void PresetFields(IO& io, St& st, int k) {
  io.At("preset", k);
  auto& p = st.Presets[k];
  io.Text("Name", p.Name);
  // One weight per criterion, numbered from 1.
  for (int c = 1; c <= st.Nc; ++c) io.Real("W", p.W[c]);
}

template <typename IO, typename St>
void ClassFields(IO& io, St& st, int k) {
  io.At("clase", k);
  auto& c = st.Classes[k];
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Desc("Desc", c.Desc);
  io.Color("Color", c.Color);
  io.Int("CatID", c.CatID);
}

// Coalitions without their order are those of older files, in id order.
template <typename IO, typename St>
void CoalitionFields(IO& io, St& st, int k, bool withOrder) {
  io.At("coalición", k);
  auto& c = st.Coalitions[k];
  // The older section has no order line; on reading, coalition k gets position k, an identity that
  // CheckPermutation keeps.
  if (withOrder) io.Int("CoalOrder", st.CoalOrder[k]);
  else if constexpr (IO::kReads) st.CoalOrder[k] = k;
  io.Text("Name", c.Name);
  io.Text("Short", c.Short);
  io.Color("Color", c.Color);
  io.Color("Fill", c.Fill);
  io.Shape("Shape", c.Shape);
  io.Bool("Active", c.Active);
  io.Bool("Show", c.Show);
  io.Bool("Grouped", c.Grouped);
}

// The older currency section has no format for negative amounts.
template <typename IO, typename St>
void CurrencyFields(IO& io, St& st, int k, bool withNeg) {
  io.At("moneda del criterio", k);
  auto& cr = st.Criteria[k];
  io.Text("CurrSt", cr.CurrSt);
  io.Int("CurrFmt", cr.CurrFmt);
  // Without NegCurrFmt in the file, the criterion keeps the value it already had; CheckSections
  // then bounds it to 0..15.
  if (withNeg) io.Int("NegCurrFmt", cr.NegCurrFmt);
}

// ---------------------------------------------------------------------------
// Reading

void ReadMainBody(Reader& r, Store& st, bool legacy) {
  // Counts come first: Na, Nc and Ns, each with its active count on the same line.
  r.At(nullptr);
  {
    auto [na, naActive] = r.Pair("Na NaActive");
    // Each count is bounded before any table is sized from it.
    if (na < 1 || na > kMaxActions) r.OutOfRange("Na", na, 1, kMaxActions);
    auto [nc, ncActive] = r.Pair("Nc NcActive");
    if (nc < 1 || nc > kMaxCriteria) r.OutOfRange("Nc", nc, 1, kMaxCriteria);
    auto [ns, nsActive] = r.Pair("Ns NsActive");
    if (ns < 1 || ns > kMaxScenarios) r.OutOfRange("Ns", ns, 1, kMaxScenarios);
    // The product is checked as well, so three counts within their own bounds cannot size the
    // evaluation table beyond kMaxProblemCells.
    if (!ProblemSizeOk(na, nc, ns))
      r.Error(r.LineNo(), "el problema tendría " + std::to_string(na) + " x " +
                              std::to_string(nc) + " x " + std::to_string(ns) +
                              " evaluaciones; el máximo es " +
                              std::to_string(kMaxProblemCells) + ".");
    // The counts are stored only after every check has passed.
    st.Na = static_cast<int>(na);
    st.Nc = static_cast<int>(nc);
    st.Ns = static_cast<int>(ns);
    // The active counts in the file are not trusted: they are rebuilt from
    // the activity rules once everything is read.
    (void)naActive, (void)ncActive, (void)nsActive;
  }
  // The tables the file fills; the result tables are sized after reading
  // (ParseProblem), when the caller may have let go of the file's bytes.
  SizeInputTables(st);

  FieldReader io(r, legacy);
  // Each Last* value is bounded before the loop over it. Ids start at 0, so LastActCat 2 reads
  // three categories.
  io.Int("LastActCat", st.LastActCat, 0, kMaxActCatId);
  for (int k = 0; k <= st.LastActCat; ++k) ActCatFields(io, st, k);
  io.At(nullptr);
  io.Int("LastCluster", st.LastCluster, 0, kMaxClusterId);
  for (int k = 0; k <= st.LastCluster; ++k) ClusterFields(io, st, k);
  io.At(nullptr);
  io.Int("LastCritCat", st.LastCritCat, 0, kMaxCritCatId);
  for (int k = 0; k <= st.LastCritCat; ++k) CritCatFields(io, st, k);
  io.At(nullptr);
  io.Int("NScales", st.NScales, 0, kMaxScales);
  // Scales are numbered from 1, unlike the categories; NScales 0 reads none.
  for (int k = 1; k <= st.NScales; ++k) ScaleFields(io, st, k);
  // Scenarios include 0, while actions and criteria start at 1. The criteria come last because
  // each holds values for every scenario and action.
  for (int k = 0; k <= st.Ns; ++k) ScenarioFields(io, st, k);
  for (int k = 1; k <= st.Na; ++k) ActionFields(io, st, k);
  for (int k = 1; k <= st.Nc; ++k) CriterionFields(io, st, k);
  io.At(nullptr);
  io.Pair("PerfInput PerfOutput", st.PerfInput, st.PerfOutput);
  io.Pair("CompLeft CompRight", st.CompLeft, st.CompRight);
}

// References inside the main body that point nowhere are sent to the
// built-in entries; orders that are not permutations become the identity.
void CheckMainBody(Store& st) {
  CheckPermutation(st.ActOrder, 1, st.Na);
  CheckPermutation(st.CritOrder, 1, st.Nc);
  CheckPermutation(st.ScenOrder, 1, st.Ns);
  // Scenario 0 is pinned to position 0, whatever the file held.
  st.ScenOrder[0] = 0;
  // The category, cluster and group orders are 0-based and include entry 0, hence the count Last +
  // 1.
  CheckPermutation(st.ActCatOrder, 0, st.LastActCat + 1);
  CheckPermutation(st.ClusterOrder, 0, st.LastCluster + 1);
  CheckPermutation(st.CritCatOrder, 0, st.LastCritCat + 1);

  for (int k = 0; k <= st.LastCritCat; ++k)
    st.CritCats[k].ClusterID = IdOrZero(st.CritCats[k].ClusterID, st.LastCluster);
  for (int a = 1; a <= st.Na; ++a)
    st.Actions[a].CatID = IdOrZero(st.Actions[a].CatID, st.LastActCat);
  for (int c = 1; c <= st.Nc; ++c) {
    TCriterion& cr = st.Criteria[c];
    cr.CatID = IdOrZero(cr.CatID, st.LastCritCat);
    // Decimals are clamped into 0..kMaxDecs, not reset.
    cr.Decs = std::clamp(cr.Decs, 0, kMaxDecs);
    // Only a qualitative criterion needs a scale; the others keep 0.
    if (cr.ScaleType == stQual) {
      // A qualitative criterion with a bad ScaleID points to scale 1, or to 0 when the file has no
      // scales.
      if (cr.ScaleID < 1 || cr.ScaleID > st.NScales) cr.ScaleID = st.NScales >= 1 ? 1 : 0;
    } else {
      cr.ScaleID = IdOrZero(cr.ScaleID, st.NScales);
    }
    // Codes outside the known preference functions fall back to kPrefUsual.
    for (int s = 1; s <= st.Ns; ++s)
      if (cr.Pref[s].PrefFn < kPrefUsual || cr.Pref[s].PrefFn > kPrefGaussian)
        cr.Pref[s].PrefFn = kPrefUsual;
  }
  // Clamped into 1..Ns: scenario 0 is never chosen, and a value above Ns becomes Ns.
  st.CompLeft = std::clamp(st.CompLeft, 1, st.Ns);
  st.CompRight = std::clamp(st.CompRight, 1, st.Ns);
  // PerfInput and PerfOutput are checked against the cluster ids.
  st.PerfInput = IdOrZero(st.PerfInput, st.LastCluster);
  st.PerfOutput = IdOrZero(st.PerfOutput, st.LastCluster);
}

// What the sections may override.
void SetSectionDefaults(Store& st) {
  // Runs before the sections, so a file that lacks a section keeps these values; a section that is
  // present overwrites them.
  st.InfPro = TInfPro{};
  st.InfPro.ActionSt = "Action";
  st.InfPro.ActionsSt = "Actions";
  st.InfPro.CriterionSt = "Criterion";
  st.InfPro.CriteriaSt = "Criteria";
  // A file without INFO gets the time of reading as both its creation and its save date.
  st.InfPro.DateCreated = NowDateTime();
  st.InfPro.DateSaved = st.InfPro.DateCreated;
  SetCardinalityConstraints(st);
  SetEqualPresets(st, "<equal weights>");
  SetDefaultClass(st, "predefinido", "pred.");
}

void ReadCoalitions(FieldReader& io, Store& st, bool withOrder) {
  io.At(nullptr);
  // Bounded before the loop; coalition ids start at 0.
  io.Int("LastCoalition", st.LastCoalition, 0, kMaxCoalitionId);
  for (int k = 0; k <= st.LastCoalition; ++k) CoalitionFields(io, st, k, withOrder);
}

void ReadSections(Reader& r, Store& st, bool legacy) {
  FieldReader io(r, legacy);
  // Keywords are matched as exact, case-sensitive whole lines. Sections may come in any order, and
  // a repeated one overwrites the earlier one. The loop ends at END or at the end of the text, so
  // a file without END still loads.
  while (auto line = r.TryLine()) {
    const std::string_view kw = *line;
    if (kw == "END") break;
    if (kw == "INFO") {
      InfoFields(io, st);
    } else if (kw == "LOCALS") {
      r.At("sección LOCALS");
      io.Int("CurrentLocale", st.CurrentLocale);
    } else if (kw == "CONSTRAINTS") {
      r.At("sección CONSTRAINTS");
      // The second count is read but not used; the store gets NConstraints for both.
      auto [n, n2] = r.Pair("NConstraints NConstraints2");
      (void)n2;  // kept equal to NConstraints
      // Constraints 1 and 2 are the cardinality constraints: always there.
      if (n < 2 || n > kMaxConstraints) r.OutOfRange("NConstraints", n, 2, kMaxConstraints);
      st.NConstraints = st.NConstraints2 = static_cast<int>(n);
      // The table is rebuilt with n + 1 entries, so the loop fills 1..n and the defaults from
      // SetSectionDefaults are dropped.
      st.Constraints.assign(static_cast<std::size_t>(n) + 1, TConstraint{});
      for (int k = 1; k <= st.NConstraints; ++k) ConstraintFields(io, st, k);
    } else if (kw == "PRESETS") {
      // A fixed count: kNumPresets records, each with Nc weights.
      for (int k = 1; k <= kNumPresets; ++k) PresetFields(io, st, k);
    } else if (kw == "SORT") {
      r.At("sección SORT");
      // The older SORT section holds only the classes, so the flags get fixed values.
      if (legacy) {
        st.SortOrdered = st.SortLimitProfiles = true;
        st.SortDistance = 0;
      } else {
        st.SortOrdered = r.Bool("SortOrdered");
        st.SortLimitProfiles = r.Bool("SortLimitProfiles");
        const long long code = r.Int("SortDistance");
        // The file stores the distance as 1..3 and the store as 0..2; a code outside 1..3 leaves
        // SortDistance as it was.
        if (code >= 1 && code <= 3) st.SortDistance = static_cast<int>(code - 1);
      }
      io.Int("LastClass", st.LastClass, 0, kMaxClassId);
      for (int k = 0; k <= st.LastClass; ++k) ClassFields(io, st, k);
    } else if (kw == "COALITIONS2") {
      ReadCoalitions(io, st, true);
    } else if (kw == "COALITIONS") {
      ReadCoalitions(io, st, false);
    } else if (kw == "CURRENCIES2" || kw == "CURRENCIES") {
      // Both spellings read the same records; only the newer one carries NegCurrFmt.
      const bool withNeg = kw == "CURRENCIES2";
      for (int c = 1; c <= st.Nc; ++c) CurrencyFields(io, st, c, withNeg);
    }
    // Any other line where a keyword may stand is skipped.
  }
}

// References that the sections bring in, checked once everything is read.
void CheckSections(Store& st) {
  // CoalOrder covers 0..LastCoalition; coalitions read without an order already hold the identity.
  CheckPermutation(st.CoalOrder, 0, st.LastCoalition + 1);
  for (int s = 0; s <= st.Ns; ++s)
    st.Scenarios[s].CoaID = IdOrZero(st.Scenarios[s].CoaID, st.LastCoalition);
  for (int k = 0; k <= st.LastClass; ++k)
    st.Classes[k].CatID = IdOrZero(st.Classes[k].CatID, st.LastActCat);
  for (int k = 0; k <= st.LastActCat; ++k)
    st.ActCats[k].ProfID = std::clamp(st.ActCats[k].ProfID, 0, st.LastClass);
  for (int c = 1; c <= st.Nc; ++c) {
    TCriterion& cr = st.Criteria[c];
    // Out-of-range currency codes get the fixed defaults 2 and 12, which lie within the tables'
    // 0..3 and 0..15.
    if (cr.CurrFmt < 0 || cr.CurrFmt > 3) cr.CurrFmt = 2;
    if (cr.NegCurrFmt < 0 || cr.NegCurrFmt > 15) cr.NegCurrFmt = 12;
  }
  // CurrentLocale, from LOCALS or from the session, is clamped to an index of the locale table.
  st.CurrentLocale = std::clamp(st.CurrentLocale, 0, kNumLocales - 1);
}

// ---------------------------------------------------------------------------
// Writing the whole file

std::string FormatText(const ProblemInputs& st) {
  // The reserve is an estimate, about 28 bytes per evaluation and 25 per constraint coefficient
  // plus room for each criterion and action; the string grows past it when needed.
  const std::size_t cells = static_cast<std::size_t>(st.Na) * st.Nc * st.Ns;
  const std::size_t constraints = static_cast<std::size_t>(std::max(st.NConstraints, 0)) * st.Na;
  Writer w(cells * 28 + constraints * 25 + static_cast<std::size_t>(st.Nc) * 250 +
           static_cast<std::size_t>(st.Na) * 200 + 65536);
  FieldWriter io(w);

  w.Line(kSignature);
  // The active counts are derived: counted here from the inputs.
  w.Pair(st.Na, CountEffActiveActs(st));
  w.Pair(st.Nc, CountEffActiveCrits(st));
  w.Pair(st.Ns, CountActiveScens(st));

  // The same field functions as in reading, so the order here must match ReadMainBody and
  // ReadSections, line for line.
  io.Int("LastActCat", st.LastActCat);
  for (int k = 0; k <= st.LastActCat; ++k) ActCatFields(io, st, k);
  io.Int("LastCluster", st.LastCluster);
  for (int k = 0; k <= st.LastCluster; ++k) ClusterFields(io, st, k);
  io.Int("LastCritCat", st.LastCritCat);
  for (int k = 0; k <= st.LastCritCat; ++k) CritCatFields(io, st, k);
  io.Int("NScales", st.NScales);
  for (int k = 1; k <= st.NScales; ++k) ScaleFields(io, st, k);
  for (int k = 0; k <= st.Ns; ++k) ScenarioFields(io, st, k);
  for (int k = 1; k <= st.Na; ++k) ActionFields(io, st, k);
  for (int k = 1; k <= st.Nc; ++k) CriterionFields(io, st, k);
  io.Pair("PerfInput PerfOutput", st.PerfInput, st.PerfOutput);
  io.Pair("CompLeft CompRight", st.CompLeft, st.CompRight);

  // Every section is written, under the newer keywords COALITIONS2 and CURRENCIES2 and with the
  // newer SORT fields, so the writer itself never produces the older layout.
  w.Line("INFO");
  InfoFields(io, st);

  w.Line("LOCALS");
  io.Int("CurrentLocale", st.CurrentLocale);

  w.Line("CONSTRAINTS");
  w.Pair(st.NConstraints, st.NConstraints2);
  for (int k = 1; k <= st.NConstraints; ++k) ConstraintFields(io, st, k);

  w.Line("PRESETS");
  for (int k = 1; k <= kNumPresets; ++k) PresetFields(io, st, k);

  w.Line("SORT");
  w.Bool(st.SortOrdered);
  w.Bool(st.SortLimitProfiles);
  // Written as 1..3 from the stored 0..2, the inverse of the reading in ReadSections.
  w.Int(st.SortDistance + 1);
  io.Int("LastClass", st.LastClass);
  for (int k = 0; k <= st.LastClass; ++k) ClassFields(io, st, k);

  w.Line("COALITIONS2");
  io.Int("LastCoalition", st.LastCoalition);
  for (int k = 0; k <= st.LastCoalition; ++k) CoalitionFields(io, st, k, true);

  w.Line("CURRENCIES2");
  for (int c = 1; c <= st.Nc; ++c) CurrencyFields(io, st, c, true);

  w.Line("END");
  return w.Take();
}

}  // namespace

std::string NotAProblemFileError::Message(const std::string& name, const std::string& encoding) {
  // The text comes from ftxt::NotAProblem, given the file name and the detected encoding.
  return ftxt::NotAProblem(name, encoding);
}

void CheckProblemSignature(std::string_view head, const std::string& name) {
  std::string_view h = head;
  // A UTF-8 byte-order mark is skipped. The signature must then end the head or be followed by a
  // line end, so "PROMETHEEX" is refused.
  if (h.substr(0, kUtf8Bom.size()) == kUtf8Bom) h.remove_prefix(kUtf8Bom.size());
  if (h.substr(0, kSignature.size()) == kSignature &&
      (h.size() == kSignature.size() || h[kSignature.size()] == '\r' ||
       h[kSignature.size()] == '\n'))
    return;
  // Text in a wider encoding: by its mark, or by "PR" spread over 2 or 4
  // bytes per character.
  using namespace std::string_view_literals;
  struct Wide { std::string_view start; const char* name; };
  // Longer entries come before the shorter entries they begin with, so the first match is the most
  // specific one.
  static constexpr Wide kWide[] = {
      {"\xFF\xFE\0\0"sv, "UTF-32 (little-endian)"}, {"\0\0\xFE\xFF"sv, "UTF-32 (big-endian)"},
      {"\xFF\xFE"sv, "UTF-16 (little-endian)"},     {"\xFE\xFF"sv, "UTF-16 (big-endian)"},
      {"P\0\0\0R\0\0\0"sv, "UTF-32 (little-endian)"}, {"\0\0\0P\0\0\0R"sv, "UTF-32 (big-endian)"},
      {"P\0R\0"sv, "UTF-16 (little-endian)"},         {"\0P\0R"sv, "UTF-16 (big-endian)"},
  };
  // Tested on the raw head, without skipping the UTF-8 mark.
  for (const Wide& w : kWide)
    if (head.substr(0, w.start.size()) == w.start) throw NotAProblemFileError(name, w.name);
  // Anything else is reported as not a problem file, with no encoding named.
  throw NotAProblemFileError(name);
}

namespace {

Store ParseProblemAs(std::string_view bytes, const std::string& name, bool legacy,
                     const ProblemInputs* session) {
  // Nothing is decoded before the signature is known: a large file of some
  // other kind costs only its first bytes.
  CheckProblemSignature(bytes.substr(0, kHeadBytes), name);
  // Windows-1252 texts are decoded as they are read (the numbers need no
  // decoding); a file marked UTF-8 is checked whole first.
  std::string_view text = bytes;
  // A file without the UTF-8 mark is read as Windows-1252.
  bool cp1252 = true;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    cp1252 = false;
    text = bytes.substr(kUtf8Bom.size());
    // A file marked UTF-8 is validated whole before reading, so Reader passes its lines through
    // unchanged.
    const std::size_t bad = FindInvalidUtf8(text);
    if (bad != std::string_view::npos) {
      const std::string_view before = text.substr(0, bad);
      int line = 1;
      for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] == '\n' || (before[i] == '\r' && (i + 1 == before.size() || before[i + 1] != '\n')))
          ++line;
      throw FileError(ftxt::DeclaredUtf8(name, line));
    }
  }

  Reader r(text, name, cp1252);
  auto first = r.TryLine();
  // The first line must be exactly the signature; reading it here also moves the Reader to the
  // start of the body.
  if (!first || *first != kSignature) throw NotAProblemFileError(name);

  Store st;
  SetBuiltInGroupings(st);  // coalition 0 when the file has no coalitions
  // The session's locale stays unless the file's LOCALS section sets one.
  if (session) st.CurrentLocale = session->CurrentLocale;

  ReadMainBody(r, st, legacy);
  // The main body is repaired and activity rebuilt before the sections are read. After the
  // sections, both steps run again, because coalitions, classes and currencies bring new
  // references.
  CheckMainBody(st);
  RebuildActive(st);
  // The selected action and category are reset to the first entries.
  st.AdvAction = 1;
  st.AdvCategory = 0;

  SetSectionDefaults(st);
  ReadSections(r, st, legacy);
  CheckSections(st);
  RebuildActive(st);
  // A qualitative value that is no level of its scale cannot be shown or
  // edited as a level: it reads as missing.
  for (int c = 1; c <= st.Nc; ++c) MarkUnmatchedLevelsMissing(st, c);
  return st;
}

}  // namespace

Store ParseProblem(std::string_view bytes, const std::string& name, bool legacy,
                   const ProblemInputs* session) {
  // Only the input tables are sized while the file is read; the result tables are sized here,
  // after the bytes are no longer needed.
  Store st = ParseProblemInputs(bytes, name, legacy, session);
  SizeTables(st);
  return st;
}

Store ParseProblemInputs(std::string_view bytes, const std::string& name, bool legacy,
                         const ProblemInputs* session) {
  // The older layout was asked for, so there is no retry.
  if (legacy) return ParseProblemAs(bytes, name, true, session);
  try {
    return ParseProblemAs(bytes, name, false, session);
  } catch (const NotAProblemFileError&) {
    // A missing signature is rethrown as it is, since no layout can read such a file.
    throw;
  } catch (const FileError& e) {
    // An older file fails in the current layout a few lines in; say so when
    // the older layout reads it.
    try {
      // The older-layout result is thrown away; this attempt only decides which error to report.
      // If it fails too, the error from the current layout is rethrown.
      ParseProblemAs(bytes, name, true, session);
    } catch (const FileError&) {
      throw e;
    }
    // The older layout reads the file, so the first error is reported as a LegacyLayoutError with
    // the note ftxt::kOlderLayout appended.
    throw LegacyLayoutError(std::string(e.what()) + ftxt::kOlderLayout);
  }
}

std::string FormatProblemFile(const ProblemInputs& st) {
  std::string text = FormatText(st);
  if (AllAscii(text)) return text;
  std::string cp1252;
  // Windows-1252, without a mark, when every character has a form there.
  if (Utf8ToCp1252(text, cp1252)) return cp1252;
  // Invalid UTF-8 in the texts stops the save instead of being written behind a mark.
  if (FindInvalidUtf8(text) != std::string::npos)
    throw FileError(ftxt::kInvalidUtf8);
  // Some text has no Windows-1252 form: keep every character, in UTF-8.
  std::string out;
  out.reserve(kUtf8Bom.size() + text.size());
  out.append(kUtf8Bom);
  out.append(text);
  return out;
}

void WriteProblemFile(const ProblemInputs& st, const std::string& path) {
  std::string bytes;
  try {
    // Encoding errors are rethrown with the path added; they arise before WriteFileAtomically is
    // called, so no file is written in that case.
    bytes = FormatProblemFile(st);
  } catch (const FileError& e) {
    throw FileError(ftxt::CannotSaveProblem(path, e.what()));
  }
  WriteFileAtomically(path, bytes);
}

}  // namespace orv
