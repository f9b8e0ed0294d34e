#include "reports/report_pictures.h"

#include <QPainter>
#include <cstring>

#include "engine/gaia.h"
#include "engine/network.h"
#include "reports/report_content.h"
#include "views/diamond_geometry.h"
#include "views/gaia_geometry.h"
#include "views/network_geometry.h"
#include "views/paint_support.h"
#include "views/picture_replay.h"
#include "views/rainbow_geometry.h"
#include "views/ranking_geometry.h"
#include "views/sensitivity_geometry.h"

namespace orv {

namespace {

QImage Replay(const Picture& pic, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(PictureFont());
  ReplayPicture(p, pic);
  return image;
}

}  // namespace

ReportImages DrawDefaultPictures(const Store& st, int s, const TLocaleEntry& fmt,
                                 const ReportSections& sections) {
  ReportImages out;
  const TextMetrics tm = PictureMetrics(PictureFont());
  for (const PictureSize& size : kFirstShowSizes) {
    const ReportPictureItem* item = nullptr;
    for (const ReportPictureItem& p : kReportPictures)
      if (std::strcmp(p.file, size.file) == 0) item = &p;
    if (!item || !sections.On(item->section, item->item)) continue;
    const int w = size.width, h = size.height;
    const std::string file = size.file;
    Picture pic;
    if (file == "PR1.jpg" || file == "PR2.jpg") {
      RankingState state;
      state.PartialMode = file == "PR1.jpg";
      pic = RankingGeometry(st, s, state, fmt, w, h);
    } else if (file == "DIAM.jpg") {
      pic = DiamondGeometry(st, s, {}, w, h);
    } else if (file == "NETW.jpg") {
      const NetworkInputs in = MakeNetworkInputs(st, s);
      const std::vector<NetworkArrow> arrows = NetworkArrows(in.Plus, in.Minus);
      pic = NetworkGeometry(st, s, {}, tm, fmt, w, h, &arrows);
    } else if (file == "RAIN.jpg") {
      pic = RainbowGeometry(st, s, {}, tm, w, h);
    } else if (file == "GAIA.jpg") {
      GaiaRequest req;
      req.Scenario = s;
      GaiaResult g = ComputeGAIA(st, req);
      GaiaViewState view;
      if (g.Available) {
        ComputeStick(st, g);
        ResetGaiaZoom(view.Zoom, g.Radius);
      }
      pic = GaiaGeometry(st, g, view, w, h);
    } else if (file == "WW.jpg") {
      pic = WalkGeometry(st, s, {}, tm, w, h);
    }
    out[file] = Replay(pic, w, h);
  }
  return out;
}

}  // namespace orv
