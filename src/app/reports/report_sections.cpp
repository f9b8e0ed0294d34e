/*
 * Builds the report's ten sections and their items from a fixed table, numbered as 38 consecutive
 * rows. It also turns row numbers, the two presets and the command-line list into selections.
 * MakeReportSections fills in the names, rows and item counts that RowOf, RowStatus, SetRowStatus
 * and RowName depend on. So a ReportSections should come from it before those are used. The
 * presets and ParseSectionList also start from it and then switch statuses on or off.
 */
#include "reports/report_sections.h"

#include <charconv>
#include <initializer_list>

namespace orv {

namespace {

// One section's texts. basicItems lists the 1-based items that the basic preset turns on, and
// basic says whether that preset turns on the section itself.
struct SectionText {
  const char* name;
  std::initializer_list<const char*> items;
  std::initializer_list<int> basicItems;  // empty and basic false: nothing
  bool basic;
};

// Indexed by section ID minus one. The item counts 5, 3, 6, 3, 2, 2, 2, 2, 2 and 1, plus the ten
// section rows, give the 38 rows.
const SectionText kSections[kNumSections] = {
    {"Definición del problema",
     {"Información general", "Alternativas", "Criterios", "Escenarios", "Escalas cualitativas"},
     {},
     false},
    {"Tabla de evaluaciones", {"Evaluaciones", "Estadísticas", "Parámetros de preferencia"}, {1, 3}, true},
    {"PROMETHEE",
     {"PROMETHEE I", "PROMETHEE II", "Diamond", "Network", "Rainbow", "Tabla de flujos"},
     {1, 2, 5},
     true},
    {"GAIA", {"Plano", "Perfiles", "Webs"}, {1}, true},
    {"Análisis de Sensibilidad", {"Walking Weights", "Visual Stability Intervals"}, {}, false},
    {"PROMETHEE V", {"Solución", "Restricciones"}, {}, false},
    {"PROMETHEE Sort", {"Perfiles", "Solución"}, {}, false},
    {"Análisis de Desempeño", {"Puntuación", "Eficiencia"}, {}, false},
    {"GDSS", {"Comparación entre escenarios", "GDSS-GAIA"}, {}, false},
    {"GIS", {"ZIVAzo"}, {}, false},
};

// Sets the section flags and every item flag from 1 to NSub; index 0 of SubSection is never
// touched.
void SetAll(ReportSections& s, bool on) {
  for (int i = 1; i <= kNumSections; ++i) {
    s[i].Status = on;
    for (int j = 1; j <= s[i].NSub; ++j) s[i].SubSection[static_cast<std::size_t>(j)].Status = on;
  }
}

// True only when the whole nonempty token is a base-10 int: "3x", "" and " 3" fail, while "-1"
// parses and is left to the caller's range checks.
bool ReadInt(std::string_view t, int& v) {
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

}  // namespace

// An item counts as selected only while its section is too, so clearing a section hides items
// whose own flag is still set.
bool ReportSections::On(int i, int j) const {
  const TSection& sec = (*this)[i];
  if (!sec.Status) return false;
  return j == 0 || sec.SubSection[static_cast<std::size_t>(j)].Status;
}

ReportSections MakeReportSections() {
  ReportSections s;
  int row = 0;
  for (int i = 1; i <= kNumSections; ++i) {
    const SectionText& t = kSections[i - 1];
    TSection& sec = s[i];
    sec.ID = i;
    sec.Name = t.name;
    // Rows run section first, then its items: section 1 is row 1 with items on rows 2 to 6, and
    // section 2 is row 7 with items on rows 8 to 10.
    sec.Row = ++row;
    int j = 0;
    for (const char* item : t.items) {
      ++j;
      sec.SubSection[static_cast<std::size_t>(j)] = {++row, item, true};
    }
    sec.NSub = j;
  }
  return s;
}

void SelectAll(ReportSections& s) { SetAll(s, true); }

void SelectBasic(ReportSections& s) {
  SetAll(s, false);
  for (int i = 1; i <= kNumSections; ++i) {
    const SectionText& t = kSections[i - 1];
    s[i].Status = t.basic;
    // Example: section 2 ends with Evaluaciones and Parámetros de preferencia on and Estadísticas
    // off.
    for (int j : t.basicItems) s[i].SubSection[static_cast<std::size_t>(j)].Status = true;
  }
}

// Linear scan: row 9 is past section 2's row 7 and within its 3 items, so it gives {2, 2}. A row
// outside 1..38 gives {0, 0}, which the three functions below treat as no row.
SectionRow RowOf(const ReportSections& s, int row) {
  for (int i = 1; i <= kNumSections; ++i) {
    if (s[i].Row == row) return {i, 0};
    if (row > s[i].Row && row <= s[i].Row + s[i].NSub) return {i, row - s[i].Row};
  }
  return {};
}

bool RowStatus(const ReportSections& s, int row) {
  const SectionRow r = RowOf(s, row);
  if (r.section == 0) return false;
  return r.item == 0 ? s[r.section].Status
                     : s[r.section].SubSection[static_cast<std::size_t>(r.item)].Status;
}

void SetRowStatus(ReportSections& s, int row, bool on) {
  const SectionRow r = RowOf(s, row);
  if (r.section == 0) return;
  if (r.item == 0)
    s[r.section].Status = on;
  else
    s[r.section].SubSection[static_cast<std::size_t>(r.item)].Status = on;
}

const std::string& RowName(const ReportSections& s, int row) {
  // Static, so the reference returned for an unknown row stays valid.
  static const std::string kNone;
  const SectionRow r = RowOf(s, row);
  if (r.section == 0) return kNone;
  return r.item == 0 ? s[r.section].Name : s[r.section].SubSection[static_cast<std::size_t>(r.item)].Name;
}

bool ParseSectionList(std::string_view list, ReportSections& out, std::string& error) {
  ReportSections s = MakeReportSections();
  SetAll(s, false);
  std::size_t pos = 0;
  // Using <= makes the text after the last comma, or an empty list, one more token, so "" and "3,"
  // end on an empty token and fail.
  while (pos <= list.size()) {
    const std::size_t comma = list.find(',', pos);
    const std::string_view token =
        list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    // Moving past the end stops the loop after this token.
    pos = comma == std::string_view::npos ? list.size() + 1 : comma + 1;
    ReportSections preset = MakeReportSections();
    // Presets are OR-ed into the selection, so "basico,5" adds section 5 and all its items to the
    // basic set.
    if (token == "completo" || token == "basico") {
      if (token == "basico") SelectBasic(preset);
      for (int i = 1; i <= kNumSections; ++i) {
        s[i].Status = s[i].Status || preset[i].Status;
        for (int j = 1; j <= s[i].NSub; ++j) {
          auto& sub = s[i].SubSection[static_cast<std::size_t>(j)];
          sub.Status = sub.Status || preset[i].SubSection[static_cast<std::size_t>(j)].Status;
        }
      }
      continue;
    }
    const std::size_t dot = token.find('.');
    int i = 0, j = 0;
    // i is range-checked before s[i].NSub is read. "3.5" selects PROMETHEE's Rainbow, and "3.7"
    // fails because section 3 has 6 items.
    const bool ok = ReadInt(token.substr(0, dot), i) && i >= 1 && i <= kNumSections &&
                    (dot == std::string_view::npos ||
                     (ReadInt(token.substr(dot + 1), j) && j >= 1 && j <= s[i].NSub));
    if (!ok) {
      error = "sección desconocida: \"" + std::string(token) + "\"";
      return false;
    }
    s[i].Status = true;
    if (j > 0) {
      s[i].SubSection[static_cast<std::size_t>(j)].Status = true;
    } else {
      for (int k = 1; k <= s[i].NSub; ++k) s[i].SubSection[static_cast<std::size_t>(k)].Status = true;
    }
  }
  // out is assigned only here, so a failing token leaves it as it was.
  out = s;
  return true;
}

}  // namespace orv
