// The report's pictures drawn without a window: each view's geometry at its
// drawing area's first-show size and in its first state, replayed into an
// image. orvanta-cli takes its pictures this way; the program takes them
// from the windows as they stand.
#pragma once

#include <QImage>
#include <map>
#include <string>

#include "files/number_format.h"
#include "model/store.h"
#include "reports/report_sections.h"

namespace orv {

// Pictures by file name ("PR1.jpg").
using ReportImages = std::map<std::string, QImage>;

// Drawing-area sizes of the picture windows at their first show.
struct PictureSize {
  const char* file;
  int width, height;
};
inline constexpr PictureSize kFirstShowSizes[] = {
    {"PR1.jpg", 471, 446}, {"PR2.jpg", 471, 446}, {"DIAM.jpg", 450, 450}, {"NETW.jpg", 450, 450},
    {"RAIN.jpg", 543, 327}, {"GAIA.jpg", 490, 490}, {"WW.jpg", 544, 356},
};

// The pictures the selected items need, for scenario index s.
ReportImages DrawDefaultPictures(const Store& st, int s, const TLocaleEntry& fmt,
                                 const ReportSections& sections);

}  // namespace orv
