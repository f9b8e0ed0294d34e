/*
 * Shared helpers the report writers use: the scenario range of a tab, the title and date texts,
 * fixed Spanish labels, threshold texts, scenario captions, and lookup of picture items in
 * kReportPictures.
 */
#include "reports/report_content.h"

#include <QDateTime>

namespace orv {

// allScenarios takes every position 1..Ns. A tab outside 1..Ns gives the empty range 0..-1, so
// loops from sc1 to sc2 do nothing. A valid tab gives a range of just itself.
void ScenarioRange(const Store& st, int tab, bool allScenarios, int& sc1, int& sc2) {
  if (allScenarios) {
    sc1 = 1;
    sc2 = st.Ns;
  } else if (tab <= 0 || tab > st.Ns) {
    sc1 = 0;
    sc2 = -1;
  } else {
    sc1 = sc2 = tab;
  }
}

std::string ReportTitle(const ReportRequest& r) {
  return std::string(rtxt::kTitle) + " para " +
         (r.ProblemName.empty() ? std::string("(sin nombre)") : r.ProblemName);
}

std::string DateTimeText(double when) {
  // Days since 1899-12-30, the fraction being the time of day.
  const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
  // Converts days to milliseconds, rounding half away from zero. For example, 1.5 becomes
  // 129600000 ms, which is noon of the day after the base date.
  const qint64 ms = static_cast<qint64>(when * 86400000.0 + (when >= 0 ? 0.5 : -0.5));
  const QDateTime t = base.addMSecs(ms);
  return t.toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss")).toStdString();
}

const char* YesNo(bool b) { return b ? "Si" : "No"; }

const char* ScaleTypeText(TScaleType t) {
  switch (t) {
    case stCurr: return "moneda";
    case stQual: return "qualitative";
    default: return "numérico";
  }
}

const char* PrefFnText(int fn) {
  static const char* const kNames[] = {"Usual", "U-shape", "V-shape", "Nivel", "Lineal", "Gausiano"};
  // Function numbers 1 to 6 map to names; any other number gives an empty string.
  return fn >= 1 && fn <= 6 ? kNames[fn - 1] : "";
}

std::string ScenarioCaption(const Store& st, int s, bool english) {
  const TScenario& sc = st.Scenarios[static_cast<std::size_t>(s)];
  const char* state = english ? (sc.Active ? "active" : "not active") : (sc.Active ? "activo" : "no activo");
  return "Escenario: " + sc.Name + " (" + state + ")";
}

std::string ThresholdText(const Store& st, int c, int s, double v, const TLocaleEntry& fmt) {
  const TCriterion& k = st.Criteria[static_cast<std::size_t>(c)];
  // A relative threshold is stored as a fraction, so 0.05 prints as 5.0 with "%" appended.
  if (k.Pref[static_cast<std::size_t>(s)].Abs) return FormatFixed(v, k.Decs, fmt);
  return FormatFixed(v * 100, 1, fmt) + "%";
}

const ReportPictureItem* PictureItemOf(int section, int item) {
  // A linear search that returns the first matching entry.
  for (const ReportPictureItem& p : kReportPictures)
    if (p.section == section && p.item == item) return &p;
  return nullptr;
}

}  // namespace orv
