// What every report writer reads: the store (a copy, on the writer's thread),
// the sections chosen, the scenario range and the texts they share.
#pragma once

#include <string>
#include <string_view>

#include "files/number_format.h"
#include "model/store.h"
#include "reports/report_sections.h"
#include "views/picture_geometry.h"  // ScenarioOfTab

namespace orv {

struct ReportRequest {
  ReportSections Sections = MakeReportSections();
  // Scenario tab positions sc1..sc2; Sc1 = 0 (the "Todos" tab with
  // "Current") writes no per-scenario table.
  int Sc1 = 1, Sc2 = 1;
  // Scenario index of the tab shown when the report was asked for (0 = all
  // scenarios): PROMETHEE V and the interaction section speak of it.
  int Scenario = 0;
  std::string ProblemName;  // the problem's file name without its folder; empty: none
  TLocaleEntry Fmt = PlainFormat();
  double When = 0;  // days since 1899-12-30, the date of the title block
  // The picture folder: its full path ending with a separator, and its own
  // name ("informe_Images"), the HTML page's relative address of it.
  std::string ImagesFolder;
  std::string ImagesName;
};

// "Current" gives the position of the shown tab (on "Todos": 0 and -1),
// "Todos" every position 1..Ns.
void ScenarioRange(const Store& st, int tab, bool allScenarios, int& sc1, int& sc2);


namespace rtxt {
inline constexpr const char* kTitle = "Reporte de Orvanta";
inline constexpr const char* kNoSelection = "(ningún escenario seleccionado)";
inline constexpr const char* kOpenQuestion = "¿Desea abrir el reporte generado?";
inline constexpr const char* kXlsNotAvailable =
    "El formato .xls no está disponible; el reporte se escribe en formato .xlsx.";
inline constexpr const char* kWebSite = "https://orvanta.org/";
inline constexpr const char* kWebSiteCaption = "Orvanta en la web";
}  // namespace rtxt

// "Reporte de Orvanta para NAME" (or "(sin nombre)").
std::string ReportTitle(const ReportRequest& r);
// A date-time (days since 1899-12-30) as "dd/mm/yyyy - hh:mm:ss".
std::string DateTimeText(double when);
const char* YesNo(bool b);
const char* ScaleTypeText(TScaleType t);
const char* PrefFnText(int fn);
// A scenario table's caption line: "Escenario: NAME (state)".
std::string ScenarioCaption(const Store& st, int s, bool english);
// The text of a threshold: absolute in the criterion's decimals, relative
// as a percentage with one decimal.
std::string ThresholdText(const Store& st, int c, int s, double v, const TLocaleEntry& fmt);

// The picture items: section, item, file name, alternative text, columns
// the workbook spans with it.
struct ReportPictureItem {
  int section, item;
  const char* file;
  const char* alt;
  int columns;
};
inline constexpr ReportPictureItem kReportPictures[] = {
    {3, 1, "PR1.jpg", "PROMETHEE I", 5},        {3, 2, "PR2.jpg", "PROMETHEE II", 5},
    {3, 3, "DIAM.jpg", "PROMETHEE Diamond", 5}, {3, 4, "NETW.jpg", "PROMETHEE Network", 5},
    {3, 5, "RAIN.jpg", "PROMETHEE Rainbow", 8}, {4, 1, "GAIA.jpg", "GAIA Plane", 5},
    {5, 1, "WW.jpg", "Walking Weights", 8},
};
// The picture of (section, item), or nullptr.
const ReportPictureItem* PictureItemOf(int section, int item);

}  // namespace orv
