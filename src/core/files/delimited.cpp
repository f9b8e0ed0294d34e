/*
 * Converts between a problem's data and delimited text. It decodes bytes, splits lines and fields,
 * and turns evaluation text into staged cells. ParseImportTable reads a whole file, in a plain
 * layout or as the blocks the export writes, into a StagedTable. ParsePasteBlock does the same for
 * tab-separated clipboard text. ApplyImportTable then copies a staged table into the Store and
 * reports what changed. Parsing takes the problem as const, and only ApplyImportTable changes it,
 * so a failed parse leaves the problem as it was. Export runs the other way: Writer accumulates
 * fields and CR LF line ends, ExportScenario writes one scenario's blocks, and WriteExportFile
 * encodes and saves the result.
 */
#include "files/delimited.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "files/encoding.h"

namespace orv {

namespace {

// Only space and tab count as blanks here too.
bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds only ASCII letters, so the bytes of accented letters must match exactly. "FUNCIÓN" and
// "función" differ, while "Función" and "función" match.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Lines of a text ending in CR LF, LF or CR; no empty last line for a final
// line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // A CR LF pair counts as one line end. For example, "a\r\n\r\nb" gives "a", "" and "b". Empty
  // text gives no lines at all.
  std::vector<std::string_view> lines;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find_first_of("\r\n", b);
    if (e == std::string_view::npos) {
      lines.push_back(text.substr(b));
      break;
    }
    lines.push_back(text.substr(b, e - b));
    b = e + (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// Every field of a line.
std::vector<std::string> Fields(std::string_view line, const DelimitedFormat& f) {
  // The do-while always yields at least one field, so an empty line gives one empty field. This is
  // why fields[0] is read without a check elsewhere.
  std::vector<std::string> out;
  std::size_t pos = 0;
  do out.push_back(ReadField(line, pos, f));
  while (pos <= line.size());
  return out;
}

// The field at 0-based index i, empty past the end of the line.
const std::string& FieldAt(const std::vector<std::string>& fields, std::size_t i) {
  // A static empty string, so the returned reference stays valid.
  static const std::string kEmpty;
  return i < fields.size() ? fields[i] : kEmpty;
}

// Trims blanks and requires the whole rest to be a decimal int. " 12 " gives 12, while "12a", "+3"
// and values out of int range are refused.
bool ParseCount(std::string_view text, int& n) {
  text = Trim(text);
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

// A field as a message quotes it: at most its first kQuotedBytes bytes (cut
// at a character boundary), "…" after a longer one. A pasted megabyte must
// not become a megabyte of message.
constexpr std::size_t kQuotedBytes = 80;
// s[n] is the first byte left out. Stepping back while it is a UTF-8 continuation byte (10xxxxxx)
// keeps multibyte characters whole. For example, if an "é" starts at byte 79, the cut moves back
// to 79.
std::string Excerpt(std::string_view s) {
  if (s.size() <= kQuotedBytes) return Quote(s);
  std::size_t n = kQuotedBytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return Quote(s.substr(0, n)) + "…";
}

// No number or level label is this long: such a field is refused unread.
constexpr std::size_t kLongestValue = 1024;

// "name", línea L, campo F: what
[[noreturn]] void Fail(const std::string& name, int line, int field, const std::string& what) {
  // A field of 0 leaves out the field part of the position.
  std::string at = Quote(name) + ", línea " + std::to_string(line);
  if (field > 0) at += ", campo " + std::to_string(field);
  throw ImportError(at + ": " + what, line, field);
}

// Returns null unless the criterion is qualitative and its scale id lies within 1 to NScales.
const TScale* ScaleOf(const ProblemInputs& st, int k) {
  const TCriterion& c = st.Criteria[k];
  if (c.ScaleType != stQual || c.ScaleID < 1 || c.ScaleID > st.NScales) return nullptr;
  return &st.Scales[c.ScaleID];
}

// Money as the table shows it: the criterion's currency text, thousand
// separators in their places, a sign or parentheses anywhere the patterns
// put them.
bool ParseMoney(const TCriterion& c, std::string_view text, const TLocaleEntry& fmt,
                double& v) {
  // Removes every occurrence of the currency text, drops blanks, then treats "(x)" as negative and
  // lets a leading or trailing "-" flip the sign. With "." thousands and "," decimals, "(1.234,5)"
  // becomes "1.234,5" (negative), the groups "1" and "234" join to "1234", and ParseNumber gives
  // 1234.5. The result is -1234.5.
  std::string s(text);
  if (!c.CurrSt.empty())
    for (std::size_t p; (p = s.find(c.CurrSt)) != std::string::npos;) s.erase(p, c.CurrSt.size());
  std::string t;
  for (char ch : s)
    if (!Blank(ch)) t += ch;
  bool negative = false;
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    t = t.substr(1, t.size() - 2);
  }
  if (!t.empty() && t.back() == '-') {
    negative = !negative;
    t.pop_back();
  } else if (!t.empty() && t.front() == '-') {
    negative = !negative;
    t.erase(0, 1);
  }
  // Thousand separators only between groups of three digits.
  const std::size_t dec = t.find(fmt.DecimalSep);
  std::string intPart = t.substr(0, dec), rest = dec == std::string::npos ? "" : t.substr(dec);
  // The first group may hold 1 to 3 digits and every later group exactly 3. With "." as the
  // thousands separator, "12.34" is refused.
  if (!fmt.ThousandSep.empty() && intPart.find(fmt.ThousandSep) != std::string::npos) {
    std::string joined;
    std::size_t b = 0;
    bool first = true;
    for (;;) {
      const std::size_t e = intPart.find(fmt.ThousandSep, b);
      const std::string group = intPart.substr(b, e == std::string::npos ? e : e - b);
      const bool digits = !group.empty() && group.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || (first ? group.size() > 3 : group.size() != 3)) return false;
      joined += group;
      first = false;
      if (e == std::string::npos) break;
      b = e + fmt.ThousandSep.size();
    }
    intPart = joined;
  }
  // After joining, the integer part must be only digits. This refuses an empty integer part such
  // as ",5" and any sign left in the middle.
  if (intPart.empty() || intPart.find_first_not_of("0123456789") != std::string::npos) return false;
  double x = 0;
  if (!ParseNumber(intPart + rest, fmt, x) || !std::isfinite(x)) return false;
  v = negative ? -x : x;
  return true;
}

// What a field that does not convert was expected to be.
std::string NotConverted(const ProblemInputs& st, int k, std::string_view text) {
  // Qualitative criteria with a valid scale name the scale; any other criterion expects a number.
  if (const TScale* sc = ScaleOf(st, k))
    return Excerpt(text) + " no es un nivel de la escala " + Quote(sc->Name) + " del criterio " +
           Quote(st.Criteria[k].Name) + ".";
  return Excerpt(text) + " no es un número (criterio " + Quote(st.Criteria[k].Name) + ").";
}

// Index fn - 1 for preference functions 1 to 6. The import reads these names and the export writes
// them, so the two agree.
const char* const kFnNames[] = {"Usual", "U-shape", "V-shape", "Nivel", "Lineal", "Gausiano"};

}  // namespace

// A leading BOM means UTF-8, and the rest is kept as it is. Otherwise valid UTF-8 is kept, and
// text with any invalid UTF-8 is read whole as CP1252.
std::string DecodeTableText(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  else if (FindInvalidUtf8(bytes) != std::string_view::npos) return Cp1252ToUtf8(bytes);
  return std::string(bytes);
}

// Follows the same rules and pos contract as the view-based splitting used for bulk tables, but
// returns a copy. The line ends when pos becomes line.size() + 1.
std::string ReadField(std::string_view line, std::size_t& pos, const DelimitedFormat& f) {
  if (pos > line.size()) return {};
  std::string field;
  if (f.Quotes && pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      field = line.substr(pos + 1);
      pos = line.size() + 1;
      return field;
    }
    field = line.substr(pos + 1, close - pos - 1);
    const std::size_t d = line.find(f.Delimiter, close + 1);
    pos = d == std::string_view::npos ? line.size() + 1 : d + 1;
    return field;
  }
  const std::size_t d = line.find(f.Delimiter, pos);
  if (d == std::string_view::npos) {
    field = line.substr(pos);
    pos = line.size() + 1;
  } else {
    field = line.substr(pos, d - pos);
    pos = d + 1;
  }
  return field;
}

// Tries its cases in order. Blank text means Unchanged, so the cell keeps its value. "?" or "n/a"
// means Missing. Text over kLongestValue bytes is refused unread. A qualitative criterion matches
// level labels first, then a number equal to a level's value. If a level is labelled "2" but
// valued 5, the text "2" gives 5. Other criteria need a finite number, and with money set a
// currency criterion also accepts ParseMoney's forms.
bool ParseEvaluationText(const ProblemInputs& st, int k, std::string_view text,
                         const TLocaleEntry& fmt, bool money, StagedCell& out) {
  text = Trim(text);
  if (text.empty()) {
    out = {StagedCell::Unchanged, 0};
    return true;
  }
  if (text == "?" || EqualNoCase(text, "n/a")) {
    out = {StagedCell::Missing, 0};
    return true;
  }
  if (text.size() > kLongestValue) return false;
  const TCriterion& c = st.Criteria[k];
  if (c.ScaleType == stQual) {
    const TScale* sc = ScaleOf(st, k);
    if (!sc) return false;
    const int n = std::min(sc->Nlevels, kMaxLevels);
    for (int l = 1; l <= n; ++l)
      if (Trim(sc->LevelStr[l]) == text) {
        out = {StagedCell::Value, sc->LevelVal[l]};
        return true;
      }
    double v = 0;
    if (!ParseNumber(text, fmt, v)) return false;
    for (int l = 1; l <= n; ++l)
      if (sc->LevelVal[l] == v) {
        out = {StagedCell::Value, v};
        return true;
      }
    return false;
  }
  double v = 0;
  if ((ParseNumber(text, fmt, v) && std::isfinite(v)) ||
      (money && c.ScaleType == stCurr && ParseMoney(c, text, fmt, v))) {
    out = {StagedCell::Value, v};
    return true;
  }
  return false;
}

// The locale index is clamped into the table, so -1 reads as entry 0 and a value too large reads
// as the last entry.
TLocaleEntry ProblemNumberFormat(const ProblemInputs& st) {
  const TLocaleTable table = DefaultLocaleTable({"Default", "$", 0, 1, 2, ",", "."});
  return table[static_cast<std::size_t>(std::clamp(st.CurrentLocale, 0, kNumLocales - 1))];
}

// Both separators are compared as one-character strings, so a multi-byte separator never clashes.
bool DelimiterClashes(char delimiter, const TLocaleEntry& fmt) {
  const std::string d(1, delimiter);
  return d == fmt.DecimalSep || d == fmt.ThousandSep;
}

// ---------------------------------------------------------------- import

namespace {

// The keys that open a block of an exported file.
bool ExportBlockKey(std::string_view key) {
  // Compared with ASCII-only case folding, like every key of the import.
  for (const char* k : {"Escenario", "Evaluaciones", "Preferencias", "Flujos unicriterio",
                        "Flujos multicriterio"})
    if (EqualNoCase(key, k)) return true;
  return false;
}

// The lines of a file written by "Exportar datos", in the order the import
// reads them: the evaluations' head line, the parameter lines (layout
// "Completo", up to the "s" line) and one line per action. A file of every
// scenario gives the block of the scenario named as opt.Scen (or its only
// block). The counts must be the problem's.
void ExportedLines(const ProblemInputs& st, const std::vector<std::string_view>& all,
                   const ImportOptions& opt, const std::string& name,
                   std::vector<std::string_view>& lines, std::vector<int>& lineNo) {
  // key re-splits the line on each call and returns its trimmed first field.
  const DelimitedFormat& f = opt.Format;
  auto key = [&](std::size_t i) { return std::string(Trim(Fields(all[i], f)[0])); };
  std::vector<std::size_t> blocks;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (EqualNoCase(key(i), "Escenario")) blocks.push_back(i);
  const std::string& scen = st.Scenarios[static_cast<std::size_t>(opt.Scen)].Name;
  // A single block is taken whatever its name. With several, the block whose trimmed name matches
  // the scenario is taken, and the last match wins. No match throws.
  std::size_t begin = blocks.size() == 1 ? blocks[0] : all.size();
  for (std::size_t b : blocks)
    if (blocks.size() > 1 && Trim(FieldAt(Fields(all[b], f), 1)) == Trim(scen)) begin = b;
  if (begin == all.size())
    throw ImportError("El archivo tiene " + std::to_string(blocks.size()) +
                          " escenarios y ninguno se llama " + Quote(scen) + ".",
                      0, 0);
  // The block runs until the next "Escenario" line or the end of the file.
  std::size_t end = begin + 1;
  while (end < all.size() && !EqualNoCase(key(end), "Escenario")) ++end;
  // Returns the first line in the block with that key, or end when there is none.
  auto find = [&](const char* k) {
    for (std::size_t i = begin + 1; i < end; ++i)
      if (EqualNoCase(key(i), k)) return i;
    return end;
  };
  auto take = [&](std::size_t i) {
    lines.push_back(all[i]);
    lineNo.push_back(static_cast<int>(i) + 1);
  };
  const std::size_t evals = find("Evaluaciones");
  if (evals == end)
    throw ImportError("El archivo no tiene la tabla de evaluaciones: expórtela con \"Tabla de "
                      "evaluaciones\".",
                      0, 0);
  // Evaluation rows run until the next block key or the block's end.
  std::size_t rows = evals + 1;
  while (rows < end && !ExportBlockKey(key(rows))) ++rows;
  const auto head = Fields(all[evals], f);
  // Trailing blank fields of the head line are dropped. For example, "Evaluaciones;A;B;;" gives 5
  // fields and 2 criteria.
  std::size_t nc = head.size() - 1;
  while (nc > 0 && Trim(head[nc]).empty()) --nc;
  const std::size_t na = rows - evals - 1;
  if (static_cast<int>(na) != st.Na || static_cast<int>(nc) != st.Nc)
    throw ImportError("El archivo no corresponde al problema: " + std::to_string(na) +
                          " alternativas y " + std::to_string(nc) + " criterios en lugar de " +
                          std::to_string(st.Na) + " y " + std::to_string(st.Nc) + ".",
                      static_cast<int>(evals) + 1, 0);
  // The lines are taken in the order the plain layout is read after its "dimensions" line: names,
  // parameters, then rows. lineNo keeps each line's 1-based number in the file.
  take(evals);
  if (opt.Layout == ImportLayout::Complete) {
    const std::size_t prefs = find("Preferencias");
    if (prefs == end)
      Fail(name, static_cast<int>(begin) + 1, 0,
           "el escenario no tiene los parámetros de preferencia: expórtelo con \"Parámetros de "
           "preferencia\".");
    // Parameter lines are taken up to and including the "s" line, or until the next block key.
    for (std::size_t i = prefs + 1; i < end && !ExportBlockKey(key(i)); ++i) {
      take(i);
      if (EqualNoCase(key(i), "s")) break;
    }
  }
  for (std::size_t i = evals + 1; i < rows; ++i) take(i);
}

}  // namespace

StagedTable ParseImportTable(const ProblemInputs& st, std::string_view bytes,
                             const ImportOptions& opt, const TLocaleEntry& fmt,
                             const std::string& name) {
  if (DelimiterClashes(opt.Format.Delimiter, fmt)) throw ImportError(kDelimiterIsSeparator, 0, 0);
  // Scenario 0 (all scenarios) holds no evaluations, so it is refused.
  if (opt.Scen < 1 || opt.Scen > st.Ns)
    throw ImportError("Elija un escenario: el conjunto de todos no tiene evaluaciones.", 0, 0);
  const bool oneCol = opt.Layout == ImportLayout::Criterion;
  if (oneCol && (opt.CritPos < 1 || opt.CritPos > st.Nc))
    throw ImportError("El problema no tiene el criterio " + std::to_string(opt.CritPos) + ".", 0,
                      0);
  // lines and all are views into text, which lives until the function returns.
  const std::string text = DecodeTableText(bytes);
  const std::vector<std::string_view> all = SplitLines(text);
  const DelimitedFormat& f = opt.Format;
  if (all.empty()) Fail(name, 1, 1, "el archivo está vacío.");

  // The lines read in the order of the import layout, with their numbers in
  // the file. A file written by "Exportar datos" is read as well: its
  // evaluation and parameter blocks are taken in that order.
  std::vector<std::string_view> lines;
  std::vector<int> lineNo;
  // Only a first field of "Escenario" marks an exported file. Fields always returns at least one
  // field, so [0] exists.
  const bool exported = EqualNoCase(Trim(Fields(all[0], f)[0]), "Escenario");
  if (exported) {
    ExportedLines(st, all, opt, name, lines, lineNo);
  } else {
    lines = all;
    for (std::size_t i = 0; i < all.size(); ++i) lineNo.push_back(static_cast<int>(i) + 1);
  }
  // Returns 0 for an index past the lines, so messages for such lines carry no number.
  auto numberOf = [&lineNo](std::size_t i) { return i < lineNo.size() ? lineNo[i] : 0; };

  // Line 1: "dimensions", actions, criteria.
  if (!exported) {
    // A plain file opens with "dimensions", actions and criteria, and both counts must equal the
    // problem's.
    const auto head = Fields(lines[0], f);
    if (!EqualNoCase(Trim(head[0]), "dimensions"))
      Fail(name, 1, 1, "se esperaba \"dimensions\" y se lee " + Excerpt(head[0]) + ".");
    int na = 0, nc = 0;
    if (!ParseCount(FieldAt(head, 1), na))
      Fail(name, 1, 2, Excerpt(FieldAt(head, 1)) + " no es un número de alternativas.");
    if (!ParseCount(FieldAt(head, 2), nc))
      Fail(name, 1, 3, Excerpt(FieldAt(head, 2)) + " no es un número de criterios.");
    if (na != st.Na || nc != st.Nc)
      throw ImportError("El archivo no corresponde al problema: " + std::to_string(na) +
                            " alternativas y " + std::to_string(nc) + " criterios en lugar de " +
                            std::to_string(st.Na) + " y " + std::to_string(st.Nc) + ".",
                        1, 0);
  }

  // The table covers every action, in one column (CritPos) or in all criteria, starting at row 1.
  StagedTable t;
  t.Na = st.Na;
  t.Nc = st.Nc;
  t.Scen = opt.Scen;
  t.Row0 = 1;
  t.Rows = st.Na;
  t.Col0 = oneCol ? opt.CritPos : 1;
  t.Cols = oneCol ? 1 : st.Nc;
  t.Cells.resize(static_cast<std::size_t>(t.Rows) * static_cast<std::size_t>(t.Cols));
  t.ActNames.resize(static_cast<std::size_t>(t.Rows));
  t.CritNames.resize(static_cast<std::size_t>(t.Cols));
  const bool named = opt.Layout == ImportLayout::Complete || opt.Layout == ImportLayout::Table;
  // 0-based index of the next line: an exported file starts with its head line.
  std::size_t next = exported && named ? 0 : 1;

  // In a plain file, next starts at 1, just after "dimensions". An exported file read with names
  // starts on its head line at 0. An exported file read without names starts at 1, so its head
  // line is still skipped.
  if (named && next < lines.size()) {
    const auto fields = Fields(lines[next++], f);
    // Fields missing from a short line give empty names, which ApplyImportTable leaves alone.
    for (int j = 1; j <= st.Nc; ++j) t.CritNames[static_cast<std::size_t>(j - 1)] = FieldAt(fields, static_cast<std::size_t>(j));
  }

  if (opt.Layout == ImportLayout::Complete) {
    t.Params.resize(static_cast<std::size_t>(st.Nc));
    // Parameter lines are read in any order until the line whose key is "s". Unknown keys (such as
    // the export's "activo") and empty cells are skipped, so only the parameters that appear are
    // set.
    for (bool ended = false; !ended;) {
      if (next >= lines.size())
        Fail(name, static_cast<int>(all.size()), 0,
             "el archivo termina antes de la línea \"s\" que cierra los parámetros de preferencia.");
      const int ln = numberOf(next);
      const auto fields = Fields(lines[next++], f);
      // The key is trimmed and then compared with ASCII case folding, so the English and Spanish
      // labels both match.
      const std::string_view key = Trim(fields[0]);
      ended = EqualNoCase(key, "s");
      for (int j = 1; j <= st.Nc; ++j) {
        const std::string& v = FieldAt(fields, static_cast<std::size_t>(j));
        const std::string_view tv = Trim(v);
        if (tv.empty()) continue;
        StagedParams& p = t.Params[static_cast<std::size_t>(j - 1)];
        const int field = j + 1;
        // Refuses text that is not a number, an infinite value and a negative value, each with its
        // own message.
        auto number = [&](const char* what) {
          double x = 0;
          if (!ParseNumber(tv, fmt, x))
            Fail(name, ln, field, Excerpt(v) + " no es un número (" + what + ").");
          if (!std::isfinite(x) || x < 0)
            Fail(name, ln, field, std::string(what) + " " + Excerpt(v) + " fuera de rango: debe ser 0 o más.");
          return x;
        };
        if (EqualNoCase(key, "unit")) {
          p.Unit = v;
        } else if (EqualNoCase(key, "min/max")) {
          // "min" in any case means minimize; any other non-empty text means maximize.
          p.Min = EqualNoCase(tv, "min");
        } else if (EqualNoCase(key, "weight") || EqualNoCase(key, "peso")) {
          p.Weight = number("peso");
        } else if (EqualNoCase(key, "preference function") ||
                   EqualNoCase(key, "función de preferencia")) {
          // Its number, or its name as the export writes it.
          double x = 0;
          // A name is looked up first, then a number. "V-shape" and "3" both give 3, while "2.5",
          // "0" and "7" are refused.
          for (int fn = 1; fn <= 6 && x == 0; ++fn)
            if (EqualNoCase(tv, kFnNames[fn - 1])) x = fn;
          if ((x == 0 && !ParseNumber(tv, fmt, x)) || x != std::floor(x) || x < 1 || x > 6)
            Fail(name, ln, field,
                 "función de preferencia " + Excerpt(v) + " fuera de rango: debe ser de 1 a 6.");
          p.PrefFn = static_cast<PrefFunction>(x);
        } else if (EqualNoCase(key, "thresholds") || EqualNoCase(key, "umbrales")) {
          // Only these three words mean absolute thresholds; any other non-empty text means
          // relative ones.
          p.Abs = EqualNoCase(tv, "absolute") || EqualNoCase(tv, "abs") ||
                  EqualNoCase(tv, "absoluto");
        } else if (EqualNoCase(key, "q")) {
          p.Q = number("umbral q");
        } else if (EqualNoCase(key, "p")) {
          p.P = number("umbral p");
        } else if (EqualNoCase(key, "s")) {
          p.S = number("umbral s");
        }
      }
    }
  }

  // One line per action; lines past the end of the file leave theirs as
  // they are.
  for (int i = 1; i <= st.Na && next < lines.size(); ++i) {
    // Rows with no line left keep their default cells.
    const int ln = numberOf(next);
    const auto fields = Fields(lines[next++], f);
    // An exported row always starts with the action's name, and holds every
    // criterion: one column is read at its place.
    std::size_t first = named || exported ? 1 : 0;
    // The action name is kept untrimmed, exactly as the field reads.
    if (named) t.ActNames[static_cast<std::size_t>(i - 1)] = fields[0];
    // Exported rows hold every criterion, so a one-column import jumps to the field of its
    // criterion. CritPos 3 gives first = 3, which is field 4.
    if (exported && oneCol) first += static_cast<std::size_t>(opt.CritPos - 1);
    for (int c = 0; c < t.Cols; ++c) {
      // CritOrder maps a display position to a criterion id.
      const int k = st.CritOrder[static_cast<std::size_t>(t.Col0 + c)];
      const std::size_t fi = first + static_cast<std::size_t>(c);
      const std::string& v = FieldAt(fields, fi);
      // The error names the 1-based field and what the criterion expected.
      if (!ParseEvaluationText(st, k, v, fmt, false, t.At(i - 1, c)))
        Fail(name, ln, static_cast<int>(fi) + 1, NotConverted(st, k, v));
    }
  }
  return t;
}

Change ApplyImportTable(Store& st, const StagedTable& t) {
  // A table that does not fit the problem returns an empty Change and leaves the Store untouched.
  if (t.Na != st.Na || t.Nc != st.Nc || t.Scen < 1 || t.Scen > st.Ns || t.Row0 < 1 ||
      t.Col0 < 1 || t.Row0 + t.Rows - 1 > st.Na || t.Col0 + t.Cols - 1 > st.Nc)
    return {};
  const int s = t.Scen;
  bool names = false;
  int touched = 0, lastCrit = 0;  // criteria whose parameters or evaluations changed
  // ActNames may be shorter than the rows (a paste has none). Only non-empty names that differ are
  // copied.
  for (int r = 0; r < t.Rows && r < static_cast<int>(t.ActNames.size()); ++r) {
    const std::string& n = t.ActNames[static_cast<std::size_t>(r)];
    // ActOrder maps the table's row position to an action id.
    TAction& act = st.Actions[static_cast<std::size_t>(st.ActOrder[static_cast<std::size_t>(t.Row0 + r)])];
    if (!n.empty() && act.Name != n) {
      act.Name = n;
      names = true;
    }
  }
  for (int c = 0; c < t.Cols; ++c) {
    const int k = st.CritOrder[static_cast<std::size_t>(t.Col0 + c)];
    TCriterion& cr = st.Criteria[static_cast<std::size_t>(k)];
    bool data = false;
    if (c < static_cast<int>(t.CritNames.size())) {
      const std::string& n = t.CritNames[static_cast<std::size_t>(c)];
      if (!n.empty() && cr.Name != n) {
        cr.Name = n;
        names = true;
      }
    }
    // Only parameters the table set are applied. The whole parameter set counts as changed only if
    // the result differs from the stored one, and a changed unit counts as a name change.
    if (c < static_cast<int>(t.Params.size())) {
      const StagedParams& sp = t.Params[static_cast<std::size_t>(c)];
      if (sp.Unit && cr.UnitCrit != *sp.Unit) {
        cr.UnitCrit = *sp.Unit;
        names = true;
      }
      TPrefParams p = cr.Pref[static_cast<std::size_t>(s)];
      if (sp.Min) p.Min = *sp.Min;
      if (sp.Abs) p.Abs = *sp.Abs;
      if (sp.Weight) p.Weight = *sp.Weight;
      if (sp.PrefFn) p.PrefFn = *sp.PrefFn;
      if (sp.Q) p.Q = *sp.Q;
      if (sp.P) p.P = *sp.P;
      if (sp.S) p.S = *sp.S;
      if (!(p == cr.Pref[static_cast<std::size_t>(s)])) {
        cr.Pref[static_cast<std::size_t>(s)] = p;
        data = true;
      }
    }
    // Unchanged cells are skipped, as are cells whose state already matches. Setting a cell
    // missing keeps its old Value.
    for (int r = 0; r < t.Rows; ++r) {
      const StagedCell& in = t.At(r, c);
      if (in.What == StagedCell::Unchanged) continue;
      const int a = st.ActOrder[static_cast<std::size_t>(t.Row0 + r)];
      TEvalCell& cell = st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))];
      const bool missing = in.What == StagedCell::Missing;
      if (cell.Missing == missing && (missing || cell.Value == in.V)) continue;
      cell.Missing = missing;
      if (!missing) cell.Value = in.V;
      data = true;
    }
    // touched counts the criteria with any parameter or evaluation change, and lastCrit is the
    // last of them.
    if (data) {
      ++touched;
      lastCrit = k;
    }
  }
  // One changed criterion with no name change asks for that criterion alone. Several changes, or
  // any change together with names, ask for the whole scenario (-1). Only names gives Names, and
  // nothing gives an empty Change.
  if (touched == 1 && !names) return {ChangeKind::Cell, lastCrit, s, 0};
  // Criterion -1: every criterion of the scenario is computed again.
  if (touched > 0) return {ChangeKind::Cell, -1, s, 0};
  if (names) return {ChangeKind::Names, 0, 0, 0};
  return {};
}

// ---------------------------------------------------------------- paste

StagedTable ParsePasteBlock(const ProblemInputs& st, int s, int row, int col,
                            std::string_view text, const TLocaleEntry& fmt) {
  // row and col are the 1-based display positions of the block's top-left cell.
  if (s < 1 || s > st.Ns)
    throw PasteError("En la pestaña \"Todos\" no se puede pegar: elija la pestaña de un escenario.");
  if (row < 1 || row > st.Na || col < 1 || col > st.Nc)
    throw PasteError("Solo se puede pegar en las celdas de evaluación: elija la celda de arriba a "
                     "la izquierda del bloque entre ellas.");
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) throw PasteError("El portapapeles no tiene texto que pegar.");
  // Tab-separated, with quotes not special, so each field is taken literally.
  const DelimitedFormat tab{'\t', false};
  std::vector<std::vector<std::string>> fields;
  fields.reserve(lines.size());
  // cols is the widest line. Shorter lines read their missing fields as empty, which leaves those
  // cells Unchanged.
  std::size_t cols = 0;
  for (std::string_view l : lines) {
    fields.push_back(Fields(l, tab));
    cols = std::max(cols, fields.back().size());
  }
  auto critName = [&](int pos) { return Quote(st.Criteria[static_cast<std::size_t>(st.CritOrder[static_cast<std::size_t>(pos)])].Name); };
  auto actName = [&](int pos) { return Quote(st.Actions[static_cast<std::size_t>(st.ActOrder[static_cast<std::size_t>(pos)])].Name); };
  const long lastRow = row + static_cast<long>(lines.size()) - 1;
  const long lastCol = col + static_cast<long>(cols) - 1;
  // The message names the first block row that falls out. With Na = 10, row 8 and 5 lines, block
  // row 4 would fall under row 11, and 10 - 8 + 2 = 4.
  if (lastRow > st.Na)
    throw PasteError("El bloque pegado tiene " + std::to_string(lines.size()) +
                     " filas y pasa de la última alternativa: su fila " +
                     std::to_string(st.Na - row + 2) + " caería bajo " + actName(st.Na) + ".");
  if (lastCol > st.Nc)
    throw PasteError("El bloque pegado tiene " + std::to_string(cols) +
                     " columnas y pasa del último criterio: su columna " +
                     std::to_string(st.Nc - col + 2) + " caería a la derecha de " +
                     critName(st.Nc) + ".");
  StagedTable t;
  t.Na = st.Na;
  t.Nc = st.Nc;
  t.Scen = s;
  t.Row0 = row;
  t.Col0 = col;
  t.Rows = static_cast<int>(lines.size());
  t.Cols = static_cast<int>(cols);
  t.Cells.resize(static_cast<std::size_t>(t.Rows) * cols);
  for (int r = 0; r < t.Rows; ++r)
    for (int c = 0; c < t.Cols; ++c) {
      const int k = st.CritOrder[static_cast<std::size_t>(col + c)];
      const std::string& v = FieldAt(fields[static_cast<std::size_t>(r)], static_cast<std::size_t>(c));
      // money is true here, so currency-formatted text is accepted for currency criteria. The
      // first cell that fails stops the whole paste before anything is staged.
      if (!ParseEvaluationText(st, k, v, fmt, true, t.At(r, c))) {
        std::string why = ScaleOf(st, k) ? "no es un nivel de la escala " +
                                               Quote(st.Scales[static_cast<std::size_t>(st.Criteria[static_cast<std::size_t>(k)].ScaleID)].Name)
                                         : std::string("no es un número");
        throw PasteError("No se pegó nada: " + Excerpt(v) + " " + why + " (celda de " +
                         actName(row + r) + " en " + critName(col + c) + ").");
      }
    }
  return t;
}

// ---------------------------------------------------------------- export

namespace {

// Builds the exported text in out_. first_ tells whether the next field needs a delimiter before
// it, and End closes the line with CR LF and resets it.
class Writer {
 public:
  // fmt_ is held by reference, so the locale entry must outlive the Writer.
  Writer(const DelimitedFormat& f, const TLocaleEntry& fmt) : f_(f), fmt_(fmt) {}

  // Line breaks become blanks; a quoted text has its double quotes as single
  // ones.
  Writer& Text(std::string_view s) {
    // Quotes a field when the format asks for it, when the text holds the delimiter, or when it
    // holds a line break and the delimiter is a space, since the break becomes a space. In a
    // quoted field, double quotes become single ones, because the reader ends a quoted field at
    // the next quote. Text with neither of these goes out unchanged.
    Sep();
    const bool breaks = s.find_first_of("\r\n") != std::string_view::npos;
    const bool quote = f_.Quotes || s.find(f_.Delimiter) != std::string_view::npos ||
                       (breaks && f_.Delimiter == ' ');
    if (quote) out_ += '"';
    if (!breaks && !(quote && s.find('"') != std::string_view::npos)) {
      out_ += s;
    } else {
      for (char c : s)
        out_ += c == '\r' || c == '\n' ? ' ' : (quote && c == '"' ? '\'' : c);
    }
    if (quote) out_ += '"';
    return *this;
  }
  // Formats with the criterion's decimals in the locale. ExportTables has already refused a
  // delimiter equal to a separator.
  Writer& Num(double v, int decs) {
    Sep();
    out_ += FormatFixed(v, decs, fmt_);
    return *this;
  }
  void End() {
    out_ += "\r\n";
    first_ = true;
  }
  std::string& Out() { return out_; }

 private:
  void Sep() {
    if (!first_) out_ += f_.Delimiter;
    first_ = false;
  }
  DelimitedFormat f_;
  const TLocaleEntry& fmt_;
  std::string out_;
  bool first_ = true;
};

// Writes the blocks ExportedLines reads back. Each starts with an "Escenario" line, followed by a
// head line per block with criterion names in display order.
void ExportScenario(const Store& st, const ExportOptions& opt, int s, Writer& w) {
  auto crit = [&](int j) -> const TCriterion& {
    return st.Criteria[static_cast<std::size_t>(st.CritOrder[static_cast<std::size_t>(j)])];
  };
  auto head = [&](const char* label) {
    w.Text(label);
    for (int j = 1; j <= st.Nc; ++j) w.Text(crit(j).Name);
    w.End();
  };
  w.Text("Escenario").Text(st.Scenarios[static_cast<std::size_t>(s)].Name).End();
  if (opt.Evaluations) {
    head("Evaluaciones");
    for (int i = 1; i <= st.Na; ++i) {
      const int a = st.ActOrder[static_cast<std::size_t>(i)];
      w.Text(st.Actions[static_cast<std::size_t>(a)].Name);
      for (int j = 1; j <= st.Nc; ++j) {
        const int k = st.CritOrder[static_cast<std::size_t>(j)];
        const TEvalCell& e = st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))];
        // "n/a" reads back as Missing.
        if (e.Missing) w.Text("n/a");
        else w.Num(e.Value, crit(j).Decs);
      }
      w.End();
    }
  }
  if (opt.Preferences) {
    auto pref = [&](int j) -> const TPrefParams& { return crit(j).Pref[static_cast<std::size_t>(s)]; };
    head("Preferencias");
    // The import ignores this key. Each later label ("Min/Max", "Peso", "Función de preferencia",
    // "Umbrales", "q", "p", "s") matches a key the import reads.
    w.Text("activo");
    for (int j = 1; j <= st.Nc; ++j) w.Text(crit(j).Active ? "Si" : "No");
    w.End();
    w.Text("Min/Max");
    for (int j = 1; j <= st.Nc; ++j) w.Text(pref(j).Min ? "min" : "max");
    w.End();
    w.Text("Peso");
    for (int j = 1; j <= st.Nc; ++j) w.Num(pref(j).Weight, 2);
    w.End();
    w.Text("Función de preferencia");
    for (int j = 1; j <= st.Nc; ++j) {
      const int fn = pref(j).PrefFn;
      // A function outside 1 to 6 is written empty, which the import skips.
      w.Text(fn >= 1 && fn <= 6 ? kFnNames[fn - 1] : "");
    }
    w.End();
    w.Text("Umbrales");
    for (int j = 1; j <= st.Nc; ++j) w.Text(pref(j).Abs ? "absoluto" : "Porcentaje");
    w.End();
    // The "s" line comes last, so it closes the import's parameter block.
    const std::pair<const char*, double TPrefParams::*> thresholds[] = {
        {"q", &TPrefParams::Q}, {"p", &TPrefParams::P}, {"s", &TPrefParams::S}};
    for (const auto& [label, field] : thresholds) {
      w.Text(label);
      for (int j = 1; j <= st.Nc; ++j) w.Num(pref(j).*field, crit(j).Decs);
      w.End();
    }
  }
  if (opt.UniFlows) {
    head("Flujos unicriterio");
    for (int i = 1; i <= st.Na; ++i) {
      const int a = st.ActOrder[static_cast<std::size_t>(i)];
      w.Text(st.Actions[static_cast<std::size_t>(a)].Name);
      // An inactive action gets a single "no activo" field instead of flows.
      if (!ActionEffActive(st, a)) {
        w.Text("no activo").End();
        continue;
      }
      for (int j = 1; j <= st.Nc; ++j) {
        const int k = st.CritOrder[static_cast<std::size_t>(j)];
        w.Num(st.Cells[static_cast<std::size_t>(FlatIndex(st, k, a, s))].UniPhi, 4);
      }
      w.End();
    }
  }
  if (opt.Ranking) {
    w.Text("Flujos multicriterio").Text("Phi").Text("Phi+").Text("Phi-").End();
    // Order[p][s] is the action at rank position p in scenario s, bounded by NaActive and the
    // table's size. Ids outside 1 to Na are skipped.
    for (int p = 1; p <= st.NaActive && p < static_cast<int>(st.Order.size()); ++p) {
      const int a = st.Order[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)];
      if (a < 1 || a > st.Na) continue;
      const auto ua = static_cast<std::size_t>(a), us = static_cast<std::size_t>(s);
      w.Text(st.Actions[ua].Name)
          .Num(st.Phi[ua][us], 4)
          .Num(st.PhiPlus[ua][us], 4)
          .Num(st.PhiMinus[ua][us], 4)
          .End();
    }
  }
}

}  // namespace

// Scenario 0 writes every scenario in ScenOrder as separate blocks, and the import picks one of
// them by name.
std::string ExportTables(const Store& st, const ExportOptions& opt, const TLocaleEntry& fmt) {
  if (DelimiterClashes(opt.Format.Delimiter, fmt)) throw FileError(kDelimiterIsSeparator);
  if (opt.Scen < 0 || opt.Scen > st.Ns)
    throw FileError("El problema no tiene el escenario " + std::to_string(opt.Scen) + ".");
  Writer w(opt.Format, fmt);
  if (opt.Scen == 0) {
    for (int i = 1; i <= st.Ns; ++i) ExportScenario(st, opt, st.ScenOrder[static_cast<std::size_t>(i)], w);
  } else {
    ExportScenario(st, opt, opt.Scen, w);
  }
  return std::move(w.Out());
}

// CP1252 is used when Utf8ToCp1252 reports success. Otherwise the output is UTF-8 with a BOM.
// DecodeTableText reads both forms.
std::string EncodeTableText(std::string_view text) {
  std::string cp1252;
  if (Utf8ToCp1252(text, cp1252)) return cp1252;
  std::string out(kUtf8Bom);
  out.append(text);
  return out;
}

void WriteExportFile(const Store& st, const ExportOptions& opt, const TLocaleEntry& fmt,
                     const std::string& path) {
  // The file at path changes only through WriteFileAtomically, after the whole text has been
  // built.
  WriteFileAtomically(path, EncodeTableText(ExportTables(st, opt, fmt)));
}

}  // namespace orv
